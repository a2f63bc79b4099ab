/*
 * Turns 256-colour pictures into palette PNG files and back through libpng. Writing encodes into a
 * byte vector, with AppendBytes as libpng's output, and hands the finished bytes to SafeWriteFile,
 * so an encoding error never reaches the disk. Reading streams from an open file and accepts only
 * 8-bit palette pictures of exactly the screen's size. The palettes differ by direction: the
 * writer takes 6-bit components and scales them up, the reader gives 8-bit ones. In both, a libpng
 * error jumps back to the setjmp, which frees the libpng structures and returns false.
 */
#include "platform/screenshot.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/safe_file.h"
#include "platform/video.h"

namespace platform {
namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// libpng calls this many times per picture, with pieces of any length; the I/O pointer is the
// vector given to png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

}  // namespace

bool WriteIndexedPng(const std::string& path, const uint8_t* frame, const uint8_t* palette,
                     std::string* errorText) {
    // The -1 names no palette entry, so the file gets no transparency chunk.
    return WriteIndexedPng(path, ScreenWidth, ScreenHeight, frame, palette, -1, errorText);
}

bool WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* pixels,
                     const uint8_t* palette, int transparent, std::string* errorText) {
    // The picture is encoded in memory, then written whole.
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The order matters: png_jmpbuf needs a live png, so setjmp runs only once both structures
    // exist. A later libpng error returns here with a nonzero value and takes the same cleanup.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        if (errorText) *errorText = "cannot encode the picture";
        return false;
    }
    png_set_write_fn(png, &bytes, AppendBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i].red = Scale6To8(palette[3 * i]);
        colours[i].green = Scale6To8(palette[3 * i + 1]);
        colours[i].blue = Scale6To8(palette[3 * i + 2]);
    }
    png_set_PLTE(png, info, colours, 256);
    if (transparent >= 0 && transparent < 256) {
        // Every entry up to the see-through one is listed, opaque but that one.
        png_byte alpha[256];
        for (int i = 0; i < 256; ++i) alpha[i] = i == transparent ? 0 : 255;
        // For entry 3 the list is 255, 255, 255, 0, four long; PNG takes entries past its end as
        // opaque.
        png_set_tRNS(png, info, alpha, transparent + 1, nullptr);
    }
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(pixels + y * width));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return SafeWriteFile(path, bytes.data(), bytes.size(), errorText, Durability::Remakeable);
}

bool ReadIndexedPng(const std::string& path, uint8_t* indices, uint8_t* palette8) {
    std::unique_ptr<FILE, FileCloser> file(OpenRegularForReading(path));
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // A damaged file can fail midway, so on false the caller's buffers may already be partly
    // filled.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    // At 8 bits one pixel is one byte, so a row fills exactly ScreenWidth bytes of indices.
    const bool indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
                         png_get_bit_depth(png, info) == 8 && png_get_image_width(png, info) == ScreenWidth &&
                         png_get_image_height(png, info) == ScreenHeight;
    if (!indexed) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (palette8) {
        png_colorp colours = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &colours, &count);
        // A PNG may carry fewer than 256 colours; the rest become black, so all 768 bytes are set.
        for (int i = 0; i < 256; ++i) {
            palette8[3 * i] = i < count ? colours[i].red : 0;
            palette8[3 * i + 1] = i < count ? colours[i].green : 0;
            palette8[3 * i + 2] = i < count ? colours[i].blue : 0;
        }
    }
    for (int y = 0; y < ScreenHeight; ++y) png_read_row(png, indices + y * ScreenWidth, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace platform
