// Crash-safe file replacement (temp file, fsync, rename) and whole-file reading.
#include "common/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "common/data_error.h"

namespace {

// No hook until SetFileReplacedHook sets one; both ReplaceFileAtomically overloads test it for
// null.
FileReplacedHook replacedHook = nullptr;

// Examples: "a.txt" gives ".", "/a" gives "/", and "d/a.txt" gives "d".
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Keeps writing until every byte is out, because write may take only part of the buffer; a write
// interrupted by a signal is retried.
bool WriteAll(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const std::string& contents) { return WriteAll(fd, contents.data(), contents.size()); }

// The error code is passed in because callers read errno before close, and unlink may change it
// again.
[[noreturn]] void Fail(const std::string& path, const std::string& temp, const char* what, int error) {
    if (!temp.empty()) ::unlink(temp.c_str());
    ThrowDataError(kErrorPathAccess, path, 0,
                   std::string("the file could not be saved (") + what + ": " + std::strerror(error) + ")");
}

}  // namespace

namespace {

// The new file is written by `fill` into a hidden temporary beside path, then renamed over it.
template <class Fill>
void Replace(const std::string& path, Fill fill) {
    // The process-wide atomic counter, together with the pid, gives each temporary a different
    // name across threads and processes.
    static std::atomic<unsigned> counter{0};
    std::string folder = FolderOf(path);
    std::string name = path.substr(path.find_last_of('/') + 1);  // npos + 1 == 0
    // A path that ends in '/' has no file name.
    if (name.empty()) Fail(path, "", "no file name", EINVAL);

    // A hidden, unique name in the same folder, so the rename stays on one file system.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + "/." + name + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // O_EXCL refuses a name that already exists, for example a leftover temporary. The loop
        // then tries the next counter value; any other error fails at once.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) Fail(path, "", "create", errno);
    }
    // Reached only after 100 names that all already existed.
    if (fd < 0) Fail(path, "", "create", EEXIST);

    struct stat old{};
    // An existing regular target passes on its permission bits; a new file gets 0666 minus the
    // umask.
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

    // fill returns null on success, or the name of the step that failed, which ends up in the
    // error message.
    if (const char* what = fill(fd)) {
        int error = errno;
        ::close(fd);
        Fail(path, temp, what, error);
    }
    // The data is flushed to disk before the rename, so the name can never point at contents that
    // were not written yet.
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        Fail(path, temp, "flush", error);
    }
    if (::close(fd) != 0) Fail(path, temp, "close", errno);
    // rename replaces path in one step, because the temporary is on the same file system.
    if (::rename(temp.c_str(), path.c_str()) != 0) Fail(path, temp, "rename", errno);

    // Make the rename itself durable; a failure here no longer endangers the data.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

void ReplaceFileAtomically(const std::string& path, const std::string& contents) {
    Replace(path, [&](int fd) { return WriteAll(fd, contents) ? nullptr : "write"; });
    // Reached only on success, since Replace throws on any failure.
    if (replacedHook) replacedHook(path, contents);
}

void ReplaceFileAtomically(const std::string& path, const std::string& head, int middle, const std::string& tail) {
    Replace(path, [&](int fd) -> const char* {
        if (!WriteAll(fd, head)) return "write";
        char buffer[65536];
        // pread takes an explicit offset, so middle is copied from its start whatever its current
        // position, and that position is left unchanged.
        for (off_t at = 0;;) {
            ssize_t n = ::pread(middle, buffer, sizeof buffer, at);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return "read";
            if (n == 0) break;
            if (!WriteAll(fd, buffer, static_cast<size_t>(n))) return "write";
            at += n;
        }
        return WriteAll(fd, tail) ? nullptr : "write";
    });
    std::string contents;
    // The file is read back only when a hook is set, so the hook gets the full contents; if the
    // read fails, the hook is not called.
    if (replacedHook && ReadWholeFile(path, contents)) replacedHook(path, contents);
}

void SetFileReplacedHook(FileReplacedHook hook) { replacedHook = hook; }

bool ReadWholeFile(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string data;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;  // also the case for a directory (EISDIR)
        }
        if (n == 0) break;
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // out is assigned only after the whole file has been read, so it stays unchanged on failure.
    out = std::move(data);
    return true;
}
