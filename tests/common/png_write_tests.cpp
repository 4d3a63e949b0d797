// Tests of the PNG writer: checksums, a decoded round trip, and ImageMagick's view when present.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/png_write.h"
#include "temp_folder.h"

namespace {

// PNG stores chunk lengths, CRCs, the image size and the Adler sum as four big-endian bytes.
uint32_t BigEndian(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

// A pointer to the string's bytes from offset at, for the checksum functions.
const uint8_t* Bytes(const std::string& s, size_t at = 0) {
    return reinterpret_cast<const uint8_t*>(s.data()) + at;
}

struct DecodedPng {
    uint32_t width = 0, height = 0;
    // Same layout as the pixels given to WritePng, so the decoded vector can be compared with the
    // input directly.
    std::vector<uint32_t> pixels;  // red in the lowest byte
};

// Decodes what WritePng produces (8-bit RGB, filter 0, stored deflate blocks),
// checking every chunk CRC, the block lengths and the Adler sum on the way.
DecodedPng Decode(const std::string& file) {
    DecodedPng png;
    // The fixed eight-byte PNG signature.
    EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::string zlib;
    size_t at = 8;
    while (at + 12 <= file.size()) {
        uint32_t length = BigEndian(file, at);
        std::string type = file.substr(at + 4, 4);
        // The CRC covers the four type bytes and the data, not the length field, and sits right
        // after the data.
        EXPECT_EQ(Crc32(Bytes(file, at + 4), length + 4), BigEndian(file, at + 8 + length)) << type;
        if (type == "IHDR") {
            png.width = BigEndian(file, at + 8);
            png.height = BigEndian(file, at + 12);
            // Bit depth 8, colour type 2 (RGB), then compression, filter and interlace methods all
            // 0.
            EXPECT_EQ(file.substr(at + 16, 5), std::string("\x08\x02\0\0\0", 5));
        } else if (type == "IDAT") {
            zlib += file.substr(at + 8, length);
        }
        // 12 is the four-byte length, the four-byte type and the four-byte CRC around the data.
        at += 12 + length;
        if (type == "IEND") break;
    }
    // After IEND is reached, no bytes may follow it.
    EXPECT_EQ(at, file.size());
    // The zlib header check: the first two bytes read as a big-endian number must be a multiple of
    // 31.
    EXPECT_EQ((uint8_t(zlib[0]) * 256 + uint8_t(zlib[1])) % 31, 0);
    std::string raw;
    size_t z = 2;
    // Each stored block starts with a header byte whose bit 0 marks the last block and bits 1 to 2
    // give the type, 0 for stored, followed by LEN and NLEN in little-endian order.
    for (bool last = false; !last && z + 5 <= zlib.size();) {
        last = zlib[z] & 1;
        EXPECT_EQ(zlib[z] & 6, 0) << "not a stored block";
        uint32_t len = uint8_t(zlib[z + 1]) | (uint8_t(zlib[z + 2]) << 8);
        uint32_t nlen = uint8_t(zlib[z + 3]) | (uint8_t(zlib[z + 4]) << 8);
        // NLEN must be the ones' complement of LEN.
        EXPECT_EQ(len ^ 0xFFFF, nlen);
        raw += zlib.substr(z + 5, len);
        z += 5 + len;
    }
    // After the last block comes the big-endian Adler-32 of all the uncompressed bytes.
    EXPECT_EQ(Adler32(Bytes(raw), raw.size()), BigEndian(zlib, z));
    // Each row is a filter byte plus three bytes per pixel; the test image's width of 200 gives
    // 601 bytes per row.
    EXPECT_EQ(raw.size(), size_t(png.height) * (1 + 3 * png.width));
    // The size guard keeps the loop from reading past a stream already reported as short.
    for (uint32_t y = 0; y < png.height && raw.size() >= size_t(png.height) * (1 + 3 * png.width); ++y) {
        size_t row = y * (1 + 3 * size_t(png.width));
        // Filter type 0: the row's bytes are stored unchanged.
        EXPECT_EQ(raw[row], 0);
        for (uint32_t x = 0; x < png.width; ++x) {
            const uint8_t* p = Bytes(raw, row + 1 + 3 * x);
            // Repacks R, G, B into a word with red in the lowest byte.
            png.pixels.push_back(p[0] | (p[1] << 8) | (p[2] << 16));
        }
    }
    return png;
}

}  // namespace

TEST(PngWrite, ChecksumsMatchKnownValues) {
    std::string digits = "123456789", word = "Wikipedia";
    // A well-known CRC-32 check value.
    EXPECT_EQ(Crc32(Bytes(digits), digits.size()), 0xCBF43926u);
    // The third argument carries on a running CRC: four bytes, then the other five, give the same
    // value as all nine at once.
    EXPECT_EQ(Crc32(Bytes(digits, 4), 5, Crc32(Bytes(digits), 4)), 0xCBF43926u);
    EXPECT_EQ(Adler32(Bytes(word), word.size()), 0x11E60398u);
}

TEST(PngWrite, PictureReadsBackPixelForPixel) {
    // 120 rows of 601 bytes need two stored blocks.
    const int width = 200, height = 120;
    // Red holds x, green holds y and blue holds x^y. With x below 200 and y below 120 each stays
    // under 256, so no channel spills into the next.
    std::vector<uint32_t> pixels(width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[y * width + x] = uint32_t(x) | uint32_t(y) << 8 | uint32_t(x ^ y) << 16;
    pixels[0] = 0x0000FF;  // pure red in the top-left corner
    TempFolder folder;
    std::string path = folder.path + "/shot.png";
    ASSERT_TRUE(WritePng(path, width, height, pixels.data()));

    std::string file;
    ASSERT_TRUE(ReadWholeFile(path, file));
    DecodedPng png = Decode(file);
    EXPECT_EQ(png.width, uint32_t(width));
    EXPECT_EQ(png.height, uint32_t(height));
    EXPECT_EQ(png.pixels, pixels);

    // The external check runs only where ImageMagick's identify is on the path. The file's own
    // decode has already been checked by then.
    if (std::system("command -v identify >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick not installed";
    // Prints width, height, bit depth and the colour of the top-left pixel.
    std::string command = "identify -format '%w %h %z %[pixel:p{0,0}]' '" + path + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256] = {};
    // At most 255 bytes are read, and the string is built from the count n.
    size_t n = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    ::pclose(pipe);
    std::string seen(buffer, n);
    EXPECT_EQ(seen.substr(0, 11), "200 120 8 s") << seen;  // then srgb(255,0,0) or similar
    EXPECT_NE(seen.find("255,0,0"), std::string::npos) << seen;
}

TEST(PngWrite, RejectsBadArgumentsAndUnwritablePaths) {
    uint32_t pixel = 0;
    TempFolder folder;
    // A zero width, null pixels and a missing folder each give false rather than an exception.
    EXPECT_FALSE(WritePng(folder.path + "/a.png", 0, 1, &pixel));
    EXPECT_FALSE(WritePng(folder.path + "/a.png", 1, 1, nullptr));
    EXPECT_FALSE(WritePng(folder.path + "/missing/a.png", 1, 1, &pixel));
}
