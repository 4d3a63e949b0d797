// Load and Save of a GameStyle or control set, shared by both editors.
#include "editors/common/style_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>

#include "common/data_error.h"
#include "editors/common/editor_actions.h"

void ShowFileProblems(QWidget* parent, const QString& title, const QString& heading,
                      const std::vector<std::string>& problems) {
  if (problems.empty()) return;
  QString text = heading;
  for (const std::string& problem : problems) text += "\n\n" + QString::fromStdString(problem);
  QMessageBox::warning(parent, title, text);
}

bool LoadStyleCommand(QWidget& window, const StyleCommandTexts& texts, const QString& programFolder,
                      bool& firstLoad, StyleFields fields, QString& fileName,
                      const std::function<void(const StyleFields&)>& show) {
  FileDialogRequest request;
  request.title = texts.openTitle;
  request.filter = texts.filter;
  request.folder = QDir(programFolder).filePath("Configs");
  if (firstLoad) request.fileName = QDir(request.folder).filePath(texts.defaultFile);
  firstLoad = false;
  const QString chosen = AskFileName(&window, request);
  if (chosen.isEmpty()) {
    // The fields and the file they came from stay, and so does the title naming it.
    QMessageBox::information(&window, texts.messageTitle, texts.loadCancelled);
    return false;
  }
  std::vector<std::string> problems;
  if (!ReadStyleFile(chosen.toStdString(), texts.kind, fields, problems)) {
    ShowFileProblems(&window, texts.messageTitle, "The " + texts.kindName + " could not be loaded.", problems);
    return false;
  }
  fileName = chosen;
  window.setWindowTitle(texts.caption + QFileInfo(chosen).fileName());
  show(fields);
  ShowFileProblems(&window, texts.messageTitle,
                   "The " + texts.kindName + " was loaded as far as it could be read; the other fields keep "
                   "their values.", problems);
  return true;
}

namespace {

// The description of the file at `path`, "" when it has none or cannot be read.
std::string DescriptionOfFile(const QString& path, StyleKind kind) {
  StyleFields fields = DefaultStyleFields(kind);
  fields.description.clear();
  std::vector<std::string> problems;
  if (path.isEmpty() || !ReadStyleFile(path.toStdString(), kind, fields, problems)) return "";
  return fields.description;
}

// Saving under a new name with the description of the file it came from would
// show two entries of one name in the game's menu: the user may give a new one.
void OfferNewDescription(QWidget& window, const StyleCommandTexts& texts, const QString& oldPath,
                         const QString& newPath, StyleFields& fields) {
  if (!texts.offerDescription || oldPath.isEmpty() || QFileInfo(oldPath) == QFileInfo(newPath)) return;
  if (DescriptionOfFile(oldPath, texts.kind) != fields.description) return;
  QInputDialog dialog(&window);
  dialog.setWindowTitle(texts.messageTitle);
  dialog.setLabelText(QString("%1 has the description \"%2\" too, and the game's menu shows it for both.\n"
                              "Description of %3:")
                          .arg(QFileInfo(oldPath).fileName(), QString::fromStdString(fields.description),
                               QFileInfo(newPath).fileName()));
  dialog.setTextValue(QString::fromStdString(fields.description));
  if (auto* edit = dialog.findChild<QLineEdit*>()) edit->setMaxLength(kDescriptionLength);
  dialog.setOkButtonText("Change");
  dialog.setCancelButtonText("Keep");
  if (dialog.exec() == QDialog::Accepted) fields.description = dialog.textValue().toStdString();
}

// One warning listing what keeps the fields from being saved; false when there is something.
bool FieldsCanBeSaved(QWidget& window, const StyleCommandTexts& texts, const StyleFields& fields) {
  const std::vector<std::string> problems = SaveProblems(fields, texts.kind);
  ShowFileProblems(&window, texts.messageTitle,
                   "The " + texts.kindName + " was not saved: the game could not read these fields.", problems);
  return problems.empty();
}

}  // namespace

bool SaveStyleCommand(QWidget& window, const StyleCommandTexts& texts, StyleFields fields, QString& fileName,
                      const std::function<void(const StyleFields&)>& show) {
  CheckFieldsBeforeSave(fields, texts.kind);
  show(fields);  // the boxes show what the check made of them
  if (!FieldsCanBeSaved(window, texts, fields)) return false;

  FileDialogRequest request;
  request.save = true;
  request.title = texts.saveTitle;
  request.filter = texts.filter;
  const QString chosen = AskFileName(&window, request);
  const QString path = chosen.isEmpty()
                           ? QString()
                           : QString::fromStdString(WithExtension(chosen.toStdString(), texts.extension.toStdString()));
  // The question is about the name the file really gets, after the extension.
  if (chosen.isEmpty() || !ConfirmOverwrite(&window, path)) {
    QMessageBox::information(&window, texts.messageTitle, "Save cancelled, file not saved.");
    return false;
  }
  const std::string description = fields.description;
  OfferNewDescription(window, texts, fileName, path, fields);
  if (fields.description != description) {
    show(fields);
    if (!FieldsCanBeSaved(window, texts, fields)) return false;
  }
  try {
    SaveStyleFile(fields, texts.kind, path.toStdString());
  } catch (const DataError& e) {
    QMessageBox::critical(&window, texts.messageTitle, QString::fromStdString(e.what()));
    return false;
  }
  fileName = path;
  window.setWindowTitle(texts.caption + QFileInfo(path).fileName());  // the name the file got
  return true;
}
