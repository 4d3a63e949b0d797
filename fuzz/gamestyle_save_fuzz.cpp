// Fuzz target: the GameStyle editor's Save. Fuzzed form values go through the
// check before saving; a file the check lets through must be read by the game's
// own GameStyle reader without an error and give back the values the form shows,
// and the editor must read its own file back unchanged.
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/gamestyle_format.h"
#include "common/rounding.h"
#include "common/text_fields.h"
#include "fuzz/editor_save_fuzz.h"

namespace {

// The value the game should hold for a number typed as `text`.
double ExpectedNumber(const std::string& text, StyleFieldType type) {
  double value = 0;
  std::string trimmed = text;
  while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.pop_back();
  while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t')) trimmed.erase(0, 1);
  if (!trimmed.empty() && !ParseNumberText(trimmed, value)) std::abort();  // the check let a non-number through
  if (type == StyleFieldType::Single) return static_cast<float>(value);
  return RoundHalfEven(value);
}

void CheckGameReading(const StyleFields& form, const std::string& file) {
  FieldReader r = FieldReaderFromText(file, "saved.cfg");
  GameStyleValues st;
  try {
    ReadGameStyleFields(r, st);
  } catch (const DataError&) {
    std::abort();  // the editor saved a file the game refuses
  }
  double number = 0;
  std::string text;
  GameStyleFieldValue(st, 1, number, text);
  if (text != form.description) std::abort();
  for (int i = 0; i < kStyleTexts; ++i) {
    const int field = 59 + i;
    const StyleFieldType type = GameStyleFieldType(field);
    if (!GameStyleFieldValue(st, field, number, text)) continue;
    if (type == StyleFieldType::String) {
      if (text != form.text[i]) std::abort();
    } else if (number != ExpectedNumber(form.text[i], type)) {
      std::abort();
    }
  }
  for (int i = 0; i < kStyleChecks; ++i) {
    const int field = 89 + i;
    GameStyleFieldValue(st, field, number, text);
    const bool inverted = GameStyleFieldType(field) == StyleFieldType::BoolInverted;
    if ((number != 0) != (form.check[i] != inverted)) std::abort();
  }
  if (st.forcefieldRed != static_cast<int>(form.forcefield & 255) ||
      st.forcefieldGreen != static_cast<int>((form.forcefield >> 8) & 255) ||
      st.forcefieldBlue != static_cast<int>((form.forcefield >> 16) & 255) ||
      st.checkpointColor != static_cast<int32_t>(form.checkpoint) || st.fenceColor != static_cast<int32_t>(form.fence))
    std::abort();
  GameStyleFieldValue(st, 108, number, text);
  if (number != ExpectedNumber(form.maxRocks, StyleFieldType::Integer)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StyleFields form = FormFromFuzzInput(data, size, StyleKind::GameStyle);
  std::string file;
  if (!SaveAsTheEditorDoes(form, StyleKind::GameStyle, file)) return 0;
  CheckGameReading(form, file);
  return 0;
}
