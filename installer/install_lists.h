// The installer's two list files, DirList.txt (folders to create) and
// zarvoFileList.txt (files to copy): every entry is a path relative to the
// install folder and must stay inside it.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct FieldReader;

// Backslashes become '/', empty and "." components are dropped: "Configs\\.\\A.cfg"
// gives "Configs/A.cfg". A leading separator is kept, so an absolute entry stays
// recognisable.
std::string NormaliseListEntry(const std::string& entry);

// Why a normalised entry may not be used ("" when it may): absolute paths, drive
// letters and any ".." component would let a list write outside the install folder.
std::string ListEntryRefusal(const std::string& entry);

// Reads every entry of a list with the field reader, normalised, skipping empty
// fields. Throws DataError naming the list and the field when an entry is refused,
// so a bad list stops the install before anything is copied. check, when given,
// may refuse an entry too: it returns why (after the entry's name) or "".
using ListEntryCheck = std::function<std::string(const std::string& entry)>;
std::vector<std::string> ReadInstallList(FieldReader& reader, const ListEntryCheck& check = {});
// DataError 53 when missing.
std::vector<std::string> ReadInstallListFile(const std::string& path, const ListEntryCheck& check = {});
