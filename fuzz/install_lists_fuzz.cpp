// Fuzz target: the installer's folder and file lists. Every entry that is read
// must be normalised and stay inside the install folder, and the install
// record written from what was read reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/data_error.h"
#include "common/text_fields.h"
#include "installer/install_lists.h"
#include "installer/install_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  FieldReader reader = FieldReaderFromText(text, "zarvoFileList.txt");
  try {
    for (const std::string& entry : ReadInstallList(reader)) {
      if (entry.empty() || !ListEntryRefusal(entry).empty() || NormaliseListEntry(entry) != entry) std::abort();
    }
  } catch (const DataError&) {
  }
  // The install record read back from the same bytes keeps only safe paths.
  InstallManifest manifest = ParseManifest(text);
  for (const auto& [path, sha] : manifest.shipped)
    if (!ListEntryRefusal(path).empty()) std::abort();
  for (const std::string& path : manifest.folders)
    if (path != "." && !ListEntryRefusal(path).empty()) std::abort();
  // Menu entries are absolute and never climb with "..".
  for (const std::string& path : manifest.menuEntries)
    if (path.empty() || path[0] != '/' || (path + "/").find("/../") != std::string::npos) std::abort();
  // What the installer writes of a record it holds reads back the same.
  const InstallManifest again = ParseManifest(ManifestText(manifest));
  if (again.shipped != manifest.shipped || again.gameWritten != manifest.gameWritten ||
      again.folders != manifest.folders || again.menuEntries != manifest.menuEntries)
    std::abort();
  return 0;
}
