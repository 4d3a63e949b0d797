// The message of the day: one random field of MOTD.txt under the title.
#include <algorithm>
#include <vector>

#include "common/data_error.h"
#include "common/paths.h"
#include "common/text_fields.h"
#include "game/frontend/frontend.h"
#include "game/graphics/graphics.h"

constexpr int32_t kSilver = 192 | 192 << 8 | 192 << 16;

// Field 0 heads the file and is never shown. A missing or unreadable file, or
// one without a message, leaves the line empty.
void ShowMessageOfTheDay(GameWindow& g) {
  std::vector<std::string> fields;
  try {
    FieldReader r = OpenFieldFile(ResolvePath(g.programFolder, "MOTD.txt"));
    while (!AtEndOfFields(r)) fields.push_back(ReadStringField(r));
  } catch (const DataError&) {
    fields.clear();
  }
  Graphics& x = g.gfx;
  if (fields.size() < 2) {
    RemoveTextObject(g, x.slotMotd);
    return;
  }
  const size_t k = static_cast<size_t>(LooksRnd(g) * static_cast<float>(fields.size() - 1)) + 1;
  int16_t slot = x.slotMotd;
  const std::string& message = fields[std::min(k, fields.size() - 1)];
  if (CreateTextObject(g, slot, message, false, -1, false, -1, 1.0f, 0, kSilver, 0))
    PlaceTextBelow(g, x.slotLogo, slot);
}
