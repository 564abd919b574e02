/*
 * Loads font files into a list of faces and bakes glyphs from them into a growing single-channel
 * atlas as text asks for them. GlyphFor finds a face, renders the distance field, gets room from
 * Place and caches the result. A version counter rises with each baked glyph, and TextureOn
 * compares it with the uploaded version to decide whether the device copy is stale. Callers should
 * therefore fetch the glyphs they need before they ask for the texture.
 */
#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/log/Debug.h"

namespace engine {

namespace {

// Glyphs are baked this tall, with distances reaching Spread pixels out.
constexpr float BakeSize = 48.0f;
// This also sets how fast the stored distance changes: 128 / 6 is about 21 levels per pixel, so
// values reach 0 about 6 pixels outside the outline.
constexpr int Spread = 6;
constexpr int MaxAtlasHeight = 4096;

std::vector<std::filesystem::path> FontFolders() {
    std::vector<std::filesystem::path> out{"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) out.emplace_back(std::string(xdg) + "/fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        out.emplace_back(std::string(home) + "/.local/share/fonts");
        out.emplace_back(std::string(home) + "/.fonts");
    }
    return out;
}

} // namespace

// The parsed info points into data, so the bytes must stay alive and unmoved as long as the face
// is used. Holding faces by unique_ptr keeps both in place when the list grows.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unit = 0.0f; // font units to pixels at a size of 1
};

Font::Font() = default;

Font::~Font() {
    // The font holds its device only weakly, so the texture is destroyed only if the device still
    // exists.
    if (auto device = uploadedTo.lock(); device && texture) device->DestroyTexture(texture);
}

// Walks the folders in order and keeps the first match for each name, so a system-wide file wins
// over one in the home folder. Folders that are missing or cannot be read are skipped without an
// error.
std::vector<std::string> Font::Find(const std::vector<std::string>& names) {
    std::vector<std::string> found(names.size());
    namespace fs = std::filesystem;
    for (const fs::path& folder : FontFolders()) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        // The error_code overloads keep file system errors from throwing; an error while stepping
        // ends the walk of this folder only.
        for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const std::string name = it->path().filename().string();
            for (std::size_t i = 0; i < names.size(); ++i)
                if (found[i].empty() && name == names[i]) found[i] = it->path().string();
        }
    }
    // Names without a match are dropped, so an index in the result need not match the index in
    // names.
    std::erase(found, std::string());
    return found;
}

// Unusable files are skipped and noted in error, which can therefore be filled even when a font is
// returned. Only a list with no usable file gives null.
std::unique_ptr<Font> Font::Load(const std::vector<std::string>& files, std::string& error) {
    std::unique_ptr<Font> font(new Font());
    for (const std::string& file : files) {
        auto face = std::make_unique<Face>();
        std::ifstream in(file, std::ios::binary);
        face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const int offset = face->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
            error += (error.empty() ? "" : "; ") + file + " is not a usable font";
            continue;
        }
        face->unit = stbtt_ScaleForPixelHeight(&face->info, 1.0f);
        // The first usable face sets the line metrics for the whole font, so text keeps its line
        // height when a glyph comes from a fallback face.
        if (font->faces.empty()) {
            int a = 0, d = 0, gap = 0;
            stbtt_GetFontVMetrics(&face->info, &a, &d, &gap);
            font->ascentPx = static_cast<float>(a) * face->unit;
            font->descentPx = static_cast<float>(d) * face->unit;
            font->lineGapPx = static_cast<float>(gap) * face->unit;
            font->primaryFile = file;
        }
        font->faces.push_back(std::move(face));
    }
    if (font->faces.empty()) {
        if (error.empty()) error = "no font file";
        return nullptr;
    }
    // Zero is the far outside of a distance field, so unused atlas pixels read as empty.
    font->atlas.assign(static_cast<std::size_t>(font->atlasW) * font->atlasH, 0);
    return font;
}

