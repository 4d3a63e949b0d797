// The program folder of a replay, after the recording was found to fit this
// build and these data files.
#include <filesystem>
#include <fstream>

#include "game/shell/recording_session.h"

namespace fs = std::filesystem;

std::string CheckReplay(const Recording& r, const std::string& programFolder) {
  if (r.header.program != ProgramIdentity())
    return r.name + " was recorded by another build of zarvo (" + r.header.program + "; this one is " +
           ProgramIdentity() + "), so it cannot be replayed exactly";
  const std::string hash = DataFolderHash(programFolder);
  if (r.header.dataHash != hash)
    return r.name + " was recorded with other data files (data " + r.header.dataHash + "; the folder " +
           programFolder + " holds data " + hash + "), so it cannot be replayed exactly";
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
    const fs::path to = fs::path(folder) / p;
    fs::create_directories(to.parent_path(), ec);
    std::ofstream(to, std::ios::binary) << contents;
  }
  return true;
}
