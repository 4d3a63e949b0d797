// Parses the command line; unknown words are kept for the classic switches.
#include "game/shell/options.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "common/paths.h"
#include "platform/net/net_transport.h"

// Succeeds only when the whole text is a base-10 number inside lo..hi: an empty text fails on
// text[0], "12x" fails because end stops at 'x', and "-3" fails a lo of 0; on failure out is left
// as it was.
static bool ParseInt(const char* text, int64_t lo, int64_t hi, int64_t& out) {
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (!text[0] || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}

#ifndef ZARVO_VERSION
// The build may define ZARVO_VERSION; without it the version reads "unknown".
#define ZARVO_VERSION "unknown"
#endif

std::string ProgramVersion() { return ZARVO_VERSION; }

std::string ProgramUsage() {
  return "Usage: zarvo_V1 [testai] [notest] [options]\n"
         "\n"
         "  testai                 computer racers show their steering (implies notest)\n"
         "  notest                 skip the start-up text test\n"
         "\n"
         "Options:\n"
         "  -h, --help             print this help and exit\n"
         "  --version              print the version and exit\n"
         "  --data DIR             program folder with the data files (default: the executable's folder)\n"
         "  --window               run in a normal window instead of full screen\n"
         "  --headless             no window, no audio device: a virtual 1920 x 1080 x 32 desktop and clock\n"
         "  --step MS              headless: virtual milliseconds per event pass (default 16)\n"
         "  --frames N             leave through the normal shutdown after N event passes\n"
         "  --input FILE           headless: scripted input timeline\n"
         "  --screenshot FILE.png  write the canvas as a PNG when the program ends\n"
         "  --shown-picture FILE.png  write the picture as the screen shows it (its size, the beam look)\n"
         "                         as a PNG when the program ends\n"
         "  --seed N               fixed random seed\n"
         "  --record FILE          record the run into FILE instead of LastGame1.zrec\n"
         "  --replay FILE          play a recording instead of the machine's clock and input\n"
         "  --replay-folder DIR    the replay's own program folder (empty or new), kept afterwards\n"
         "  --host [PORT]          host an online game (default port 27960; 0: any free port)\n"
         "  --join HOST[:PORT]     join an online game\n"
         "  --players N            online: players on this machine (1 to 4, default 1)\n"
         "  --watch                online joiner: watch the game, with no players\n"
         "  --wait-for N           online host: start the game once N machines are in\n"
         "  --name TEXT            online: this machine's name (default: the host name)\n";
}

// A word that holds a classic switch stays one, with any dashes before it.
static bool HoldsClassicSwitch(std::string word) {
  // Lowercasing lets "--TestAI" count too; the unsigned char parameter keeps negative chars away
  // from tolower.
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  // A substring test, so "--notest" and "-testai" both count and are passed on as classic words
  // instead of being rejected.
  return word.find("testai") != std::string::npos || word.find("notest") != std::string::npos;
}

bool ParseProgramOptions(int argc, char** argv, ProgramOptions& out, std::string& error) {
  // Set before the loop so a later --data replaces it.
  out.dataDir = ExecutableFolder();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i past the value so the value is not read again as an option; when the option is the
    // last word it sets, for example, "--data needs a folder" and returns nullptr.
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        error = a + " needs " + what;
        return nullptr;
      }
      return argv[++i];
    };
    int64_t n = 0;
    if (a == "--help" || a == "-h") {
      out.showHelp = true;
    } else if (a == "--version") {
      out.showVersion = true;
    } else if (a == "--headless") {
      out.headless = true;
    } else if (a == "--window") {
      out.windowed = true;
    } else if (a == "--data") {
      const char* v = value("a folder");
      if (!v) return false;
      out.dataDir = v;
    } else if (a == "--step" || a == "--frames" || a == "--seed") {
      const char* v = value("a number");
      if (!v) return false;
      // --step must be 1 to 10000, while --frames and --seed take 0 up to INT64_MAX; "--step 0"
      // therefore fails.
      int64_t hi = a == "--step" ? 10000 : INT64_MAX;
      if (!ParseInt(v, a == "--step" ? 1 : 0, hi, n)) {
        error = a + " needs a whole number, not \"" + v + "\"";
        return false;
      }
      if (a == "--step") out.stepMs = static_cast<int>(n);
      if (a == "--frames") out.frames = n;
      // seeded tells a given seed of 0 apart from no seed at all.
      if (a == "--seed") out.seeded = true, out.seed = static_cast<uint64_t>(n);
    } else if (a == "--host") {
      // With no port given, the default port is used.
      out.hostPort = kDefaultNetPort;
      // The next word becomes the port only if it does not start with '-' and parses as 0 to
      // 65535; "--host 70000" leaves "70000" for the next pass, which adds it to commandLine.
      if (i + 1 < argc && argv[i + 1][0] != '-' && ParseInt(argv[i + 1], 0, 65535, n)) out.hostPort = static_cast<int>(n), ++i;
    } else if (a == "--watch") {
      out.watch = true;
    } else if (a == "--join" || a == "--name") {
      const char* v = value(a == "--join" ? "an address" : "a name");
      if (!v) return false;
      (a == "--join" ? out.joinAddress : out.machineName) = v;
    } else if (a == "--players" || a == "--wait-for") {
      const char* v = value("a number");
      if (!v) return false;
      // --players and --wait-for share the range 1 to 4.
      if (!ParseInt(v, 1, 4, n)) {
        error = a + " needs a number from 1 to 4, not \"" + v + "\"";
        return false;
      }
      (a == "--players" ? out.localPlayers : out.waitFor) = static_cast<int>(n);
    } else if (a == "--input") {
      const char* v = value("a script file");
      if (!v) return false;
      out.inputScript = v;
    } else if (a == "--record" || a == "--replay") {
      const char* v = value("a recording file");
      if (!v) return false;
      (a == "--record" ? out.recordFile : out.replayFile) = v;
    } else if (a == "--replay-folder") {
      const char* v = value("a folder");
      if (!v) return false;
      out.replayFolder = v;
    } else if (a == "--screenshot") {
      const char* v = value("a PNG file name");
      if (!v) return false;
      out.screenshot = v;
    } else if (a == "--shown-picture") {
      const char* v = value("a PNG file name");
      if (!v) return false;
      out.shownPicture = v;
    } else if (a.rfind("--", 0) == 0 && !HoldsClassicSwitch(a)) {
      error = "unknown option " + a;
      out.unknownOption = true;
      return false;
    } else {
      // Words are joined with one blank between them and none at the start, e.g. "testai notest".
      if (!out.commandLine.empty()) out.commandLine += ' ';
      out.commandLine += a;
    }
  }
  // hostPort stays -1 without --host, so the test is >= 0: "--host 0" still counts as hosting.
  if (out.hostPort >= 0 && !out.joinAddress.empty()) {
    error = "--host and --join cannot be used together";
    return false;
  }
  // These checks run after the whole loop, so the order of the words does not matter: "--watch
  // --join h" is accepted.
  if (out.watch && out.joinAddress.empty()) {
    error = "--watch goes with --join HOST: a watcher joins a game";
    return false;
  }
  // A replay must not be combined with an online session, whether hosting or joining.
  if (!out.replayFile.empty() && (out.hostPort >= 0 || !out.joinAddress.empty())) {
    error = "a replay plays alone: --replay cannot be used with --host or --join";
    return false;
  }
  // Recording while replaying is refused as well.
  if (!out.recordFile.empty() && !out.replayFile.empty()) {
    error = "--record and --replay cannot be used together";
    return false;
  }
  return true;
}
