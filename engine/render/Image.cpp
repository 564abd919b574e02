/*
 * Moves RGBA8 pictures between memory and files through stb, with four bytes a pixel and the top
 * row first. The readers fill `out` only after decoding succeeds, so a failed read leaves the
 * caller's picture as it was.
 */
#include "engine/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace engine {

Rgba8 Image::Pixel(int x, int y) const {
    // Coordinates outside the picture give transparent black.
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    // Flips y, since row 0 is the top: in a 2 x 3 picture, Pixel(1, 0) is in row 2, at byte (2 * 2
    // + 1) * 4 = 20.
    const std::size_t at = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

bool Image::WritePng(const std::string& path, std::string& error) const {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        error = "empty picture";
        return false;
    }
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // The result in `ec` is not checked; if the folder could not be made, the write below fails
    // and reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // Cleared so that an older failure's code cannot end up in the message below.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

bool Image::ReadPng(const std::string& path, Image& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb convert to RGBA; `channels` still receives the file's own count.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read");
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

bool Image::DecodePng(std::string_view bytes, Image& out, std::string& error, int maxSide) {
    static constexpr unsigned char Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested before memcmp reads eight bytes, and the upper bound keeps the cast to
    // stb's int length from overflowing.
    if (bytes.size() < sizeof Signature || bytes.size() > static_cast<std::size_t>(INT32_MAX) ||
        std::memcmp(bytes.data(), Signature, sizeof Signature) != 0) {
        error = "not a PNG file";
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header first: a small file may claim a picture too big to unpack.
    if (!stbi_info_from_memory(data, size, &w, &h, &channels)) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable PNG";
        return false;
    }
    // With the default limit of 2048, the unpacked pixels take at most 2048 * 2048 * 4 bytes, or
    // 16 MiB.
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels (at most " +
                std::to_string(maxSide) + " a side)";
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!pixels) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable PNG";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

} // namespace engine
