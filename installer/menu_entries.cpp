// Writing the "zarvo" submenu: desktop entries, the directory entry and the menu file.
#include "installer/menu_entries.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <functional>

#include "common/atomic_file.h"
#include "common/data_error.h"

namespace {

// Used both as the directory entry's file name and inside the menu file's Directory element, so
// the two always match.
const char* const kDirectoryFile = "zarvo.directory";
const char* const kMenuFile = "zarvo.menu";

// Desktop-entry string values escape backslashes, line ends and tabs.
QString EscapeValue(const QString& value) {
  // Single pass over the characters, so the backslashes added for one character are never escaped
  // again; e.g. a tab becomes the two characters backslash and t.
  QString out;
  for (QChar c : value) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

// Creates the parent folder first; a DataError from the atomic replace becomes reason, and any
// other exception passes on to the caller.
bool WriteOne(const QString& path, const QString& text, QString& reason) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    reason = "the folder " + QFileInfo(path).absolutePath() + " cannot be created";
    return false;
  }
  try {
    ReplaceFileAtomically(QFile::encodeName(path).toStdString(), text.toStdString());
  } catch (const DataError& e) {
    reason = QString::fromStdString(e.what());
    return false;
  }
  return true;
}

}  // namespace

// The per-user folders under the XDG data and config locations, where desktop environments look
// for the user's own menu files.
QString ApplicationsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/applications";
}
QString DesktopDirectoriesFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/desktop-directories";
}
QString MergedMenusFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/menus/applications-merged";
}

// Worked example: "abc" stays abc; "/opt/z/zarvo_V1" holds '/' and becomes "\"/opt/z/zarvo_V1\"";
// "a$b" becomes "\"a\\$b\""; "50%" becomes 50%%. DesktopEntryText later escapes the whole line
// again, so each backslash added here is doubled in the file.
QString ExecArgument(const QString& argument) {
  static const QString plain =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./:=+,@";
  // An empty argument is quoted so it stays an argument of its own ("") instead of vanishing
  // between spaces.
  bool needsQuotes = argument.isEmpty() || argument.contains('/');
  for (QChar c : argument)
    if (!plain.contains(c)) needsQuotes = true;
  QString out = argument;
  if (needsQuotes) {
    out.clear();
    for (QChar c : argument) {
      if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
      out += c;
    }
    out = '"' + out + '"';
  }
  // Done after quoting, so '%' is doubled whether or not the argument is quoted; a single '%'
  // would start a field code.
  out.replace('%', "%%");
  return out;
}

// The manual's URL is fully encoded, so spaces and other characters in the folder survive in Exec;
// without zarvo.png every entry goes without an icon.
QList<MenuShortcut> ShortcutsFor(const QString& installFolder, const QString& homePage) {
  const QString manual = QUrl::fromLocalFile(installFolder + "/_manual/zarvo.html").toString(QUrl::FullyEncoded);
  const QString icon = QFileInfo::exists(installFolder + "/zarvo.png") ? installFolder + "/zarvo.png" : "";
  QList<MenuShortcut> shortcuts = {
      {"zarvo-play.desktop", "Play zarvo", {installFolder + "/zarvo_V1"}, installFolder, icon},
      {"zarvo-controls.desktop", "Setup Controllers", {installFolder + "/zarvoControls"}, installFolder, icon},
      {"zarvo-options.desktop", "zarvo Options", {installFolder + "/zarvoOptions"}, installFolder, icon},
  };
  // The website and manual entries run xdg-open and get no work folder.
  if (!homePage.isEmpty()) shortcuts.append({"zarvo-website.desktop", "zarvo Website", {"xdg-open", homePage}, "", icon});
  shortcuts.append({"zarvo-manual.desktop", "zarvo Manual", {"xdg-open", manual}, "", icon});
  // Passes --folder so the shortcut removes this install even when the settings record names
  // another one.
  shortcuts.append({"zarvo-uninstall.desktop", "Uninstall zarvo",
                    {installFolder + "/zarvoInstaller", "--uninstall", "--folder", installFolder}, installFolder, icon});
  return shortcuts;
}

// Each argument is quoted by ExecArgument, the arguments are joined with spaces, and only then is
// the line escaped as a string value; Path and Icon appear only when set.
QString DesktopEntryText(const MenuShortcut& s) {
  QStringList exec;
  for (const QString& argument : s.exec) exec << ExecArgument(argument);
  QString text = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" + EscapeValue(s.caption) +
                 "\nExec=" + EscapeValue(exec.join(' ')) + "\n";
  if (!s.workFolder.isEmpty()) text += "Path=" + EscapeValue(s.workFolder) + "\n";
  if (!s.icon.isEmpty()) text += "Icon=" + EscapeValue(s.icon) + "\n";
  text += "Terminal=false\nCategories=Game;ArcadeGame;\n";
  return text;
}

// The submenu's name as the desktop shows it; it is written to zarvo.directory.
QString DirectoryEntryText() { return "[Desktop Entry]\nType=Directory\nVersion=1.0\nName=zarvo\n"; }

// Puts the entries in a "zarvo" submenu of Applications and includes each shortcut by its file
// name, in list order.
QString MenuFileText(const QList<MenuShortcut>& shortcuts) {
  QString text =
      "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
      " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
      "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>zarvo</Name>\n"
      "    <Directory>" + QString(kDirectoryFile) + "</Directory>\n    <Include>\n";
  for (const MenuShortcut& s : shortcuts) text += "      <Filename>" + s.fileName + "</Filename>\n";
  text += "    </Include>\n  </Menu>\n</Menu>\n";
  return text;
}

// Order: the directory entry, the menu file, then the shortcuts in list order; written is called
// only after a file was replaced, so the caller's record lists exactly the files written before a
// failure stops the loop.
bool WriteMenuEntries(const QList<MenuShortcut>& shortcuts, const std::function<void(const QString&)>& written,
                      QString& reason) {
  QList<QPair<QString, QString>> files;
  files << qMakePair(DesktopDirectoriesFolder() + "/" + kDirectoryFile, DirectoryEntryText());
  files << qMakePair(MergedMenusFolder() + "/" + kMenuFile, MenuFileText(shortcuts));
  for (const MenuShortcut& s : shortcuts) files << qMakePair(ApplicationsFolder() + "/" + s.fileName, DesktopEntryText(s));
  for (const auto& [path, text] : files) {
    if (!WriteOne(path, text, reason)) return false;
    written(path);
  }
  return true;
}
