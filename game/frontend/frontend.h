// Procedures of the front end: menu, console, high scores, message of the day, the verdict.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/game_window.h"

// menu.cpp
bool ShowGameMenu(GameWindow& g);  // true when the player asked to quit

// The locals of one opening of the menu.
constexpr int kMenuRows = 8
    + 1  // Keys
    + 2  // HOST GAME, JOIN GAME
    ;
struct GameMenu {
  int16_t rows[kMenuRows] = {-1, -1, -1, -1, -1, -1, -1, -1,
                             -1,      // Keys
                             -1, -1,  // HOST GAME, JOIN GAME
  };  // text slots, top to bottom
  int16_t help = -1;                                         // the help line's slot
  int menuRow = 0;
  int browsedMode = 0;    // modeList entry shown in row 6
  bool closing = false, quitRequested = false, displayChanged = false;
  bool keysShown = false;  // the Keys row's panel stands in place of the rows
  // Taken at opening: a change of any of these re-initialises the game at closing.
  int16_t themeIndex = 0;
  float globalGameScale = 0, fieldAspect = 0, shipScale = 0, junkScale = 0;
  std::string gravityFile;
  int16_t gravityOn = 0;
};

// menu_rows.cpp
std::string MenuRowText(const GameWindow& g, const GameMenu& m, int row);
std::string MenuHelpText(const GameWindow& g, int row);
bool MenuRowOffered(const GameWindow& g, int row);  // online: only the volume and leaving
void SetMenuRowText(GameWindow& g, GameMenu& m, int row);  // keeps the row's height, centres it again
void MenuNext(GameWindow& g, GameMenu& m, int step);        // Right (+1) or Left (-1) on the selected row
void MenuEnter(GameWindow& g, GameMenu& m);

// console.cpp
void RunConsole(GameWindow& g);
// How a typed line is asked for: the console's (">" at the bottom left), or an address to join.
struct TypedLine {
  std::string prompt = ">";
  std::string heading;   // a line above the prompt, if any
  std::string recalled;  // what Up brings back
  bool address = false;  // takes ':', '-', '[' and ']' and no spaces; at most 64 characters
  std::string firstWord;  // an address line may start with this word and a space ("WATCH")
  std::vector<std::string> listed;   // lines shown above the heading (games found on the LAN)
  std::vector<std::string> choices;  // what Down puts on the line, one after another
};
// Reads one line; "" when Escape cancels it.
std::string ReadTypedLine(GameWindow& g, const TypedLine& how);

// console_commands.cpp
std::string CommandWord(const std::string& text);
std::string CommandArgument(const std::string& text);
void ExecuteConsoleCommand(GameWindow& g, const std::string& text);

// high_scores.cpp
using HighScoreTable = std::array<int32_t, kHighScoreLines>;  // best first
std::string HighScoresPath(const GameWindow& g);  // HighScores.txt of the current theme
// The table from the file; a missing file is created with the default scores, a
// damaged entry (not a whole number, or missing) takes the default of its place.
HighScoreTable ReadHighScores(const GameWindow& g);
// Writes the table; a folder that cannot be written is not worth ending the game for.
void WriteHighScores(const std::string& path, const HighScoreTable& table);
// The best ten of the table and the new scores; an old score comes before an
// equal new one, and scores below 0 never enter.
HighScoreTable MergeHighScores(const HighScoreTable& table, const std::array<int32_t, kMaxPlayers>& scores);
void UpdateHighScores(GameWindow& g);  // merges the scores of the players who took part
// The same at the end of a played game: each player whose score enters the
// table first types three letters with their own controls.
void UpdateHighScoresWithNames(GameWindow& g);
// Where each place of the merged table comes from: 0..9 the old places,
// 10..13 the players' new scores, -1 an empty place.
std::array<int, kHighScoreLines> HighScoreSources(const HighScoreTable& table,
                                                  const std::array<int32_t, kMaxPlayers>& scores);

// The names beside the scores: HighScoreNames.txt beside HighScores.txt (whose
// readers know nothing of it), one "NAME SCORE" line per place. A name shows
// only beside the score it was written with, so a table changed by a game
// without names never shows a name at the wrong score.
constexpr size_t kNameLength = 3;
struct HighScoreName {
  std::string name;  // up to three letters A to Z; "" none
  int32_t score = 0;
};
using HighScoreNames = std::array<HighScoreName, kHighScoreLines>;
std::string HighScoreNamesPath(const GameWindow& g);
// Lines that do not read as NAME SCORE leave their place without a name;
// problems go to warnings naming the file and the line.
HighScoreNames ParseHighScoreNames(const std::string& text, const std::string& fileName,
                                   std::vector<std::string>* warnings);
std::string FormatHighScoreNames(const HighScoreNames& names);
HighScoreNames ReadHighScoreNames(const GameWindow& g);  // a missing file: no names
// The name of table place i, or "" when the names file has none for its score.
std::string NameAtPlace(const HighScoreNames& names, const HighScoreTable& table, int i);
bool IsHighScoreName(const std::string& name);

// initials.cpp
constexpr int kInitialsSeconds = 20;  // then the letters as they stand are taken
std::string LastInitials(const GameWindow& g);  // Preferences.txt's "initials", or "AAA"
// Player p types three letters (starting from the last initials used here);
// they are kept as the new last initials.
std::string EnterInitials(GameWindow& g, int p);
// The three controls of the entry at this pass: turn left or right, next.
struct EntryControls {
  bool left = false, right = false, next = false;
};
// From the player's own device and bindings (the mouse: its motion since the last pass).
EntryControls ReadEntryControls(GameWindow& g, const Player& pl, int& mouseSum);
// One player's typing: the letters, the one being typed, and a held turn's repeat.
struct InitialsTyping {
  std::string name = "AAA";
  size_t at = 0;  // kNameLength: done
  EntryControls was;
  bool fresh = false;  // every control was seen let go since the entry opened
  int64_t nextRepeat = 0;
};
struct InitialsStep {
  int step = 0;          // the letter typed turned back (-1) or on (1)
  bool movedOn = false;  // that letter is done
};
// One pass of typing at time now (ms): a turn steps the letter, again every
// while it is held; thrust or fire moves on.
InitialsStep StepInitials(InitialsTyping& t, const EntryControls& c, int64_t now);
void ShowHighScores(GameWindow& g);
void RemoveHighScores(GameWindow& g);

// keys_panel.cpp
std::string KeycapName(int code);  // a virtual-key code as its key is labelled
// Player p's lines of the panel: its number and device, then the six controls
// ("TURN Z X  THRUST .", "FIRE ,  2ND /  WARP SPACE").
std::vector<std::string> PlayerControlLines(const GameWindow& g, int p);
extern const char* const kKeysPanelFooter;  // the join, menu and pause keys
extern const char* const kKeysHint;         // the title's line that says H shows the panel
constexpr size_t kKeysPanelLines = 3;       // a player's lines
constexpr size_t kKeysPanelSlots = 13;      // four players' lines and the footer
void ShowKeysPanel(GameWindow& g, KeysPanel& panel);
void RemoveKeysPanel(GameWindow& g, KeysPanel& panel);

// motd.cpp
void ShowMessageOfTheDay(GameWindow& g);

// winner.cpp
void AnnounceWinner(GameWindow& g);  // the end-of-time verdict, or sudden death on a tie
