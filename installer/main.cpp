// zarvoInstaller: the backdrop and the installation wizard, or with --uninstall the uninstaller.
//   zarvoInstaller [--source DIR]
//   zarvoInstaller --uninstall [--folder DIR] [--keep-scores | --remove-scores]
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <cstdio>

#include "installer/backdrop.h"
#include "installer/uninstall.h"
#include "installer/wizard.h"

namespace {

// 1 keeps the player's files, 2 removes everything, 0 leaves the install alone.
int AskHowToUninstall(const QString& folder) {
  // Returns 1, 2 or 0 as RunUninstaller's answer code; the box states the folder so the player
  // sees which install goes.
  QMessageBox box(QMessageBox::Question, "Uninstall zarvo",
                  "Remove zarvo from \"" + folder + "\" and from the menu?\n\n"
                  "Your settings, high scores and the GameStyles and control sets you changed can stay in the folder.");
  QPushButton* keep = box.addButton("Remove, keep my settings and scores", QMessageBox::YesRole);
  QPushButton* all = box.addButton("Remove everything", QMessageBox::DestructiveRole);
  box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(keep);
  box.exec();
  // Cancel, or closing the box any other way, matches neither button and gives 0.
  if (box.clickedButton() == keep) return 1;
  if (box.clickedButton() == all) return 2;
  return 0;
}

// Either --keep-scores or --remove-scores makes the run unattended: no box is shown and the text
// only goes to stdout or stderr. Exit code 1 for a refusal, any failure or any refused menu entry;
// 0 for success or when the player cancels.
int RunUninstaller(const QCommandLineParser& options) {
  QString folder = options.value("folder");
  // Without --folder the path the wizard wrote under Install/Path after a completed copy is used;
  // when it is missing too, the empty folder is refused below.
  if (folder.isEmpty()) folder = QSettings("zarvo", "zarvo").value("Install/Path").toString();
  // Checked before asking, so the player is never asked about a folder that cannot be removed;
  // Uninstall checks again on its own.
  QString refusal = UninstallRefusal(folder);
  if (!refusal.isEmpty()) {
    UninstallReport refused;
    refused.refused = true;
    refused.reason = refusal;
    QString text = UninstallReportText(folder, refused);
    std::fprintf(stderr, "zarvoInstaller: %s\n", qPrintable(text));
    if (!options.isSet("keep-scores") && !options.isSet("remove-scores"))
      QMessageBox::warning(nullptr, "Uninstall zarvo", text);
    return 1;
  }
  // --keep-scores wins when both options are given.
  int answer = options.isSet("keep-scores") ? 1 : options.isSet("remove-scores") ? 2 : AskHowToUninstall(folder);
  if (answer == 0) return 0;
  UninstallReport report = Uninstall(folder, answer == 1);
  QString text = UninstallReportText(folder, report);
  std::printf("%s\n", qPrintable(text));
  if (!options.isSet("keep-scores") && !options.isSet("remove-scores"))
    QMessageBox::information(nullptr, "Uninstall zarvo", text);
  // Kept files are no failure: they alone still give exit code 0.
  return report.refused || !report.failures.isEmpty() || !report.refusedMenuEntries.isEmpty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser options;
  options.setApplicationDescription("Installs zarvo for this user, or removes it again.");
  options.addHelpOption();
  options.addOption({"source", "Distribution folder to install from (default: this program's folder).", "DIR"});
  options.addOption({"uninstall", "Remove an install and its menu entries."});
  options.addOption({"folder", "Install folder to remove (default: the recorded one).", "DIR"});
  options.addOption({"keep-scores", "Uninstall without asking; keep settings, scores and changed files."});
  options.addOption({"remove-scores", "Uninstall without asking; remove everything the install made."});
  options.process(app);

  // The uninstaller needs neither the backdrop nor the wizard.
  if (options.isSet("uninstall")) return RunUninstaller(options);

  // Without --source the distribution is expected beside this program.
  QString source = options.isSet("source") ? options.value("source") : QCoreApplication::applicationDirPath();
  Backdrop backdrop;
  backdrop.setGeometry(backdrop.screen()->geometry());  // also without a window manager
  backdrop.showFullScreen();
  // Lets the backdrop be painted before the wizard is built, since building it lists volumes and
  // loads libraries.
  QCoreApplication::processEvents();
  // This program's own path is copied into the install folder, where the "Uninstall zarvo"
  // shortcut runs it with --uninstall.
  InstallWizard wizard(DesktopInstallerSetup(source, QCoreApplication::applicationFilePath()), &backdrop);
  wizard.exec();
  // Exit code 0 only when the player reached Finish; a cancel or a stop gives 1.
  return wizard.result() == QDialog::Accepted ? 0 : 1;
}
