/*
 * Builds a fixed, crowded canvas in its constructor, as one scene that mixes overlap,
 * transparency, partial fills, text and clipping. Positions and colours come from constants and
 * loop counters, so every instance is laid out alike. Element creates a sized rectangle with the
 * wanted component, and Picture builds on it to add a generated texture. The object owns those
 * textures while the elements refer to them, so it must stay alive as long as the canvas is drawn.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace rendertest {

/// A crowded 480 × 270 canvas: overlapping see-through shapes of every
/// kind, filled images, plain and colour-tagged texts, two pictures between
/// them, a group at half alpha, and a scroll view whose content is partly
/// scrolled out of it (clipped), with a picture and text of its own inside.
class BusyUi {
public:
    BusyUi() {
        auto* go = engine::RectTransform::CreateObject("Canvas");
        canvas = go->AddComponent<engine::Canvas>();
        // Element subtracts half of this size, (240, 135), from each centre, so a change here
        // needs the same change there.
        canvas->referenceResolution = {480, 270};
        canvas->Refresh();
        namespace ui = engine::ui;
        // Ten columns and four rows, 44 × 40 apart, with shapes of 56 × 48, so neighbours overlap
        // by 12 across and 8 down. For i = 13 the centre is (162, 70).
        for (int i = 0; i < 40; ++i) {
            auto* image = Element<ui::Image>(canvas->transform(), {30.0f + (i % 10) * 44.0f, 30.0f + (i / 10) * 40.0f},
                                             {56, 48});
            image->sprite = Sprites[i % 8];
            const float t = static_cast<float>(i) / 40.0f;
            // Red fades and green grows along the run, blue steps through three values, and alpha
            // alternates between 0.55 and 0.95. For i = 39 this gives about (0.415, 0.885, 0.2,
            // 0.95).
            image->color = {1.0f - 0.6f * t, 0.3f + 0.6f * t, 0.2f + 0.7f * (i % 3) / 2.0f, 0.55f + 0.4f * (i % 2)};
            // Picks i = 3, 10, 17, 24, 31 and 38. Their remainders by 3 are 0, 1, 2, 0, 1, 2, so
            // each of the three fill methods appears twice.
            if (i % 7 == 3) {
                image->type = ui::ImageType::Filled;
                image->fillMethod = static_cast<ui::FillMethod>(i % 3);
                image->fillAmount = 0.6f;
            }
        }
        Picture(canvas->transform(), {120, 60}, {60, 40}, 0);
        auto* plain = Element<ui::Text>(canvas->transform(), {240, 200}, {460, 40});
        plain->text = "Hola! Ola, label over shapes";
        plain->fontSize = 28;
        plain->color = {0.1f, 0.1f, 0.4f, 1.0f};
        plain->alignment = ui::TextAnchor::MiddleCenter;
        auto* rich = Element<ui::Text>(canvas->transform(), {240, 235}, {460, 40});
        rich->text = "Tap the <color=#ff2020>red</color> and <color=#20c020>green</color> ones";
        rich->supportRichText = true;
        rich->fontSize = 26;
        rich->color = {0.2f, 0.2f, 0.2f, 1.0f};
        rich->alignment = ui::TextAnchor::MiddleCenter;
        Picture(canvas->transform(), {420, 60}, {70, 50}, 1);

        auto* group = Element<ui::Image>(canvas->transform(), {380, 140}, {120, 60});
        group->sprite = "Pill";
        group->color = {0.9f, 0.5f, 0.9f, 1.0f};
        // The colours in this group have alpha 1, so its transparency comes from the group alone.
        group->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
        auto* inGroup = Element<ui::Image>(group->transform(), {380, 140}, {50, 50});
        inGroup->sprite = "Star";
        inGroup->color = {1.0f, 0.9f, 0.1f, 1.0f};

        // The view spans x 40–240, y 100–180; its content is 400 wide, moved 120 left.
        auto* view = Element<ui::Image>(canvas->transform(), {140, 140}, {200, 80});
        view->color = {1.0f, 1.0f, 1.0f, 0.8f};
        auto* scroll = view->gameObject()->AddComponent<ui::ScrollRect>();
        scroll->vertical = false;
        auto* contentObject = engine::RectTransform::CreateObject("Content", view->transform());
        auto* content = static_cast<engine::RectTransform*>(contentObject->transform());
        content->anchorMin = content->anchorMax = {0, 0.5f};
        content->pivot = {0, 0.5f};
        content->sizeDelta = {400, 80};
        // The content's left edge lies at 40 − 120 = −80 and its right edge at 320, so it runs
        // past the view on both sides.
        content->anchoredPosition = {-120, 0};
        // The fields above were written directly rather than through setters, so the layout is
        // applied by hand before children are added.
        content->ApplyLayout();
        scroll->content = content;
        for (int i = 0; i < 8; ++i) {
            auto* item = Element<ui::Image>(contentObject->transform(), {0, 140}, {44, 60});
            // Replaces the position that Element worked out, since items are placed from the
            // content's middle, at x = 120. Item 2 is centred at 45 and spans 23–67, so the view's
            // edge at 40 cuts it; items 0, 1 and 7 fall wholly outside.
            static_cast<engine::RectTransform*>(item->transform())->SetAnchoredPosition({-175.0f + 50.0f * i, 0});
            item->sprite = Sprites[(i + 2) % 8];
            item->color = {0.2f + 0.1f * i, 0.4f, 1.0f - 0.1f * i, 1.0f};
        }
        auto* label = Element<ui::Text>(contentObject->transform(), {0, 140}, {300, 30});
        // The 300-wide box spans x −30 to 270, past both edges of the view.
        static_cast<engine::RectTransform*>(label->transform())->SetAnchoredPosition({0, -25});
        label->text = "scrolled label cut at the edge";
        label->fontSize = 22;
        label->color = {0.0f, 0.0f, 0.0f, 1.0f};
        auto* clippedPicture = Picture(contentObject->transform(), {0, 140}, {40, 40}, 2);
        // Across, it spans 40–80 and just fits. Vertically it reaches 25 + 20 = 45 from the
        // middle, 5 past the view's half height, so that strip is clipped.
        static_cast<engine::RectTransform*>(clippedPicture->transform())->SetAnchoredPosition({-60, 25});
    }

    engine::Canvas* canvas = nullptr;

private:
    std::vector<std::shared_ptr<engine::Texture2D>> pictures;
    // The loops above index this with % 8, so the count there must match the number of names.
    static constexpr const char* Sprites[] = {"Rect", "RoundedRect", "Circle", "Cloud", "Star", "Heart", "Arrow", "Pill"};

    /// A rectangle centred at `center` (screen pixels) of `size`.
    template <class G>
    G* Element(engine::Transform* parent, engine::Vector2 center, engine::Vector2 size) {
        auto* go = engine::RectTransform::CreateObject("Element", parent);
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->SetSizeDelta(size);
        // Anchored positions count from the canvas centre: a centre of (140, 140) becomes (−100,
        // 5).
        rt->SetAnchoredPosition(center - engine::Vector2(240, 135));
        return go->AddComponent<G>();
    }

    /// A 4 × 4 checker picture in its own colours.
    engine::ui::RawImage* Picture(engine::Transform* parent, engine::Vector2 center, engine::Vector2 size, int kind) {
        engine::Image image;
        image.width = image.height = 4;
        image.rgba.resize(4 * 4 * 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                std::uint8_t* p = image.rgba.data() + (y * 4 + x) * 4;
                const bool on = (x + y) % 2 == 0;
                // The kind tints one channel of each checker colour. Values up to 3 fit in a byte;
                // at 4, 80 × 4 = 320 would wrap.
                p[0] = on ? 250 : static_cast<std::uint8_t>(40 * kind);
                p[1] = on ? static_cast<std::uint8_t>(80 * kind) : 30;
                p[2] = on ? 20 : 220;
                p[3] = 255;
            }
        auto* raw = Element<engine::ui::RawImage>(parent, center, size);
        pictures.push_back(std::make_shared<engine::Texture2D>(std::move(image), "Checker" + std::to_string(kind)));
        // The texture lives on the heap, so this pointer stays good when later pictures make the
        // vector grow.
        raw->picture = pictures.back().get();
        return raw;
    }
};

} // namespace rendertest
