/*
 * Checks how anchors, pivot, anchored position and size delta turn into screen edges, and how
 * later changes keep them in step. Elements come from the fixture's Element, which writes the
 * fields and lays out at once, and results are compared as screen edges with the origin at the
 * bottom left. Setters are checked without a frame, while moves made through the plain transform
 * are taken over by the next Frame. The expected numbers assume a 1920 by 1080 screen, where one
 * canvas unit is one pixel.
 */
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using uitest::Edges;
using uitest::ExpectEdges;

namespace {

class UiLayoutRect : public uitest::UiFixture {};

struct AnchorCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    Edges screen;
};

// The size is the anchor span plus the size delta, and the pivot sits at its own share of that
// span plus the position. For the bottom bar the width is 1920 - 100 = 1820 and the pivot is at
// (960, 10), so x runs from 50 to 1870 and y from 10 to 90.
TEST_F(UiLayoutRect, WorkedExamplesOnTheReferenceScreen) {
    Canvas* canvas = MakeCanvas();
    const AnchorCase cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {910, 490, 1010, 590}},
        {"top right", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100}, {1700, 960, 1900, 1060}},
        {"bottom left", {0, 0}, {0, 0}, {0, 0}, {20, 20}, {200, 100}, {20, 20, 220, 120}},
        {"top left, centre pivot", {0, 1}, {0, 1}, {0.5f, 0.5f}, {150, -80}, {100, 60}, {100, 970, 200, 1030}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1900, 1060}},
        {"stretched, pivot bottom left", {0, 0}, {1, 1}, {0, 0}, {10, 0}, {-40, -40}, {10, 0, 1890, 1040}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-100, 80}, {50, 10, 1870, 90}},
        {"quarter to three quarters", {0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {480, 270, 1440, 810}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* rt = Element(canvas->transform(), c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        ExpectEdges(*rt, c.screen);
        Vector2 centre = RectTransform::ScreenCenter(*rt);
        EXPECT_NEAR(centre.x, (c.screen.xMin + c.screen.xMax) / 2, 1e-3f);
        EXPECT_NEAR(centre.y, (c.screen.yMin + c.screen.yMax) / 2, 1e-3f);
    }
}

TEST_F(UiLayoutRect, RectIsRelativeToPivotAndCornersRunClockwiseFromBottomLeft) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = Element(canvas->transform(), {1, 1}, {1, 1}, {1, 0.25f}, {-20, -20}, {200, 100});
    // The origin of rect() is the negated pivot share of the size: -1 * 200 and -0.25 * 100.
    EXPECT_EQ(rt->rect(), Rect(-200, -25, 200, 100));
    std::array<Vector3, 4> c;
    rt->GetWorldCorners(c);
    // Pivot at (1900, 1060): the rect reaches 25 below it and 75 above.
    const Vector2 want[] = {{1700, 1035}, {1700, 1135}, {1900, 1135}, {1900, 1035}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c[static_cast<std::size_t>(i)].x, want[i].x, 1e-3f) << i;
        EXPECT_NEAR(c[static_cast<std::size_t>(i)].y, want[i].y, 1e-3f) << i;
    }
}

TEST_F(UiLayoutRect, NestedRectsFollowAResizedParent) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = Element(canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, -200});
    // Hangs on the panel's bottom right corner at (1820, 100). The offset puts its own bottom
    // right corner at (1810, 110), and the size extends left and up from there.
    RectTransform* button = Element(panel, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {300, 50});
    RectTransform* label = Element(button, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    ExpectEdges(*panel, {100, 100, 1820, 980});
    ExpectEdges(*button, {1510, 110, 1810, 160});
    ExpectEdges(*label, {1520, 120, 1800, 150});

    // No frame runs after this call, so the setter itself must lay out the button and the label
    // beneath the panel. Each panel edge moves in by 100, and both descendants move left and up by
    // 100 at unchanged size.
    panel->SetSizeDelta({-400, -400});
    ExpectEdges(*panel, {200, 200, 1720, 880});
    ExpectEdges(*button, {1410, 210, 1710, 260});
    ExpectEdges(*label, {1420, 220, 1700, 250});
}

