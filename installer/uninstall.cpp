// The uninstaller's work, without any window.
#include "installer/uninstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

#include "common/atomic_file.h"
#include "installer/install_copy.h"
#include "installer/install_manifest.h"
#include "installer/menu_entries.h"

namespace {

// Looked for in the install folder and in every recorded folder even when the record does not name
// them, since the game creates them after the install.
const char* const kGameWrittenNames[] = {"zarvo.ini",    "HighScores.txt", "resolution.txt",
                                         "Theme.txt",    "crashlog.txt",   ".zarvo.lock",
                                         "LastGame1.zrec", "LastGame2.zrec", "LastGame3.zrec",
                                         ".LastGame1.zrec.part"};

// The crash report, a stale lock and the recordings of the last games (with
// the stream a killed game left) are no settings: they go even when the player keeps files.
bool IsScratchName(const std::string& relative) {
  // The name after the last '/'; without a slash find_last_of gives npos, and npos + 1 wraps to 0,
  // so the whole path is taken.
  std::string name = relative.substr(relative.find_last_of('/') + 1);
  // 14 characters, "LastGame", any one character, then ".zrec": matches LastGame1.zrec to
  // LastGame3.zrec.
  return name == "crashlog.txt" || name == ".zarvo.lock" || name == ".LastGame1.zrec.part" ||
         (name.size() == 14 && name.rfind("LastGame", 0) == 0 && name.substr(9) == ".zrec");
}

// "." gives 0, "a" 1, "a/b" 2; used to remove the deepest folders first.
int Depth(const std::string& relative) {
  return relative == "." ? 0 : 1 + static_cast<int>(std::count(relative.begin(), relative.end(), '/'));
}

// Both the folder as written and as its links resolve, so a menu folder reached
// through a link still counts as itself.
bool SameFolder(const QString& a, const QString& b) {
  // Either comparison is enough; an empty canonical path means the folder does not exist and never
  // counts as a match.
  if (QDir::cleanPath(a) == QDir::cleanPath(b)) return true;
  QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
  return !ca.isEmpty() && ca == cb;
}

// The settings record loses the install's path; an empty record file (and its
// folder, when empty) goes too.
void ForgetInstallPath(const QString& root) {
  // The scope closes the QSettings object before its file is removed, so it cannot write the file
  // back afterwards.
  QString file;
  bool empty = false;
  {
    QSettings settings("zarvo", "zarvo");
    // Only the group pointing, once links are resolved, at this install is removed; a record of
    // another install stays.
    if (QFileInfo(settings.value("Install/Path").toString()).canonicalFilePath() == root) settings.remove("Install");
    settings.sync();
    // Empty only when no key is left and the settings were read and written without error.
    empty = settings.allKeys().isEmpty() && settings.status() == QSettings::NoError;
    file = settings.fileName();
  }
  // A link is not removed, nor is anything that is not a plain file.
  if (empty && QFileInfo(file).isFile() && !QFileInfo(file).isSymLink()) {
    QFile::remove(file);
    QDir().rmdir(QFileInfo(file).absolutePath());  // only when nothing else is in it
  }
}

}  // namespace

QString MenuEntryRefusal(const QString& path) {
  const QFileInfo info(path);
  const QString name = info.fileName();
  struct Place {
    QString folder, ending;
  } const places[] = {{ApplicationsFolder(), ".desktop"},
                      {DesktopDirectoriesFolder(), ".directory"},
                      {MergedMenusFolder(), ".menu"}};
  for (const Place& place : places) {
    if (!SameFolder(info.absolutePath(), place.folder)) continue;
    if (name.startsWith("zarvo") && name.endsWith(place.ending))
      return "";
    return "not named like a zarvo " + place.ending.mid(1) + " file";
  }
  return "not in a menu folder";
}

// Compared after resolving links, so a link to the home folder is refused as the home folder; a
// folder above home, such as /home, is refused because home lies inside it.
QString UninstallRefusal(const QString& folder) {
  QFileInfo info(folder);
  if (folder.isEmpty() || !info.isDir()) return "there is no folder \"" + folder + "\"";
  QString path = info.canonicalFilePath();
  if (path == "/") return "it is the root folder";
  QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
  if (path == home) return "it is the home folder";
  if (home.startsWith(path + "/")) return "the home folder lies inside it";
  if (!QFileInfo(path + "/" + kManifestName).isFile())
    return "it holds no zarvo install record (" + QString(kManifestName) + ")";
  return "";
}

