// Tests of the field reader: splitting, numbers, booleans and the errors it reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/data_error.h"
#include "common/text_fields.h"
#include "temp_folder.h"

namespace {

// Reads until AtEndOfFields, so trailing line ends add no extra field.
std::vector<std::string> AllStringFields(const std::string& text) {
    FieldReader reader = FieldReaderFromText(text, "test.txt");
    std::vector<std::string> fields;
    while (!AtEndOfFields(reader)) fields.push_back(ReadStringField(reader));
    return fields;
}

// Runs body, which must throw a DataError; returns it.
template <typename Body>
DataError CaughtError(Body body) {
    try {
        body();
    } catch (const DataError& error) {
        return error;
    }
    // When nothing was thrown, the failure is recorded and a zeroed DataError is returned, so the
    // caller's checks fail as well rather than crash.
    ADD_FAILURE() << "no DataError thrown";
    return DataError(0, "", 0, "");
}

}  // namespace

TEST(TextReader, SplitsStringFields) {
    // Commas and line ends both separate fields, and a lone CR counts as a line end. Blanks and
    // tabs are trimmed at the ends but kept inside. Quotes hold commas and line breaks, and text
    // after a closing quote is dropped. An empty line is an empty field, and a comma just before a
    // line end adds no field.
    struct Case {
        const char* text;
        std::vector<std::string> fields;
    } cases[] = {
        {"a,b\r\nc\r\n", {"a", "b", "c"}},
        {"  a b \t,\tc\n", {"a b", "c"}},
        {"\"x, y\",z\r\n", {"x, y", "z"}},
        {"\"q\" dropped,next\n", {"q", "next"}},
        {"\"two\r\nlines\"\r\nafter", {"two\r\nlines", "after"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\rb\r", {"a", "", "b"}},
        {"a,,b\n", {"a", "", "b"}},
        {"a,\r\nb\r\n", {"a", "b"}},
        {"a, \t\nb", {"a", "b"}},
        {",\n", {""}},
        {" 1 2 3 \r\n", {"1 2 3"}},
        {"no line end", {"no line end"}},
    };
    for (const Case& c : cases) EXPECT_EQ(AllStringFields(c.text), c.fields) << "text: " << c.text;
}

TEST(TextReader, ReadingPastTheEndIsError62) {
    // Trailing line ends count as the end for AtEndOfFields, yet an empty line is still a field.
    FieldReader reader = FieldReaderFromText(" 5 \r\n\r\n", "Configs/Short.cfg");
    // " 5 " reads as 5, and the empty line after it is all that remains.
    EXPECT_EQ(ReadI16(reader), 5);
    EXPECT_TRUE(AtEndOfFields(reader));
    // AtEndOfFields was already true, yet the empty line still reads as one field.
    EXPECT_EQ(ReadStringField(reader), "");
    // The third read finds no data and throws kErrorPastEndOfFile.
    DataError error = CaughtError([&] { ReadNumberField(reader); });
    EXPECT_EQ(error.number, kErrorPastEndOfFile);
    // Fields are counted from 1, including the one that failed.
    EXPECT_EQ(error.field, 3);
    EXPECT_EQ(error.file, "Configs/Short.cfg");
    EXPECT_NE(std::string(error.what()).find("Configs/Short.cfg, field 3"), std::string::npos) << error.what();
}

TEST(TextReader, NumberFieldsEndAtBlanksToo) {
    // Blanks end a number where they would not end a string. An empty field, from an empty line or
    // between two commas, reads as 0. D works as an exponent letter like E, and a quoted number
    // with blanks still parses.
    struct Case {
        const char* text;
        std::vector<double> numbers;
    } cases[] = {
        {"1 2 3\r\n4", {1, 2, 3, 4}},
        {" 5 \r\n-3 \r\n", {5, -3}},
        {" 0.35 , 1e3,-.5\n+4.\n", {0.35, 1000, -0.5, 4}},
        {"1.5D2 2.5E-1\n", {150, 0.25}},
        {"\r\n7\r\n", {0, 7}},
        {"1,,2\n", {1, 0, 2}},
        {"\" 12 \"\n", {12}},
    };
    for (const Case& c : cases) {
        FieldReader reader = FieldReaderFromText(c.text, "n.txt");
        std::vector<double> numbers;
        while (!AtEndOfFields(reader)) numbers.push_back(ReadNumberField(reader));
        EXPECT_EQ(numbers, c.numbers) << "text: " << c.text;
    }
    // A number ended by a blank leaves the rest of its line to the next field.
    FieldReader mixed = FieldReaderFromText(" 3 Red ship, 4\n", "n.txt");
    // 3 ends at its blank, so the string field takes "Red ship" up to the comma, and 4 follows.
    EXPECT_EQ(ReadI16(mixed), 3);
    EXPECT_EQ(ReadStringField(mixed), "Red ship");
    EXPECT_EQ(ReadI16(mixed), 4);
}

TEST(TextReader, IntegersRoundHalfToEvenAndCheckRange) {
    // Halves round to even, so 32767.5 becomes 32768 and overflows ReadI16. ReadI32 takes
    // -2147483648, and 1e400, beyond a double's range, is an overflow rather than a type mismatch.
    struct Case {
        const char* text;
        bool wide;      // ReadI32 instead of ReadI16
        long expected;  // ignored when overflow
        bool overflow;
    } cases[] = {
        {"1.5", false, 2, false},         {"2.5", false, 2, false},
        {"-2.5", false, -2, false},       {"0.5", false, 0, false},
        {"32767.4", false, 32767, false}, {"-32768.5", false, -32768, false},
        {"32768", false, 0, true},        {"32767.5", false, 0, true},
        {"-32769", false, 0, true},       {"1e10", false, 0, true},
        {"16711680", true, 16711680, false},
        {"-2147483648", true, -2147483648L, false},
        {"2147483647.5", true, 0, true},  {"1e400", true, 0, true},
    };
    for (const Case& c : cases) {
        FieldReader reader = FieldReaderFromText(c.text, "i.txt");
        if (c.overflow) {
            // The lambda's result is discarded; only the thrown error's number matters.
            DataError error = CaughtError([&] { c.wide ? ReadI32(reader) : ReadI16(reader); });
            EXPECT_EQ(error.number, kErrorOverflow) << c.text;
        } else {
            EXPECT_EQ(c.wide ? ReadI32(reader) : ReadI16(reader), c.expected) << c.text;
        }
    }
    // 1e39 is above the largest float, so ReadF32 reports an overflow.
    FieldReader single = FieldReaderFromText("1e39", "f.txt");
    EXPECT_EQ(CaughtError([&] { ReadF32(single); }).number, kErrorOverflow);
}

TEST(TextReader, NonNumbersAreTypeMismatchNamingFileFieldAndText) {
    FieldReader reader = FieldReaderFromText(" 1 \r\nabc\r\n", "Configs/Bad.cfg");
    ReadI16(reader);
    // The second field is "abc"; the message names the file, the field number and the text in
    // quotes.
    DataError error = CaughtError([&] { ReadI16(reader); });
    EXPECT_EQ(error.number, kErrorTypeMismatch);
    EXPECT_EQ(error.field, 2);
    EXPECT_STREQ(error.what(), "Configs/Bad.cfg, field 2: \"abc\" is not a number");

    // A second point, trailing letters, a lone sign or point, an exponent without digits, a hex
    // prefix and a doubled sign are each a type mismatch.
    for (const char* text : {"1.2.3", "12abc", "-", ".", "e5", "1e", "1e+", "0x10", "--1"}) {
        FieldReader bad = FieldReaderFromText(text, "b.txt");
        EXPECT_EQ(CaughtError([&] { ReadNumberField(bad); }).number, kErrorTypeMismatch) << text;
    }
}

TEST(TextReader, BooleansReadAsText) {
    // True is -1. The "#TRUE#" and "#FALSE#" forms and the words in any case are accepted. A
    // non-zero number, even 0.5, is true, while 0 and an empty field are false. Other words, or
    // extra text after a valid one, are a type mismatch.
    struct Case {
        const char* text;
        int expected;  // 1 for a type mismatch
    } cases[] = {
        {"#TRUE#", -1}, {"True", -1},     {"TRUE", -1},     {"-1", -1},  {" 1 ", -1},
        {"0.5", -1},    {"#FALSE#", 0},   {"false", 0},     {" 0 ", 0},  {"", 0},
        {"yes", 1},     {"True blah", 1}, {"1 2", 1},
    };
    for (const Case& c : cases) {
        // The "\r\n" ends each field at the line end, so the empty case is a real empty field.
        FieldReader reader = FieldReaderFromText(std::string(c.text) + "\r\n", "b.txt");
        if (c.expected == 1)
            EXPECT_EQ(CaughtError([&] { ReadBool16(reader); }).number, kErrorTypeMismatch) << c.text;
        else
            EXPECT_EQ(ReadBool16(reader), c.expected) << c.text;
    }
}

TEST(TextReader, TrueFlagLooksAtTheFirstFourLetters) {
    // Only the first four letters must spell "true", ignoring case. Text after them is allowed
    // here, unlike in ReadBool16 above.
    for (const char* text : {"true", "True blah", "TRUEX", "tRuE"}) EXPECT_TRUE(IsTrueFlag(text)) << text;
    // A leading blank or fewer than four letters fails, and "-1" is not read as a number.
    for (const char* text : {"tru", "", " true", "false", "-1"}) EXPECT_FALSE(IsTrueFlag(text)) << text;
}

TEST(TextReader, OpensFilesAndReportsMissingOnes) {
    TempFolder folder;
    std::string path = folder.Write("List.txt", "one,\"two, three\"\r\n");
    // The quoted field keeps its comma, and the final line end leaves the reader at the end.
    FieldReader reader = OpenFieldFile(path);
    EXPECT_EQ(ReadStringField(reader), "one");
    EXPECT_EQ(ReadStringField(reader), "two, three");
    EXPECT_TRUE(AtEndOfFields(reader));

    // A missing file raises kErrorFileNotFound at open, and the message names the file.
    DataError error = CaughtError([&] { OpenFieldFile(folder.path + "/Missing.txt"); });
    EXPECT_EQ(error.number, kErrorFileNotFound);
    EXPECT_NE(std::string(error.what()).find("Missing.txt"), std::string::npos);
}
