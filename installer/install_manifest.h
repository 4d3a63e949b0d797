// The install record kept in the install folder: every file the installer put
// there (with the SHA-256 it was shipped with), the game-written files it placed,
// the folders it created and the menu entries it wrote. It is appended to as the
// install goes, so a cancelled install can still be removed.
#pragma once

#include <cstdio>
#include <map>
#include <set>
#include <string>

constexpr const char* kManifestName = ".zarvo-install-manifest";

struct InstallManifest {
  std::map<std::string, std::string> shipped;  // relative path -> SHA-256 (hex) as shipped
  std::set<std::string> gameWritten;           // relative paths of files the game rewrites
  std::set<std::string> folders;               // relative folders the installer created ("." = the install folder)
  std::set<std::string> menuEntries;           // absolute paths of desktop, directory and menu files
};

// Line kinds: "F <sha256> <path>", "W <path>", "D <path>", "M <absolute path>".
// Later F lines for a path replace earlier ones. Relative paths that would leave
// the folder are ignored; menu entries are kept when they are absolute paths
// without "." or ".." levels (the uninstaller checks where they lie).
InstallManifest ParseManifest(const std::string& text);
std::string ManifestText(const InstallManifest& manifest);

// An open manifest file: each Record call writes and flushes one line.
struct ManifestWriter {
  std::FILE* file = nullptr;
};
// Rewrites path with the earlier record's lines, then keeps it open for appending.
bool OpenManifest(ManifestWriter& writer, const std::string& path, const InstallManifest& earlier);
// Opens an existing record to add lines to it.
bool AppendToManifest(ManifestWriter& writer, const std::string& path);
void RecordShipped(ManifestWriter& writer, const std::string& relative, const std::string& sha256);
void RecordGameWritten(ManifestWriter& writer, const std::string& relative);
void RecordFolder(ManifestWriter& writer, const std::string& relative);
void RecordMenuEntry(ManifestWriter& writer, const std::string& absolutePath);
void CloseManifest(ManifestWriter& writer);

// Files the game itself writes into its folder: copied only when missing, never
// replaced by an install, kept by the uninstaller when the player asks.
bool IsGameWrittenName(const std::string& relative);
