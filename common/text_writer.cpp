// One-value-per-line writer for the game's text data files, and number formatting.
#include "common/text_fields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "common/atomic_file.h"

namespace {

// Fixed notation covers every value a data file normally holds; beyond this
// range the exponent form is far shorter and still reads back.
bool UseFixedNotation(double magnitude) {
    return magnitude == 0.0 || (magnitude >= 1e-5 && magnitude < 1e16);
}

#if defined(__EMSCRIPTEN__)
// The browser build's library has no floating-point to_chars: the fewest
// digits that read back to the same value, in the same notation.
template <typename T>
std::string ShortestText(T value) {
    const bool fixed = UseFixedNotation(std::fabs(static_cast<double>(value)));
    char buffer[400];
    for (int digits = 0; digits < 60; ++digits) {
        std::snprintf(buffer, sizeof buffer, fixed ? "%.*f" : "%.*e", digits, static_cast<double>(value));
        if (static_cast<T>(std::strtod(buffer, nullptr)) == value) break;
    }
    return buffer;
}
#else
template <typename T>
std::string ShortestText(T value) {
    char buffer[64];
    auto format = UseFixedNotation(std::fabs(static_cast<double>(value))) ? std::chars_format::fixed
                                                                          : std::chars_format::scientific;
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, result.ptr);
}
#endif

}  // namespace

std::string FormatNumber(double value, bool singlePrecision) {
    if (value == 0.0) return "0";  // also turns -0 into 0
    if (singlePrecision) {
        const float single = static_cast<float>(value);
        // The shortest text of the largest float, 3.4028235e+38, lies above it;
        // a reader that refuses numbers beyond the float range would refuse it.
        // This text is below and still rounds to the same float.
        if (std::fabs(single) == std::numeric_limits<float>::max())
            return single < 0 ? "-3.4028234e+38" : "3.4028234e+38";
        return ShortestText(single);
    }
    return ShortestText(value);
}

std::string FormatNumberField(double value, bool singlePrecision) {
    std::string text = FormatNumber(value, singlePrecision);
    if (text[0] != '-') text.insert(text.begin(), ' ');
    return text + ' ';
}

void WriteNumberLine(FieldWriter& writer, double value) {
    writer.text += FormatNumberField(value, false) + writer.lineEnd;
}

void WriteSingleLine(FieldWriter& writer, float value) {
    writer.text += FormatNumberField(value, true) + writer.lineEnd;
}

void WriteIntLine(FieldWriter& writer, long long value) {
    writer.text += (value < 0 ? "" : " ") + std::to_string(value) + " " + writer.lineEnd;
}

// A bare string ends at a comma or line end, loses its blanks at either end,
// and one starting with a quote is read as quoted: such a string is written in
// quotes, which keep all of these.
static bool NeedsQuotes(const std::string& value) {
    if (value.empty()) return false;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return value.find_first_of(",\r\n") != std::string::npos || value.front() == '"' || blank(value.front()) ||
           blank(value.back());
}

bool StringLineReadsBack(const std::string& value) {
    return !NeedsQuotes(value) || value.find('"') == std::string::npos;
}

void WriteStringLine(FieldWriter& writer, const std::string& value) {
    if (NeedsQuotes(value) && value.find('"') == std::string::npos)
        writer.text += "\"" + value + "\"" + writer.lineEnd;
    else
        writer.text += value + writer.lineEnd;
}

void WriteBoolLine(FieldWriter& writer, bool value) {
    writer.text += (value ? "True" : "False") + writer.lineEnd;
}

void WriteNumbersLine(FieldWriter& writer, std::initializer_list<double> values, bool singlePrecision) {
    for (double value : values) writer.text += FormatNumberField(value, singlePrecision);
    writer.text += writer.lineEnd;
}

void SaveFieldFile(const FieldWriter& writer, const std::string& path) {
    ReplaceFileAtomically(path, writer.text);
}
