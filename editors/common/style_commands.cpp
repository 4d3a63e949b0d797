// Load and Save of a GameStyle or control set, shared by both editors.
#include "editors/common/style_commands.h"

#include <QDir>
#include <QFileInfo>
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
    QMessageBox::information(&window, texts.messageTitle, texts.loadCancelled);
    window.setWindowTitle(texts.caption + "Untitled");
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

bool SaveStyleCommand(QWidget& window, const StyleCommandTexts& texts, StyleFields fields, QString& fileName,
                      const std::function<void(const StyleFields&)>& show) {
  CheckFieldsBeforeSave(fields, texts.kind);
  show(fields);  // the boxes show what the check made of them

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
  try {
    SaveStyleFile(fields, texts.kind, path.toStdString());
  } catch (const DataError& e) {
    QMessageBox::critical(&window, texts.messageTitle, QString::fromStdString(e.what()));
    return false;
  }
  fileName = path;
  window.setWindowTitle(texts.caption + QFileInfo(chosen).fileName());
  return true;
}
