// The Start-menu folder and shortcuts as freedesktop.org menu entries: one
// desktop entry per shortcut in the user's applications folder, a "zarvo"
// directory entry and a menu file that gathers them into a "zarvo" submenu.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

struct MenuShortcut {
  QString fileName;   // "zarvo-play.desktop"
  QString caption;    // "Play zarvo"
  QStringList exec;   // program and arguments, unquoted
  QString workFolder; // Path=, empty for none
  QString icon;       // Icon=, an absolute file; empty for none
};

// The user's folders for desktop entries, directory entries and merged menus.
QString ApplicationsFolder();
QString DesktopDirectoriesFolder();
QString MergedMenusFolder();

// One Exec= argument: quoted when it is a path or holds anything but plain characters, with
// the quoting and escaping rules of desktop entries ('%' doubled, '\\' escaped twice).
QString ExecArgument(const QString& argument);

// The shortcuts of an install folder: the game, the two editors, the manual and
// the uninstaller, and the web site when homePage (its address) is not empty.
QList<MenuShortcut> ShortcutsFor(const QString& installFolder, const QString& homePage);
QString DesktopEntryText(const MenuShortcut& shortcut);
QString DirectoryEntryText();
QString MenuFileText(const QList<MenuShortcut>& shortcuts);

// Writes the directory entry, the menu file and every shortcut (each replaced
// atomically); each path written is passed to written. False with reason on the
// first failure.
bool WriteMenuEntries(const QList<MenuShortcut>& shortcuts, const std::function<void(const QString&)>& written,
                      QString& reason);
