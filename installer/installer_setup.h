// What the wizard and the uninstaller take from outside: the folders and the
// operations a test replaces (opening an address, starting a program, questions).
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QWidget;

struct InstallerSetup {
  QString sourceFolder;      // the distribution folder: DirList.txt, zarvoFileList.txt, zarvoSetup/, LICENSE
  QString installerProgram;  // copied into the install folder for uninstalling; empty for none
  // The project's web site; empty while there is none (the manual is offered instead).
  QString homePage;
  // The desktop's "open" action; false when nothing could open the address.
  std::function<bool(const QUrl& address)> openAddress;
  // Starts a program as a process of its own, with a working folder; false when it did not start.
  std::function<bool(const QString& program, const QStringList& arguments, const QString& workFolder)> startProgram;
  // The runtime libraries this system lacks, as the requirements page names them.
  std::function<QStringList()> missingLibraries;
  // Yes/No question; true for Yes.
  std::function<bool(QWidget* parent, const QString& text)> askYesNo;
  // A failed step: Retry (true) or Cancel (false).
  std::function<bool(QWidget* parent, const QString& text)> askRetry;
  // Something went wrong or was refused: a warning with OK.
  std::function<void(QWidget* parent, const QString& text)> warn;
};

// The web site's address set when the installer was built ("" for none).
QString BuiltInHomePage();

// The real operations: QDesktopServices, QProcess::startDetached, the library
// check and message boxes; the home page is the built-in one.
InstallerSetup DesktopInstallerSetup(const QString& sourceFolder, const QString& installerProgram);
