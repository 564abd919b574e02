#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine::ui {

/// A stretch of the plain text drawn in its own colour: code points [begin, end).
struct RichTextSpan {
    std::size_t begin = 0, end = 0;
    Color color;
};

/// Text with its colour tags taken out.
struct RichText {
    std::u32string text;
    /// In the order the tags opened, so an inner stretch comes after the one around it.
    std::vector<RichTextSpan> spans;
};

/// Reads `<color=#RRGGBB>`, `<color=#RRGGBBAA>` or `<color=name>` (a few
/// common names, quotes allowed) up to its `</color>`, nested. Text from data
/// may be wrong: a tag that is unknown, has a bad value, is never closed, or
/// closes nothing stays in the text as written, and a `<` without its `>`
/// is a plain character.
RichText ParseRichText(const std::u32string& source);

} // namespace engine::ui
