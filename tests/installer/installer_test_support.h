// Scratch distributions, a scripted InstallerSetup and small file helpers for the installer tests.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "installer/installer_setup.h"

// A distribution folder: the two lists, LICENSE and zarvoSetup/ with the files.
// Lists are written as given, so a test can put a bad entry in them.
void WriteDistribution(const QString& folder, const QStringList& dirList, const QStringList& fileList,
                       const QMap<QString, QByteArray>& files);
// One from a program folder (the build's), as the distribution would ship it.
QString DistributionFromProgramFolder(const QString& programFolder, const QString& folder);

QByteArray ReadFile(const QString& path);
void WriteFile(const QString& path, const QByteArray& contents);
QStringList ReadList(const QString& path);  // entries of a list file, one per line, '\\' as '/'

// Records what the wizard asked and opened, and answers from queues.
struct ScriptedSetup {
  QStringList questions;       // Yes/No texts
  QList<bool> yesNoAnswers;    // front first; No when empty
  QStringList retryTexts;
  std::function<bool(const QString& text)> retryAnswer;  // Cancel when unset
  QStringList told;            // warnings shown
  QList<QUrl> opened;
  bool openFails = false;      // no browser or viewer answers
  QStringList started;         // "program|workFolder"
  bool startFails = false;
  QStringList missing;         // runtime libraries reported missing
  QString homePage;            // the web site's address, "" for none
  InstallerSetup Make(const QString& source, const QString& installerProgram = "");
};

// A fresh empty folder below the test's scratch folder.
QString NewFolder(const QString& name);
