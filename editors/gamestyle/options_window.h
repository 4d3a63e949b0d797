// zarvoOptions: the GameStyle editor's window (Form1) and the procedures acting on it.
#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "editors/common/style_file.h"
#include "editors/gamestyle/global_options.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

constexpr int kStylePages = 9;
constexpr int kStyleColours = 3;  // lblColor(0) forcefield, (1) checkpoint, (2) fence
constexpr int kMouseRadiusBox = 28;  // txtO(28) stays hidden: the control set carries the radius
constexpr int kIniTexts = 3;     // txtINI(0) Game Scale, (1) Time Scale, (2) Stars
constexpr int kIniChecks = 3;    // Check1(0) mute, (1) no shaking, (2) no slow motion
constexpr int kFirstWeaponBox = 18;  // txtO(18..20): Starting Weapon, Starting Secondary, Starting Item
constexpr int kWeaponBoxes = 3;

// Controls keep the form's names; the window owns them through Qt's parent tree.
class OptionsWindow : public QWidget {
  Q_OBJECT
 public:
  explicit OptionsWindow(const QString& programFolder);

  QLineEdit* txtDesc = nullptr;
  QPushButton* command1 = nullptr;  // Load
  QPushButton* command2 = nullptr;  // Save
  QPushButton* command3 = nullptr;  // Help
  QPushButton* command4 = nullptr;  // Apply
  QPushButton* tabButton[kStylePages] = {};
  QStackedWidget* pages = nullptr;
  QWidget* picture1[kStylePages] = {};
  QLineEdit* txtO[kStyleTexts] = {};  // txtO(28) is null: hidden
  QCheckBox* chkO[kStyleChecks] = {};
  QPushButton* lblColor[kStyleColours] = {};
  uint32_t colour[kStyleColours] = {};  // the swatches' colour numbers
  QComboBox* weaponName[kWeaponBoxes] = {};  // WeaponList.txt's names beside txtO(18..20)
  QLineEdit* txtMaxRocks = nullptr;
  QLineEdit* txtINI[kIniTexts] = {};
  QCheckBox* check1[kIniChecks] = {};

  StyleFields hidden;     // the players-and-controls block and Mouse Radius, as last loaded
  GlobalOptions globals;  // zarvo.ini as read at start (names, saved volume)
  QString programFolder;
  QString iniPath;        // the zarvo.ini the game reads
  QString fileName;       // full path of the file last loaded or saved
  bool firstLoad = true;
  bool modified = false;  // GameStyle fields changed since the last Load or Save
  bool globalsModified = false;  // global options changed since start-up or the last Apply
  int shownPage = 0;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// options_window.cpp
void ShowPage(OptionsWindow& w, int index);
void SetSwatchColour(OptionsWindow& w, int index, uint32_t colour);
void FillWeaponNames(OptionsWindow& w);           // the name lists from WeaponList.txt
void ShowWeaponName(OptionsWindow& w, int slot);  // selects the name of the number typed

// options_form.cpp
StyleFields FieldsFromWindow(const OptionsWindow& w);
void ShowFieldsInWindow(OptionsWindow& w, const StyleFields& fields);
GlobalOptions GlobalsFromWindow(const OptionsWindow& w);
void ShowGlobalsInWindow(OptionsWindow& w, const GlobalOptions& options);

// options_commands.cpp
void StartOptionsEditor(OptionsWindow& w);  // reads zarvo.ini, then the first Load
void LoadGameStyle(OptionsWindow& w);
bool SaveGameStyle(OptionsWindow& w);       // false when cancelled or failed
void ShowOptionsHelp(OptionsWindow& w);
bool ApplyGlobalOptionsCommand(OptionsWindow& w);  // false when zarvo.ini could not be written
void ChooseColour(OptionsWindow& w, int index);
QString DocumentName(const OptionsWindow& w);  // the file's name, or "Untitled"
// True when there are no unsaved changes, or the user saved or discarded them.
bool ConfirmLosingChanges(OptionsWindow& w);
// The same for global options not yet applied to zarvo.ini (asked on closing).
bool ConfirmLosingGlobalChanges(OptionsWindow& w);
