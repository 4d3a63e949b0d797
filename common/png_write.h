// Minimal PNG writer (8-bit RGB, uncompressed deflate) for screenshots and test pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes a width x height picture, top row first. Each pixel is red + 256 * green
// + 65536 * blue (the game's colour numbers); the top byte is ignored. The file
// is replaced atomically; false on bad arguments or when it cannot be written.
bool WritePng(const std::string& path, int width, int height, const uint32_t* pixels);

// The two checksums a PNG file needs. Pass the previous result to continue a running sum.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler = 1);
