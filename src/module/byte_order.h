// Words in file byte order, read and written one byte at a time.
#pragma once
#include <cstdint>

inline uint16_t ReadU16BE(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
inline uint16_t ReadU16LE(const uint8_t* p) {
    return static_cast<uint16_t>(p[1] << 8 | p[0]);
}
inline void WriteU16BE(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v & 0xFF);
}
inline void WriteU16LE(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void WriteU32LE(uint8_t* p, uint32_t v) {
    WriteU16LE(p, static_cast<uint16_t>(v & 0xFFFF));
    WriteU16LE(p + 2, static_cast<uint16_t>(v >> 16));
}
