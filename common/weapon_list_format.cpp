// WeaponList.txt's reader and the names of its entries.
#include "common/weapon_list_format.h"

#include <cctype>

#include "common/data_error.h"
#include "common/rounding.h"
#include "common/text_fields.h"

std::vector<std::string> ReadWeaponList(FieldReader& r, int maxEntries) {
  // The first three fields are read and discarded.
  for (int k = 0; k < 3; ++k) ReadStringField(r);  // not used
  const std::string countText = ReadStringField(r);
  double last = 0;
  if (!ParseNumberText(countText, last))
    ThrowDataError(kErrorTypeMismatch, r.path, r.fieldNumber, "\"" + countText + "\" is not a number");
  // The field holds the last index, not the count. "-1" gives an empty list, and "2.5" rounds to
  // 2, which gives entries 0 to 2.
  const int32_t n = RoundHalfEven(last);
  if (n < -1 || n >= maxEntries)
    ThrowDataError(kErrorOverflow, r.path, r.fieldNumber,
                   "the list holds at most " + std::to_string(maxEntries) + " weapons");
  std::vector<std::string> names;
  // Reads n + 1 entries, so the largest accepted index, maxEntries - 1, gives maxEntries names.
  for (int32_t k = 0; k <= n; ++k) names.push_back(ReadStringField(r));
  return names;
}

std::string WeaponDisplayName(const std::string& entry) {
  if (entry.size() <= 3) return "";
  // The leading '<' is dropped before any folder part is cut off.
  std::string stem = entry[0] == '<' ? entry.substr(1) : entry;
  const size_t slash = stem.find_last_of("/\\");
  if (slash != std::string::npos) stem.erase(0, slash + 1);
  const size_t dot = stem.rfind('.');
  // The dot > 0 test keeps a stem such as ".Weapon" whole rather than emptying it.
  if (dot != std::string::npos && dot > 0) stem.erase(dot);
  std::string name;
  for (size_t i = 0; i < stem.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(stem[i]);
    // A capital after a small letter starts a word: "HealthPack" reads "Health Pack".
    if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(stem[i - 1]))) name += ' ';
    // Underscores also become spaces: "Big_Gun" gives "Big Gun".
    name += stem[i] == '_' ? ' ' : stem[i];
  }
  return name;
}
