/*
 * Shared base for layout tests: builds canvases and elements in a World of its own, steps that
 * World and compares rects by their screen edges. Screen is static, so it is reset on both sides
 * of a test and a changed size cannot reach the next one.
 */
#pragma once
#include <array>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

/// Screen-space edges of an unrotated rect.
struct Edges {
    float xMin, yMin, xMax, yMax;
};

inline Edges ScreenEdges(const engine::RectTransform& rt) {
    std::array<engine::Vector3, 4> c;
    rt.GetWorldCorners(c);
    // Corners run clockwise from the bottom left, so 0 and 2 are opposite and hold the minimum and
    // the maximum. With a rotated rect that would no longer be true.
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// The four checks do not stop at a failure, so one run shows which edges are off.
inline void ExpectEdges(const engine::RectTransform& rt, const Edges& want, float eps = 1e-3f) {
    Edges got = ScreenEdges(rt);
    EXPECT_NEAR(got.xMin, want.xMin, eps);
    EXPECT_NEAR(got.yMin, want.yMin, eps);
    EXPECT_NEAR(got.xMax, want.xMax, eps);
    EXPECT_NEAR(got.yMax, want.yMax, eps);
}

// The cast is unchecked: pass only objects whose transform was made as a RectTransform.
inline engine::RectTransform* Rt(engine::GameObject* go) { return static_cast<engine::RectTransform*>(go->transform()); }

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override { engine::Screen::Reset(); }
    void TearDown() override { engine::Screen::Reset(); }

    engine::Canvas* MakeCanvas() {
        engine::GameObject* go = engine::RectTransform::CreateObject("Canvas");
        return go->AddComponent<engine::Canvas>();
    }
    /// A child of `parent` with its fields written directly, then laid out.
    engine::RectTransform* Element(engine::Transform* parent, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                   engine::Vector2 pivot, engine::Vector2 pos, engine::Vector2 size) {
        engine::RectTransform* rt = Rt(engine::RectTransform::CreateObject("Element", parent));
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        // Direct writes to the fields do not move anything by themselves; this call makes the
        // edges valid without a frame.
        rt->ApplyLayout();
        return rt;
    }
    // Runs the update and late update passes on this World directly, with no FrameLoop and no time
    // step.
    void Frame() {
        world.RunUpdate();
        world.RunLateUpdate();
    }

    engine::World world;
};

} // namespace uitest
