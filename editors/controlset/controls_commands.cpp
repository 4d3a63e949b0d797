// The control-set editor's commands: start-up, Load, Save, Help and Calibrate Joysticks.
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

#include "common/data_error.h"
#include "editors/common/editor_actions.h"
#include "editors/controlset/controls_window.h"

namespace {

const QString kFilter = "Control Sets (*.Controls);;All Files (*)";
const QString kMessageTitle = "zarvoControls";
const QString kCaption = "zarvo Controls - ";

// Desktop programs that show and test joysticks, best first.
constexpr const char* kJoystickSettingsPrograms[] = {"jstest-gtk"};

void ShowProblems(ControlsWindow& w, const QString& heading, const std::vector<std::string>& problems) {
  if (problems.empty()) return;
  QString text = heading;
  for (const std::string& problem : problems) text += "\n\n" + QString::fromStdString(problem);
  QMessageBox::warning(&w, kMessageTitle, text);
}

}  // namespace

void StartControlsEditor(ControlsWindow& w) {
  w.firstLoad = true;
  LoadControlSet(w);
}

void LoadControlSet(ControlsWindow& w) {
  FileDialogRequest request;
  request.title = "Open zarvo Controls file";
  request.filter = kFilter;
  request.folder = QDir(w.programFolder).filePath("Configs");
  if (w.firstLoad) request.fileName = QDir(request.folder).filePath("Default.Controls");
  w.firstLoad = false;
  const QString chosen = AskFileName(&w, request);
  if (chosen.isEmpty()) {
    QMessageBox::information(&w, kMessageTitle, "Load cancelled, Control file not loaded.");
    w.setWindowTitle(kCaption + "Untitled");
    return;
  }
  StyleFields fields = FieldsFromControlsWindow(w);
  std::vector<std::string> problems;
  if (!ReadStyleFile(chosen.toStdString(), StyleKind::ControlSet, fields, problems)) {
    ShowProblems(w, "The control set could not be loaded.", problems);
    return;
  }
  w.fileName = chosen;
  w.setWindowTitle(kCaption + QFileInfo(chosen).fileName());
  ShowFieldsInControlsWindow(w, fields);
  w.modified = false;
  ShowProblems(w, "The control set was loaded as far as it could be read; the other fields keep their values.",
               problems);
}

bool SaveControlSet(ControlsWindow& w) {
  StyleFields fields = FieldsFromControlsWindow(w);
  CheckFieldsBeforeSave(fields, StyleKind::ControlSet);
  ShowFieldsInControlsWindow(w, fields);  // the boxes show what the check made of them

  FileDialogRequest request;
  request.save = true;
  request.title = "Save zarvo Control Set";
  request.filter = kFilter;
  const QString chosen = AskFileName(&w, request);
  const QString path =
      chosen.isEmpty() ? QString() : QString::fromStdString(WithExtension(chosen.toStdString(), ".Controls"));
  // The question is about the name the file really gets, after the extension.
  if (chosen.isEmpty() || !ConfirmOverwrite(&w, path)) {
    QMessageBox::information(&w, kMessageTitle, "Save cancelled, file not saved.");
    return false;
  }
  try {
    SaveStyleFile(fields, StyleKind::ControlSet, path.toStdString());
  } catch (const DataError& e) {
    QMessageBox::critical(&w, kMessageTitle, QString::fromStdString(e.what()));
    return false;
  }
  w.fileName = path;
  w.setWindowTitle(kCaption + QFileInfo(chosen).fileName());
  w.modified = false;
  return true;
}

void ShowControlsHelp(ControlsWindow& w) { OpenHelpFile(&w, QDir(w.programFolder).filePath("Controls.txt")); }

QString FindJoystickSettingsProgram() {
  for (const char* name : kJoystickSettingsPrograms) {
    QString path = QStandardPaths::findExecutable(name);
    if (!path.isEmpty()) return path;
  }
  return "";
}

void CalibrateJoysticks(ControlsWindow& w) {
  const QString program = FindJoystickSettingsProgram();
  // The settings run on their own; the editor does not wait for them.
  if (!program.isEmpty() && QProcess::startDetached(program, {}, w.programFolder)) return;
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
