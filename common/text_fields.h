// Field-by-field reading and one-value-per-line writing of the game's text data files.
//
// Reading follows BASIC's `Input #`:
//  - A field ends at a comma or at the end of a line (CR LF, LF or CR). Blanks
//    (space, tab) around an unquoted value are skipped.
//  - A field starting with `"` runs to the next `"` and may hold commas and line
//    ends; whatever follows the closing quote up to the next comma or line end is
//    dropped.
//  - A number field also ends at a blank, so "1 2 3" is three numbers.
//  - An empty line is one empty field; so is the gap in "a,,b". A comma followed
//    only by blanks up to the end of its line ends the field together with that
//    line end, so "a," + line end + "b" is two fields, not three.
//  - An empty number field reads as 0. Reading where no field is left throws
//    error 62; a line end still left counts as an (empty) field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

struct FieldReader {
    std::string path;     // file name used in error messages
    std::string text;     // whole file contents
    size_t pos = 0;       // next byte to read
    int fieldNumber = 0;  // fields read so far; the field in an error message is this count
};

struct FieldWriter {
    std::string text;               // everything written so far
    std::string lineEnd = "\r\n";   // the game's files use CR LF
};

// text_reader.cpp
FieldReader OpenFieldFile(const std::string& path);  // throws DataError 53 when unreadable
FieldReader FieldReaderFromText(std::string text, std::string nameForMessages);
bool AtEndOfFields(const FieldReader& reader);        // only blanks and line ends remain
std::string ReadStringField(FieldReader& reader);
double ReadNumberField(FieldReader& reader);          // error 13 when not a number, 6 beyond double
int16_t ReadI16(FieldReader& reader);                 // half to even; error 6 out of range
int32_t ReadI32(FieldReader& reader);                 // half to even; error 6 out of range
float ReadF32(FieldReader& reader);                   // error 6 when it rounds beyond the float range
double ReadF64(FieldReader& reader);
int16_t ReadBool16(FieldReader& reader);              // -1 true, 0 false; error 13 otherwise
bool IsTrueFlag(const std::string& text);             // first four letters are "true", any case
// Parses a whole token as a number (sign, digits, point, exponent E or D); false when it is not one.
bool ParseNumberText(const std::string& token, double& value);

// text_writer.cpp
// Shortest text that reads back as the same double (or, with singlePrecision, the
// same float): 0.35f gives "0.35", 5 gives "5". Exponent form only below 1e-5 or
// from 1e16 on. Negative zero is written as "0"; NaN and infinities as "nan" and
// "inf", which do not read back.
std::string FormatNumber(double value, bool singlePrecision);
// A number as a field: a blank in the sign place when not negative, a blank after.
std::string FormatNumberField(double value, bool singlePrecision);
void WriteNumberLine(FieldWriter& writer, double value);
void WriteSingleLine(FieldWriter& writer, float value);
void WriteIntLine(FieldWriter& writer, long long value);
// A string is written bare, or in quotes when it holds a comma or line end, starts
// with a quote, or starts or ends with a blank. Every string without a quote in it
// reads back whole; one that needs the quotes and holds a quote does not.
void WriteStringLine(FieldWriter& writer, const std::string& value);
// False for the few strings WriteStringLine cannot write so that they read
// back: those that need quotes around them and hold a quote themselves.
bool StringLineReadsBack(const std::string& value);
void WriteBoolLine(FieldWriter& writer, bool value);  // "True" / "False"
void WriteNumbersLine(FieldWriter& writer, std::initializer_list<double> values,
                      bool singlePrecision = false);
void SaveFieldFile(const FieldWriter& writer, const std::string& path);  // atomic; DataError 75
