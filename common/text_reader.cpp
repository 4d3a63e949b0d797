// Field reader for the game's comma/line separated text data files.
#include "common/text_fields.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "common/atomic_file.h"
#include "common/data_error.h"
#include "common/rounding.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

bool AtEnd(const FieldReader& r) { return r.pos >= r.text.size(); }

void SkipBlanks(FieldReader& r) {
    while (!AtEnd(r) && IsBlank(r.text[r.pos])) ++r.pos;
}

// Consumes one line end (CR LF, LF or CR) at pos; false when there is none.
bool ConsumeLineEnd(FieldReader& r) {
    if (AtEnd(r) || !IsLineEnd(r.text[r.pos])) return false;
    if (r.text[r.pos] == '\r' && r.pos + 1 < r.text.size() && r.text[r.pos + 1] == '\n') ++r.pos;
    ++r.pos;
    return true;
}

// Consumes the comma or line end that ends a field. A comma with nothing but
// blanks after it on its line takes that line end along.
void ConsumeDelimiter(FieldReader& r) {
    if (AtEnd(r)) return;
    if (r.text[r.pos] == ',') {
        ++r.pos;
        size_t afterComma = r.pos;
        SkipBlanks(r);
        if (!ConsumeLineEnd(r) && !AtEnd(r)) r.pos = afterComma;
        return;
    }
    ConsumeLineEnd(r);
}

// Starts a field: counts it, skips leading blanks, throws 62 when nothing is left.
void BeginField(FieldReader& r) {
    ++r.fieldNumber;
    SkipBlanks(r);
    if (AtEnd(r)) ThrowDataError(kErrorPastEndOfFile, r.path, r.fieldNumber, "the file ends before this field");
}

// Reads a quoted value; pos is on the opening quote. The rest up to the next
// comma or line end is dropped.
std::string ReadQuoted(FieldReader& r) {
    size_t start = r.pos + 1;
    size_t close = r.text.find('"', start);
    if (close == std::string::npos) close = r.text.size();
    std::string value = r.text.substr(start, close - start);
    r.pos = std::min(close + 1, r.text.size());
    while (!AtEnd(r) && r.text[r.pos] != ',' && !IsLineEnd(r.text[r.pos])) ++r.pos;
    return value;
}

// Reads the raw text of a number field (without surrounding blanks).
std::string ReadNumberToken(FieldReader& r) {
    BeginField(r);
    std::string token;
    if (r.text[r.pos] == '"') {
        token = ReadQuoted(r);
        while (!token.empty() && IsBlank(token.back())) token.pop_back();
        while (!token.empty() && IsBlank(token.front())) token.erase(0, 1);
    } else {
        size_t start = r.pos;
        while (!AtEnd(r) && !IsBlank(r.text[r.pos]) && r.text[r.pos] != ',' && !IsLineEnd(r.text[r.pos])) ++r.pos;
        token = r.text.substr(start, r.pos - start);
    }
    SkipBlanks(r);
    // A number ended by a blank may be followed by another field on the same line.
    if (!AtEnd(r) && (r.text[r.pos] == ',' || IsLineEnd(r.text[r.pos]))) ConsumeDelimiter(r);
    return token;
}

std::string Quote(const std::string& token) { return "\"" + token + "\""; }

double TokenToNumber(const FieldReader& r, const std::string& token) {
    if (token.empty()) return 0.0;
    double value = 0.0;
    if (!ParseNumberText(token, value))
        ThrowDataError(kErrorTypeMismatch, r.path, r.fieldNumber, Quote(token) + " is not a number");
    if (std::isinf(value))
        ThrowDataError(kErrorOverflow, r.path, r.fieldNumber, Quote(token) + " is too large a number");
    return value;
}

int32_t ReadRoundedInteger(FieldReader& r, int64_t lo, int64_t hi, const char* typeName) {
    std::string token = ReadNumberToken(r);
    double value = TokenToNumber(r, token);
    int32_t result = 0;
    if (!RoundHalfEvenChecked(value, lo, hi, result))
        ThrowDataError(kErrorOverflow, r.path, r.fieldNumber,
                       Quote(token) + " does not fit a " + typeName + " integer");
    return result;
}

std::string Lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

FieldReader OpenFieldFile(const std::string& path) {
    FieldReader reader;
    reader.path = path;
    if (!ReadWholeFile(path, reader.text))
        ThrowDataError(kErrorFileNotFound, path, 0, "the file is missing or cannot be read");
    return reader;
}

FieldReader FieldReaderFromText(std::string text, std::string nameForMessages) {
    FieldReader reader;
    reader.path = std::move(nameForMessages);
    reader.text = std::move(text);
    return reader;
}

bool AtEndOfFields(const FieldReader& reader) {
    for (size_t i = reader.pos; i < reader.text.size(); ++i) {
        char c = reader.text[i];
        if (!IsBlank(c) && !IsLineEnd(c)) return false;
    }
    return true;
}

