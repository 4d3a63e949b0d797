// The web build's wave decoder (plain C++, so it is tested here): every sample
// format the sounds may come in, and the files it must refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/web/web_wave.h"

namespace {

std::string U32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string U16(uint16_t v) { return {char(v), char(v >> 8)}; }

// A RIFF wave with an fmt chunk, an optional chunk before the data, and the data.
std::string Wave(int format, int channels, int bits, const std::string& data, const std::string& extra = "") {
  std::string fmt = U16(static_cast<uint16_t>(format)) + U16(static_cast<uint16_t>(channels)) + U32(22050) +
                    U32(22050 * channels * bits / 8) + U16(static_cast<uint16_t>(channels * bits / 8)) +
                    U16(static_cast<uint16_t>(bits));
  std::string body = "WAVEfmt " + U32(16) + fmt + extra + "data" + U32(static_cast<uint32_t>(data.size())) + data;
  return "RIFF" + U32(static_cast<uint32_t>(body.size())) + body;
}

std::string Float(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return U32(u);
}

}  // namespace

TEST(WebWave, DecodesEverySampleFormat) {
  struct Case {
    const char* what;
    std::string file;
    size_t frames;
    float left0, right0, left1;
  };
  const std::string odd = "LIST" + U32(3) + std::string("abc") + '\0';  // an odd chunk and its pad byte
  const Case cases[] = {
      {"16-bit mono", Wave(1, 1, 16, U16(0x4000) + U16(0x8000)), 2, 0.5f, 0.5f, -1.0f},
      {"8-bit stereo", Wave(1, 2, 8, std::string{char(192), char(64), char(128), char(0)}), 2, 0.5f, -0.5f, 0.0f},
      {"24-bit mono", Wave(1, 1, 24, std::string{0, 0, char(0xC0), 0, 0, 0x20}), 2, -0.5f, -0.5f, 0.25f},
      {"32-bit float stereo", Wave(3, 2, 32, Float(0.25f) + Float(-0.75f) + Float(1) + Float(0)), 2, 0.25f, -0.75f,
       1.0f},
      {"a chunk before the data", Wave(1, 1, 16, U16(0x2000) + U16(0), odd), 2, 0.25f, 0.25f, 0.0f},
      // Floats beyond full scale are held to it, and one that is no number is silence.
      {"32-bit float out of range", Wave(3, 2, 32, Float(3.5f) + Float(-1e30f) + Float(std::nanf("")) + Float(0)), 2,
       1.0f, -1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    WaveSamples w;
    ASSERT_TRUE(DecodeWave(c.file, w)) << c.what;
    EXPECT_EQ(w.rate, 22050) << c.what;
    ASSERT_EQ(w.left.size(), c.frames) << c.what;
    ASSERT_EQ(w.right.size(), c.frames) << c.what;
    EXPECT_FLOAT_EQ(w.left[0], c.left0) << c.what;
    EXPECT_FLOAT_EQ(w.right[0], c.right0) << c.what;
    EXPECT_FLOAT_EQ(w.left[1], c.left1) << c.what;
  }
}

TEST(WebWave, RefusesWhatItCannotPlay) {
  const std::string good = Wave(1, 1, 16, U16(1) + U16(2));
  std::string cut = good.substr(0, good.size() - 1);  // shorter than its data chunk says
  std::string notWave = good;
  notWave.replace(8, 4, "AVI ");
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"cut short", cut},
      {"not a wave", notWave},
      {"empty", ""},
      {"compressed (ADPCM)", Wave(2, 1, 4, "abcd")},
      {"four channels", Wave(1, 4, 16, std::string(16, '\0'))},
      {"12-bit", Wave(1, 1, 12, std::string(4, '\0'))},
      {"no data", Wave(1, 1, 16, "")},
  };
  for (const auto& c : cases) {
    WaveSamples w;
    EXPECT_FALSE(DecodeWave(c.file, w)) << c.what;
  }
}
