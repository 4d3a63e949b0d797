// Path joining, case-blind path resolution and directory listing.
#include "common/paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Casts through unsigned char because std::tolower is undefined for negative char values, which
// bytes above 127 can be.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Both separators split. Runs of separators and leading or trailing ones produce no empty parts,
// so "/a//b\" gives "a" and "b".
std::vector<std::string> SplitComponents(const std::string& relative) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : relative) {
        if (c == '/' || c == '\\') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

std::string TrimFolder(const std::string& folder) {
    std::string trimmed = folder;
    while (!trimmed.empty() && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.pop_back();
    // A folder made only of slashes trims to empty. Returning "/" keeps the root from turning into
    // a relative path, since Append on an empty base drops the slash.
    if (trimmed.empty() && !folder.empty() && folder[0] == '/') return "/";
    return trimmed;
}

std::string Append(const std::string& base, const std::string& part) {
    // An empty base yields just the part, so JoinPath("", "x") is "x", a path relative to the
    // working directory.
    if (base.empty()) return part;
    if (base.back() == '/') return base + part;
    return base + "/" + part;
}

bool EntryExists(const std::string& path) {
    struct stat info{};
    // Uses lstat rather than stat, so a symbolic link whose target is missing still counts as
    // existing with its exact case.
    return ::lstat(path.c_str(), &info) == 0;
}

// Entry names of a folder in byte order (empty when it cannot be read).
std::vector<std::string> SortedEntries(const std::string& folder, bool filesOnly) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    // An empty folder lists ".", matching how a path built on an empty base is taken relative to
    // the working directory.
    fs::directory_iterator it(folder.empty() ? "." : folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        // When an entry's type cannot be read, is_regular_file returns false with typeError set.
        // Such an entry is skipped instead of ending the listing.
        if (filesOnly && !it->is_regular_file(typeError)) continue;
        names.push_back(it->path().filename().string());
    }
    // Byte order makes the case-blind pick deterministic: with both "A.cfg" and "a.cfg" present,
    // "A.cfg" comes first.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& relative) {
    std::string result = TrimFolder(folder);
    for (const std::string& part : SplitComponents(relative)) result = Append(result, part);
    return result;
}

std::string ResolvePath(const std::string& folder, const std::string& relative) {
    std::string result = TrimFolder(folder);
    std::vector<std::string> parts = SplitComponents(relative);
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string exact = Append(result, parts[i]);
        // The exact name is tried first, so a correctly cased component costs one lstat and no
        // directory scan.
        if (EntryExists(exact)) {
            result = exact;
            continue;
        }
        std::string found;
        for (const std::string& name : SortedEntries(result, false)) {
            if (SameIgnoringCase(name, parts[i])) {
                found = name;
                break;
            }
        }
        if (found.empty()) {
            // Nothing matches: keep the rest as written.
            for (size_t j = i; j < parts.size(); ++j) result = Append(result, parts[j]);
            break;
        }
        result = Append(result, found);
    }
    return result;
}

bool FileExists(const std::string& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool WildcardMatch(const std::string& pattern, const std::string& name) {
    // Greedy match with one backtrack point: the last '*' seen.
    size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++p, ++n;
        } else if (starP != std::string::npos) {
            // On a mismatch after a '*', that star takes one more name character and matching
            // resumes just after it. For "*b" on "ab", 'b' first fails against 'a', then the star
            // takes 'a' and 'b' matches.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Trailing stars match the empty rest, and any other pattern left over means no match, as with
    // "a?" against "a".
    return p == pattern.size();
}

std::vector<std::string> ListDirectorySorted(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names = SortedEntries(folder, true);
    // Filters the already sorted list, so the byte order survives.
    std::erase_if(names, [&](const std::string& name) { return !WildcardMatch(pattern, name); });
    return names;
}

std::string ExecutableFolder() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // If /proc/self/exe cannot be read or has no parent path, the result falls back to ".".
    if (error || !exe.has_parent_path()) return ".";
    return exe.parent_path().string();
}

std::string PathLeavesFolder(const std::string& relative) {
    if (!relative.empty() && (relative[0] == '/' || relative[0] == '\\')) return "is an absolute path";
    // Any name whose second character is ':' is rejected, as in "C:data".
    if (relative.size() >= 2 && relative[1] == ':') return "names a drive";
    // ".." is checked per component after splitting on both separators, so "a\..\b" is caught
    // while "..a" is not.
    for (const std::string& part : SplitComponents(relative))
        if (part == "..") return "climbs out with \"..\"";
    return "";
}
