/*
 * Checks that well-formed colour tags are removed from a text and turned into colour spans, and
 * that broken ones stay visible as letters. The table test feeds ParseRichText directly with
 * decoded code points and encodes the result again to compare it. The widget test then follows the
 * same markup through ui::Text, counting letter quads and colour runs with rich text off and on.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using engine::ui::ParseRichText;

namespace {

// Turns the parser's code points back into bytes for comparison with the literals. It writes one
// to three bytes per character, which covers code points up to U+FFFF. For ñ, 0xF1, the lead byte
// is 0xC0 | 3 = 0xC3 and the second is 0x80 | 0x31 = 0xB1.
std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// A half-open range counted in code points of the shown text, after the tags are gone. In "rosa
// ñandú" the span ends at 10, although the text is 12 bytes long.
struct Expected {
    std::size_t begin, end;
    const char* color; // RRGGBB
};

TEST(UiRichText, ColourTagsAreTakenOutAndEverythingElseStaysAsWritten) {
    struct Case {
        const char* source;
        const char* shown;
        std::vector<Expected> spans;
    };
    // A closing tag pairs with the nearest open one, and an outer span is listed before the one
    // inside it. In "<color=red>a<color=blue>b</color>" the close belongs to blue, so the red tag
    // stays as 11 letters and b lands at index 12. An empty pair still yields a span, with begin
    // equal to end.
    const Case cases[] = {
        {"Tap the <color=#9f6cfa>pink lock 3 times</color> to continue", "Tap the pink lock 3 times to continue",
         {{8, 25, "9F6CFA"}}},
        {"<color=red>a</color>b", "ab", {{0, 1, "FF0000"}}},
        {"<color=\"#00FF00\">a</color>", "a", {{0, 1, "00FF00"}}},
        {"<color=#11223380>a</color>", "a", {{0, 1, "112233"}}},
        {"<color=red>a<color=blue>b</color>c</color>", "abc", {{0, 3, "FF0000"}, {1, 2, "0000FF"}}},
        {"<color=red></color>x", "x", {{0, 0, "FF0000"}}},
        {"rosa <color=#9f6cfa>ñandú</color>", "rosa ñandú", {{5, 10, "9F6CFA"}}},
        // Unclosed, unopened, unknown or malformed: shown as plain text.
        {"<color=#9f6cfa>pink lock", "<color=#9f6cfa>pink lock", {}},
        {"pink</color> lock", "pink</color> lock", {}},
        {"<b>bold</b>", "<b>bold</b>", {}},
        {"<colour=red>x</colour>", "<colour=red>x</colour>", {}},
        {"<color=#zzzzzz>x</color>", "<color=#zzzzzz>x</color>", {}},
        {"<color=#12345>x</color>", "<color=#12345>x</color>", {}},
        {"<color=>x</color>", "<color=>x</color>", {}},
        {"<color=plaid>x</color>", "<color=plaid>x</color>", {}},
        {"<color=ñ>x</color>", "<color=ñ>x</color>", {}},
        {"<COLOR=red>x</COLOR>", "<COLOR=red>x</COLOR>", {}},
        {"a<color=red>b</color>c</color>", "abc</color>", {{1, 2, "FF0000"}}},
        {"<color=red>a<color=blue>b</color>", "<color=red>ab", {{12, 13, "0000FF"}}},
        // A tag cut off by the end of the text, or by another "<".
        {"abc<", "abc<", {}},
        {"<", "<", {}},
        {"x<color=red", "x<color=red", {}},
        {"<color=red>a</color", "<color=red>a</color", {}},
        {"<<color=red>a</color>", "<a", {{1, 2, "FF0000"}}},
        {"<color=<color=red>a</color>", "<color=a", {{7, 8, "FF0000"}}},
        {"", "", {}},
        {"<>", "<>", {}},
        {"a<n>b", "a<n>b", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const ui::RichText got = ParseRichText(ui::DecodeUtf8(c.source));
        EXPECT_EQ(Utf8(got.text), c.shown);
        // Stops this test on a mismatch, since the loop below indexes both lists with the same
        // counter.
        ASSERT_EQ(got.spans.size(), c.spans.size());
        for (std::size_t i = 0; i < c.spans.size(); ++i) {
            EXPECT_EQ(got.spans[i].begin, c.spans[i].begin);
            EXPECT_EQ(got.spans[i].end, c.spans[i].end);
            // Only red, green and blue are compared, so the alpha of #11223380 does not show up
            // here.
            EXPECT_EQ(got.spans[i].color.ToHtmlRGB(), c.spans[i].color);
            EXPECT_LE(got.spans[i].end, got.text.size());
        }
    }
}

class UiRichTextWidget : public uitest::UiFixture {
protected:
    World world;
};

TEST_F(UiRichTextWidget, AColouredStretchIsDrawnInItsOwnRunOnlyWithRichTextOn) {
    // The counts below need real glyphs, so a machine without a font skips the test and does not
    // fail it.
    if (!Font::Default()) GTEST_SKIP() << "no font on this machine";
    GameObject* canvas = RectTransform::CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = RectTransform::CreateObject("Label", canvas->transform());
    uitest::Rt(go)->sizeDelta = {1600, 200};
    auto* text = go->AddComponent<ui::Text>();
    text->fontSize = 40;
    text->text = "ab <color=#9f6cfa>cd</color> ef";
    auto device = std::make_shared<NullRenderDevice>();

    EXPECT_FALSE(text->HasColoredRuns()); // off: the tags are shown as letters
    const std::size_t plainQuads = text->Layout().indices.size() / 6;
    // A letter is one quad of two triangles, six indices, and a space draws nothing. The expected
    // string is therefore the source without its spaces, 29 letters with both tags counted.
    EXPECT_EQ(plainQuads, std::string("ab<color=#9f6cfa>cd</color>ef").size());

    text->supportRichText = true;
    // The flag was changed without a frame in between, so the text has to notice the change when
    // it is asked.
    EXPECT_TRUE(text->HasColoredRuns());
    EXPECT_EQ(text->Layout().indices.size() / 6, 6u);
    const auto& runs = text->RunsOn(device);
    // The runs are "ab", "cd" and "ef". The outer two carry no colour of their own, which leaves
    // them to the text's colour.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_FALSE(runs[0].hasColor);
    EXPECT_TRUE(runs[1].hasColor);
    EXPECT_EQ(runs[1].color.ToHtmlRGB(), "9F6CFA");
    EXPECT_FALSE(runs[2].hasColor);

    text->text = "ab <color=#9f6cfa>cd"; // unclosed: plain letters, one run in the text's colour
    EXPECT_FALSE(text->HasColoredRuns());
    // The opening tag counts as letters again: 2 + 15 + 2 = 19 quads, though rich text is still
    // on.
    EXPECT_EQ(text->Layout().indices.size() / 6, std::string("ab<color=#9f6cfa>cd").size());
}

} // namespace
