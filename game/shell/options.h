// The game's command line: the two classic switches plus test and tooling options.
#pragma once
#include <cstdint>
#include <string>

struct ProgramOptions {
  std::string dataDir;        // program folder (--data); default: the executable's folder
  bool headless = false;      // --headless
  bool windowed = false;      // --window
  int stepMs = 16;            // --step MS: virtual ms per event pass, headless
  int64_t frames = 0;         // --frames N: shut down after N event passes (0 = run on)
  std::string inputScript;    // --input FILE
  std::string screenshot;     // --screenshot FILE.png, written when the program ends
  std::string shownPicture;   // --shown-picture FILE.png: the screen's picture, in the beam look
  bool seeded = false;        // --seed N given
  uint64_t seed = 0;
  std::string recordFile;     // --record FILE: the run's recording (default: LastGame1.zrec)
  std::string replayFile;     // --replay FILE: play a recording instead of the machine's input
  std::string replayFolder;   // --replay-folder DIR: the replay's program folder, kept afterwards
  std::string commandLine;    // everything else, joined by blanks: "testai", "notest"
  int hostPort = -1;          // --host [PORT]: open an online session (0: any free port)
  std::string joinAddress;    // --join HOST[:PORT]: join one
  int localPlayers = 1;       // --players N: this machine's players in a session (1..4)
  bool watch = false;         // --watch: join with no players, only to watch
  int waitFor = 0;            // --wait-for N: the host starts once N machines are in
  std::string machineName;    // --name TEXT: this machine's name in a session
  bool showHelp = false;      // --help or -h: print the usage and end
  bool showVersion = false;   // --version: print the version and end
  bool unknownOption = false;  // set with the error for a --word the program does not know
};

// options.cpp
// Returns false with a message for a malformed option.
bool ParseProgramOptions(int argc, char** argv, ProgramOptions& out, std::string& error);
std::string ProgramUsage();    // the options, one a line, for --help and for a mistyped option
std::string ProgramVersion();  // the project's version, e.g. "1.0.0"
