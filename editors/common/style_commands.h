// Load and Save as both editors run them: the file dialogs and their cancel
// messages, reading what can be read, the check before saving, the overwrite
// question asked about the final name, and the atomic save. Each window only
// shows and collects its fields.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "editors/common/style_file.h"

class QWidget;

// What tells the two editors' commands apart.
struct StyleCommandTexts {
  StyleKind kind;
  QString messageTitle;   // title of the editor's message boxes
  QString caption;        // window caption before the file name
  QString filter;         // file dialog filter
  QString extension;      // appended on Save unless the name ends with it
  QString openTitle;
  QString saveTitle;
  QString defaultFile;    // offered in Configs by the first Load
  QString loadCancelled;  // message when the open dialog is cancelled
  QString kindName;       // "GameStyle", "control set": used in problem messages
  bool offerDescription = false;  // Save under a new name offers to change the description
};

constexpr int kDescriptionLength = 16;  // longest description typed

// One warning listing every problem under a heading; nothing when there is none.
void ShowFileProblems(QWidget* parent, const QString& title, const QString& heading,
                      const std::vector<std::string>& problems);

// Runs the open dialog and reads the chosen file over `fields` (the window's
// values, which stay where the file is damaged); show() puts them in the window
// before any problem is reported. False when cancelled or unreadable.
bool LoadStyleCommand(QWidget& window, const StyleCommandTexts& texts, const QString& programFolder,
                      bool& firstLoad, StyleFields fields, QString& fileName,
                      const std::function<void(const StyleFields&)>& show);

// Checks the fields (show() puts what the check made of them in the window) and
// refuses, naming each field, what the game's reader would not take back; runs
// the save dialog, asks before replacing a file, offers a new description when
// the name is new (texts.offerDescription) and saves atomically.
// False when cancelled or failed.
bool SaveStyleCommand(QWidget& window, const StyleCommandTexts& texts, StyleFields fields, QString& fileName,
                      const std::function<void(const StyleFields&)>& show);
