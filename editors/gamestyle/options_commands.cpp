// The GameStyle editor's commands: start-up, Load, Save, Help, Apply and the colour dialog.
#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "common/data_error.h"
#include "editors/common/editor_actions.h"
#include "editors/gamestyle/options_window.h"

namespace {

const QString kFilter = "GameStyles (*.cfg);;All Files (*)";
const QString kMessageTitle = "zarvoOptions";
const QString kCaption = "zarvo GameStyles - ";

void ShowProblems(OptionsWindow& w, const QString& heading, const std::vector<std::string>& problems) {
  if (problems.empty()) return;
  QString text = heading;
  for (const std::string& problem : problems) text += "\n\n" + QString::fromStdString(problem);
  QMessageBox::warning(&w, kMessageTitle, text);
}

}  // namespace

void StartOptionsEditor(OptionsWindow& w) {
  w.iniPath = QString::fromStdString(GameIniPath(w.programFolder.toStdString()));
  GlobalOptions options;
  std::vector<std::string> problems;
  ReadGlobalOptions(w.iniPath.toStdString(), options, problems);
  ShowGlobalsInWindow(w, options);
  ShowProblems(w, "The global options could not all be read from zarvo.ini.", problems);
  w.firstLoad = true;
  LoadGameStyle(w);
}

QString DocumentName(const OptionsWindow& w) {
  return w.fileName.isEmpty() ? QString("Untitled") : QFileInfo(w.fileName).fileName();
}

bool ConfirmLosingChanges(OptionsWindow& w) {
  return !w.modified ||
         ConfirmDiscardOrSave(&w, "zarvo GameStyles", DocumentName(w), [&w] { return SaveGameStyle(w); });
}

void LoadGameStyle(OptionsWindow& w) {
  // Loading replaces every field: unsaved changes are offered for saving first.
  if (!ConfirmLosingChanges(w)) return;
  FileDialogRequest request;
  request.title = "Open zarvo GameStyle";
  request.filter = kFilter;
  request.folder = QDir(w.programFolder).filePath("Configs");
  if (w.firstLoad) request.fileName = QDir(request.folder).filePath("Default.cfg");
  w.firstLoad = false;
  const QString chosen = AskFileName(&w, request);
  if (chosen.isEmpty()) {
    QMessageBox::information(&w, kMessageTitle, "Load cancelled, config not loaded.");
    w.setWindowTitle(kCaption + "Untitled");
    return;
  }
  StyleFields fields = FieldsFromWindow(w);
  std::vector<std::string> problems;
  if (!ReadStyleFile(chosen.toStdString(), StyleKind::GameStyle, fields, problems)) {
    ShowProblems(w, "The GameStyle could not be loaded.", problems);
    return;
  }
  w.fileName = chosen;
  w.setWindowTitle(kCaption + QFileInfo(chosen).fileName());
  ShowFieldsInWindow(w, fields);
  w.modified = false;
  ShowProblems(w, "The GameStyle was loaded as far as it could be read.", problems);
}

bool SaveGameStyle(OptionsWindow& w) {
  StyleFields fields = FieldsFromWindow(w);
  CheckFieldsBeforeSave(fields, StyleKind::GameStyle);
  ShowFieldsInWindow(w, fields);  // the boxes show what the check made of them

  FileDialogRequest request;
  request.save = true;
  request.title = "Save zarvo GameStyle";
  request.filter = kFilter;
  const QString chosen = AskFileName(&w, request);
  const QString path = chosen.isEmpty()
                           ? QString()
                           : QString::fromStdString(WithExtension(chosen.toStdString(), ".cfg"));
  // The question is asked about the name the file really gets.
  if (chosen.isEmpty() || !ConfirmOverwrite(&w, path)) {
    QMessageBox::information(&w, kMessageTitle, "Save cancelled, file not saved.");
    return false;
  }
  try {
    SaveStyleFile(fields, StyleKind::GameStyle, path.toStdString());
  } catch (const DataError& e) {
    QMessageBox::critical(&w, kMessageTitle, QString::fromStdString(e.what()));
    return false;
  }
  w.fileName = path;
  w.setWindowTitle(kCaption + QFileInfo(chosen).fileName());
  w.modified = false;
  return true;
}

void ShowOptionsHelp(OptionsWindow& w) { OpenHelpFile(&w, QDir(w.programFolder).filePath("Options.txt")); }

bool ApplyGlobalOptionsCommand(OptionsWindow& w) {
  GlobalOptions options = GlobalsFromWindow(w);
  if (w.iniPath.isEmpty()) w.iniPath = QString::fromStdString(GameIniPath(w.programFolder.toStdString()));
  try {
    ApplyGlobalOptions(options, w.iniPath.toStdString());
  } catch (const DataError& e) {
    QMessageBox::critical(&w, kMessageTitle, QString::fromStdString(e.what()));
    return false;
  }
  ShowGlobalsInWindow(w, options);
  w.globalsModified = false;
  return true;
}

bool ConfirmLosingGlobalChanges(OptionsWindow& w) {
  return !w.globalsModified ||
         ConfirmDiscardOrSave(&w, "zarvo GameStyles", "zarvo.ini", [&w] { return ApplyGlobalOptionsCommand(w); });
}

void ChooseColour(OptionsWindow& w, int index) {
  // No colour preselected and a fresh set of custom colours every time.
  for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, Qt::white);
  const QColor chosen = QColorDialog::getColor(QColor(), &w);
  if (!chosen.isValid()) return;
  SetSwatchColour(w, index, chosen.red() + 256u * chosen.green() + 65536u * chosen.blue());
  w.modified = true;
}
