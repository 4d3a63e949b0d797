// Backend-independent parts of the platform: instance lock, screenshots, key names.
#include "platform/platform.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>
#include <cctype>
#include <cstring>

#include "common/paths.h"
#include "common/png_write.h"

bool Platform::AcquireInstanceLock(const std::string& programFolder) {
  // The descriptor stays open (and the lock held) for the life of the process.
  // A second flock from this process on a new descriptor would conflict with
  // the first, so a held lock is simply reported again.
  if (instanceLockFd >= 0) return true;
  std::string path = JoinPath(programFolder, ".zarvo.lock");
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return true;  // a read-only folder cannot hold a lock; run anyway
  // With LOCK_NB a second copy fails at once instead of waiting. The lock dies with the descriptor
  // when the process ends, so a crashed copy leaves the file behind but no lock.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  instanceLockFd = fd;
  return true;
}

namespace {
volatile std::sig_atomic_t closeSignal = 0;
// The handler only stores the number in a volatile sig_atomic_t, which is the kind of shared write
// the C standard permits inside a signal handler.
extern "C" void OnCloseSignal(int signal) { closeSignal = signal; }
}  // namespace

void CatchCloseSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnCloseSignal;
  sigemptyset(&sa.sa_mask);
  // With SA_RESTART, system calls interrupted by the signal carry on. The signal itself only sets
  // the flag, and it takes effect when the code next asks CloseSignalled.
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

// Once set, this stays true, because nothing resets closeSignal.
bool CloseSignalled() { return closeSignal != 0; }

bool Platform::SaveScreenshot(const std::string& pngPath) {
  // An empty canvas writes no file and returns false.
  if (canvas.width <= 0 || canvas.height <= 0) return false;
  return WritePng(pngPath, canvas.width, canvas.height, canvas.pixels.data());
}

bool Platform::SaveShownPicture(const std::string& pngPath) {
  int width = 0, height = 0;
  // A backend that scales reports its shown size here. ShownPicture then builds the canvas at that
  // size in the current beamLook.
  ShownPictureSize(width, height);
  if (canvas.width <= 0 || canvas.height <= 0 || width <= 0 || height <= 0) return false;
  const std::vector<uint32_t> picture = ShownPicture(canvas, beamLook, width, height);
  return WritePng(pngPath, width, height, picture.data());
}

namespace {
struct KeyName {
  const char* name;
  int code;
};
// Several names share a code, such as BACK and BACKSPACE both giving 8. The lookup takes the first
// exact match.
const KeyName kKeyNames[] = {
    {"LBUTTON", 1},   {"RBUTTON", 2},     {"MBUTTON", 4},    {"BACK", 8},       {"BACKSPACE", 8},
    {"TAB", 9},       {"RETURN", 13},     {"ENTER", 13},     {"SHIFT", 16},     {"CONTROL", 17},
    {"CTRL", 17},     {"ALT", 18},        {"MENU", 18},      {"PAUSE", 19},     {"CAPSLOCK", 20},
    {"ESCAPE", 27},   {"ESC", 27},        {"SPACE", 32},     {"PAGEUP", 33},    {"PRIOR", 33},
    {"PAGEDOWN", 34}, {"NEXT", 34},       {"END", 35},       {"HOME", 36},      {"LEFT", 37},
    {"UP", 38},       {"RIGHT", 39},      {"DOWN", 40},      {"INSERT", 45},    {"DELETE", 46},
    {"NUMPAD0", 96},  {"NUMPAD1", 97},    {"NUMPAD2", 98},   {"NUMPAD3", 99},   {"NUMPAD4", 100},
    {"NUMPAD5", 101}, {"NUMPAD6", 102},   {"NUMPAD7", 103},  {"NUMPAD8", 104},  {"NUMPAD9", 105},
    {"MULTIPLY", 106}, {"ADD", 107},      {"SUBTRACT", 109}, {"DECIMAL", 110},  {"DIVIDE", 111},
    {"NUMLOCK", 144}, {"SCROLLLOCK", 145}, {"LSHIFT", 160},  {"RSHIFT", 161},   {"LCONTROL", 162},
    {"RCONTROL", 163}, {"LALT", 164},     {"RALT", 165},     {"SEMICOLON", 186}, {"EQUALS", 187},
    {"COMMA", 188},   {"MINUS", 189},     {"PERIOD", 190},   {"SLASH", 191},    {"GRAVE", 192},
    {"LBRACKET", 219}, {"BACKSLASH", 220}, {"RBRACKET", 221}, {"QUOTE", 222},
};
}  // namespace

int VirtualKeyFromName(const std::string& name) {
  std::string up;
  for (char ch : name) up += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // A single letter or digit maps to its uppercase character code, so "a" gives 65.
  if (up.size() == 1 && (std::isalnum(static_cast<unsigned char>(up[0])))) return up[0];
  if (up.size() >= 2 && up.size() <= 3 && up[0] == 'F' && std::isdigit(static_cast<unsigned char>(up[1]))) {
    int n = std::atoi(up.c_str() + 1);
    // F1..F24 give 112..135 (111 + n). "F25" and "F0" fall through to the table and, since they do
    // not start with a digit, end at 0.
    if (n >= 1 && n <= 24) return 111 + n;
  }
  for (const KeyName& k : kKeyNames)
    if (up == k.name) return k.code;
  // A name that starts with a digit is read as a raw code 1..255, so "65" gives 65. "7" never gets
  // here, because the single-character rule already returned 55 for it.
  if (!up.empty() && std::isdigit(static_cast<unsigned char>(up[0]))) {
    int n = std::atoi(up.c_str());
    if (n > 0 && n < 256) return n;
  }
  return 0;
}

int MixerVolume(int volume, int maxLevel) {
  // The volume is clamped to -10000..0, and exactly -10000 is the only silent value.
  const int v = volume < -10000 ? -10000 : volume > 0 ? 0 : volume;
  if (v == -10000) return 0;
  // The level grows in proportion to the volume, rounded half up, and the long long keeps a large
  // maxLevel from overflowing. For example, -5000 with maxLevel 128 gives (5000 * 128 + 5000) /
  // 10000 = 64.
  const int level = static_cast<int>((static_cast<long long>(v + 10000) * maxLevel + 5000) / 10000);
  // Any audible volume is raised to at least level 1. For example, -9999 with maxLevel 128
  // computes (128 + 5000) / 10000 = 0, which becomes 1.
  return level < 1 ? 1 : level;
}
