// Recording every run (to LastGame files or a named file): the build's
// identity, the data folder's hash, the player's own files, the rotation.
#include "game/shell/recording_session.h"

#ifndef __EMSCRIPTEN__
#include <elf.h>
#include <link.h>
#endif

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "common/atomic_file.h"
#include "common/paths.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Hex(uint64_t v) {
  static const char digits[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, v >>= 4) out[i] = digits[v & 15];
  return out;
}

// FNV-1a over 64 bits, eight bytes a step: quick enough for a few megabytes at start.
uint64_t Hash(uint64_t h, const char* p, size_t n) {
  constexpr uint64_t kPrime = 0x100000001b3ull;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    h = (h ^ word) * kPrime;
    h ^= h >> 29;
  }
  for (; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * kPrime;
  return h;
}

#ifndef __EMSCRIPTEN__
// The linker's build id of the running program, read from its notes in memory.
int FindBuildId(dl_phdr_info* info, size_t, void* out) {
  std::string& id = *static_cast<std::string*>(out);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
    const char* end = p + ph.p_memsz;
    while (p + sizeof(ElfW(Nhdr)) <= end) {
      const auto* n = reinterpret_cast<const ElfW(Nhdr)*>(p);
      const char* name = p + sizeof(ElfW(Nhdr));
      const char* desc = name + ((n->n_namesz + 3) & ~3u);
      if (n->n_type == NT_GNU_BUILD_ID && n->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
        static const char digits[] = "0123456789abcdef";
        for (unsigned k = 0; k < n->n_descsz; ++k) {
          const unsigned char b = static_cast<unsigned char>(desc[k]);
          id += digits[b >> 4];
          id += digits[b & 15];
        }
        return 1;
      }
      p = desc + ((n->n_descsz + 3) & ~3u);
    }
  }
  return 1;  // only the program itself, the first object listed
}
#endif

}  // namespace

std::string ProgramIdentity() {
  std::string id;
#ifdef __EMSCRIPTEN__
  // The browser build has no program file or linker notes; its compile time names it.
  id = Hex(Hash(0xcbf29ce484222325ull, __DATE__ " " __TIME__, sizeof(__DATE__ " " __TIME__) - 1));
#else
  dl_iterate_phdr(FindBuildId, &id);
#endif
  if (id.empty()) {
    // No build id: the executable's own bytes name the build.
    std::string exe;
    ReadWholeFile("/proc/self/exe", exe);
    id = Hex(Hash(0xcbf29ce484222325ull, exe.data(), exe.size()));
  }
  return "zarvo_V1-" + id;
}

bool IsPlayerFile(const std::string& name) {
  const std::string n = Lower(name);
  return n == "zarvo.ini" || n == "highscores.txt" || n == "resolution.txt" || n == "theme.txt" ||
         n == "preferences.txt" || n == "highscorenames.txt";
}

namespace {
// The data files: everything in the subfolders and the few named files at the
// top that the game reads. Not data: what the game and the build write
// (settings, scores, logs, recordings, pictures, temporaries), the programs,
// hidden files, and whatever else lies at the top of the folder.
bool IsDataFile(const fs::directory_entry& e, int depth) {
  const std::string name = e.path().filename().string();
  const std::string n = Lower(name);
  if (name.empty() || name[0] == '.' || IsPlayerFile(name) || n == "crashlog.txt") return false;
  if (depth == 0 && n != "zarvothemes.txt" && n != "spreemessages.txt" && n != "motd.txt") return false;
  if (n.size() > 5 && n.compare(n.size() - 5, 5, ".zrec") == 0) return false;
  if (n.size() > 4 && n.compare(n.size() - 4, 4, ".png") == 0) return false;
  return true;  // whatever its mode: a data file with the executable bit is still read
}
}  // namespace

std::vector<std::string> RelativeFiles(const std::string& folder, bool playerFiles) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (it->is_directory(ec)) {
      if (!name.empty() && name[0] == '.') it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(ec)) continue;
    if (playerFiles ? IsPlayerFile(name) : IsDataFile(*it, it.depth()))
      out.push_back(it->path().lexically_relative(folder).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::pair<std::string, std::string>> DataFileHashes(const std::string& folder, std::string& folderHash) {
  std::vector<std::pair<std::string, std::string>> out;
  uint64_t h = 0xcbf29ce484222325ull;
  std::string contents;
  for (const std::string& rel : RelativeFiles(folder, false)) {
    contents.clear();
    ReadWholeFile(JoinPath(folder, rel), contents);
    const uint64_t size = contents.size();
    const uint64_t file = Hash(0xcbf29ce484222325ull, contents.data(), contents.size());
    h = Hash(h, rel.data(), rel.size() + 1);  // the name and its terminating zero
    h = Hash(h, reinterpret_cast<const char*>(&size), sizeof size);
    h = Hash(h, reinterpret_cast<const char*>(&file), sizeof file);
    out.emplace_back(rel, Hex(file).substr(8));
  }
  folderHash = Hex(h);
  return out;
}

std::string DataFolderHash(const std::string& folder) {
  std::string hash;
  DataFileHashes(folder, hash);
  return hash;
}

std::vector<std::pair<std::string, std::string>> ReadPlayerFiles(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const std::string& rel : RelativeFiles(folder, true)) {
    std::string contents;
    if (ReadWholeFile(JoinPath(folder, rel), contents)) out.emplace_back(rel, std::move(contents));
  }
  return out;
}

std::string LastGamePath(const std::string& folder, int n) {
  return JoinPath(folder, "LastGame" + std::to_string(n) + ".zrec");
}

void RotateLastGames(const std::string& folder) {
  for (int n = kLastGamesKept - 1; n >= 1; --n) {
    const std::string from = LastGamePath(folder, n);
    if (FileExists(from)) std::rename(from.c_str(), LastGamePath(folder, n + 1).c_str());
  }
}

void StartRecording(RecordingSession& s, const std::string& programFolder, const std::string& switches) {
  RecordingHeader& h = s.writer.header;
  h.program = ProgramIdentity();
  h.dataFiles = DataFileHashes(programFolder, h.dataHash);
  h.switches = switches;
  h.files = ReadPlayerFiles(programFolder);
  // The stream: a hidden file beside the recording (not data, not a recording).
  const fs::path target(s.path);
  s.streamPath = (target.parent_path() / ("." + target.filename().string() + ".part")).string();
  s.writer.stream = ::open(s.streamPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (s.writer.stream < 0) s.streamPath.clear();  // kept in memory instead
}

void SaveRecording(RecordingSession& s) {
  RecordingWriter& w = s.writer;
  FlushRecording(w);
  try {
    const std::string header = FormatRecordingHeader(w.header);
    if (w.stream >= 0)
      ReplaceFileAtomically(s.path, header, w.stream, w.body + RecordingTail(w));
    else
      ReplaceFileAtomically(s.path, header + w.body + RecordingTail(w));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zarvo_V1: the recording could not be saved: %s\n", e.what());
  }
}

void EndRecording(RecordingSession& s) {
  if (s.writer.stream >= 0) ::close(s.writer.stream);
  s.writer.stream = -1;
  if (!s.streamPath.empty()) ::unlink(s.streamPath.c_str());
  s.streamPath.clear();
}

RecordingSession::~RecordingSession() { EndRecording(*this); }
