// Files the game saves, kept in the browser's storage between visits.
#pragma once

// The browser's storage is mounted at this folder; a saved file /A/B is kept as
// kSavedRoot/A/B. (The page mounts and loads it before the game starts.)
constexpr const char* kSavedRoot = "/saved";

// Copies every kept file back to its place, over the shipped one, and from
// then on keeps a copy of each file the game replaces and asks for a sync.
void RestoreSavedFiles();
