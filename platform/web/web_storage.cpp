// Saved files in the browser: a mirror of each replaced file under kSavedRoot,
// written the same crash-safe way, then synced out to IndexedDB.
#include "platform/web/web_storage.h"

#include <filesystem>
#include <string>

#include "common/atomic_file.h"
#include "platform/web/web_bridge.h"

namespace fs = std::filesystem;

namespace {

bool restoring = false;

void KeepCopy(const std::string& path, const std::string& contents) {
  if (restoring || path.empty() || path[0] != '/' || path.rfind(std::string(kSavedRoot) + "/", 0) == 0) return;
  const std::string copy = kSavedRoot + path;
  // Settings are saved after every key press: an unchanged file costs no write.
  std::string kept;
  if (ReadWholeFile(copy, kept) && kept == contents) return;
  std::error_code error;
  fs::create_directories(fs::path(copy).parent_path(), error);
  try {
    restoring = true;  // the copy's own replacement is not copied again
    ReplaceFileAtomically(copy, contents);
  } catch (...) {
  }
  restoring = false;
  WebSyncStorage();
}

}  // namespace

void RestoreSavedFiles() {
  std::error_code error;
  restoring = true;
  for (auto it = fs::recursive_directory_iterator(kSavedRoot, error); !error && it != fs::end(it);
       it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::string kept = it->path().string();
    const std::string name = it->path().filename().string();
    if (name.size() > 1 && name[0] == '.') continue;  // an unfinished temporary file
    std::string contents;
    if (!ReadWholeFile(kept, contents)) continue;
    const std::string place = kept.substr(std::string(kSavedRoot).size());
    fs::create_directories(fs::path(place).parent_path(), error);
    error.clear();
    try {
      ReplaceFileAtomically(place, contents);
    } catch (...) {
    }
  }
  restoring = false;
  SetFileReplacedHook(KeepCopy);
}
