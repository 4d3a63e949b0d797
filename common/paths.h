// Path helpers: the one place where data file names are turned into Linux paths.
#pragma once

#include <string>
#include <vector>

// folder + "/" + relative. The relative part may use '\' or '/' and may start
// with a separator; empty components are dropped and the result uses '/'. The
// folder is a native path taken as given, apart from trailing separators.
std::string JoinPath(const std::string& folder, const std::string& relative);

// Like JoinPath, but the data files were named on a case-blind file system:
// each component of relative that does not exist with the exact case is looked
// up ignoring (ASCII) case in its parent, first match in byte order. From the
// first component that matches nothing, the rest is appended as given, so that
// opening the result fails as "file not found".
std::string ResolvePath(const std::string& folder, const std::string& relative);

bool FileExists(const std::string& path);       // a regular file (symbolic links followed)
bool DirectoryExists(const std::string& path);

// Names (not paths) of the regular files in folder whose names match a '*'/'?'
// pattern ignoring case ("*.cfg" matches "Rally.CFG"), in byte order. Empty when
// the folder is missing.
std::vector<std::string> ListDirectorySorted(const std::string& folder, const std::string& pattern);

// True when name matches the '*'/'?' pattern, ignoring ASCII case.
bool WildcardMatch(const std::string& pattern, const std::string& name);

// Folder holding the running executable (from /proc/self/exe); "." when unknown.
std::string ExecutableFolder();

// Why a relative data path would lead outside the folder it is taken under:
// "is an absolute path", "names a drive" or "climbs out with \"..\""; "" when
// it stays inside. Paths read from data files are checked with this before use.
std::string PathLeavesFolder(const std::string& relative);
