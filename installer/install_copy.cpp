// The install's copy step: folders, files, the player's files kept, the record written as it goes.
#include "installer/install_copy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <unistd.h>

#include "common/atomic_file.h"
#include "installer/install_manifest.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Runs attempt until it succeeds or the player gives up; false when given up.
bool WithRetry(CopyObserver& observer, const QString& path, const std::function<QString()>& attempt) {
  for (;;) {
    QString reason = attempt();
    if (reason.isEmpty()) return true;
    // A missing retry callback counts as giving up, so a failing step without an observer stops at
    // once.
    if (!observer.retry || !observer.retry(path, reason)) return false;
  }
}

// Creates each missing level of relative below root and records it.
QString MakeFolders(const QString& root, const std::string& relative, ManifestWriter& record) {
  std::string prefix;
  size_t start = 0;
  // Walks relative one level at a time. For "a/b/c" the prefixes are "a", "a/b" and "a/b/c", and
  // each absent one is made and written as a D line, so the record holds only the folders this run
  // created. An empty relative makes nothing.
  while (start < relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    prefix = relative.substr(0, end);
    QString path = root + "/" + Q(prefix);
    // The link test comes before isDir because isDir follows a link and would accept a linked
    // folder.
    if (QFileInfo(path).isSymLink()) return "it is a symbolic link; zarvo never writes through a link in its folder";
    if (!QFileInfo(path).isDir()) {
      if (!QDir().mkdir(path)) {
        QString why = QFileInfo::exists(path) ? "a file of that name is in the way" : QString::fromLocal8Bit(std::strerror(errno));
        return "the folder cannot be created: " + why;
      }
      RecordFolder(record, prefix);
    }
    start = end + 1;
  }
  return "";
}

// "a/b/c.txt" gives "a/b"; "c.txt" gives "", for which MakeFolders does nothing.
std::string ParentOf(const std::string& relative) {
  size_t slash = relative.rfind('/');
  return slash == std::string::npos ? "" : relative.substr(0, slash);
}

}  // namespace

QString LinkOnPath(const QString& root, const QString& relative) {
  const QStringList parts = relative.split('/', Qt::SkipEmptyParts);
  QString prefix;
  for (const QString& part : parts) {
    prefix += (prefix.isEmpty() ? "" : "/") + part;
    QFileInfo info(root + "/" + prefix);
    if (info.isSymLink()) return prefix + " (a link to " + info.symLinkTarget() + ")";
    if (!info.exists()) break;  // nothing further down exists yet
  }
  return "";
}

QStringList LinksInInstallFolder(const QString& installFolder, const std::vector<std::string>& folders,
                                 const std::vector<std::string>& files) {
  QStringList links;
  auto look = [&](const QString& relative) {
    QString link = LinkOnPath(installFolder, relative);
    // Several entries under one linked folder all hit the same prefix, which is listed only once.
    if (!link.isEmpty() && !links.contains(link)) links << link;
  };
  look("zarvoInstaller");
  look(kManifestName);
  for (const std::string& folder : folders) look(Q(folder));
  for (const std::string& file : files) look(Q(file));
  return links;
}

QString FileSha256(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "";
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return "";
  return QString::fromLatin1(hash.result().toHex());
}

bool CopyFileReplacing(const QString& source, const QString& target, QString& reason) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    reason = QFileInfo::exists(source) ? "it cannot be read: " + in.errorString()
                                       : "the source file " + source + " is missing";
    return false;
  }
  QString temporary = target + ".zarvo-new";
  QFile::remove(temporary);  // a leftover, or a link planted there, goes; the new file is made afresh
  QFile out(temporary);
  // NewOnly makes the open fail if anything reappeared under the temporary name after the remove,
  // so nothing there is written through. Unbuffered sends each write to the file at once, so the
  // later fsync covers all of it.
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
    reason = "it cannot be written: " + out.errorString();
    return false;
  }
  auto fail = [&](const QString& why) {
    reason = why;
    out.close();
    QFile::remove(temporary);
    return false;
  };
  out.setPermissions(in.permissions());
  QByteArray block;
  // An empty read means either the end of the file or an error, so the error is checked separately
  // after the loop.
  while (!(block = in.read(1 << 20)).isEmpty()) {
    if (out.write(block) != block.size()) return fail("writing failed: " + out.errorString());
  }
  if (in.error() != QFileDevice::NoError) return fail("reading failed: " + in.errorString());
  // The data reaches the disk before the rename, so the rename never exposes a target whose
  // contents are not yet written.
  if (::fsync(out.handle()) != 0) return fail("writing failed: " + QString::fromLocal8Bit(std::strerror(errno)));
  out.close();
  // The temporary file sits beside target in the same folder, so the rename replaces target in one
  // step.
  if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
    return fail("it cannot be put in place: " + QString::fromLocal8Bit(std::strerror(errno)));
  return true;
}

