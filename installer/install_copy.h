// Copying the game from the distribution's zarvoSetup folder into the install
// folder, recording each step in the install record as it happens.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

struct CopyObserver {
  std::function<void(const QString& entry)> folderDone;                 // after each folder entry
  std::function<void(int k, int n, const QString& entry)> fileStarting;  // k from 1 to n
  // A step failed: the file or folder and the reason. True tries the step again,
  // false stops the install where it is.
  std::function<bool(const QString& path, const QString& reason)> retry;
  // Asked before each folder and file: true stops the install there (the player cancelled).
  std::function<bool()> stopRequested;
};

struct CopyResult {
  bool completed = false;
  int filesHandled = 0;   // list entries done (copied, already current or kept)
  int filesCopied = 0;    // files written
  QStringList kept;       // the player's files left as they were
  QString stoppedAt;      // the file or folder at which the player cancelled
};

// Copies every entry of files from setupFolder to installFolder, after creating
// installFolder and every folder entry. installerProgram, when not empty, is
// copied first as "zarvoInstaller" so even a cancelled install can be removed.
// A file the game writes is copied only when missing; any other file the player
// changed (it differs from what the earlier install recorded, or was never
// recorded) is kept.
CopyResult CopyGameFiles(const QString& setupFolder, const QString& installFolder,
                         const std::vector<std::string>& folders, const std::vector<std::string>& files,
                         const QString& installerProgram, CopyObserver& observer);

// The first level of relative below root that is a symbolic link, as
// "relative-part (a link to target)", or "" when there is none.
QString LinkOnPath(const QString& root, const QString& relative);

// Every symbolic link the install would write through or into: on the path of
// each folder and file entry below installFolder, and the installer's own copy
// and install record. Empty when there is none.
QStringList LinksInInstallFolder(const QString& installFolder, const std::vector<std::string>& folders,
                                 const std::vector<std::string>& files);

// Writes source to a temporary name beside target (same permissions), flushes it
// to disk and renames it over target; no half-written target is ever left. A
// link left under the temporary name is removed, never written through. On
// failure reason says why and the temporary file is gone.
bool CopyFileReplacing(const QString& source, const QString& target, QString& reason);

// SHA-256 of a file in lower-case hex; empty when it cannot be read.
QString FileSha256(const QString& path);
