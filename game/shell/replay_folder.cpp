// The program folder of a replay, after the recording was found to fit this
// build and these data files.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>

#include "game/shell/recording_session.h"

namespace fs = std::filesystem;

namespace {

// Writes rel under folder as a new file of its own. Whatever lies at a step of
// the way (a link to the real program folder) is replaced, never followed, so
// nothing outside the folder can be written.
bool WriteOwnFile(const fs::path& folder, const fs::path& rel, const std::string& contents, std::string& error) {
  fs::path at = folder;
  std::error_code ec;
  for (auto part = rel.begin(); part != rel.end(); ++part) {
    at /= *part;
    const bool last = std::next(part) == rel.end();
    const fs::file_status st = fs::symlink_status(at, ec);
    if (fs::is_symlink(st) || (last && fs::exists(st))) fs::remove(at, ec);
    else if (!last && !fs::is_directory(st)) fs::create_directory(at, ec);
  }
  const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  for (size_t done = 0; ok && done < contents.size();) {
    const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (!ok) error = "cannot write " + at.string() + ": " + std::strerror(errno);
  return ok;
}

// The data files that differ between the recording and the folder, named (a few).
std::string ChangedDataFiles(const Recording& r, const std::vector<std::pair<std::string, std::string>>& now) {
  std::map<std::string, std::string> was(r.header.dataFiles.begin(), r.header.dataFiles.end());
  std::vector<std::string> changes;
  for (const auto& [path, hash] : now) {
    auto it = was.find(path);
    if (it == was.end()) changes.push_back(path + " is new");
    else if (it->second != hash) changes.push_back(path + " changed");
    if (it != was.end()) was.erase(it);
  }
  for (const auto& [path, hash] : was) changes.push_back(path + " is missing");
  if (changes.empty()) return "";
  constexpr size_t kNamed = 5;
  std::string out;
  for (size_t i = 0; i < changes.size() && i < kNamed; ++i) out += (i ? ", " : "") + changes[i];
  if (changes.size() > kNamed) out += " and " + std::to_string(changes.size() - kNamed) + " more";
  return out;
}

}  // namespace

std::string CheckReplay(const Recording& r, const std::string& programFolder) {
  if (r.header.program != ProgramIdentity())
    return r.name + " was recorded by another build of zarvo (" + r.header.program + "; this one is " +
           ProgramIdentity() + "), so it cannot be replayed exactly";
  std::string hash;
  const auto files = DataFileHashes(programFolder, hash);
  if (r.header.dataHash != hash) {
    const std::string changed = ChangedDataFiles(r, files);
    return r.name + " was recorded with other data files (" + (changed.empty() ? "" : changed + "; ") + "data " +
           r.header.dataHash + "; the folder " + programFolder + " holds data " + hash +
           "), so it cannot be replayed exactly";
  }
  return "";
}

bool MakeReplayFolder(const Recording& r, const std::string& programFolder, const std::string& folder,
                      std::string& error) {
  std::error_code ec;
  if (fs::exists(folder, ec) && !fs::is_empty(folder, ec)) {
    error = "the replay folder " + folder + " is not empty";
    return false;
  }
  fs::create_directories(folder, ec);
  const fs::path source = fs::absolute(programFolder, ec);
  for (const std::string& rel : RelativeFiles(programFolder, false)) {
    const fs::path to = fs::path(folder) / rel;
    fs::create_directories(to.parent_path(), ec);
    fs::create_symlink(source / rel, to, ec);
    if (ec) {
      error = "cannot link " + to.string() + ": " + ec.message();
      return false;
    }
  }
  for (const auto& [rel, contents] : r.header.files) {
    // A file name from the recording stays inside the replay folder.
    const fs::path p = fs::path(rel).lexically_normal();
    if (p.is_absolute() || p.empty() || *p.begin() == "..") {
      error = r.name + ": the player file \"" + rel + "\" lies outside the program folder";
      return false;
    }
    if (!WriteOwnFile(fs::path(folder), p, contents, error)) return false;
  }
  return true;
}
