// Tests of path joining, case-blind resolution and sorted, filtered listings.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/paths.h"
#include "temp_folder.h"

// Backslashes become slashes, doubled separators collapse to one, a folder's trailing separator is
// not doubled, an empty folder yields the relative part alone, and an empty relative part yields
// the folder unchanged.
TEST(Paths, JoinPathTurnsBackslashesIntoSlashes) {
    struct Case {
        const char* folder;
        const char* relative;
        const char* joined;
    } cases[] = {
        {"/zarvo", "Configs\\Rally.cfg", "/zarvo/Configs/Rally.cfg"},
        {"/zarvo/", "\\Objects\\PlayerShip1.2do", "/zarvo/Objects/PlayerShip1.2do"},
        {"/zarvo\\", "Junk//colors.txt", "/zarvo/Junk/colors.txt"},
        {"/", "zarvo.ini", "/zarvo.ini"},
        {"", "Font\\A.2do", "Font/A.2do"},
        {"/zarvo", "", "/zarvo"},
    };
    for (const Case& c : cases) EXPECT_EQ(JoinPath(c.folder, c.relative), c.joined) << c.relative;
}

TEST(Paths, ResolvePathFindsNamesIgnoringCase) {
    TempFolder t;
    t.Write("Configs/Rally.CFG", "");
    t.Write("Objects/Ship.2do", "");
    // Objects and objects differ only in case, so the cases below can check which match wins when
    // several names fit.
    t.Write("objects/ship.2do", "");
    struct Case {
        const char* relative;
        const char* resolved;
    } cases[] = {
        {"\\CONFIGS\\rally.cfg", "/Configs/Rally.CFG"},
        {"Objects\\Ship.2do", "/Objects/Ship.2do"},    // exact case wins
        {"objects/SHIP.2DO", "/objects/ship.2do"},
        {"OBJECTS\\ship.2do", "/Objects/Ship.2do"},    // first in byte order, then by case
        {"configs/nope.cfg", "/Configs/nope.cfg"},
        {"Missing\\Deeper\\File.txt", "/Missing/Deeper/File.txt"},
    };
    // Once a component is not found, it and everything after it are kept as written, e.g.
    // "configs/nope.cfg" finds Configs but keeps nope.cfg as given.
    for (const Case& c : cases) EXPECT_EQ(ResolvePath(t.path, c.relative), t.path + c.resolved) << c.relative;
}

// The pattern ignores case, so "?.CFG" matches a.cfg. The directory dir.cfg and x.cfg.bak are left
// out, and byte order puts capitals before lower case.
TEST(Paths, ListsMatchingFilesInByteOrder) {
    TempFolder t;
    for (const char* name : {"b.cfg", "Rally.CFG", "a.cfg", "Zed.cfg", "notes.txt", "x.cfg.bak"}) t.Write(name, "");
    std::filesystem::create_directory(t.path + "/dir.cfg");
    EXPECT_EQ(ListDirectorySorted(t.path, "*.cfg"),
              (std::vector<std::string>{"Rally.CFG", "Zed.cfg", "a.cfg", "b.cfg"}));
    EXPECT_EQ(ListDirectorySorted(t.path, "?.CFG"), (std::vector<std::string>{"a.cfg", "b.cfg"}));
    EXPECT_EQ(ListDirectorySorted(t.path, "*a*.c?g"), (std::vector<std::string>{"Rally.CFG", "a.cfg"}));
    // A missing folder gives an empty list rather than an error.
    EXPECT_TRUE(ListDirectorySorted(t.path + "/missing", "*").empty());

    EXPECT_TRUE(FileExists(t.path + "/a.cfg"));
    EXPECT_FALSE(FileExists(t.path + "/dir.cfg"));
    EXPECT_TRUE(DirectoryExists(t.path + "/dir.cfg"));
    EXPECT_FALSE(DirectoryExists(t.path + "/a.cfg"));
}

TEST(Paths, ExecutableFolderHoldsThisTestProgram) {
    // This depends on the test program's file being named common_tests.
    EXPECT_TRUE(FileExists(ExecutableFolder() + "/common_tests"));
}