CopyResult CopyGameFiles(const QString& setupFolder, const QString& installFolder,
                         const std::vector<std::string>& folders, const std::vector<std::string>& files,
                         const QString& installerProgram, CopyObserver& observer) {
  CopyResult result;
  bool madeRoot = false;
  // Records where the install halted and returns the partial counts with completed still false.
  auto stop = [&](const QString& path) {
    result.stoppedAt = path;
    return result;
  };

  if (!WithRetry(observer, installFolder, [&]() -> QString {
        if (QFileInfo(installFolder).isDir()) return "";
        if (!QDir().mkpath(installFolder)) return "the folder cannot be created: " + QString::fromLocal8Bit(std::strerror(errno));
        // Only a folder this run created is recorded as ".", below.
        madeRoot = true;
        return "";
      }))
    return stop(installFolder);

  const QString manifestPath = installFolder + "/" + kManifestName;
  std::string earlierText;
  // When there is no earlier record, the read leaves the text empty and the parse yields an empty
  // record.
  ReadWholeFile(QFile::encodeName(manifestPath).toStdString(), earlierText);
  const InstallManifest earlier = ParseManifest(earlierText);
  std::map<std::string, std::string> recorded = earlier.shipped;  // also what this run put in place
  ManifestWriter record;
  // OpenManifest rewrites the record with only the lines of the earlier one that parsed, then
  // appends each step of this run. A path shipped again therefore gets a second F line, and
  // ParseManifest keeps the later one.
  if (!WithRetry(observer, manifestPath, [&]() -> QString {
        if (OpenManifest(record, QFile::encodeName(manifestPath).toStdString(), earlier)) return "";
        return "the install record cannot be written: " + QString::fromLocal8Bit(std::strerror(errno));
      }))
    return stop(manifestPath);
  // Closes the record on every return, including each stop.
  struct Closer {
    ManifestWriter& w;
    ~Closer() { CloseManifest(w); }
  } closer{record};
  if (madeRoot) RecordFolder(record, ".");

  if (!installerProgram.isEmpty()) {
    QString target = installFolder + "/zarvoInstaller";
    // The copy is skipped when the running installer is already the install folder's copy. A
    // missing target has an empty canonical path, so it is always copied.
    if (QFileInfo(installerProgram).canonicalFilePath() != QFileInfo(target).canonicalFilePath()) {
      if (!WithRetry(observer, target, [&]() -> QString {
            QString reason;
            if (!CopyFileReplacing(installerProgram, target, reason)) return reason;
            std::string sha = FileSha256(target).toStdString();
            RecordShipped(record, "zarvoInstaller", sha);
            recorded["zarvoInstaller"] = sha;
            return "";
          }))
        return stop(target);
    }
  }

  auto stopRequested = [&] { return observer.stopRequested && observer.stopRequested(); };
  for (const std::string& folder : folders) {
    QString path = installFolder + "/" + Q(folder);
    if (stopRequested()) return stop(path);
    if (!WithRetry(observer, path, [&] { return MakeFolders(installFolder, folder, record); })) return stop(path);
    if (observer.folderDone) observer.folderDone(Q(folder));
  }

  const int n = static_cast<int>(files.size());
  for (int k = 1; k <= n; ++k) {
    const std::string& entry = files[k - 1];
    if (observer.fileStarting) observer.fileStarting(k, n, Q(entry));
    const QString source = setupFolder + "/" + Q(entry);
    const QString target = installFolder + "/" + Q(entry);
    // The stop check comes after fileStarting, so the observer has already named the file at which
    // the install stops.
    if (stopRequested()) return stop(target);
    bool ok = WithRetry(observer, target, [&]() -> QString {
      // Parent folders are made for each file even when the folder list omits them.
      QString reason = MakeFolders(installFolder, ParentOf(entry), record);
      if (!reason.isEmpty()) return reason;
      if (QFileInfo(target).isSymLink()) return "it is a symbolic link; zarvo never writes through a link in its folder";
      // Game-written files are copied only when missing and never hashed, so the player's settings
      // and scores survive a reinstall; they get a W line either way.
      if (IsGameWrittenName(entry)) {
        if (!QFileInfo::exists(target)) {
          if (!CopyFileReplacing(source, target, reason)) return reason;
          ++result.filesCopied;
        }
        RecordGameWritten(record, entry);
        return "";
      }
      QString sourceHash = FileSha256(source);
      if (sourceHash.isEmpty())
        return QFileInfo::exists(source) ? "the source file " + source + " cannot be read"
                                         : "the source file " + source + " is missing";
      // For an existing target there are three cases. If it is identical to the source, it is
      // recorded and not copied. If it differs from the source and either was never recorded or
      // its hash differs from the recorded one, the player changed it and it is kept, with no new
      // F line. If it still matches the recorded hash, it is an old shipped version and is
      // replaced.
      if (QFileInfo::exists(target)) {
        QString targetHash = FileSha256(target);
        // An unreadable target hashes to "" and falls through to the kept case.
        if (targetHash == sourceHash) {
          RecordShipped(record, entry, sourceHash.toStdString());
          return "";
        }
        auto shipped = recorded.find(entry);
        if (shipped == recorded.end() || Q(shipped->second) != targetHash) {
          result.kept << Q(entry);
          return "";
        }
      }
      if (!CopyFileReplacing(source, target, reason)) return reason;
      RecordShipped(record, entry, sourceHash.toStdString());
      ++result.filesCopied;
      return "";
    });
    if (!ok) return stop(target);
    // Copied, current and kept files all count here.
    ++result.filesHandled;
  }
  result.completed = true;
  return result;
}
