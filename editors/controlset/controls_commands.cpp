// The control-set editor's commands: start-up, Load, Save, Help and Calibrate Joysticks.
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

#include "editors/common/editor_actions.h"
#include "editors/common/style_commands.h"
#include "editors/controlset/controls_window.h"

namespace {

// Title of this editor's message boxes and of the discard-or-save question that
// ConfirmLosingControlChanges asks.
const QString kMessageTitle = "zarvoControls";

// Desktop programs that show and test joysticks, best first.
constexpr const char* kJoystickSettingsPrograms[] = {"jstest-gtk"};

// LoadControlSet and SaveControlSet both pass this one table to the shared commands, tagged as a
// ControlSet style. It carries the dialog titles, the *.Controls filter, the .Controls extension,
// Default.Controls as the default name and the text for a cancelled load.
const StyleCommandTexts kTexts{StyleKind::ControlSet,
                               kMessageTitle,
                               "zarvo Controls - ",
                               "Control Sets (*.Controls);;All Files (*)",
                               ".Controls",
                               "Open zarvo Controls file",
                               "Save zarvo Control Set",
                               "Default.Controls",
                               "Load cancelled, Control file not loaded.",
                               "control set",
                               true};

}  // namespace

// firstLoad is raised before the load, so LoadStyleCommand gets the start-up case the first time
// LoadControlSet runs.
void StartControlsEditor(ControlsWindow& w) {
  w.firstLoad = true;
  LoadControlSet(w);
}

bool ConfirmLosingControlChanges(ControlsWindow& w) {
  // The question shows the bare file name without its folder, or Untitled while no Load or Save
  // has set fileName.
  const QString name = w.fileName.isEmpty() ? QString("Untitled") : QFileInfo(w.fileName).fileName();
  // When modified is false this short-circuits and no question is asked. Otherwise the save choice
  // is handed SaveControlSet as a callback.
  return !w.modified || ConfirmDiscardOrSave(&w, kMessageTitle, name, [&w] { return SaveControlSet(w); });
}

void LoadControlSet(ControlsWindow& w) {
  // Loading replaces every field: unsaved changes are offered for saving first.
  if (!ConfirmLosingControlChanges(w)) return;
  // The window's current fields go in as the starting point and fileName as the file in use. The
  // callback shows the loaded fields and clears modified, so the flag changes only if
  // LoadStyleCommand calls it.
  LoadStyleCommand(w, kTexts, w.programFolder, w.firstLoad, FieldsFromControlsWindow(w), w.fileName,
                   [&w](const StyleFields& fields) {
                     ShowFieldsInControlsWindow(w, fields);
                     w.modified = false;
                   });
}

bool SaveControlSet(ControlsWindow& w) {
  // The fields are read from the window at the moment of saving, and the callback shows fields
  // back in the window. When SaveStyleCommand returns false, modified stays set.
  if (!SaveStyleCommand(w, kTexts, FieldsFromControlsWindow(w), w.fileName,
                        [&w](const StyleFields& fields) { ShowFieldsInControlsWindow(w, fields); }))
    return false;
  w.modified = false;
  return true;
}

// Controls.txt is looked up in the program folder, not in the working directory.
void ShowControlsHelp(ControlsWindow& w) { OpenHelpFile(&w, QDir(w.programFolder).filePath("Controls.txt")); }

QString FindJoystickSettingsProgram() {
  // Names are tried in list order and the first one found on PATH wins.
  for (const char* name : kJoystickSettingsPrograms) {
    QString path = QStandardPaths::findExecutable(name);
    if (!path.isEmpty()) return path;
  }
  return "";
}

void CalibrateJoysticks(ControlsWindow& w) {
  // The program is started detached, with no arguments and the program folder as its working
  // directory.
  const QString program = FindJoystickSettingsProgram();
  // The settings run on their own; the editor does not wait for them.
  if (!program.isEmpty() && QProcess::startDetached(program, {}, w.programFolder)) return;
  // Reached when no program was found or starting it failed; this text explains the command-line
  // tools instead.
  QMessageBox::information(
      &w, kMessageTitle,
      "No joystick settings program is installed.\n\n"
      "To test a joystick on Linux, install the \"joystick\" package and run\n"
      "    jstest /dev/input/js0\n"
      "in a terminal (js1 for the second joystick, and so on); \"jstest-gtk\" shows the same in a "
      "window and, once installed, opens from this button. \"evtest\" lists every input device and "
      "shows each event it sends.\n\n"
      "Calibration is kept by the system: \"jscal\" from the \"joystick\" package calibrates a joystick.");
}