std::string ReadStringField(FieldReader& reader) {
    BeginField(reader);
    std::string value;
    if (reader.text[reader.pos] == '"') {
        value = ReadQuoted(reader);
    } else {
        size_t start = reader.pos;
        while (!AtEnd(reader) && reader.text[reader.pos] != ',' && !IsLineEnd(reader.text[reader.pos]))
            ++reader.pos;
        value = reader.text.substr(start, reader.pos - start);
        while (!value.empty() && IsBlank(value.back())) value.pop_back();
    }
    ConsumeDelimiter(reader);
    return value;
}

bool ParseNumberText(const std::string& token, double& value) {
    // Check the shape first: [sign] digits [. digits] or [sign] . digits, then
    // an optional exponent [E|D] [sign] digits. from_chars is locale-free.
    size_t i = 0, n = token.size();
    bool negative = false;
    if (i < n && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    size_t mantissaStart = i;
    size_t intDigits = 0, fracDigits = 0, significantIntDigits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(token[i]))) {
        if (token[i] != '0' || significantIntDigits > 0) ++significantIntDigits;
        ++intDigits, ++i;
    }
    if (i < n && token[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(token[i]))) ++fracDigits, ++i;
    }
    if (intDigits + fracDigits == 0) return false;
    std::string plain = token.substr(mantissaStart, i - mantissaStart);
    long exponent = 0;
    if (i < n && (token[i] == 'e' || token[i] == 'E' || token[i] == 'd' || token[i] == 'D')) {
        ++i;
        size_t expStart = i;
        if (i < n && (token[i] == '+' || token[i] == '-')) ++i;
        size_t digitsStart = i;
        while (i < n && std::isdigit(static_cast<unsigned char>(token[i]))) {
            if (exponent < 100000) exponent = exponent * 10 + (token[i] - '0');
            ++i;
        }
        if (i == digitsStart) return false;
        if (token[expStart] == '-') exponent = -exponent;
        plain += 'e' + token.substr(expStart, i - expStart);
    }
    if (i != n) return false;

    double parsed = 0.0;
#if defined(__EMSCRIPTEN__)
    // The browser build's library has no floating-point from_chars; strtod in
    // the C locale reads the same plain digits.
    errno = 0;
    char* stop = nullptr;
    parsed = std::strtod(plain.c_str(), &stop);
    if (stop != plain.c_str() + plain.size()) return false;
    const std::errc error = errno == ERANGE ? std::errc::result_out_of_range : std::errc();
#else
    auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
    if (end != plain.data() + plain.size()) return false;
#endif
    if (error == std::errc::result_out_of_range) {
        // Too small gives zero, too large gives infinity (which readers report as overflow).
        bool huge = static_cast<long>(significantIntDigits) + exponent > 0;
        parsed = huge ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc()) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

double ReadNumberField(FieldReader& reader) {
    std::string token = ReadNumberToken(reader);
    return TokenToNumber(reader, token);
}

int16_t ReadI16(FieldReader& reader) {
    return static_cast<int16_t>(ReadRoundedInteger(reader, INT16_MIN, INT16_MAX, "16-bit"));
}

int32_t ReadI32(FieldReader& reader) {
    return ReadRoundedInteger(reader, INT32_MIN, INT32_MAX, "32-bit");
}

float ReadF32(FieldReader& reader) {
    std::string token = ReadNumberToken(reader);
    double value = TokenToNumber(reader, token);
    // Halfway between the largest float and the next power of two: anything
    // below rounds to a finite float (3.4028235e+38, the shortest text of the
    // largest float, lies above it), anything from there on to infinity.
    constexpr double kFloatRoundsToInfinity = 0x1.ffffffp+127;
    if (!(std::fabs(value) < kFloatRoundsToInfinity))
        ThrowDataError(kErrorOverflow, reader.path, reader.fieldNumber,
                       Quote(token) + " does not fit a single-precision number");
    return static_cast<float>(value);
}

double ReadF64(FieldReader& reader) { return ReadNumberField(reader); }

int16_t ReadBool16(FieldReader& reader) {
    std::string text = ReadStringField(reader);
    std::string lowered = Lowered(text);
    if (lowered == "#true#" || lowered == "true") return -1;
    if (lowered == "#false#" || lowered == "false" || lowered.empty()) return 0;
    double value = 0.0;
    if (ParseNumberText(text, value)) return value != 0.0 ? -1 : 0;
    ThrowDataError(kErrorTypeMismatch, reader.path, reader.fieldNumber,
                   Quote(text) + " is not a true/false value");
}

bool IsTrueFlag(const std::string& text) {
    return text.size() >= 4 && Lowered(text.substr(0, 4)) == "true";
}
