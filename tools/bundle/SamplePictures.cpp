/*
 * Paints the sample catalogue's icons and artwork in code and writes them as PNG files. Painter
 * holds the pixels and blends in shapes described by distance functions; the motif functions build
 * a tugboat, a cupcake and a frog from those shapes, scaled to a given square. DrawSamplePictures
 * pairs each motif with its colours and places it on an icon and two artworks. Shapes painted
 * later cover earlier ones, so the order of calls matters throughout.
 */
#include "tools/bundle/SamplePictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <system_error>
#include <vector>

#include "engine/render/Image.h"

namespace fs = std::filesystem;

namespace playhouse_tools {
namespace {

// Channels run from 0 to 1; ToImage() scales them to bytes.
struct Rgb {
    float r, g, b;
};

/// A picture painted with soft-edged shapes given as signed distances (in pixels).
class Painter {
public:
    // The canvas starts white, which is what shows outside an icon's rounded corners.
    Painter(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, Rgb{1, 1, 1}) {}

    void Shape(const std::function<float(float, float)>& distance, Rgb color) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Distance is taken at the pixel's centre, negative inside the shape, and becomes
                // coverage over a one-pixel band: -0.5 or less paints fully, -0.25 gives 0.75, and
                // 0.5 or more leaves the pixel alone.
                const float a = std::clamp(0.5f - distance(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
                if (a <= 0) continue;
                Rgb& p = pixels[static_cast<std::size_t>(y) * width + x];
                p = {p.r + (color.r - p.r) * a, p.g + (color.g - p.g) * a, p.b + (color.b - p.b) * a};
            }
    }
    void Circle(float cx, float cy, float r, Rgb c) {
        Shape([=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, c);
    }
    void Ellipse(float cx, float cy, float rx, float ry, Rgb c) {
        // An approximate distance, exact only for a circle. With radii 100 and 20, a point 110
        // from the centre along x gives (1.1 - 1) * 20 = 2 rather than 10, so the edge is softer
        // at the long ends.
        Shape([=](float x, float y) { return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * std::min(rx, ry); }, c);
    }
    void RoundRect(float x0, float y0, float x1, float y1, float r, Rgb c) {
        Shape(
            [=](float x, float y) {
                // Symmetry folds the point into one quarter, measured from the rectangle shrunk by
                // r. For 0 to 256 with r 56, the shrunk half side is 72: the point (256, 128)
                // gives 56 and -72, so 56 - 56 = 0, on the edge, while the corner (256, 256) gives
                // about 79.2 - 56 = 23.2, outside.
                const float qx = std::fabs(x - (x0 + x1) / 2) - ((x1 - x0) / 2 - r);
                const float qy = std::fabs(y - (y0 + y1) / 2) - ((y1 - y0) / 2 - r);
                return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
            },
            c);
    }
    /// A convex polygon, corners in clockwise order on screen (y down).
    void Polygon(std::vector<std::pair<float, float>> pts, Rgb c) {
        Shape(
            [pts](float x, float y) {
                // Low enough for the first edge to replace it; with no corners it would stay and
                // fill the whole picture.
                float d = -1e9f;
                for (std::size_t i = 0; i < pts.size(); ++i) {
                    const auto [ax, ay] = pts[i];
                    const auto [bx, by] = pts[(i + 1) % pts.size()];
                    const float ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
                    // Signed distance to the edge's line, positive on the outer side; the largest
                    // one decides. For a top edge from (0, 0) to (10, 0), the point (5, 3) gives
                    // -30 / 10 = -3, inside. Counter-clockwise corners would flip the signs.
                    d = std::max(d, ((x - ax) * ey - (y - ay) * ex) / len);
                }
                return d;
            },
            c);
    }
    engine::Image ToImage() const {
        engine::Image image;
        image.width = width;
        image.height = height;
        image.rgba.reserve(pixels.size() * 4);
        for (const Rgb& p : pixels)
            for (float v : {p.r, p.g, p.b, 1.0f}) image.rgba.push_back(static_cast<std::uint8_t>(std::lround(v * 255)));
        return image;
    }

    const int width, height;

private:
    std::vector<Rgb> pixels;
};

/// Each motif fills a square of side s at (x, y), top-left.
void Tugboat(Painter& p, float x, float y, float s) {
    // Painted from back to front: the cabin covers the foot of the chimney, and the hull covers
    // the bottom of the cabin.
    p.Ellipse(x + 0.5f * s, y + 0.86f * s, 0.5f * s, 0.08f * s, {0.35f, 0.6f, 0.95f});      // water
    p.RoundRect(x + 0.62f * s, y + 0.22f * s, x + 0.72f * s, y + 0.5f * s, 0.02f * s, {0.2f, 0.2f, 0.25f}); // chimney
    p.RoundRect(x + 0.32f * s, y + 0.38f * s, x + 0.7f * s, y + 0.62f * s, 0.05f * s, {1, 1, 0.95f}); // cabin
    p.Circle(x + 0.42f * s, y + 0.5f * s, 0.05f * s, {0.45f, 0.75f, 1});                   // window
    p.Circle(x + 0.58f * s, y + 0.5f * s, 0.05f * s, {0.45f, 0.75f, 1});
    p.Polygon({{x + 0.1f * s, y + 0.6f * s}, {x + 0.92f * s, y + 0.6f * s}, {x + 0.78f * s, y + 0.82f * s},
               {x + 0.22f * s, y + 0.82f * s}},
              {0.9f, 0.2f, 0.2f}); // hull
    p.Circle(x + 0.67f * s, y + 0.14f * s, 0.06f * s, {0.92f, 0.92f, 0.95f}); // puff of smoke
}

void Cupcake(Painter& p, float x, float y, float s) {
    p.Polygon({{x + 0.22f * s, y + 0.52f * s}, {x + 0.78f * s, y + 0.52f * s}, {x + 0.68f * s, y + 0.9f * s},
               {x + 0.32f * s, y + 0.9f * s}},
              {0.65f, 0.4f, 0.2f}); // wrapper
    p.Ellipse(x + 0.5f * s, y + 0.46f * s, 0.32f * s, 0.2f * s, {1, 0.85f, 0.92f}); // cream
    p.Ellipse(x + 0.5f * s, y + 0.33f * s, 0.2f * s, 0.14f * s, {1, 0.9f, 0.95f});
    p.Circle(x + 0.5f * s, y + 0.16f * s, 0.07f * s, {0.85f, 0.1f, 0.2f}); // cherry
}

void Frog(Painter& p, float x, float y, float s) {
    const Rgb green{0.3f, 0.75f, 0.3f};
    p.Circle(x + 0.3f * s, y + 0.3f * s, 0.14f * s, green); // eye bumps
    p.Circle(x + 0.7f * s, y + 0.3f * s, 0.14f * s, green);
    p.Ellipse(x + 0.5f * s, y + 0.58f * s, 0.42f * s, 0.3f * s, green); // face
    p.Circle(x + 0.3f * s, y + 0.3f * s, 0.09f * s, {1, 1, 1});
    p.Circle(x + 0.7f * s, y + 0.3f * s, 0.09f * s, {1, 1, 1});
    p.Circle(x + 0.32f * s, y + 0.31f * s, 0.045f * s, {0.1f, 0.1f, 0.1f});
    p.Circle(x + 0.68f * s, y + 0.31f * s, 0.045f * s, {0.1f, 0.1f, 0.1f});
    p.Ellipse(x + 0.5f * s, y + 0.64f * s, 0.22f * s, 0.12f * s, {0.6f, 0.15f, 0.2f}); // smile
    // A face-coloured ellipse hides the upper part of the mouth. In the middle the mouth spans
    // 0.52 to 0.76 of the height and this one reaches 0.68, leaving a curved smile below it.
    p.Ellipse(x + 0.5f * s, y + 0.58f * s, 0.24f * s, 0.1f * s, green);
    p.Circle(x + 0.22f * s, y + 0.62f * s, 0.05f * s, {1, 0.6f, 0.65f}); // blush
    p.Circle(x + 0.78f * s, y + 0.62f * s, 0.05f * s, {1, 0.6f, 0.65f});
}

// The id becomes the file name, and the motif is called with a painter, the top-left corner and
// the side.
struct App {
    const char* id;
    Rgb background, ground;
    void (*motif)(Painter&, float, float, float);
};

bool Write(const engine::Image& image, const fs::path& path, std::string& error) {
    std::error_code ec;
    // The result is not checked here; if the folder is missing, WritePng fails and reports it.
    fs::create_directories(path.parent_path(), ec);
    return image.WritePng(path.string(), error);
}

} // namespace

bool DrawSamplePictures(const fs::path& folder, std::string& error) {
    const App apps[] = {{"tugboat", {0.75f, 0.9f, 1}, {0.35f, 0.6f, 0.95f}, Tugboat},
                        {"bakery", {1, 0.8f, 0.85f}, {0.95f, 0.95f, 0.8f}, Cupcake},
                        {"frog", {1, 0.92f, 0.5f}, {0.55f, 0.8f, 0.45f}, Frog}};
    for (const App& app : apps) {
        Painter icon(256, 256);
        icon.RoundRect(0, 0, 256, 256, 56, app.background);
        // A side of 200 leaves a margin of 28 all round the 256-pixel icon.
        app.motif(icon, 28, 28, 200);
        if (!Write(icon.ToImage(), folder / "icons" / (std::string(app.id) + ".png"), error)) return false;
        for (int n = 1; n <= 2; ++n) {
            Painter art(1024, 576);
            art.RoundRect(0, 0, 1024, 576, 0, app.background);
            // Reaches past the left, right and bottom of the picture, so only its upper edge at y
            // 440 shows.
            art.RoundRect(-50, 440, 1074, 700, 60, app.ground);
            const float side = n == 1 ? 420.0f : 300.0f;
            // Puts the line at 0.88 of the motif's height on y 470, a little below the ground's
            // upper edge, whatever the side. A side of 420 starts at 470 - 369.6 = 100.4, and x
            // 302 centres it, as 302 + 210 = 512.
            app.motif(art, n == 1 ? 302.0f : 120.0f, 470 - side * 0.88f, side);
            if (n == 2) app.motif(art, 600, 470 - 0.88f * 240, 240);
            if (!Write(art.ToImage(), folder / "art" / (std::string(app.id) + "-" + std::to_string(n) + ".png"), error))
                return false;
        }
    }
    return true;
}

} // namespace playhouse_tools
