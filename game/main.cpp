// zarvo_V1: the game program.
#include <cstdio>
#include <memory>

#include "game/shell/shell.h"

int main(int argc, char** argv) {
  // The window's tables are large; they live on the heap for the whole run.
  auto window = std::make_unique<GameWindow>();
  GameWindow& g = *window;
  std::string error;
  if (!ParseProgramOptions(argc, argv, g.options, error)) {
    std::fprintf(stderr, "zarvo_V1: %s\n", error.c_str());
    return 2;
  }
  g.programFolder = g.options.dataDir;
#ifdef __EMSCRIPTEN__
  std::unique_ptr<Platform> platform = CreateWebPlatform();
#else
  std::unique_ptr<Platform> platform = g.options.headless ? CreateHeadlessPlatform() : CreateSdlPlatform();
#endif
  // A second copy ends here, quietly, before it opens any window.
  if (!platform->AcquireInstanceLock(g.programFolder)) return 0;
  PlatformOptions po;
  po.windowed = g.options.windowed;
  po.stepMs = g.options.stepMs;
  po.inputScript = g.options.inputScript;
  po.dataDir = g.programFolder;
  if (!platform->Open(po, error)) {
    std::fprintf(stderr, "zarvo_V1: %s\n", error.c_str());
    return 1;
  }
  g.platform = platform.get();
  if (g.options.seeded) {
    g.rng.fixedSeed = true;
    SeedRandom(g.rng, g.options.seed);
  } else {
    SeedRandom(g.rng, static_cast<uint64_t>(platform->Milliseconds()) ^ 0x5DEECE66Dull);
  }
  int code = RunGameProgram(g);
  TakeRequestedScreenshot(g);  // when the program ended without ShutDown
  platform->Close();
  return code;
}
