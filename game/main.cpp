// zarvo_V1: the game program. Every run is recorded; --replay plays a recording.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "game/online/online.h"
#include "game/shell/recording_session.h"
#include "game/shell/shell.h"

namespace {

constexpr int kReplayDiverged = 3;  // exit status: the replay stopped following its recording

// Points the window at a replay of the recording: its switches and seed, a
// program folder holding the player's files as they were, and the end where
// the recording ends (the replay platform sees to that). Returns false after saying why not.
bool SetUpReplay(GameWindow& g, const Recording& r, std::string& folder, bool& removeFolder) {
  std::string error = CheckReplay(r, g.programFolder);
  if (error.empty()) {
    folder = g.options.replayFolder;
    if (folder.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "zarvo-replay-XXXXXX").string();
      if (mkdtemp(pattern.data())) folder = pattern, removeFolder = true;
      else error = "no temporary folder for the replay";
    }
  }
  if (error.empty()) MakeReplayFolder(r, g.programFolder, folder, error);
  if (!error.empty()) {
    std::fprintf(stderr, "zarvo_V1: %s\n", error.c_str());
    return false;
  }
  g.programFolder = folder;
  g.options.commandLine = r.header.switches;
  g.options.seeded = r.header.fixedSeed;
  g.options.seed = r.header.seed;
  TakeRecordedOnlineRun(g, r.header);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The window's tables are large; they live on the heap for the whole run.
  auto window = std::make_unique<GameWindow>();
  GameWindow& g = *window;
  std::string error;
  if (!ParseProgramOptions(argc, argv, g.options, error)) {
    std::fprintf(stderr, "zarvo_V1: %s\n", error.c_str());
    if (g.options.unknownOption) std::fprintf(stderr, "\n%s", ProgramUsage().c_str());
    return 2;
  }
  if (g.options.showHelp || g.options.showVersion) {
    std::fputs(g.options.showHelp ? ProgramUsage().c_str() : ("zarvo_V1 " + ProgramVersion() + "\n").c_str(), stdout);
    return 0;
  }
  g.programFolder = g.options.dataDir;
  // A log-out, a closed terminal or Ctrl+C closes the game as its window's close button does.
  CatchCloseSignals();
#ifdef __EMSCRIPTEN__
  std::unique_ptr<Platform> platform = CreateWebPlatform();
#else
  std::unique_ptr<Platform> platform = g.options.headless ? CreateHeadlessPlatform() : CreateSdlPlatform();
#endif

  const bool replaying = !g.options.replayFile.empty();
  Recording replay;
  bool replayDiverged = false;
  std::string replayFolder;
  bool removeReplayFolder = false;
  // A temporary replay folder goes on every way out.
  struct RemoveFolder {
    const std::string& folder;
    const bool& remove;
    ~RemoveFolder() {
      std::error_code ec;
      if (remove) std::filesystem::remove_all(folder, ec);
    }
  } removeOnExit{replayFolder, removeReplayFolder};
  RecordingSession session;
  if (replaying) {
    if (!ReadRecordingFile(g.options.replayFile, replay, error)) {
      std::fprintf(stderr, "zarvo_V1: %s\n", error.c_str());
      return 2;
    }
    const int64_t passLimit = g.options.frames;  // before an online replay takes its recorded game frames
    if (!SetUpReplay(g, replay, replayFolder, removeReplayFolder)) return 2;
    platform = CreateReplayPlatform(std::move(platform), replay, !g.options.headless, &replayDiverged, passLimit);
  }
  if (!replaying) platform = CreateRecordingPlatform(std::move(platform), session.writer);
  // A second copy ends here, quietly, before it opens any window or touches a recording.
  if (!platform->AcquireInstanceLock(g.programFolder)) return 0;
  if (!replaying) {
    session.path = g.options.recordFile;
    if (session.path.empty()) {
      RotateLastGames(g.programFolder);
      session.path = LastGamePath(g.programFolder, 1);
    }
    StartRecording(session, g.programFolder, g.options.commandLine);
    DescribeOnlineRun(g, session.writer.header);
    g.shell.recordingPath = session.path;
    g.shell.saveRecording = [&session] { SaveRecording(session); };
  }
  PlatformOptions po;
  po.windowed = g.options.windowed;
  po.stepMs = g.options.stepMs;
  po.inputScript = replaying ? "" : g.options.inputScript;
  po.dataDir = g.programFolder;
  if (!platform->Open(po, error)) {
    std::fprintf(stderr, "zarvo_V1: %s\n", error.c_str());
    return 1;
  }
  g.platform = platform.get();
  uint64_t seed = g.options.seed;
  if (g.options.seeded) {
    g.rng.fixedSeed = true;
  } else {
    seed = static_cast<uint64_t>(platform->Milliseconds()) ^ 0x5DEECE66Dull;
  }
  SeedRandom(g.rng, seed);
  if (!replaying) {
    session.writer.header.seed = seed;
    session.writer.header.fixedSeed = g.options.seeded;
    ArmCrashRecording(session, g.programFolder);
  }
  int code = RunGameProgram(g);
  TakeRequestedScreenshot(g);  // when the program ended without ShutDown
  if (!replaying) {
    SaveRecording(session);
    DisarmCrashRecording();
    EndRecording(session);
  }
  platform->Close();
  // A replay that left its recording has not shown the recorded run.
  if (replayDiverged) return kReplayDiverged;
  return code;
}
