/*
 * Conversion between colours and HTML hex text in both directions, plus blending. Parsing reports
 * success by its return value and writes the colour through an out parameter, which must keep its
 * old value on failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Color.h"
#include "engine/math/MathPrint.h"

namespace engine {
namespace {

struct HtmlCase {
    const char* text;
    Color expected;
};

TEST(MathColorFromHtml, ParsesGoodInputs) {
    // The leading # is optional. Six digits mean alpha 1; eight carry alpha last, so 80 there
    // gives 128/255.
    const HtmlCase cases[] = {
        {"#FF0000", Color::red()},
        {"00FF00", Color::green()},
        {"#0000ff", Color::blue()},
        {"#9f6cfa", Color(159 / 255.0f, 108 / 255.0f, 250 / 255.0f, 1.0f)},
        {"#0000FF80", Color(0, 0, 1, 128 / 255.0f)},
        {"#FFFFFF00", Color(1, 1, 1, 0)},
        {"80808080", Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 128 / 255.0f)},
        {"#aBcDeF", Color(0xAB / 255.0f, 0xCD / 255.0f, 0xEF / 255.0f, 1.0f)},
    };
    for (const HtmlCase& c : cases) {
        // Starting from clear, with alpha 0, shows that the six-digit form really writes alpha 1.
        Color out = Color::clear();
        EXPECT_TRUE(Color::FromHtml(c.text, out)) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(MathColorFromHtml, RejectsBadInputsAndLeavesOutUntouched) {
    // Several entries have a valid length and fail only on a character, such as the space in "FF
    // 000" or the minus sign. In UTF-8 the full-width letter takes three bytes, so the last entry
    // has eight bytes after the #, just like an RGBA value.
    const char* bad[] = {"",         "#",         "#FFF",        "#FFFFF",     "#FFFFFFF",   "#GG0000",
                         "FF 000",   "##FF0000",  " #FF0000",    "#FF0000 ",   "#FF0000FF00", "0xFF0000",
                         "#-F0000",  "red",       "#FF00000G",   "#ＦF0000"};
    for (const char* text : bad) {
        Color out(0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_FALSE(Color::FromHtml(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, Color(0.1f, 0.2f, 0.3f, 0.4f)) << '"' << text << '"';
    }
}

TEST(MathColorToHtml, UppercaseRgbaRoundedAndClamped) {
    EXPECT_EQ(Color::red().ToHtmlRGBA(), "FF0000FF");
    EXPECT_EQ(Color::clear().ToHtmlRGBA(), "00000000");
    EXPECT_EQ(Color(0.25f, 1, 0.5f, 1).ToHtmlRGBA(), "40FF80FF");  // 63.75 -> 64, 127.5 -> 128
    // Channels are clamped before they become bytes: 2 gives FF and -1 gives 00.
    EXPECT_EQ(Color(2, -1, 0, 1).ToHtmlRGBA(), "FF0000FF");
    Color c;
    ASSERT_TRUE(Color::FromHtml("#9f6cfa80", c));
    EXPECT_EQ(c.ToHtmlRGBA(), "9F6CFA80");
}

TEST(MathColor, LerpIsClampedAndDefaultsAreOpaqueBlack) {
    EXPECT_EQ(Color(), Color::black());
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3.0f), Color::white());
    // Neither the weight nor the result is clamped: 0 + (1 - 0) * -1 is -1 in each channel.
    EXPECT_EQ(Color::LerpUnclamped(Color::clear(), Color(1, 1, 1, 1), -1.0f), Color(-1, -1, -1, -1));
}

}  // namespace
}  // namespace engine
