// DataError construction and the titles of the error numbers.
#include "common/data_error.h"

#include <utility>

// The finished sentence becomes what(), while number, file and field are kept as separate members.
// RethrowWithCaption in the GameStyle reader uses those members to rebuild the message.
DataError::DataError(int number, std::string file, int field, const std::string& sentence)
    : std::runtime_error(sentence), number(number), file(std::move(file)), field(field) {}

const char* DataErrorTitle(int number) {
    switch (number) {
    case kErrorOverflow: return "Overflow";
    case kErrorTypeMismatch: return "Type mismatch";
    case kErrorFileNotFound: return "File not found";
    case kErrorPastEndOfFile: return "Input past end of file";
    case kErrorPathAccess: return "Path/File access error";
    // Any number other than the five kError constants gets this generic title.
    default: return "Data error";
    }
}

void ThrowDataError(int number, const std::string& file, int field, const std::string& message) {
    std::string sentence = file;
    // A field of 0 or below leaves the field part out. For example, ("a.cfg", 3, "not a number")
    // reads "a.cfg, field 3: not a number".
    if (field > 0) sentence += ", field " + std::to_string(field);
    sentence += ": " + message;
    throw DataError(number, file, field, sentence);
}
