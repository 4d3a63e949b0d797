// Settings files: GameStyles, themes, zarvo.ini and the settings load.
#pragma once
#include <string>
#include <vector>

#include "game/shell/game_window.h"

// settings_load.cpp
void LoadSettings(GameWindow& g);
void ReadSpreeMessages(GameWindow& g);
void ResolveSoundNames(GameWindow& g);

// themes.cpp
// A data file name (backslashes, any letter case, '*'/'?' allowed in the last part)
// resolved against the current theme. fullPath: a usable Linux path; otherwise the
// classic relative form "\Theme\name" or "\name".
std::string ThemedPath(const GameWindow& g, const std::string& name, bool fullPath);
// The theme's copy of a whole folder when the theme has that folder, else the
// program's; a full path without a trailing separator.
std::string ThemedFolder(const GameWindow& g, const std::string& folderName);
std::string CurrentThemeFolderName(const GameWindow& g);  // "" for the default theme
void ReadThemeNumber(GameWindow& g);  // Theme.txt -> themeIndex
void WriteThemeNumber(GameWindow& g);  // themeIndex -> Theme.txt
void ListThemes(GameWindow& g);

// gamestyle_file.cpp
void ListGameStyles(GameWindow& g, const std::string& preferredName);
void ReadGameStyle(GameWindow& g);
// A GameStyle from its text (an online host's), with zarvo.ini applied; nothing is saved.
void UseGameStyleText(GameWindow& g, const std::string& text, const std::string& name);

// ini_file.cpp (ThemeFolderPath and WriteIniFile are declared in shell.h)
void ReadIniFile(GameWindow& g);
void NoteNamesInUse(GameWindow& g);  // the GameStyle and control-set file names zarvo.ini saves
// files without the names a zarvo.ini line cannot hold, after telling the player which.
std::vector<std::string> KeepNamesIniCanHold(GameWindow& g, std::vector<std::string> files);
