/*
 * Turns marked-up text into plain text plus coloured spans in three passes. The first cuts the
 * source into literal stretches and well-formed colour tags, the second pairs a closing tag with
 * the nearest one still open, and the third copies everything except paired tags while noting
 * where each token lands in the output. Pairing has to finish before copying starts, because
 * whether an opening tag is dropped or kept as text depends on a partner that comes later.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace engine::ui {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 12> ColorNames{{
    {"black", "000000"}, {"blue", "0000FF"}, {"cyan", "00FFFF"}, {"green", "008000"},
    {"grey", "808080"}, {"lime", "00FF00"}, {"magenta", "FF00FF"}, {"orange", "FFA500"},
    {"purple", "800080"}, {"red", "FF0000"}, {"white", "FFFFFF"}, {"yellow", "FFFF00"},
}};

/// The tag's inside as ASCII text; none when it holds anything else.
std::optional<std::string> Ascii(const std::u32string& s, std::size_t from, std::size_t to) {
    std::string out;
    out.reserve(to - from);
    for (std::size_t i = from; i < to; ++i) {
        if (s[i] >= 0x80) return std::nullopt;
        out.push_back(static_cast<char>(s[i]));
    }
    return out;
}

std::optional<Color> ColorValue(std::string value) {
    // Only a matching pair of quotes comes off; a pair with nothing between leaves an empty value,
    // which is refused.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.empty()) return std::nullopt;
    Color c;
    if (value.front() == '#') {
        if (Color::FromHtml(value, c)) return c;
        return std::nullopt;
    }
    // Names are compared exactly, so "Red" with a capital is no colour.
    for (const auto& [name, hex] : ColorNames)
        if (value == name && Color::FromHtml(hex, c)) return c;
    return std::nullopt;
}

enum class Kind { Literal, Open, Close };

struct Token {
    Kind kind = Kind::Literal;
    std::size_t from = 0, to = 0; ///< source range
    Color color;
    bool paired = false;
};

} // namespace

RichText ParseRichText(const std::u32string& source) {
    std::vector<Token> tokens;
    const std::size_t n = source.size();
    std::size_t literalStart = 0;
    auto flushLiteral = [&](std::size_t upTo) {
        if (upTo > literalStart) tokens.push_back({Kind::Literal, literalStart, upTo, {}, false});
    };
    for (std::size_t i = 0; i < n;) {
        if (source[i] != U'<') {
            ++i;
            continue;
        }
        std::size_t close = i + 1;
        while (close < n && source[close] != U'>' && source[close] != U'<') ++close;
        if (close >= n || source[close] != U'>') {
            ++i; // no end of tag before the text ends or another one starts
            continue;
        }
        const std::optional<std::string> inside = Ascii(source, i + 1, close);
        Token tag{Kind::Literal, i, close + 1, {}, false};
        if (inside && *inside == "/color") {
            tag.kind = Kind::Close;
        } else if (inside && inside->rfind("color=", 0) == 0) {
            if (const std::optional<Color> c = ColorValue(inside->substr(6))) {
                tag.kind = Kind::Open;
                tag.color = *c;
            }
        }
        if (tag.kind == Kind::Literal) {
            // Only the opening bracket is stepped over and literalStart stays put, so the refused
            // tag becomes part of the literal around it.
            ++i;
            continue;
        }
        flushLiteral(i);
        tokens.push_back(tag);
        i = literalStart = close + 1;
    }
    flushLiteral(n);

    std::vector<std::size_t> open;
    std::vector<std::pair<std::size_t, std::size_t>> pairs; // open token, close token
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        if (tokens[t].kind == Kind::Open) {
            open.push_back(t);
        } else if (tokens[t].kind == Kind::Close && !open.empty()) {
            // The innermost open tag takes the close: with red opened, then blue, and a single
            // close, blue is paired and red stays in the text.
            tokens[open.back()].paired = tokens[t].paired = true;
            pairs.emplace_back(open.back(), t);
            open.pop_back();
        }
    }

    RichText out;
    out.text.reserve(n);
    std::vector<std::size_t> at(tokens.size(), 0); // output position where each token starts
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        // For "a", a red tag, "b", its closing tag and "c", the five tokens start at 0, 1, 1, 2
        // and 2 in the output "abc", so the red span is [1, 2).
        at[t] = out.text.size();
        const Token& token = tokens[t];
        if (token.kind == Kind::Literal || !token.paired)
            out.text.append(source, token.from, token.to - token.from);
    }
    // Outer stretches first, in the order they opened: inner ones are drawn over them.
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [o, c] : pairs) out.spans.push_back({at[o], at[c], tokens[o].color});
    return out;
}

} // namespace engine::ui
