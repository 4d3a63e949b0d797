// Fuzz target: every file the game saves (zarvo.ini, HighScores.txt,
// resolution.txt, Theme.txt), written by the game's own writers from fuzzed
// values that the game can hold, must read back to the same values.
//
// Input layout (missing bytes count as zero): the ini's Game Scale and Time Scale
// (raw floats), a flags byte, stars (i16), volume (i32); ten high scores (i32);
// width, height, bits (i32); the theme number (i16); then the control-set and
// GameStyle names, each a length byte and its bytes.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/text_fields.h"
#include "fuzz/fuzz_harness.h"
#include "game/frontend/frontend.h"
#include "game/shell/settings.h"
#include "game/shell/shell.h"

namespace {

struct Bytes {
  const uint8_t* data;
  size_t size;
  template <typename T>
  T Take() {
    T value{};
    const size_t n = std::min(sizeof(T), size);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
  }
  std::string Name() {
    const size_t n = std::min<size_t>(Take<uint8_t>(), size);
    std::string name(reinterpret_cast<const char*>(data), n);
    data += n;
    size -= n;
    return name;
  }
};

void Check(bool same) {
  if (!same) std::abort();
}

IniSettings TakeIniNumbers(Bytes& in) {
  IniSettings want;
  want.iniGameScale = in.Take<float>();
  want.iniTimeScale = in.Take<float>();
  const uint8_t flags = in.Take<uint8_t>();
  want.iniMuteAll = flags & 1 ? -1 : 0;
  want.iniNoShake = flags & 2 ? -1 : 0;
  want.iniNoSlomo = flags & 4 ? -1 : 0;
  want.starCount = in.Take<int16_t>();
  want.soundVolume = in.Take<int32_t>();
  return want;
}

void IniRoundTrip(GameWindow& g, const IniSettings& want) {
  // The readers hold only finite floats (and the game never makes others).
  if (!std::isfinite(want.iniGameScale) || !std::isfinite(want.iniTimeScale)) return;
  // The Configs listing leaves out the names a zarvo.ini line cannot hold, so
  // the names saved are those it lets through; every one of them must read back.
  if (!StringLineReadsBack(want.controlSetName) || !StringLineReadsBack(want.gameStyleName)) return;
  // The names saved are those of the files in use.
  g.settings.styleFiles = {want.gameStyleName};
  g.settings.styleIndex = g.settings.styleLast = 0;
  g.players.controlSetFiles = {want.controlSetName};
  g.players.controlSetIndex = 0;
  IniSettings& ini = g.settings.ini;
  ini = want;
  WriteIniFile(g);
  ini = IniSettings{};
  ReadIniFile(g);
  Check(ini.iniGameScale == want.iniGameScale && ini.iniTimeScale == want.iniTimeScale &&
        ini.iniMuteAll == want.iniMuteAll && ini.iniNoShake == want.iniNoShake &&
        ini.iniNoSlomo == want.iniNoSlomo && ini.starCount == want.starCount &&
        ini.soundVolume == want.soundVolume);
  Check(ini.controlSetName == want.controlSetName);
  Check(ini.gameStyleName == want.gameStyleName);
}

void HighScoresRoundTrip(GameWindow& g, Bytes& in) {
  HighScoreTable table;
  for (int32_t& score : table) score = in.Take<int32_t>();
  WriteHighScores(HighScoresPath(g), table);
  Check(ReadHighScores(g) == table);
}

// Any mode the game can save: the sizes it accepts, any colour depth.
void ResolutionRoundTrip(GameWindow& g, Bytes& in) {
  const auto within = [](uint32_t v, int32_t low, int32_t high) {
    return low + static_cast<int32_t>(v % static_cast<uint32_t>(high - low + 1));
  };
  ModeEntry mode;
  mode.width = within(in.Take<uint32_t>(), kLeastModeWidth, kLargestModeSide);
  mode.height = within(in.Take<uint32_t>(), kLeastModeHeight, kLargestModeSide);
  mode.bits = in.Take<int32_t>();
  mode.text = ModeText(mode.width, mode.height, mode.bits);
  WriteResolutionFile(g, mode);
  g.shell.chosenMode = ModeEntry{};
  Check(ReadResolutionFile(g));
  const ModeEntry& back = g.shell.chosenMode;
  Check(back.width == mode.width && back.height == mode.height && back.bits == mode.bits && back.text == mode.text);
}

void ThemeNumberRoundTrip(GameWindow& g, Bytes& in) {
  const int16_t number = in.Take<int16_t>();
  g.settings.themes.themeIndex = number;
  WriteThemeNumber(g);
  g.settings.themes.themeIndex = 0;
  ReadThemeNumber(g);
  Check(g.settings.themes.themeIndex == number);
  g.settings.themes.themeIndex = 0;  // the other files stay in the program folder
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in{data, size};
  GameWindow& g = FuzzWindow();
  g.settings.themes.themeIndex = 0;
  try {
    IniSettings ini = TakeIniNumbers(in);
    HighScoresRoundTrip(g, in);
    ResolutionRoundTrip(g, in);
    ThemeNumberRoundTrip(g, in);
    ini.controlSetName = in.Name();
    ini.gameStyleName = in.Name();
    IniRoundTrip(g, ini);
  } catch (...) {
    std::abort();  // the game could not read back what it wrote
  }
  return 0;
}
