/*
 * Converts colours to and from hexadecimal text, two digits per channel. Parsing gathers the
 * channels in a local array and assigns the result once every pair has decoded; formatting appends
 * the channels one by one through a shared helper.
 */
#include "engine/math/Color.h"

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendByte(std::string& s, float component) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Clamping before scaling keeps huge components within int range. 0.5 gives 127.5, which
    // rounds to the even 128 and prints as 80.
    int v = Mathf::Clamp(Mathf::RoundToInt(Mathf::Clamp01(component) * 255.0f), 0, 255);
    s.push_back(kDigits[v >> 4]);
    s.push_back(kDigits[v & 15]);
}

}  // namespace

bool Color::FromHtml(std::string_view text, Color& out) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    // Alpha starts at 1 because six-digit input fills just three slots.
    float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = HexDigit(text[i]);
        int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

std::string Color::ToHtmlRGBA() const {
    std::string s;
    s.reserve(8);
    AppendByte(s, r);
    AppendByte(s, g);
    AppendByte(s, b);
    AppendByte(s, a);
    return s;
}

std::string Color::ToHtmlRGB() const {
    std::string s;
    s.reserve(6);
    AppendByte(s, r);
    AppendByte(s, g);
    AppendByte(s, b);
    return s;
}

}  // namespace engine
