#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

/// An RGBA8 picture. Rows are stored top row first (as PNG files hold them);
/// Pixel() takes screen coordinates, from the bottom-left with y up.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Rgba8 Pixel(int x, int y) const;
    /// False with `error` set when the file cannot be written.
    bool WritePng(const std::string& path, std::string& error) const;
    static bool ReadPng(const std::string& path, Image& out, std::string& error);
    /// A PNG held in memory; false with `error` set for anything else, a
    /// broken file or a picture wider or taller than `maxSide`.
    static bool DecodePng(std::string_view bytes, Image& out, std::string& error, int maxSide = 2048);
};

} // namespace engine
