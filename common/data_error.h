// DataError: the one exception type for unreadable or unwritable data files.
#pragma once

#include <stdexcept>
#include <string>

// BASIC-style runtime error numbers, as written to the crash log.
constexpr int kErrorOverflow = 6;
constexpr int kErrorTypeMismatch = 13;
constexpr int kErrorFileNotFound = 53;
constexpr int kErrorPastEndOfFile = 62;
constexpr int kErrorPathAccess = 75;

struct DataError : std::runtime_error {
    int number;        // one of the kError numbers above
    std::string file;  // the file as named by the caller
    int field;         // 1-based field number, 0 when not about one field

    DataError(int number, std::string file, int field, const std::string& sentence);
};

// Short title of an error number ("File not found"), for the crash log.
const char* DataErrorTitle(int number);

// Throws a DataError whose what() reads "<file>, field <n>: <message>"
// (or "<file>: <message>" when field is 0).
[[noreturn]] void ThrowDataError(int number, const std::string& file, int field,
                                 const std::string& message);
