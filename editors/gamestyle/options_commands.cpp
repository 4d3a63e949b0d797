// The GameStyle editor's commands: start-up, Load, Save, Help, Apply and the colour dialog.
#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "common/data_error.h"
#include "editors/common/editor_actions.h"
#include "editors/common/style_commands.h"
#include "editors/gamestyle/options_window.h"

namespace {

// Title of the error and problem messages. The save questions below pass "zarvo GameStyles"
// instead.
const QString kMessageTitle = "zarvoOptions";

const StyleCommandTexts kTexts{StyleKind::GameStyle,
                               kMessageTitle,
                               "zarvo GameStyles - ",
                               "GameStyles (*.cfg);;All Files (*)",
                               ".cfg",
                               "Open zarvo GameStyle",
                               "Save zarvo GameStyle",
                               "Default.cfg",
                               "Load cancelled, config not loaded.",
                               "GameStyle"};

}  // namespace

// zarvo.ini is located and read before the first Load, and its path is kept in iniPath for Apply.
// Read problems are reported, but the false result is ignored and start-up goes on, because the
// defaults stay in place for whatever failed.
void StartOptionsEditor(OptionsWindow& w) {
  w.iniPath = QString::fromStdString(GameIniPath(w.programFolder.toStdString()));
  GlobalOptions options;
  std::vector<std::string> problems;
  ReadGlobalOptions(w.iniPath.toStdString(), options, problems);
  ShowGlobalsInWindow(w, options);
  ShowFileProblems(&w, kMessageTitle, "The global options could not all be read from zarvo.ini.", problems);
  w.firstLoad = true;
  LoadGameStyle(w);
}

// Gives the name used in the save question: the bare file name, or Untitled until a file is loaded
// or saved.
QString DocumentName(const OptionsWindow& w) {
  return w.fileName.isEmpty() ? QString("Untitled") : QFileInfo(w.fileName).fileName();
}

bool ConfirmLosingChanges(OptionsWindow& w) {
  // Asks only when the style has unsaved changes; choosing to save runs SaveGameStyle.
  return !w.modified ||
         ConfirmDiscardOrSave(&w, "zarvo GameStyles", DocumentName(w), [&w] { return SaveGameStyle(w); });
}

void LoadGameStyle(OptionsWindow& w) {
  // Loading replaces every field: unsaved changes are offered for saving first.
  if (!ConfirmLosingChanges(w)) return;
  LoadStyleCommand(w, kTexts, w.programFolder, w.firstLoad, FieldsFromWindow(w), w.fileName,
                   [&w](const StyleFields& fields) {
                     ShowFieldsInWindow(w, fields);
                     w.modified = false;
                   });
}

bool SaveGameStyle(OptionsWindow& w) {
  if (!SaveStyleCommand(w, kTexts, FieldsFromWindow(w), w.fileName,
                        [&w](const StyleFields& fields) { ShowFieldsInWindow(w, fields); }))
    return false;
  w.modified = false;
  return true;
}

void ShowOptionsHelp(OptionsWindow& w) { OpenHelpFile(&w, QDir(w.programFolder).filePath("Options.txt")); }

// Reads the global boxes, writes zarvo.ini, and then shows the options as written.
// ApplyGlobalOptions can replace the names with the ones the game last stored and fit the scales,
// so the boxes may change. Example: a Time Scale left empty fails GameReadsNumber and is written
// and shown as 1.
bool ApplyGlobalOptionsCommand(OptionsWindow& w) {
  GlobalOptions options = GlobalsFromWindow(w);
  // iniPath is normally set at start-up; if it is still empty, it is found here.
  if (w.iniPath.isEmpty()) w.iniPath = QString::fromStdString(GameIniPath(w.programFolder.toStdString()));
  try {
    ApplyGlobalOptions(options, w.iniPath.toStdString());
  } catch (const DataError& e) {
    // After a write error the boxes and globalsModified stay as they were, so closing the window
    // still asks about zarvo.ini.
    QMessageBox::critical(&w, kMessageTitle, QString::fromStdString(e.what()));
    return false;
  }
  ShowGlobalsInWindow(w, options);
  w.globalsModified = false;
  return true;
}

bool ConfirmLosingGlobalChanges(OptionsWindow& w) {
  // The same kind of question as for the style, asked separately for zarvo.ini; choosing to save
  // runs Apply.
  return !w.globalsModified ||
         ConfirmDiscardOrSave(&w, "zarvo GameStyles", "zarvo.ini", [&w] { return ApplyGlobalOptionsCommand(w); });
}

// Every custom slot is reset to white, and getColor starts from an invalid colour, so no earlier
// choice is preselected.
void ChooseColour(OptionsWindow& w, int index) {
  // No colour preselected and a fresh set of custom colours every time.
  for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, Qt::white);
  const QColor chosen = QColorDialog::getColor(QColor(), &w);
  // Cancel returns an invalid colour, and nothing changes.
  if (!chosen.isValid()) return;
  // The colour is packed with red in the low byte, green next and blue above. Pure green (0,255,0)
  // packs to 65280, and SetSwatchColour unpacks it the same way.
  SetSwatchColour(w, index, chosen.red() + 256u * chosen.green() + 65536u * chosen.blue());
  w.modified = true;
}
