// Reading and checking the installer's folder and file lists.
#include "installer/install_lists.h"

#include "common/data_error.h"
#include "common/text_fields.h"

std::string NormaliseListEntry(const std::string& entry) {
  std::string result;
  std::string part;
  // "/a//b/" gives "/a/b". "." levels are dropped but ".." stays, so ListEntryRefusal can still
  // refuse it.
  bool absolute = !entry.empty() && (entry[0] == '/' || entry[0] == '\\');
  auto flush = [&] {
    if (!part.empty() && part != ".") {
      if (!result.empty()) result += '/';
      result += part;
    }
    part.clear();
  };
  for (char c : entry) {
    if (c == '/' || c == '\\')
      flush();
    else
      part += c;
  }
  flush();
  return absolute ? "/" + result : result;
}

std::string ListEntryRefusal(const std::string& entry) {
  if (!entry.empty() && (entry[0] == '/' || entry[0] == '\\'))
    return "is an absolute path";
  if (entry.size() >= 2 && entry[1] == ':')
    return "names a drive";
  size_t start = 0;
  // The "<=" also checks the empty last part after a trailing separator. Only an exact ".."
  // component is refused, so "..a" passes.
  while (start <= entry.size()) {
    size_t end = entry.find_first_of("/\\", start);
    if (end == std::string::npos) end = entry.size();
    if (entry.compare(start, end - start, "..") == 0)
      return "climbs out of the install folder with \"..\"";
    start = end + 1;
  }
  // Any byte below 32 counts as a control character.
  for (unsigned char c : entry)
    if (c < 32) return "holds a control character";
  return "";
}

std::vector<std::string> ReadInstallList(FieldReader& reader, const ListEntryCheck& check) {
  std::vector<std::string> entries;
  while (!AtEndOfFields(reader)) {
    std::string entry = NormaliseListEntry(ReadStringField(reader));
    // An entry that normalises to nothing, such as "./", is skipped without error.
    if (entry.empty()) continue;
    std::string refusal = ListEntryRefusal(entry);
    if (!refusal.empty())
      ThrowDataError(kErrorPathAccess, reader.path, reader.fieldNumber,
                     "the entry \"" + entry + "\" " + refusal +
                         "; the list may only name paths inside the install folder");
    // The caller's check sees only entries the built-in rules already accepted.
    if (check) {
      refusal = check(entry);
      if (!refusal.empty())
        ThrowDataError(kErrorPathAccess, reader.path, reader.fieldNumber, "the entry \"" + entry + "\" " + refusal);
    }
    entries.push_back(entry);
  }
  return entries;
}

std::vector<std::string> ReadInstallListFile(const std::string& path, const ListEntryCheck& check) {
  FieldReader reader = OpenFieldFile(path);
  return ReadInstallList(reader, check);
}
