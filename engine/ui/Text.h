#pragma once
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Font;
}

namespace engine::ui {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
constexpr auto EnumTable(TextAnchor) {
    return std::array{std::pair{TextAnchor::UpperLeft, "UpperLeft"},     std::pair{TextAnchor::UpperCenter, "UpperCenter"},
                      std::pair{TextAnchor::UpperRight, "UpperRight"},   std::pair{TextAnchor::MiddleLeft, "MiddleLeft"},
                      std::pair{TextAnchor::MiddleCenter, "MiddleCenter"}, std::pair{TextAnchor::MiddleRight, "MiddleRight"},
                      std::pair{TextAnchor::LowerLeft, "LowerLeft"},     std::pair{TextAnchor::LowerCenter, "LowerCenter"},
                      std::pair{TextAnchor::LowerRight, "LowerRight"}};
}

/// UTF-8 text in its rectangle, in the default font: wrapped at spaces to
/// the rectangle's width, lines that do not fit below it dropped (the first
/// one always stays). `bestFit` picks the largest size from
/// resizeTextMinSize to resizeTextMaxSize at which it all fits. With
/// `supportRichText`, colour tags colour their stretch (see ParseRichText).
class Text : public Graphic {
public:
    static void Fields(FieldTable<Text>& t);
    Text();
    ~Text() override;

    std::string text;
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    bool supportRichText = false; ///< read colour tags instead of showing them

    /// A stretch of the laid-out quads drawn in one colour; without its own
    /// colour it takes the text's.
    struct Run {
        bool hasColor = false;
        Color color;
        MeshHandle mesh;
    };

    /// The size the last layout used (bestFit's choice).
    int fontSizeUsed() const { return usedSize; }
    /// Glyph quads in the rectangle's local space, laid out again when the
    /// text, its settings, its rectangle or the font atlas changed.
    const MeshData& Layout();
    /// The laid-out quads on `device`; none when there is nothing to draw.
    MeshHandle MeshOn(const std::shared_ptr<RenderDevice>& device);
    /// The quads on `device` cut into their colour stretches, in drawing order.
    const std::vector<Run>& RunsOn(const std::shared_ptr<RenderDevice>& device);
    /// Whether some stretch has a colour of its own (then draw RunsOn, not MeshOn).
    bool HasColoredRuns() {
        Layout();
        return !runColors.empty();
    }
    /// A stretch of Layout()'s quads in one colour; without its own colour it takes the text's.
    struct Stretch {
        std::size_t firstQuad = 0, quadCount = 0;
        bool hasColor = false;
        Color color;
    };
    /// Layout()'s quads cut into their colour stretches, in drawing order.
    void ColorStretches(std::vector<Stretch>& out);
    /// The text as drawn: colour tags taken out when rich text is on.
    std::u32string DisplayedText() const;

private:
    struct Key {
        std::string text;
        int fontSize = 0, minSize = 0, maxSize = 0, atlasHeight = 0;
        float lineSpacing = 0, width = 0, height = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool bestFit = false;
        bool richText = false;
        bool operator==(const Key&) const = default;
    };
    void Build(Font& font, const Key& key);

    Key built;
    bool hasLayout = false;
    MeshData mesh;
    int usedSize = 0;
    int version = 0;
    std::weak_ptr<RenderDevice> meshDevice;
    MeshHandle meshHandle;
    int uploadedVersion = -1;
    struct RunRange {
        int colorIndex; ///< into runColors; -1 is the text's own colour
        std::size_t firstQuad, quadCount;
    };
    std::vector<RunRange> runRanges;
    std::vector<Color> runColors;
    std::vector<Run> runs;
    std::weak_ptr<RenderDevice> runsDevice;
    int runsVersion = -1;
    void DestroyRuns();
};

/// Code points of UTF-8 text; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

} // namespace engine::ui
