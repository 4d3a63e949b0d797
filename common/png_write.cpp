// PNG encoding with "stored" deflate blocks, so no compression library is needed.
#include "common/png_write.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/atomic_file.h"
#include "common/data_error.h"

namespace {

// Builds the reflected CRC-32 table with polynomial 0xEDB88320, the CRC that PNG chunks use.
std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

void PutU32(std::string& out, uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

// The CRC covers the four type bytes plus the data but not the length. typed exists to feed
// exactly those bytes to Crc32.
void PutChunk(std::string& out, const char type[4], const std::string& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    std::string typed(type, 4);
    typed += data;
    out += typed;
    PutU32(out, Crc32(reinterpret_cast<const uint8_t*>(typed.data()), typed.size()));
}

// zlib stream of stored blocks (at most 65535 bytes each) around the raw bytes.
std::string StoredZlib(const std::vector<uint8_t>& raw) {
    std::string out;
    out += static_cast<char>(0x78);  // deflate, 32 KiB window
    out += static_cast<char>(0x01);  // no preset dictionary; 0x7801 is a multiple of 31
    size_t done = 0;
    do {
        // The do-while emits at least one block, so empty input still gets a final stored block of
        // length 0.
        size_t length = std::min<size_t>(raw.size() - done, 65535);
        bool last = done + length == raw.size();
        out += static_cast<char>(last ? 1 : 0);  // BFINAL, BTYPE 00 = stored
        // After the 3 header bits, the rest of that byte is padding, which leaves LEN
        // byte-aligned. LEN and NLEN are little-endian, unlike the rest of the PNG.
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>(length >> 8);
        // NLEN is the ones' complement of LEN: a length of 65535 is written FF FF, then 00 00.
        out += static_cast<char>(~length & 0xFF);
        out += static_cast<char>((~length >> 8) & 0xFF);
        out.append(reinterpret_cast<const char*>(raw.data()) + done, length);
        done += length;
    } while (done < raw.size());
    // The Adler-32 of the uncompressed bytes closes the zlib stream, written big-endian.
    PutU32(out, Adler32(raw.data(), raw.size()));
    return out;
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    // Inverting before and after the loop lets a previous result be passed back in as crc to
    // continue the sum.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler) {
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    while (size > 0) {
        size_t run = std::min<size_t>(size, 5552);  // largest run before the sums can overflow
        for (size_t i = 0; i < run; ++i) {
            a += data[i];
            b += a;
        }
        // Reducing once per run keeps a and b below 2^32.
        a %= 65521;
        b %= 65521;
        data += run;
        size -= run;
    }
    return (b << 16) | a;
}

bool WritePng(const std::string& path, int width, int height, const uint32_t* pixels) {
    if (width <= 0 || height <= 0 || pixels == nullptr) return false;
    // Keep the raw image well inside the 2^31 byte limit of one chunk.
    size_t rowBytes = 1 + 3 * static_cast<size_t>(width);
    // A picture 4000 wide has 12001-byte rows, so at most 178,936 rows pass this check.
    if (rowBytes * static_cast<size_t>(height) > 0x7FFF0000u) return false;

    std::vector<uint8_t> raw;
    raw.reserve(rowBytes * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter type: none
        const uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            // The low byte is red, then green, then blue, which is the byte order PNG RGB expects.
            raw.push_back(static_cast<uint8_t>(row[x]));
            raw.push_back(static_cast<uint8_t>(row[x] >> 8));
            raw.push_back(static_cast<uint8_t>(row[x] >> 16));
        }
    }

    std::string header;
    // IHDR holds width and height as big-endian 32-bit values.
    PutU32(header, static_cast<uint32_t>(width));
    PutU32(header, static_cast<uint32_t>(height));
    header += static_cast<char>(8);  // bit depth
    header += static_cast<char>(2);  // colour type: RGB
    header += std::string(3, '\0');  // compression, filter, interlace: defaults

    std::string file("\x89PNG\r\n\x1a\n", 8);
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", StoredZlib(raw));
    PutChunk(file, "IEND", "");
    try {
        ReplaceFileAtomically(path, file);
    } catch (const DataError&) {
        return false;
    }
    return true;
}
