// The desktop's side of the installer's outside operations.
#include "installer/installer_setup.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>

// Until the project has a public home page, the installed manual stands in for it.
constexpr const char* kHomePageAddress = "_manual/zarvo.html";

QUrl HomePageAddress(const QString& installFolder) {
  QUrl address(kHomePageAddress);
  if (address.isRelative()) return QUrl::fromLocalFile(installFolder + "/" + kHomePageAddress);
  return address;
}

InstallerSetup DesktopInstallerSetup(const QString& sourceFolder, const QString& installerProgram) {
  InstallerSetup setup;
  setup.sourceFolder = sourceFolder;
  setup.installerProgram = installerProgram;
  setup.openAddress = [](const QUrl& address) { QDesktopServices::openUrl(address); };
  setup.startProgram = [](const QString& program, const QStringList& arguments, const QString& workFolder) {
    QProcess::startDetached(program, arguments, workFolder);
  };
  setup.askYesNo = [](QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, "zarvo Installation", text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
  setup.askRetry = [](QWidget* parent, const QString& text) {
    return QMessageBox::warning(parent, "zarvo Installation", text, QMessageBox::Retry | QMessageBox::Cancel,
                                QMessageBox::Retry) == QMessageBox::Retry;
  };
  setup.tell = [](QWidget* parent, const QString& text) {
    QMessageBox::information(parent, "zarvo Installation", text);
  };
  return setup;
}
