// Tests of whole-file replacement: success, and an untouched target when it fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "common/atomic_file.h"
#include "common/data_error.h"
#include "temp_folder.h"

namespace {

// Counts the folder's direct entries, files and subfolders alike, without descending; the iterator
// throws if the folder is missing.
int EntryCount(const std::string& folder) {
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator(folder)) (void)entry, ++count;
    return count;
}

// Returns the DataError's number, or 0 when the replacement succeeds, and checks that the message
// names the path. Exceptions of other types pass through to the test.
int ErrorNumberOf(const std::string& path, const std::string& contents) {
    try {
        ReplaceFileAtomically(path, contents);
    } catch (const DataError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        return error.number;
    }
    return 0;
}

}  // namespace

TEST(AtomicFile, ReplacesContentsAndKeepsPermissions) {
    TempFolder folder;
    std::string path = folder.Write("zarvo.ini", "old contents\r\n");
    ::chmod(path.c_str(), 0640);
    // The 0640 mode set just before must survive the replacement, so the new file takes the old
    // one's permissions.
    ReplaceFileAtomically(path, "new\r\n");
    std::string read;
    ASSERT_TRUE(ReadWholeFile(path, read));
    EXPECT_EQ(read, "new\r\n");
    struct stat info{};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // Only the permission bits are compared; the file-type bits in st_mode are masked off.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(EntryCount(folder.path), 1);  // no temporary file left behind

    // A file that did not exist is created, and empty contents give an empty file, not a failure.
    ReplaceFileAtomically(folder.path + "/Fresh.txt", "");
    ASSERT_TRUE(ReadWholeFile(folder.path + "/Fresh.txt", read));
    EXPECT_EQ(read, "");
}

TEST(AtomicFile, FailureLeavesTheTargetAlone) {
    TempFolder folder;
    // A directory in the way: the new file is written, then the rename fails.
    folder.Write("Configs/Rally.cfg/inside.txt", "keep");
    std::string inTheWay = folder.path + "/Configs/Rally.cfg";
    // The target is a non-empty directory, so the final rename fails and the error is reported as
    // kErrorPathAccess.
    EXPECT_EQ(ErrorNumberOf(inTheWay, "data"), kErrorPathAccess);
    EXPECT_TRUE(std::filesystem::is_directory(inTheWay));
    // Configs still holds only the Rally.cfg directory: the temporary file written beside it was
    // removed after the failure.
    EXPECT_EQ(EntryCount(folder.path + "/Configs"), 1);

    // A missing parent folder is not created; it gives the same access error.
    EXPECT_EQ(ErrorNumberOf(folder.path + "/NoSuchFolder/x.cfg", "data"), kErrorPathAccess);
}

TEST(AtomicFile, ReadOnlyFolderLeavesTheTargetAlone) {
    // Root is not stopped by the 0555 mode, so the replacement would succeed and the test would
    // prove nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempFolder folder;
    std::string path = folder.Write("Locked/Style.cfg", "old");
    ::chmod((folder.path + "/Locked").c_str(), 0555);
    EXPECT_EQ(ErrorNumberOf(path, "new"), kErrorPathAccess);
    std::string read;
    // EXPECT rather than ASSERT lets the chmod below always run, making the folder writable again
    // so TempFolder can delete it.
    EXPECT_TRUE(ReadWholeFile(path, read));
    EXPECT_EQ(read, "old");
    ::chmod((folder.path + "/Locked").c_str(), 0755);
}

TEST(AtomicFile, ReadWholeFileFailsForMissingFilesAndFolders) {
    TempFolder folder;
    std::string read = "untouched";
    EXPECT_FALSE(ReadWholeFile(folder.path + "/missing", read));
    // A folder is not a readable file. Neither failure touches the output string, as the next
    // check shows.
    EXPECT_FALSE(ReadWholeFile(folder.path, read));
    EXPECT_EQ(read, "untouched");
}

TEST(AtomicFile, HookSeesEachReplacementAndNoFailedOne) {
    // Static, because the lambda passed as the hook has no captures and can reach only storage
    // like this.
    static std::vector<std::pair<std::string, std::string>> seen;
    seen.clear();
    SetFileReplacedHook([](const std::string& path, const std::string& contents) { seen.emplace_back(path, contents); });
    TempFolder folder;
    std::string path = folder.Write("HighScores.txt", "old\r\n");
    ReplaceFileAtomically(path, "new\r\n");
    // The failed replacement must not reach the hook; only completed ones are reported.
    EXPECT_EQ(ErrorNumberOf(folder.path + "/missing/zarvo.ini", "x"), kErrorPathAccess);
    // Passing nullptr removes the hook, so "after" is written but not recorded, leaving exactly
    // one entry.
    SetFileReplacedHook(nullptr);
    ReplaceFileAtomically(path, "after\r\n");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, path);
    EXPECT_EQ(seen[0].second, "new\r\n");
}
