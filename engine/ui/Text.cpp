/*
 * Lays text out as textured quads, four vertices per glyph, and keeps the result until something
 * it depends on changes. Layout compares a key of the inputs with the last one built, and on a
 * difference Build decodes, strips tags, wraps, picks a size and emits the quads, after which
 * version goes up. MeshOn and RunsOn each remember the version and device they last uploaded for,
 * so GPU meshes are remade only when one of these differs. MeshOn gives the whole text as one
 * mesh, RunsOn one mesh per stretch of colour.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Rect.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

void Text::Fields(FieldTable<Text>& t) {
    t.Inherit<Graphic>();
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("lineSpacing", &Text::lineSpacing);
    t.Field("alignment", &Text::alignment);
    t.Field("bestFit", &Text::bestFit);
    t.Field("resizeTextMinSize", &Text::resizeTextMinSize);
    t.Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
    t.Field("supportRichText", &Text::supportRichText);
    t.State("fontSizeUsed", &Text::usedSize);
}

Text::Text() { color = Color(0.2f, 0.2f, 0.2f, 1.0f); }

Text::~Text() {
    // The device is held weakly: if it is already gone, there is nothing left to destroy the mesh
    // with.
    if (auto device = meshDevice.lock(); device && meshHandle) device->DestroyMesh(meshHandle);
    DestroyRuns();
}

void Text::DestroyRuns() {
    if (auto device = runsDevice.lock())
        for (const Run& run : runs)
            if (run.mesh) device->DestroyMesh(run.mesh);
    runs.clear();
}

std::u32string Text::DisplayedText() const {
    return supportRichText ? ParseRichText(DecodeUtf8(text)).text : DecodeUtf8(text);
}

std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of bytes that follow, and -1 marks a byte that
        // cannot start a character. For C3 A9, one byte follows and the result is (3 << 6) | 0x29
        // = 0xE9.
        const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // The whole sequence must lie inside the string before its later bytes are read.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; ok && k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (n & 0xC0) == 0x80;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only one byte is skipped, so decoding picks up again at the next valid lead byte. A
            // three-byte character cut off after two bytes gives two replacement characters.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

namespace {

struct Line {
    std::size_t begin, end; // code point range, trailing spaces left out
    float width;
};

/// Advances in pixels, each with the kerning towards the next code point.
std::vector<float> Advances(Font& font, const std::u32string& cps, float size) {
    std::vector<float> out(cps.size());
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const Font::Glyph& g = font.GlyphFor(cps[i]);
        out[i] = g.advance * size;
        // The last code point has no neighbour and gets its plain advance.
        if (i + 1 < cps.size()) out[i] += font.Kerning(g, font.GlyphFor(cps[i + 1])) * size;
    }
    return out;
}

/// Greedy wrapping at spaces; a word longer than the width gets a line of its own.
std::vector<Line> Wrap(const std::u32string& cps, const std::vector<float>& advance, float maxWidth) {
    std::vector<Line> lines;
    const std::size_t n = cps.size();
    std::size_t begin = 0;
    while (true) {
        // Each newline ends a paragraph, and an empty paragraph still yields an empty line. So
        // empty text gives one line, and a trailing newline adds one at the end.
        std::size_t paragraphEnd = begin;
        while (paragraphEnd < n && cps[paragraphEnd] != U'\n') ++paragraphEnd;
        std::size_t start = begin;
        while (true) {
            float width = 0;
            std::size_t j = start, lastBreak = std::string::npos;
            for (; j < paragraphEnd; ++j) {
                // A space at the very start of a line is no break, since breaking there would make
                // no progress.
                if (cps[j] == U' ' && j > start) lastBreak = j;
                // Spaces may hang over the edge, as they are trimmed later. With advances of 10
                // and a width of 50, "aa bb cc" overflows at the first c and breaks at index 5,
                // giving [0, 5) and [6, 8).
                if (cps[j] != U' ' && width + advance[j] > maxWidth + 0.01f && lastBreak != std::string::npos) break;
                width += advance[j];
            }
            std::size_t end = j < paragraphEnd ? lastBreak : paragraphEnd;
            std::size_t next = end;
            while (next < paragraphEnd && cps[next] == U' ') ++next;
            while (end > start && cps[end - 1] == U' ') --end;
            // Summed again because the running width may include trimmed spaces or the start of
            // the word that moved down.
            float w = 0;
            for (std::size_t k = start; k < end; ++k) w += advance[k];
            lines.push_back({start, end, w});
            if (next >= paragraphEnd) break;
            start = next;
        }
        if (paragraphEnd >= n) break;
        begin = paragraphEnd + 1;
    }
    return lines;
}

} // namespace

void Text::Build(Font& font, const Key& key) {
    mesh.vertices.clear();
    mesh.indices.clear();
    runRanges.clear();
    runColors.clear();
    std::u32string cps = DecodeUtf8(key.text);
    std::vector<int> colorOf; // per code point, into runColors; empty: all the text's own colour
    if (key.richText) {
        RichText rich = ParseRichText(cps);
        cps = std::move(rich.text);
        if (!rich.spans.empty()) {
            colorOf.assign(cps.size(), -1);
            for (const RichTextSpan& span : rich.spans) {
                // Spans come outermost first, so an inner one overwrites the indices of the one
                // around it; -1 remains where no tag applies.
                runColors.push_back(span.color);
                for (std::size_t i = span.begin; i < span.end && i < cps.size(); ++i)
                    colorOf[i] = static_cast<int>(runColors.size()) - 1;
            }
        }
    }
    const float spacing = key.lineSpacing > 0 ? key.lineSpacing : 1.0f;
    auto lineStep = [&](float size) { return font.lineHeight() * size * spacing; };
    float size = static_cast<float>(std::max(key.fontSize, 1));
    std::vector<Line> lines;
    if (key.bestFit) {
        const int lo = std::max(1, std::min(key.minSize, key.maxSize));
        // Tries sizes from the largest down and stops at the first that fits both ways. A word too
        // wide for the box makes its line too wide, so it forces a smaller size instead of
        // sticking out. If nothing fits, the loop ends with the smallest size and its lines.
        for (int s = std::max(lo, key.maxSize); s >= lo; --s) {
            size = static_cast<float>(s);
            lines = Wrap(cps, Advances(font, cps, size), key.width);
            float widest = 0;
            for (const Line& l : lines) widest = std::max(widest, l.width);
            if (widest <= key.width + 0.01f && lineStep(size) * static_cast<float>(lines.size()) <= key.height + 0.01f)
                break;
        }
    } else {
        lines = Wrap(cps, Advances(font, cps, size), key.width);
    }
    usedSize = static_cast<int>(size);
    const float step = lineStep(size);
    // Lines that do not fit the height are dropped, but one is kept even in a box too low for it.
    // A height of 50 with a step of 20 leaves two lines. The small addition stops rounding from
    // losing a line that fits exactly.
    const auto fitting = static_cast<std::size_t>(std::max(1.0f, std::floor(key.height / step + 0.001f)));
    if (lines.size() > fitting) lines.resize(fitting);

    const Rect r = static_cast<RectTransform*>(transform())->rect();
    // The alignment counts through three columns per row, from the top row down: 5 is column 2,
    // row 1, which means right-aligned and vertically centred.
    const int column = static_cast<int>(key.alignment) % 3, row = static_cast<int>(key.alignment) / 3;
    const float block = step * static_cast<float>(lines.size());
    const float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + block * 0.5f : r.yMin() + block;
    const float aw = static_cast<float>(font.atlasWidth()), ah = static_cast<float>(font.atlasHeight());
    const std::vector<float> advance = Advances(font, cps, size);
    // World y points up, so the baseline lies below the line's top by the ascent and half the line
    // gap, and each further line subtracts a step.
    float baseline = top - (font.ascent() + font.lineGap() * 0.5f) * size * spacing;
    for (const Line& line : lines) {
        float x = column == 0 ? r.xMin() : column == 1 ? r.center().x - line.width * 0.5f : r.xMax() - line.width;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Font::Glyph& g = font.GlyphFor(cps[i]);
            // A glyph with no area in the atlas makes no quad but still moves x on.
            if (g.aw > 0) {
                const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
                const float x0 = x + g.x0 * size, x1 = x + g.x1 * size;
                const float y0 = baseline + g.y0 * size, y1 = baseline + g.y1 * size;
                const float u0 = static_cast<float>(g.ax) / aw, u1 = static_cast<float>(g.ax + g.aw) / aw;
                // Atlas rows count downwards, so the quad's upper edge takes the smaller v.
                const float vTop = static_cast<float>(g.ay) / ah, vBottom = static_cast<float>(g.ay + g.ah) / ah;
                mesh.vertices.push_back({x0, y0, 0, 0, 0, -1, u0, vBottom});
                mesh.vertices.push_back({x1, y0, 0, 0, 0, -1, u1, vBottom});
                mesh.vertices.push_back({x1, y1, 0, 0, 0, -1, u1, vTop});
                mesh.vertices.push_back({x0, y1, 0, 0, 0, -1, u0, vTop});
                for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(first + k);
                const int colorIndex = colorOf.empty() ? -1 : colorOf[i];
                // Neighbouring quads of one colour share a range. Glyphs without a quad never get
                // here, so they do not split a range.
                if (runRanges.empty() || runRanges.back().colorIndex != colorIndex)
                    runRanges.push_back({colorIndex, first / 4, 0});
                ++runRanges.back().quadCount;
            }
            x += advance[i];
        }
        baseline -= step;
    }
}

const MeshData& Text::Layout() {
    Font* font = Font::Default();
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!font || !rt) {
        mesh = {};
        return mesh;
    }
    // Every glyph baked first, so the atlas size the quads are measured in stays put.
    for (char32_t c : DecodeUtf8(text)) font->GlyphFor(c);
    const Rect r = rt->rect();
    // The atlas height is part of the key because v coordinates are fractions of it: when the
    // atlas grows, an unchanged text must be built again.
    Key key{text, fontSize, resizeTextMinSize, resizeTextMaxSize, font->atlasHeight(),
            lineSpacing, r.width, r.height, alignment, bestFit, supportRichText};
    if (!hasLayout || !(key == built)) {
        Build(*font, key);
        built = std::move(key);
        hasLayout = true;
        ++version;
    }
    return mesh;
}

MeshHandle Text::MeshOn(const std::shared_ptr<RenderDevice>& device) {
    const MeshData& data = Layout();
    auto previous = meshDevice.lock();
    if (previous == device && uploadedVersion == version) return meshHandle;
    // The old mesh is destroyed on the device that made it, which may not be the one asked for
    // now.
    if (previous && meshHandle) previous->DestroyMesh(meshHandle);
    meshHandle = data.indices.empty() ? MeshHandle{} : device->CreateMesh(data);
    meshDevice = device;
    uploadedVersion = version;
    return meshHandle;
}

void Text::ColorStretches(std::vector<Stretch>& out) {
    out.clear();
    const std::size_t quads = Layout().vertices.size() / 4;
    if (runColors.empty()) {
        if (quads) out.push_back({0, quads, false, {}});
        return;
    }
    for (const RunRange& range : runRanges) {
        // Clamped to the quads that exist without going below zero: with 10 quads, a range
        // starting at 8 with 5 quads is cut to 2, and one starting at 12 to none.
        Stretch stretch{range.firstQuad, std::min(range.quadCount, quads - std::min(quads, range.firstQuad)), false, {}};
        if (range.colorIndex >= 0) {
            stretch.hasColor = true;
            stretch.color = runColors[static_cast<std::size_t>(range.colorIndex)];
        }
        if (stretch.quadCount) out.push_back(stretch);
    }
}

const std::vector<Text::Run>& Text::RunsOn(const std::shared_ptr<RenderDevice>& device) {
    // Has to run before the version is compared, since it is what raises the version when the text
    // has changed.
    Layout();
    if (runsDevice.lock() == device && runsVersion == version) return runs;
    DestroyRuns();
    for (const RunRange& range : runRanges) {
        MeshData part;
        const std::size_t firstVertex = range.firstQuad * 4;
        part.vertices.assign(mesh.vertices.begin() + static_cast<std::ptrdiff_t>(firstVertex),
                             mesh.vertices.begin() + static_cast<std::ptrdiff_t>(firstVertex + range.quadCount * 4));
        for (std::size_t q = 0; q < range.quadCount; ++q)
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) part.indices.push_back(static_cast<std::uint32_t>(q * 4) + k);
        Run run;
        run.hasColor = range.colorIndex >= 0;
        if (run.hasColor) run.color = runColors[static_cast<std::size_t>(range.colorIndex)];
        run.mesh = device->CreateMesh(part);
        runs.push_back(run);
    }
    runsDevice = device;
    runsVersion = version;
    return runs;
}

} // namespace engine::ui
