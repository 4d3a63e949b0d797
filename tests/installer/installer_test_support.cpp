// Helpers for the installer tests.
#include "installer_test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// Creates the parent folders first, so a nested path such as zarvoSetup/Configs/Default.cfg can be
// written in one call. Truncate makes a second write replace the old contents instead of leaving a
// longer tail behind.
void WriteFile(const QString& path, const QByteArray& contents) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write(contents);
}

// A file that cannot be opened reads as the text "<missing>" rather than as an empty array, so an
// absent file never compares equal to an empty file that exists.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList ReadList(const QString& path) {
  QStringList entries;
  // Trimming each line also drops the '\r' of the CRLF lists that WriteDistribution writes. Blank
  // lines are skipped, so "a\r\n\r\nb\r\n" gives two entries.
  for (QString line : QString::fromUtf8(ReadFile(path)).split('\n')) {
    line = line.trimmed().replace('\\', '/');
    if (!line.isEmpty()) entries << line;
  }
  return entries;
}

void WriteDistribution(const QString& folder, const QStringList& dirList, const QStringList& fileList,
                       const QMap<QString, QByteArray>& files) {
  // Entries are joined by CRLF, and a non-empty list ends with one more CRLF. An empty list gives
  // an empty file, not a lone line break.
  WriteFile(folder + "/DirList.txt", (dirList.join("\r\n") + (dirList.isEmpty() ? "" : "\r\n")).toUtf8());
  WriteFile(folder + "/zarvoFileList.txt", (fileList.join("\r\n") + (fileList.isEmpty() ? "" : "\r\n")).toUtf8());
  WriteFile(folder + "/LICENSE", "MIT License\n\nCopyright (c) the zarvo developers\n");
  // Keys are paths relative to zarvoSetup/, so the files to install sit below that folder, apart
  // from the two lists and LICENSE.
  for (auto it = files.begin(); it != files.end(); ++it) WriteFile(folder + "/zarvoSetup/" + it.key(), it.value());
}

// Walks the whole program folder, puts every folder in DirList and every file not in the skip list
// in the file list, and copies the files into zarvoSetup/.
QString DistributionFromProgramFolder(const QString& programFolder, const QString& folder) {
  // What the game writes as it runs never ships.
  static const QStringList skipped = {".assembled-data", "HighScores.txt", "resolution.txt", "crashlog.txt",
                                      ".zarvo.lock"};
  QStringList dirs, files;
  QMap<QString, QByteArray> contents;
  QDir root(programFolder);
  // Hidden is included so dot-files in the build folder ship as well. NoDotAndDotDot keeps the
  // folder itself and its parent out of the walk.
  QDirIterator it(programFolder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QString path = it.next();
    QString relative = root.relativeFilePath(path);
    if (QFileInfo(path).isDir()) {
      dirs << relative;
    } else if (!skipped.contains(QFileInfo(path).fileName())) {
      files << relative;
      contents[relative] = ReadFile(path);
    }
  }
  // Sorting fixes the order of both lists. It also puts "Neon" before "Neon/Tracks", so a parent
  // folder is listed before its children.
  dirs.sort();
  files.sort();
  WriteDistribution(folder, dirs, files, contents);
  // WriteFile makes plain files, so each file's permissions are copied over afterwards.
  for (const QString& f : files)  // keep the executables runnable
    QFile::setPermissions(folder + "/zarvoSetup/" + f, QFile::permissions(programFolder + "/" + f));
  return folder;
}

QString NewFolder(const QString& name) {
  // The counter makes every folder name unique within one run, for example "3 pages target".
  // removeRecursively clears anything already at that path before the folder is made.
  static int serial = 0;
  QString path = QDir::homePath() + "/scratch/" + QString::number(++serial) + " " + name;
  QDir(path).removeRecursively();
  QDir().mkpath(path);
  return path;
}

InstallerSetup ScriptedSetup::Make(const QString& source, const QString& installerProgram) {
  InstallerSetup setup;
  setup.sourceFolder = source;
  setup.installerProgram = installerProgram;
  setup.homePage = homePage;
  // Every callback captures this, so the ScriptedSetup must outlive the InstallerSetup and any
  // wizard built from it. Each callback records what it was given before answering.
  setup.openAddress = [this](const QUrl& address) {
    opened << address;
    return !openFails;
  };
  setup.startProgram = [this](const QString& program, const QStringList&, const QString& workFolder) {
    started << program + "|" + workFolder;
    return !startFails;
  };
  setup.missingLibraries = [this] { return missing; };
  setup.askYesNo = [this](QWidget*, const QString& text) {
    questions << text;
    // Answers are taken front first, one per question. Once the queue is empty, every further
    // question gets No.
    return yesNoAnswers.isEmpty() ? false : yesNoAnswers.takeFirst();
  };
  setup.askRetry = [this](QWidget*, const QString& text) {
    retryTexts << text;
    return retryAnswer ? retryAnswer(text) : false;
  };
  setup.warn = [this](QWidget*, const QString& text) { told << text; };
  return setup;
}
