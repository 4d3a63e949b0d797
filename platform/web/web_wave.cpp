// RIFF wave decoding: the fmt and data chunks, little-endian samples.
#include "platform/web/web_wave.h"

#include <cstdint>
#include <cstring>

namespace {

uint32_t U32(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
         static_cast<uint8_t>(b[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

float Sample(const std::string& b, size_t at, int bits, bool isFloat) {
  switch (bits) {
    case 8: return (static_cast<uint8_t>(b[at]) - 128) / 128.0f;
    case 16: return static_cast<int16_t>(U16(b, at)) / 32768.0f;
    // A 24-bit sample is read as the top three bytes of the word that ends with it.
    case 24: return static_cast<int32_t>(U32(b, at - 1) & 0xFFFFFF00u) / 2147483648.0f;
    default:
      if (isFloat) {
        uint32_t u = U32(b, at);
        float f;
        std::memcpy(&f, &u, 4);
        // Floating-point files may hold anything: beyond full scale is full
        // scale, and a value that is no number is silence.
        return f >= -1.0f && f <= 1.0f ? f : f > 1.0f ? 1.0f : f < -1.0f ? -1.0f : 0.0f;
      }
      return static_cast<int32_t>(U32(b, at)) / 2147483648.0f;
  }
}

}  // namespace

bool DecodeWave(const std::string& b, WaveSamples& out) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
  int format = 0, channels = 0, bits = 0;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    const size_t size = U32(b, at + 4), body = at + 8;
    if (size > b.size() - body) return false;  // cut short
    if (id == "fmt " && size >= 16) {
      format = U16(b, body);
      channels = U16(b, body + 2);
      out.rate = static_cast<int>(U32(b, body + 4));
      bits = U16(b, body + 14);
      if (format == 0xFFFE && size >= 26) format = U16(b, body + 24);  // extensible: the sub-format
    } else if (id == "data") {
      const bool isFloat = format == 3;
      if (!(format == 1 || (isFloat && bits == 32)) || channels < 1 || channels > 2 || out.rate <= 0) return false;
      if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
      const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
      const size_t frames = size / frameBytes;
      out.left.resize(frames);
      out.right.resize(frames);
      for (size_t i = 0; i < frames; ++i) {
        const size_t f = body + i * frameBytes;
        out.left[i] = Sample(b, f, bits, isFloat);
        out.right[i] = channels == 2 ? Sample(b, f + bits / 8, bits, isFloat) : out.left[i];
      }
      return frames > 0;
    }
    at = body + size + (size & 1);
  }
  return false;
}
