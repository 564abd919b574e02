/*
 * Fits a screen into a window at one scale for both axes and maps window points back through that
 * rectangle.
 */
#include "engine/window/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::Fit(int ww, int wh, int sw, int sh) {
    Letterbox b;
    b.windowWidth = std::max(ww, 0);
    b.windowHeight = std::max(wh, 0);
    b.screenWidth = std::max(sw, 1);
    b.screenHeight = std::max(sh, 1);
    // The smaller ratio wins, so both sides fit: 1600x900 in an 800x800 window gives 0.5, a
    // picture of 800x450 and y = 175.
    const double scale = std::min(static_cast<double>(b.windowWidth) / b.screenWidth,
                                  static_cast<double>(b.windowHeight) / b.screenHeight);
    b.width = std::min(b.windowWidth, static_cast<int>(std::lround(b.screenWidth * scale)));
    b.height = std::min(b.windowHeight, static_cast<int>(std::lround(b.screenHeight * scale)));
    b.x = (b.windowWidth - b.width) / 2;
    b.y = (b.windowHeight - b.height) / 2;
    return b;
}

Vector2 Letterbox::ToScreen(float wx, float wy) const {
    // An empty window has an empty rectangle, and the divisions below would be by zero.
    if (width <= 0 || height <= 0) return {0.0f, 0.0f};
    const float sx = (wx - static_cast<float>(x)) * static_cast<float>(screenWidth) / static_cast<float>(width);
    const float fromTop = (wy - static_cast<float>(y)) * static_cast<float>(screenHeight) / static_cast<float>(height);
    return {sx, static_cast<float>(screenHeight) - fromTop};
}

} // namespace engine