Font* Font::Default() {
    // The static runs the search once and keeps a failure as well, so a font installed later is
    // not picked up while the program runs.
    static std::unique_ptr<Font> font = [] {
        const std::vector<std::string> primary =
            Find({"Quicksand-Bold.ttf", "Quicksand-Medium.ttf", "ComicNeue-Bold.ttf", "ComicNeue-Bold.otf",
                  "ComicNeue-Regular.ttf", "ComicNeue-Regular.otf", "DejaVuSans-Bold.ttf", "DejaVuSans.ttf"});
        std::vector<std::string> files;
        if (!primary.empty()) files.push_back(primary.front());
        // These names are also in the first list, so when that search finds nothing this one has
        // no results either and files.front() is not reached.
        for (const std::string& f : Find({"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}))
            if (f != files.front()) files.push_back(f);
        std::string error;
        auto made = files.empty() ? nullptr : Load(files, error);
        if (!made)
            Debug::LogError("No font for UI text (install fonts-dejavu-core): " + (error.empty() ? "none found" : error));
        return made;
    }();
    return font.get();
}

// Fills the atlas in rows from left to right: a glyph that does not fit the row starts a new one
// below the tallest glyph so far. At x 1000 a glyph 40 wide would end at 1040, past 1024, so it
// wraps.
bool Font::Place(int w, int h, int& x, int& y) {
    if (shelfX + w > atlasW) {
        shelfY += shelfH;
        shelfX = shelfH = 0;
    }
    // The height doubles from 256 up to 4096 at most; beyond that the glyph gets no place.
    while (shelfY + h > atlasH) {
        if (atlasH * 2 > MaxAtlasHeight) return false;
        atlasH *= 2; // rows stay where they are, so old glyphs keep their pixels
        atlas.resize(static_cast<std::size_t>(atlasW) * atlasH, 0);
    }
    x = shelfX;
    y = shelfY;
    // The extra pixel across and down keeps neighbours apart, so filtered sampling at a glyph's
    // edge does not pick up the next one.
    shelfX += w + 1;
    shelfH = std::max(shelfH, h + 1);
    return true;
}

// References into the map stay valid when later glyphs are added, so a caller may hold two at
// once, as Kerning needs.
const Font::Glyph& Font::GlyphFor(char32_t codepoint) {
    if (auto it = glyphs.find(codepoint); it != glyphs.end()) return it->second;
    Glyph g;
    // The first face that knows the code point wins. If none does, g keeps face 0 and index 0, the
    // missing glyph.
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const int index = stbtt_FindGlyphIndex(&faces[i]->info, static_cast<int>(codepoint));
        if (index != 0) {
            g.face = static_cast<int>(i);
            g.index = index;
            break;
        }
    }
    const Face& face = *faces[static_cast<std::size_t>(g.face)];
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face.info, g.index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * face.unit;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The outline is stored as 128, with higher values inside and lower ones outside.
    unsigned char* sdf = stbtt_GetGlyphSDF(&face.info, face.unit * BakeSize, g.index, Spread, 128,
                                           128.0f / static_cast<float>(Spread), &w, &h, &xoff, &yoff);
    // A glyph with no outline, such as a space, or with no room in the atlas is still cached, with
    // aw 0 and its normal advance.
    if (sdf && Place(w, h, g.ax, g.ay)) {
        for (int row = 0; row < h; ++row)
            std::memcpy(&atlas[static_cast<std::size_t>(g.ay + row) * atlasW + g.ax], sdf + row * w,
                        static_cast<std::size_t>(w));
        g.aw = w;
        g.ah = h;
        g.x0 = static_cast<float>(xoff) / BakeSize;
        g.x1 = static_cast<float>(xoff + w) / BakeSize;
        // The bitmap offsets count downwards from the baseline, so the signs flip. With yoff -36
        // and h 40 the quad runs from y1 = 36/48 = 0.75 down to y0 = -4/48, just below the
        // baseline.
        g.y1 = static_cast<float>(-yoff) / BakeSize;
        g.y0 = static_cast<float>(-(yoff + h)) / BakeSize;
        ++version;
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    return glyphs.emplace(codepoint, g).first->second;
}

float Font::Kerning(const Glyph& left, const Glyph& right) const {
    // Glyph indices only have meaning within their own face, so a pair from two faces has no
    // kerning.
    if (left.face != right.face) return 0.0f;
    const Face& face = *faces[static_cast<std::size_t>(left.face)];
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&face.info, left.index, right.index)) * face.unit;
}

TextureHandle Font::TextureOn(const std::shared_ptr<RenderDevice>& device) {
    auto owner = uploadedTo.lock();
    if (owner == device && texture && uploadedVersion == version) return texture;
    // An update in place needs the same dimensions. Once Place has made the atlas taller, or the
    // device has changed, the texture is created anew.
    if (owner == device && texture && uploadedH == atlasH) {
        device->UpdateTexture(texture, atlas.data());
    } else {
        if (owner && texture) owner->DestroyTexture(texture);
        std::string error;
        texture = device->CreateTexture(atlasW, atlasH, TextureFormat::R8, atlas.data(), error);
        if (!texture) Debug::LogError("Font atlas: " + error);
        uploadedTo = device;
        uploadedH = atlasH;
    }
    uploadedVersion = version;
    return texture;
}

} // namespace engine
