// zarvoControls: the control-set editor's window (Form1) and the procedures acting on it.
#pragma once

#include <QString>
#include <QWidget>

#include "editors/common/style_file.h"

class ControlsBlockWidget;
class JoystickReader;
class QLineEdit;
class QPushButton;

constexpr int kMouseRadiusBox = 28;  // txtO(28), the visible "Mouse Radius"

class ControlsWindow : public QWidget {
  Q_OBJECT
 public:
  ControlsWindow(const QString& programFolder, JoystickReader* joysticks);

  ControlsBlockWidget* block = nullptr;  // the players-and-controls block, visible here
  QLineEdit* txtDesc = nullptr;
  QLineEdit* txtMouseRadius = nullptr;   // txtO(28)
  QPushButton* command1 = nullptr;       // Load
  QPushButton* command2 = nullptr;       // Save
  QPushButton* command3 = nullptr;       // Help
  QPushButton* command5 = nullptr;       // Calibrate Joysticks
  QWidget* command4 = nullptr;           // takes the keyboard focus during a capture

  StyleFields hidden;      // the GameStyle fields this program keeps but never shows
  QString programFolder;
  QString fileName;        // full path of the file last loaded or saved
  bool firstLoad = true;
  bool modified = false;   // changed since the last Load or Save

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;  // Mouse Radius selects all on focus
};

// controls_form.cpp
StyleFields FieldsFromControlsWindow(const ControlsWindow& w);
void ShowFieldsInControlsWindow(ControlsWindow& w, const StyleFields& fields);

// controls_commands.cpp
void StartControlsEditor(ControlsWindow& w);  // the first Load
void LoadControlSet(ControlsWindow& w);
bool SaveControlSet(ControlsWindow& w);       // false when cancelled or failed
// True when there are no unsaved changes, or the user saved or discarded them.
bool ConfirmLosingControlChanges(ControlsWindow& w);
void ShowControlsHelp(ControlsWindow& w);
void CalibrateJoysticks(ControlsWindow& w);
// The desktop's joystick settings program, "" when none is installed; tests replace the search.
QString FindJoystickSettingsProgram();
