// Start-up of the game window: display mode, switches, first-resize loading,
// the asset order, reloads, and the error path that writes the crash log.
#include <algorithm>
#include <cctype>
#include <exception>

#include "common/data_error.h"
#include "common/paths.h"
#include "game/graphics/graphics.h"
#include "game/players/players.h"
#include "game/race/race.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"
#include "game/world/world.h"

bool Form_Load(GameWindow& g) {
  ShellState& s = g.shell;
  if (!g.platform->AcquireInstanceLock(g.programFolder)) return false;
  s.startupErrorArmed = -1;  // from here a start-up error is written to the crash log

  // Boxes before the assets load (the display-mode question, a missing
  // GameStyle) are drawn with the program's font when the desktop cannot show
  // them; the asset load reads the font again, from the theme, and scales it.
  // A font that cannot be read here is reported by that load.
  try {
    LoadFont(g);
  } catch (const DataError&) {
    for (Glyph& glyph : g.gfx.fontGlyphs) glyph = Glyph{};
  }

  // The stored mode; without resolution.txt the player chooses one first.
  // A file that still cannot be read completely gives the desktop mode, which
  // is written back at exit.
  if (!FileExists(JoinPath(g.programFolder, "resolution.txt")) && !GetUserResNow(g)) return false;
  if (!ReadResolutionFile(g)) {
    DisplayMode d = g.platform->DesktopMode();
    s.chosenMode = {d.width, d.height, d.bits, ModeText(d.width, d.height, d.bits)};
  }
  ListDisplayModes(g);
  SetDisplayMode(g, s.chosenMode.width, s.chosenMode.height, s.chosenMode.bits);
  FindChosenModeIndex(g);

  ClearCanvas(g.platform->canvas);  // the black backdrop
  g.platform->KeepWindowOnTop();
  DoEvents(g);
  DoEvents(g);

  std::string line = g.options.commandLine;
  std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
  InitTextSlotNumbers(g);
  if (line.empty()) return true;
  if (line.find("testai") != std::string::npos) s.aiDebug = s.skipStartupTest = -1;
  if (line.find("notest") != std::string::npos) s.skipStartupTest = -1;
  return true;
}

void Form_Resize(GameWindow& g) {
  ShellState& s = g.shell;
  if (++s.resizeCount >= 2) {
    s.resizeCount = 2;
    return;
  }
  InitOnFirstResize(g);
}

void InitOnFirstResize(GameWindow& g) {
  LoadSettings(g);
  ComputePlayArea(g);
  BuildRainbowPalette(g);
  int16_t result = 0;
  LoadAssets(g, 0, result);
  ScaleShapesToScreen(g);
  StartSound(g);
  LoadSounds(g);
  g.shell.gameInitialised = -1;
  g.shell.startupErrorArmed = 0;
  // The title screen follows in RunTitleAndGames.
}

// The loaders in their fixed order.
static void RunLoaders(GameWindow& g, bool withFontAndTracks) {
  LoadShipShapes(g);
  LoadJunk(g);
  LoadExplosionShapes(g);
  LoadWeapons(g);
  if (withFontAndTracks) LoadFont(g);
  LoadEnemyTypes(g);
  if (withFontAndTracks) ListTracks(g);
  if (!g.shell.skipStartupTest) StartupTextTest(g);
  g.world.gravity.sources.clear();
  if (g.settings.style.gravityOn) BuildGravityMap(g);
}

void LoadAssets(GameWindow& g, int16_t reload, int16_t& result) {
  result = 0;
  if (reload == 0) {
    if (g.shell.assetsLoaded) return;
    g.shell.assetsLoaded = -1;
  }
  g.shell.loadingAssets = -1;
  RunLoaders(g, reload == 0);
  g.shell.loadingAssets = 0;
}

void ReloadAssets(GameWindow& g, int16_t& result) {
  // Our loops are not nested inside the window's event dispatch in a way that
  // needs many passes; one pass lets a running loop see the flags.
  g.shell.abortGame = -1;
  g.shell.gameRunning = 0;
  DoEvents(g);
  ClearAllTextObjects(g);
  ComputePlayArea(g);
  g.shell.loadingAssets = -1;
  RunLoaders(g, true);  // a reload always takes the font and the track list again
  g.shell.loadingAssets = 0;
  ScaleShapesToScreen(g);
  StartSound(g);
  LoadSounds(g);
  g.shell.gameInitialised = -1;
  // abortGame ends the running loop; the title comes back in RunTitleAndGames.
  result = 0;
}

// Runs the window from start to end. Every normal end goes through ShutDown,
// which throws ProgramExit after saving.
int RunGameProgram(GameWindow& g) {
  try {
    if (!Form_Load(g)) return 0;
    Form_Resize(g);
    RunTitleAndGames(g);
    ShutDown(g);
  } catch (const ProgramExit& e) {
    return e.code;
  } catch (const DataError& e) {
    if (g.shell.startupErrorArmed) WriteCrashLog(g, e.number, e.what());
    ShowMessageBox(g, e.what(), "zarvo", BoxButtons::Ok, BoxIcon::Error);
  } catch (const std::exception& e) {
    if (g.shell.startupErrorArmed) WriteCrashLog(g, 51, e.what());  // 51: internal error
    ShowMessageBox(g, e.what(), "zarvo", BoxButtons::Ok, BoxIcon::Error);
  }
  return 1;
}
