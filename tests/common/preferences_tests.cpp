// Preferences.txt: unknown lines survive a rewrite, values are read with
// fallbacks, and bad lines are named by file and line.
#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/preferences.h"
#include "tests/common/temp_folder.h"

TEST(Preferences, SettingAKeyKeepsEveryOtherLineAsWritten) {
  const std::string text =
      "# written by hand\r\n"
      "Beam = glow\r\n"
      "future.setting=  7 \n"
      "\n"
      "Initials = ABC\n";
  // A null warning list means parse problems are not collected.
  Preferences p = ParsePreferences(text, "Preferences.txt", nullptr);
  ASSERT_TRUE(SetPreference(p, "beam", "thin"));    // keys ignore case; the first line is replaced
  ASSERT_TRUE(SetPreference(p, "gravity.shown", "on"));
  // Output lines end in "\n" even where the input had "\r\n". The replaced line is rewritten as
  // "key = value" with the key as passed in, untouched lines keep their spacing, and a new key is
  // appended at the end.
  EXPECT_EQ(FormatPreferences(p),
            "# written by hand\n"
            "beam = thin\n"
            "future.setting=  7 \n"
            "\n"
            "Initials = ABC\n"
            "gravity.shown = on\n");
}

TEST(Preferences, ValuesFallBackWhenMissingOrUnreadable) {
  const Preferences p = ParsePreferences(
      "n = 12\nbig = 99999999999\nneg = -3\nword = x1\nflag = Yes\nodd = maybe\ntext =  two words \n", "P", nullptr);
  struct Case { const char* key; int want; };
  // The range is 0 to 100 with a fallback of 5. A value above the range, one below it, a
  // non-number and a missing key all give 5, and "N" finds "n" because keys ignore case.
  for (const Case& c : {Case{"n", 12}, Case{"N", 12}, Case{"big", 5}, Case{"neg", 5}, Case{"word", 5}, Case{"none", 5}})
    EXPECT_EQ(PreferenceInt(p, c.key, 0, 100, 5), c.want) << c.key;
  // "Yes" reads as on. "maybe" gives false here, and a missing key gives the fallback.
  EXPECT_TRUE(PreferenceOn(p, "flag", false));
  EXPECT_FALSE(PreferenceOn(p, "odd", false));
  EXPECT_TRUE(PreferenceOn(p, "missing", true));
  // The value is trimmed at both ends while its inner space is kept.
  EXPECT_EQ(PreferenceText(p, "text", ""), "two words");
}

TEST(Preferences, BadLinesAreNamedAndKept) {
  std::vector<std::string> warnings;
  const Preferences p = ParsePreferences("ok = 1\njust words\nbad key! = 2\n", "Preferences.txt", &warnings);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], "Preferences.txt, line 2: no '=' in the line, kept as it is");
  // Only the second warning's file-and-line prefix is checked, not its wording.
  EXPECT_EQ(warnings[1].rfind("Preferences.txt, line 3: ", 0), 0u);
  EXPECT_EQ(p.lines.size(), 3u);
}

TEST(Preferences, SetRefusesBadKeysAndCleansValues) {
  Preferences p;
  // An empty key, a key with a blank and a key holding '=' are refused.
  EXPECT_FALSE(SetPreference(p, "", "x"));
  EXPECT_FALSE(SetPreference(p, "two words", "x"));
  EXPECT_FALSE(SetPreference(p, "a=b", "x"));
  // The newline and tab inside become spaces and the ends are trimmed, giving "line one two".
  EXPECT_TRUE(SetPreference(p, "name", " line\none\ttwo "));
  EXPECT_EQ(PreferenceText(p, "name", ""), "line one two");
  EXPECT_TRUE(SetPreference(p, "long", std::string(1000, 'x')));
  // A long value is cut to kPreferenceMaxValue characters, not refused.
  EXPECT_EQ(PreferenceText(p, "long", "").size(), kPreferenceMaxValue);
  // The file never grows past what the reader takes back.
  for (int i = 0; i < 1000; ++i) SetPreference(p, "k" + std::to_string(i), std::string(200, 'v'));
  // The return values of the many sets are not checked; only the formatted size and an exact
  // reparse of the lines are.
  EXPECT_LE(FormatPreferences(p).size(), kPreferencesMaxBytes);
  EXPECT_EQ(ParsePreferences(FormatPreferences(p), "P", nullptr).lines, p.lines);
}

TEST(Preferences, FileRoundTripAndMissingFile) {
  TempFolder folder;
  const std::string path = folder.path + "/Preferences.txt";
  std::vector<std::string> warnings;
  // A missing file gives empty preferences and no warning.
  EXPECT_TRUE(ReadPreferences(path, &warnings).lines.empty());
  EXPECT_TRUE(warnings.empty());
  Preferences p = ParsePreferences("# mine\nbeam = bright\n", "Preferences.txt", nullptr);
  SetPreference(p, "initials", "ZED");
  WritePreferences(path, p);
  EXPECT_EQ(ReadPreferences(path, nullptr).lines, p.lines);
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  // The file uses "\n" line ends, and the new key follows the parsed lines.
  EXPECT_EQ(text, "# mine\nbeam = bright\ninitials = ZED\n");
}
