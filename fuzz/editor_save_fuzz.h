// What the two editor Save fuzz targets share: form values cut from the input,
// and the editor's Save without its dialogs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/data_error.h"
#include "editors/common/style_file.h"

// The input cut at NUL bytes gives the texts of the form in order (description,
// the 30 boxes, Max Junk pieces, each player's team, joystick, dead zone and
// masks, the 24 bindings); the bytes of the last piece set the check boxes,
// the controllers and the colours.
inline StyleFields FormFromFuzzInput(const uint8_t* data, size_t size, StyleKind kind) {
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) pieces.emplace_back();
    else pieces.back() += static_cast<char>(data[i]);
  }
  StyleFields form = DefaultStyleFields(kind);
  size_t next = 0;
  auto take = [&](std::string& out) {
    if (next + 1 < pieces.size()) out = pieces[next++];
  };
  take(form.description);
  for (std::string& t : form.text) take(t);
  if (kind == StyleKind::GameStyle) take(form.maxRocks);
  for (BlockPlayer& p : form.block.players) {
    take(p.team);
    take(p.joystick);
    take(p.deadZone);
    take(p.thrustMask);
    take(p.warpMask);
  }
  for (std::string& key : form.block.keys) take(key);
  const std::string& bits = pieces.back();
  auto byte = [&](size_t i) { return i < bits.size() ? static_cast<uint8_t>(bits[i]) : 0; };
  for (int i = 0; i < kStyleChecks; ++i) form.check[i] = byte(i) & 1;
  for (int p = 0; p < kBlockPlayers; ++p) {
    form.block.players[p].controller = static_cast<int8_t>(byte(14 + p));
    form.block.players[p].gamepad = byte(18 + p) & 1;
    form.block.players[p].colour = (byte(22 + p) * 65793u) & 0xFFFFFF;
  }
  form.block.defaultPlayers = byte(26) & 15;
  form.forcefield = byte(27) + 256u * byte(28) + 65536u * byte(29);
  form.checkpoint = byte(30) * 65793u;
  form.fence = byte(31) * 257u;
  return form;
}

// The check before saving and the file text; false when the check refused the
// form. The editor's own reader must read an accepted file back unchanged.
inline bool SaveAsTheEditorDoes(StyleFields& form, StyleKind kind, std::string& file) {
  CheckFieldsBeforeSave(form, kind);
  if (!SaveProblems(form, kind).empty()) return false;
  file = StyleFileText(form, kind);
  StyleFields again = DefaultStyleFields(kind);
  std::vector<std::string> problems;
  ReadStyleText(file, "saved", kind, again, problems);
  if (!problems.empty() || again.description != form.description || again.maxRocks != form.maxRocks) std::abort();
  for (int i = 0; i < kStyleTexts; ++i)
    if (again.text[i] != form.text[i]) std::abort();
  for (int i = 0; i < kStyleChecks; ++i)
    if (again.check[i] != form.check[i]) std::abort();
  for (int i = 0; i < kBlockKeys; ++i)
    if (again.block.keys[i] != form.block.keys[i]) std::abort();
  if (again.block.defaultPlayers != form.block.defaultPlayers || again.forcefield != form.forcefield) std::abort();
  for (int p = 0; p < kBlockPlayers; ++p) {
    const BlockPlayer &a = again.block.players[p], &b = form.block.players[p];
    if (a.colour != b.colour || a.team != b.team || a.controller != b.controller || a.gamepad != b.gamepad ||
        a.joystick != b.joystick || a.deadZone != b.deadZone || a.thrustMask != b.thrustMask ||
        a.warpMask != b.warpMask)
      std::abort();
  }
  if (kind == StyleKind::GameStyle && (again.checkpoint != form.checkpoint || again.fence != form.fence)) std::abort();
  return true;
}
