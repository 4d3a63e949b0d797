// WeaponList.txt: the numbered list of weapon files, read by the game (which
// loads each file) and by the GameStyle editor (which names the starting
// weapons and item by it).
#pragma once

#include <string>
#include <vector>

struct FieldReader;

// Reads the three unused lines, the last index and the entries 0 to that index.
// Throws DataError naming the file and field; at most maxEntries entries.
std::vector<std::string> ReadWeaponList(FieldReader& reader, int maxEntries);

// The name a player reads for an entry: "HealthPack.Weapon" and
// "<HealthPack.Weapon" give "Health Pack". "" for an entry of three characters
// or fewer, which the game leaves undefined.
std::string WeaponDisplayName(const std::string& entry);
