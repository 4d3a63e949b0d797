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
  // The desktop's "open" action.
  std::function<void(const QUrl& address)> openAddress;
  // Starts a program as a process of its own, with a working folder.
  std::function<void(const QString& program, const QStringList& arguments, const QString& workFolder)> startProgram;
  // Yes/No question; true for Yes.
  std::function<bool(QWidget* parent, const QString& text)> askYesNo;
  // A failed step: Retry (true) or Cancel (false).
  std::function<bool(QWidget* parent, const QString& text)> askRetry;
  // A message with OK.
  std::function<void(QWidget* parent, const QString& text)> tell;
};

// The real operations: QDesktopServices, QProcess::startDetached and message boxes.
InstallerSetup DesktopInstallerSetup(const QString& sourceFolder, const QString& installerProgram);

// The web site's address: an absolute address is used as it is, a relative one
// names a file of the install folder.
QUrl HomePageAddress(const QString& installFolder);
