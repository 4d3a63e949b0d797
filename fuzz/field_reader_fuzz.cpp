// Fuzz target: the text field reader itself, every field type in turn.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/data_error.h"
#include "common/text_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The raw bytes, NUL bytes included, become the reader's whole text.
  FieldReader r = FieldReaderFromText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
  try {
    for (int i = 0; !AtEndOfFields(r); ++i) {
      // Taking the six field types in turn by index makes each reader meet text wherever the
      // previous read stopped.
      switch (i % 6) {
        case 0: ReadStringField(r); break;
        case 1: ReadI16(r); break;
        case 2: ReadI32(r); break;
        case 3: ReadF32(r); break;
        case 4: ReadF64(r); break;
        default: ReadBool16(r); break;
      }
    }
  } catch (const DataError&) {
  }
  return 0;
}
