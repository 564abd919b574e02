#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

/// A typeface from the system's font folders, rasterised on demand into one
/// atlas of glyph distance fields (so one bake serves every size). Faces
/// after the first fill in the glyphs the first one lacks. Every measure is
/// for a font size of 1 pixel: multiply by the size.
class Font {
public:
    /// The game's face: a rounded one when installed (Quicksand, Comic Neue),
    /// else DejaVu Sans, with DejaVu Sans behind it for missing glyphs. Null
    /// (logged once) when no font file is found.
    static Font* Default();
    /// The files of `names` (plain file names) found under the font folders,
    /// in the order of `names`.
    static std::vector<std::string> Find(const std::vector<std::string>& names);
    /// Null with `error` set when no file in the list is a usable font.
    static std::unique_ptr<Font> Load(const std::vector<std::string>& files, std::string& error);

    struct Glyph {
        float advance = 0.0f;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0; ///< the quad from the pen on the baseline, y up
        int ax = 0, ay = 0, aw = 0, ah = 0;   ///< its pixels in the atlas (aw 0: nothing to draw)
        int face = 0;
        int index = 0; ///< glyph index in its face
    };
    /// Baked on first use; a code point no face has gets the first face's
    /// "missing" glyph.
    const Glyph& GlyphFor(char32_t codepoint);
    /// Extra advance between two glyphs (negative pulls them together).
    float Kerning(const Glyph& left, const Glyph& right) const;
    float ascent() const { return ascentPx; }
    float descent() const { return descentPx; } ///< negative: below the baseline
    float lineGap() const { return lineGapPx; }
    float lineHeight() const { return ascentPx - descentPx + lineGapPx; }
    /// The file of the first face.
    const std::string& file() const { return primaryFile; }

    int atlasWidth() const { return atlasW; }
    int atlasHeight() const { return atlasH; }
    const std::vector<std::uint8_t>& atlasPixels() const { return atlas; }
    /// The atlas on `device`, uploaded again whenever glyphs were added.
    TextureHandle TextureOn(const std::shared_ptr<RenderDevice>& device);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    Font();
    struct Face;
    bool Place(int w, int h, int& x, int& y);

    std::vector<std::unique_ptr<Face>> faces;
    std::string primaryFile;
    float ascentPx = 0, descentPx = 0, lineGapPx = 0;
    std::unordered_map<char32_t, Glyph> glyphs;
    std::vector<std::uint8_t> atlas;
    int atlasW = 1024, atlasH = 256;
    int shelfX = 0, shelfY = 0, shelfH = 0;
    int version = 0;
    std::weak_ptr<RenderDevice> uploadedTo;
    TextureHandle texture;
    int uploadedVersion = -1, uploadedH = 0;
};

} // namespace engine