// Order: menu entries, the settings record, shipped files, game-written files, the install record,
// then the folders; the record goes before the folders so the install folder itself can end up
// empty.
UninstallReport Uninstall(const QString& folder, bool keepPlayerFiles) {
  UninstallReport report;
  report.reason = UninstallRefusal(folder);
  if (!report.reason.isEmpty()) {
    report.refused = true;
    return report;
  }
  // Every later path is built on the resolved folder, so the checks that a removal stays inside
  // compare resolved paths.
  const QString root = QFileInfo(folder).canonicalFilePath();
  const QString manifestPath = root + "/" + kManifestName;
  std::string text;
  ReadWholeFile(QFile::encodeName(manifestPath).toStdString(), text);
  const InstallManifest manifest = ParseManifest(text);
  InstallManifest left;

  // Also removes a link whose target is gone, since exists() is false for it; only the file's
  // folder is resolved, so a link itself is removed, not what it points to.
  auto remove = [&](const QString& path, const QString& shown) {
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return;
    // A recorded folder since replaced by a link to elsewhere does not lead the removal out.
    QString parent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    // The file's folder must be the install folder or lie below it once links are resolved.
    if (parent != root && !parent.startsWith(root + "/")) {
      report.failures << shown + ": lies outside the install folder";
      return;
    }
    if (QFile::remove(path)) ++report.filesRemoved;
    else report.failures << shown + ": cannot be removed";
  };

  // Menu entries only from the menu folders the install writes to; a record that
  // names any other file does not get it removed.
  for (const std::string& entry : manifest.menuEntries) {
    QString path = QString::fromStdString(entry);
    QString refusal = MenuEntryRefusal(path);
    if (!refusal.isEmpty()) {
      report.refusedMenuEntries << path + " (" + refusal + ")";
      continue;
    }
    // A recorded path that is now a folder is left alone and not counted.
    if ((QFileInfo::exists(path) || QFileInfo(path).isSymLink()) && !QFileInfo(path).isDir() && QFile::remove(path))
      ++report.menuEntriesRemoved;
  }
  // Done before the files, so a later failure in the removals still leaves no settings record
  // pointing at this folder.
  ForgetInstallPath(root);

  for (const auto& [entry, sha] : manifest.shipped) {
    QString relative = QString::fromStdString(entry);
    QString path = root + "/" + relative;
    // A shipped file whose SHA-256 differs from the recorded one was changed by the player; it
    // stays and goes into the new record with its shipped hash, so a later uninstall can check it
    // again.
    if (keepPlayerFiles && QFileInfo(path).isFile() && FileSha256(path) != QString::fromStdString(sha)) {
      report.kept << relative;
      left.shipped[entry] = sha;
      continue;
    }
    remove(path, relative);
  }

  // Files the game writes: the recorded ones and the known names in every folder the install made.
  std::set<std::string> written = manifest.gameWritten;
  std::set<std::string> places = manifest.folders;
  places.insert(".");
  for (const std::string& place : places)
    for (const char* name : kGameWrittenNames) {
      // Names in the install folder itself get no "./" prefix.
      std::string relative = place == "." ? name : place + "/" + name;
      if (QFileInfo(root + "/" + QString::fromStdString(relative)).isFile()) written.insert(relative);
    }
  for (const std::string& entry : written) {
    QString relative = QString::fromStdString(entry);
    // Scratch files such as crashlog.txt go even when the player keeps files.
    if (keepPlayerFiles && !IsScratchName(entry)) {
      // Only files still present are kept and recorded, so missing ones drop out of the record.
      if (QFileInfo(root + "/" + relative).isFile()) {
        report.kept << relative;
        left.gameWritten.insert(entry);
      }
      continue;
    }
    remove(root + "/" + relative, relative);
  }

  // Sorted deepest first, so a subfolder is removed before the folder holding it; "." has depth 0
  // and comes last.
  std::vector<std::string> folders(manifest.folders.begin(), manifest.folders.end());
  std::sort(folders.begin(), folders.end(),
            [](const std::string& a, const std::string& b) { return Depth(a) > Depth(b); });
  // While any file stays, the record is rewritten with those files and every recorded folder, so a
  // second uninstall can still find and remove all of them.
  bool keepRecord = !left.shipped.empty() || !left.gameWritten.empty();
  if (keepRecord) {
    for (const std::string& f : folders) left.folders.insert(f);
    try {
      ReplaceFileAtomically(QFile::encodeName(manifestPath).toStdString(), ManifestText(left));
    } catch (const std::exception& e) {
      report.failures << QString(kManifestName) + ": " + QString::fromStdString(e.what());
    }
  } else {
    QFile::remove(manifestPath);
  }
  for (const std::string& entry : folders) {
    QString path = entry == "." ? root : root + "/" + QString::fromStdString(entry);
    // Folders already gone are skipped without a report.
    if (!QFileInfo(path).isDir()) continue;
    // rmdir only removes an empty folder; one still holding files is listed as left.
    if (QDir().rmdir(path)) ++report.foldersRemoved;
    else report.leftFolders << (entry == "." ? root : QString::fromStdString(entry));
  }
  report.kept.sort();
  return report;
}

// Example: "zarvo was removed from \"/opt/z\": 12 files, 3 folders and 6 menu entries.", then one
// line each for kept files, left folders, failures and refused menu entries that are not empty.
QString UninstallReportText(const QString& folder, const UninstallReport& report) {
  if (report.refused) return "zarvo was not uninstalled from \"" + folder + "\": " + report.reason + ".";
  QString text = QString("zarvo was removed from \"%1\": %2 files, %3 folders and %4 menu entries.")
                     .arg(folder)
                     .arg(report.filesRemoved)
                     .arg(report.foldersRemoved)
                     .arg(report.menuEntriesRemoved);
  if (!report.kept.isEmpty()) text += "\nKept, as you asked: " + report.kept.join(", ") + ".";
  if (!report.leftFolders.isEmpty())
    text += "\nLeft because they still hold files: " + report.leftFolders.join(", ") + ".";
  if (!report.failures.isEmpty()) text += "\nCould not be removed: " + report.failures.join(", ") + ".";
  if (!report.refusedMenuEntries.isEmpty())
    text += "\nLeft alone, named as menu entries in the install record but not zarvo's menu files: " +
            report.refusedMenuEntries.join(", ") + ".";
  return text;
}
