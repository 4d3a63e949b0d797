// Display modes: resolution.txt, the mode list, and switching.
#include "common/data_error.h"
#include "common/paths.h"
#include "common/text_fields.h"
#include "game/shell/shell.h"

std::string ModeText(int32_t width, int32_t height, int32_t bits) {
  return std::to_string(width) + " * " + std::to_string(height) + " * " + std::to_string(bits);
}

// Four lines: width, height, bits, mode text. A file whose fourth line is empty
// counts as missing, so the game falls back to the desktop mode instead of
// asking for it again and again.
bool ReadResolutionFile(GameWindow& g) {
  std::string path = JoinPath(g.programFolder, "resolution.txt");
  if (!FileExists(path)) return false;
  FieldReader r = OpenFieldFile(path);
  ModeEntry m;
  m.width = ReadI32(r);
  m.height = ReadI32(r);
  m.bits = ReadI32(r);
  if (AtEndOfFields(r)) return false;
  m.text = ReadStringField(r);
  if (m.text.empty()) return false;
  // Below 640 x 480 the play area, texts and menu no longer fit.
  if (m.width < kLeastModeWidth || m.height < kLeastModeHeight || m.width > kLargestModeSide ||
      m.height > kLargestModeSide)
    ThrowDataError(6, path, 1,
                   "the display mode " + ModeText(m.width, m.height, m.bits) + " is not usable (" +
                       std::to_string(kLeastModeWidth) + " * " + std::to_string(kLeastModeHeight) + " to " +
                       std::to_string(kLargestModeSide) + " * " + std::to_string(kLargestModeSide) + ")");
  g.shell.chosenMode = m;
  return true;
}

void WriteResolutionFile(GameWindow& g, const ModeEntry& mode) {
  FieldWriter w;
  WriteIntLine(w, mode.width);
  WriteIntLine(w, mode.height);
  WriteIntLine(w, mode.bits);
  WriteStringLine(w, mode.text);
  SaveFieldFile(w, JoinPath(g.programFolder, "resolution.txt"));
}

// A display mode here is the size of the canvas the game draws, shown scaled
// to the screen, so any size up to the desktop's can be offered; a bare X
// server lists only its one mode. The list runs from the smallest up, the way
// display drivers enumerate, and ends with the desktop mode.
std::vector<ModeEntry> CommonDisplayModes(const DisplayMode& desktop) {
  static constexpr int32_t kSizes[][2] = {
      {640, 480},   {800, 600},   {1024, 768},  {1152, 864},  {1280, 720},  {1280, 800},
      {1280, 960},  {1280, 1024}, {1366, 768},  {1440, 900},  {1600, 900},  {1600, 1200},
      {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1440}, {2560, 1600}, {3840, 2160},
  };
  std::vector<ModeEntry> list;
  for (const auto& size : kSizes) {
    const int32_t w = size[0], h = size[1];
    if (w > desktop.width || h > desktop.height) continue;
    list.push_back({w, h, desktop.bits, ModeText(w, h, desktop.bits)});
  }
  // Every size listed fits inside the desktop, so the desktop mode comes last.
  bool hasDesktop = false;
  for (const ModeEntry& e : list) hasDesktop = hasDesktop || (e.width == desktop.width && e.height == desktop.height);
  if (!hasDesktop)
    list.push_back({desktop.width, desktop.height, desktop.bits, ModeText(desktop.width, desktop.height, desktop.bits)});
  return list;
}

void ListDisplayModes(GameWindow& g) {
  DisplayMode d = g.platform->DesktopMode();
  g.shell.desktopMode = {d.width, d.height, d.bits, ModeText(d.width, d.height, d.bits)};
  g.shell.modeList.clear();
  for (const ModeEntry& m : CommonDisplayModes(d)) {
    bool seen = false;
    for (const ModeEntry& e : g.shell.modeList) seen = seen || e.text == m.text;
    if (!seen) g.shell.modeList.push_back(m);
  }
}

void SetDisplayMode(GameWindow& g, int32_t width, int32_t height, int32_t bits) {
  g.platform->SetMode({width, height, bits});  // a refused mode leaves the current one, silently
}

void FindChosenModeIndex(GameWindow& g) {
  const auto& list = g.shell.modeList;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].text == g.shell.chosenMode.text) {
      g.shell.chosenModeIndex = static_cast<int16_t>(i);
      return;
    }
}