TEST_F(UiLayoutRect, SettersMoveTheTransformAndKeepItsDepth) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = Element(canvas->transform(), {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 40});
    rt->SetLocalPosition({0, 0, 7});
    rt->SetAnchoredPosition({30, -10});
    EXPECT_EQ(rt->localPosition(), Vector3(30, -10, 7));

    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 70);
    // The anchors span half the width, 960, so a width of 500 needs a delta of 500 - 960 = -460.
    // Vertically they coincide, so the delta is the height itself.
    EXPECT_EQ(rt->sizeDelta, Vector2(-460, 70));
    ExpectEdges(*rt, {740, 495, 1240, 565});

    // Stretched along x, so the pivot also moves the anchor reference along x.
    rt->SetPivot({0, 0});
    // The anchor reference moves from x 960 to 480, the left end of the span. With the offset (30,
    // -10) the pivot, now the bottom left corner, lands on (510, 530).
    ExpectEdges(*rt, {510, 530, 1010, 600});
    EXPECT_NEAR(rt->localPosition().z, 7, 1e-6f);

    rt->SetAnchorMin({0, 0.5f});
    rt->SetAnchorMax({1, 0.5f});
    // Anchors set through their setters leave the size delta at -460, so the width grows with the
    // span.
    EXPECT_NEAR(rt->rect().width, 1920 - 460, 1e-3f);
}

TEST_F(UiLayoutRect, WithoutACanvasTheScreenIsTheParent) {
    RectTransform* loose = uitest::Rt(RectTransform::CreateObject("Loose"));
    ExpectEdges(*loose, {910, 490, 1010, 590});
    GameObject* plain = GameObject::Create("Plain");
    // The parent is a plain transform with no rect to stretch over, so the screen's size takes its
    // place.
    RectTransform* under = Element(plain->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    EXPECT_EQ(under->rect(), Rect(-960, -540, 1920, 1080));
}

TEST_F(UiLayoutRect, OutsideMovesAreKeptAsAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = Element(canvas->transform(), {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100});
    // What a tween does: move the transform, knowing nothing of anchors.
    rt->SetLocalPosition(rt->localPosition() + Vector3(-100, 0, 3));
    // The frame notices that the local position no longer matches the anchored one and folds the
    // -100 into it. This has to happen before the screen changes size below, or there would be two
    // changes to tell apart.
    Frame();
    EXPECT_EQ(rt->anchoredPosition, Vector2(-120, -20));
    ExpectEdges(*rt, {1600, 960, 1800, 1060});
    EXPECT_NEAR(rt->localPosition().z, 3, 1e-6f);

    // And the moved element stays anchored to the corner when the screen grows.
    Screen::width = 2560;
    Screen::height = 1440;
    Frame();
    // The canvas scales by 2560 / 1920 = 4/3, so the right edge is (1920 - 120) * 4/3 = 2400.
    ExpectEdges(*rt, {2133.333f, 1280, 2400, 1413.333f});
}

TEST_F(UiLayoutRect, ReparentingKeepsTheScreenSpot) {
    Canvas* canvas = MakeCanvas();
    RectTransform* left = Element(canvas->transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {400, 400});
    RectTransform* right = Element(canvas->transform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {400, 400});
    RectTransform* item = Element(left, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {100, 100});
    ExpectEdges(*item, {200, 490, 300, 590});

    // The transform keeps its world position, and the frame then works out an anchored position
    // for the new parent: the item's centre at 250 minus 1720 is -1470.
    item->SetParent(right, true);
    Frame();
    ExpectEdges(*item, {200, 490, 300, 590});
    // Right panel's centre is at screen x 1720.
    EXPECT_EQ(item->anchoredPosition, Vector2(-1470, 0));
}

TEST_F(UiLayoutRect, ObjectsMadeWithoutLayoutArePlacedByTheNextFrame) {
    Canvas* canvas = MakeCanvas();
    Frame();
    // The way the loader and Instantiate make them: fields and position set, no layout.
    GameObject* go = world.NewGameObject("Late", canvas->transform(), new RectTransform(),
                                         &ComponentTypeOf<RectTransform>());
    RectTransform* rt = uitest::Rt(go);
    rt->SetLocalPosition({0, 0, 4});
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {20, 20};
    rt->sizeDelta = {200, 100};
    // Before its first layout the element's fields win over its local position: x and y come from
    // anchoredPosition, not from the zeros set above, while the depth of 4 is kept.
    Frame();
    ExpectEdges(*rt, {20, 20, 220, 120});
    EXPECT_NEAR(rt->localPosition().z, 4, 1e-6f);
}

} // namespace
