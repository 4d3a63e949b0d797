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
  if (m.width < 1 || m.height < 1 || m.width > 16384 || m.height > 16384)
    ThrowDataError(6, path, 1, "the display mode " + ModeText(m.width, m.height, m.bits) + " is not usable");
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

void ListDisplayModes(GameWindow& g) {
  DisplayMode d = g.platform->DesktopMode();
  g.shell.desktopMode = {d.width, d.height, d.bits, ModeText(d.width, d.height, d.bits)};
  g.shell.modeList.clear();
  for (const DisplayMode& m : g.platform->ListModes()) {
    std::string text = ModeText(m.width, m.height, m.bits);
    bool seen = false;
    for (const ModeEntry& e : g.shell.modeList) seen = seen || e.text == text;
    if (!seen) g.shell.modeList.push_back({m.width, m.height, m.bits, text});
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
