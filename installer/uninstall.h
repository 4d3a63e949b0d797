// Removing an install: the menu entries and the files its install record lists.
#pragma once

#include <QString>
#include <QStringList>

struct UninstallReport {
  bool refused = false;
  QString reason;          // why nothing was removed, when refused
  int filesRemoved = 0;
  int foldersRemoved = 0;
  int menuEntriesRemoved = 0;
  QStringList kept;        // the player's files left in place (relative)
  QStringList leftFolders; // folders the installer made that still hold other files
  QStringList failures;    // "path: reason" for files that could not be removed
  QStringList refusedMenuEntries;  // recorded menu entries that are not zarvo's files in the menu folders
};

// Why folder may not be uninstalled, or "": the root folder, the home folder (or
// one above it), a folder that does not exist or holds no install record.
QString UninstallRefusal(const QString& folder);

// Why a recorded menu entry may not be removed, or "": it must lie directly in
// the folder the install writes that kind to (desktop entries in the
// applications folder, the directory entry in desktop-directories, the menu
// file in the merged menus folder) and be named like zarvo's own.
QString MenuEntryRefusal(const QString& path);

// Removes the menu entries and every recorded file, then each recorded folder that
// is left empty, deepest first; never a folder the installer did not create.
// keepPlayerFiles leaves the files the game writes (settings, high scores, chosen
// display mode) and every shipped file the player changed, and keeps a record of
// them so a later uninstall can remove them. The settings record goes with the
// install's path in it, and its file too once nothing else is left in it.
UninstallReport Uninstall(const QString& folder, bool keepPlayerFiles);

QString UninstallReportText(const QString& folder, const UninstallReport& report);
