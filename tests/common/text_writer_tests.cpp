// Tests of the field writer: the number layout and exact read-back of what it writes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/data_error.h"
#include "common/text_fields.h"
#include "temp_folder.h"

TEST(TextWriter, LinesLookLikeTheGameWritesThem) {
    FieldWriter w;
    WriteIntLine(w, 5);
    WriteIntLine(w, -3);
    WriteNumberLine(w, 0.35);
    WriteSingleLine(w, 1.5f);
    WriteNumberLine(w, -0.0);
    WriteNumberLine(w, 16711680);
    WriteStringLine(w, "Rally");
    WriteBoolLine(w, true);
    WriteBoolLine(w, false);
    WriteNumbersLine(w, {128, 256, -512});
    EXPECT_EQ(w.text,
              " 5 \r\n-3 \r\n 0.35 \r\n 1.5 \r\n 0 \r\n 16711680 \r\nRally\r\nTrue\r\nFalse\r\n"
              " 128  256 -512 \r\n");

    FieldWriter lf{"", "\n"};
    WriteIntLine(lf, 7);
    EXPECT_EQ(lf.text, " 7 \n");
}

TEST(TextWriter, NumbersUseTheShortestExactText) {
    struct Case {
        double value;
        bool single;
        const char* text;
    } cases[] = {
        {0.35f, true, "0.35"},           {1.0 / 3, true, "0.33333334"},
        {0.1, false, "0.1"},             {1.0 / 3, false, "0.3333333333333333"},
        {1e6, false, "1000000"},         {-2.5, false, "-2.5"},
        {1e20, false, "1e+20"},          {1.5e-7, true, "1.5e-07"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value, c.single), c.text) << c.text;
}

TEST(TextWriter, EverythingWrittenReadsBackEqual) {
    // The largest float's shortest text lies above it: it is written and read so
    // that it still comes back (zarvo.ini's "Game Scale" of 3.4028234e38 once did not).
    const float singles[] = {0.35f, 1.0f / 3, 1e-7f, 3.4e38f, -123.456f, 0.0f,
                             std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::denorm_min()};
    // Strings that a bare line would split, trim or read as quoted come back whole.
    const std::string strings[] = {"Race, no", " padded\t", "two\r\nlines", "in\"side", "", "Rally"};
    const double doubles[] = {0.1, 1.0 / 3, 1e300, -2.5e-10, 5e-324, 123456789.125};
    FieldWriter w;
    for (float f : singles) WriteSingleLine(w, f);
    for (double d : doubles) WriteNumberLine(w, d);
    WriteIntLine(w, 32767);
    WriteIntLine(w, -2147483648LL);
    for (const std::string& text : strings) WriteStringLine(w, text);
    WriteBoolLine(w, true);
    WriteNumbersLine(w, {0.35f, 2, 3}, true);

    TempFolder folder;
    std::string path = folder.path + "/RoundTrip.cfg";
    SaveFieldFile(w, path);
    FieldReader r = OpenFieldFile(path);
    for (float f : singles) EXPECT_EQ(ReadF32(r), f);
    for (double d : doubles) EXPECT_EQ(ReadF64(r), d);
    EXPECT_EQ(ReadI16(r), 32767);
    EXPECT_EQ(ReadI32(r), -2147483647 - 1);
    for (const std::string& text : strings) EXPECT_EQ(ReadStringField(r), text);
    EXPECT_EQ(ReadBool16(r), -1);
    EXPECT_EQ(ReadF32(r), 0.35f);
    EXPECT_EQ(ReadI16(r), 2);
    EXPECT_EQ(ReadI16(r), 3);
    EXPECT_TRUE(AtEndOfFields(r));
}

// The reader takes every number that rounds to a float, as the writer's
// shortest texts do; only what rounds to infinity does not fit.
TEST(TextWriter, SinglesNearTheLargestFloat) {
    struct Case {
        const char* text;
        bool fits;
    } cases[] = {{"3.4028234e38", true}, {"3.4028235e+38", true}, {"-3.4028235e+38", true},
                 {"3.4028235677e38", true}, {"3.4028236e38", false}, {"1e39", false}};
    for (const Case& c : cases) {
        FieldReader r = FieldReaderFromText(c.text, "zarvo.ini");
        bool fits = true;
        try {
            EXPECT_EQ(std::fabs(ReadF32(r)), std::numeric_limits<float>::max()) << c.text;
        } catch (const DataError& e) {
            fits = false;
            EXPECT_NE(std::string(e.what()).find("does not fit a single-precision number"), std::string::npos);
        }
        EXPECT_EQ(fits, c.fits) << c.text;
    }
    EXPECT_EQ(FormatNumber(std::numeric_limits<float>::max(), true), "3.4028234e+38");
}
