// Whole-file reading and crash-safe whole-file replacement.
#pragma once

#include <string>

// Writes contents to a new file beside path, flushes it to disk and renames it
// over path, so readers see either the old file or the complete new one. An
// existing target keeps its permissions. On failure the temporary file is
// removed, the target is untouched, and DataError 75 is thrown.
void ReplaceFileAtomically(const std::string& path, const std::string& contents);

// The same for contents too large to hold at once: head, then the bytes of
// the open file `middle` from its start, then tail. Memory use stays small.
void ReplaceFileAtomically(const std::string& path, const std::string& head, int middle, const std::string& tail);

// Called after every successful replacement with the path and the new contents;
// a backend that keeps copies elsewhere (the browser's storage) sets it. None by default.
using FileReplacedHook = void (*)(const std::string& path, const std::string& contents);
void SetFileReplacedHook(FileReplacedHook hook);

// Reads a whole regular file into out; false when it is missing or unreadable.
bool ReadWholeFile(const std::string& path, std::string& out);
