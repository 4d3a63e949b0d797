// The desktop's side of the installer's outside operations.
#include "installer/installer_setup.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>

#include "installer/runtime_check.h"

// The build sets the address (CMake's ZARVO_HOME_PAGE); empty while the project has none.
#ifndef ZARVO_HOME_PAGE
#define ZARVO_HOME_PAGE ""
#endif

// Trimmed, so a build value of only spaces also counts as no home page; ShortcutsFor then drops
// the website entry and the wizard offers the manual instead.
QString BuiltInHomePage() { return QString(ZARVO_HOME_PAGE).trimmed(); }

// Builds the InstallerSetup with the desktop's own operations; a test fills the same struct with
// its own functions instead.
InstallerSetup DesktopInstallerSetup(const QString& sourceFolder, const QString& installerProgram) {
  InstallerSetup setup;
  setup.sourceFolder = sourceFolder;
  setup.installerProgram = installerProgram;
  setup.homePage = BuiltInHomePage();
  setup.openAddress = [](const QUrl& address) { return QDesktopServices::openUrl(address); };
  setup.startProgram = [](const QString& program, const QStringList& arguments, const QString& workFolder) {
    return QProcess::startDetached(program, arguments, workFolder);
  };
  setup.missingLibraries = MissingRuntimeLibraries;
  // No is the default button, so pressing Enter on the question declines.
  setup.askYesNo = [](QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, "zarvo Installation", text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
  // Retry is the default button; the copy only tries the step again when this returns true.
  setup.askRetry = [](QWidget* parent, const QString& text) {
    return QMessageBox::warning(parent, "zarvo Installation", text, QMessageBox::Retry | QMessageBox::Cancel,
                                QMessageBox::Retry) == QMessageBox::Retry;
  };
  setup.warn = [](QWidget* parent, const QString& text) { QMessageBox::warning(parent, "zarvo Installation", text); };
  return setup;
}
