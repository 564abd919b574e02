/*
 * Builds the scrolling grids of outfit buttons and photographs each item for its button. For one
 * item at a time it makes the button, places a temporary model under captureTarget, has the icon
 * generator frame and draw it, then switches the model off. That order matters: the generator
 * frames the active child of its own captureTarget, which must be the same transform. The
 * temporary models are destroyed at the end of a grid, before the next one starts.
 */
#include "game/customize/ItemGriid.h"

#include <cmath>
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "game/customize/CharacterCustomize.h"
#include "game/customize/IconGenerator.h"
#include "game/customize/ItemUI.h"
#include "game/customize/Tutorial.h"

namespace {

void PutMaterial(engine::Transform* t, engine::Material* material) {
    for (const auto& c : t->gameObject()->components())
        if (auto* r = dynamic_cast<engine::MeshRenderer*>(c.get())) r->SetSharedMaterial(material);
    for (engine::Transform* child : t->children()) PutMaterial(child, material);
}

} // namespace

void ItemGriid::Fields(engine::FieldTable<ItemGriid>& t) {
    t.Field("_outfitData", &ItemGriid::_outfitData);
    t.Field("content", &ItemGriid::content);
    t.Field("itemButtonTemplate", &ItemGriid::itemButtonTemplate);
    t.Field("captureTarget", &ItemGriid::captureTarget);
    t.Field("ObjectToIcon", &ItemGriid::ObjectToIcon);
    t.Field("_scrollContent", &ItemGriid::_scrollContent);
    t.Field("headTemplate", &ItemGriid::headTemplate);
}

void ItemGriid::Start() {
    if (!_outfitData) return;
    // The order here fixes which scroll view gets which list: _scrollContent must hold hair,
    // shirts, then pants. Missing or empty entries are skipped.
    const std::vector<Outfit>* lists[] = {&_outfitData->hairs, &_outfitData->shirts, &_outfitData->pants};
    for (std::size_t i = 0; i < 3 && i < _scrollContent.size(); ++i)
        if (_scrollContent[i]) BuildGrid(*lists[i], _scrollContent[i].get());
}

void ItemGriid::BuildGrid(const std::vector<Outfit>& items, engine::RectTransform* container) {
    if (!itemButtonTemplate || !captureTarget || items.empty()) return;
    engine::Transform* head = nullptr;
    // The first item decides for the whole list. Hair is shown on a head, which stays active
    // through the grid while the hair models under it change.
    if (items.front().m_type == OutfitType::Hair && headTemplate) {
        head = engine::Instantiate(headTemplate.get(), captureTarget.get())->transform();
        head->SetLocalRotation(head->localRotation() * engine::Quaternion::Euler(0, HeadTurn, 0));
    }
    // Rounds up: with 3 columns, 7 items would give (7 + 2) / 3 = 3 rows.
    const int rows = (static_cast<int>(items.size()) + Columns - 1) / Columns;
    // The grid grows downwards from the top of its scroll view.
    container->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, Padding * 2 + Cell * static_cast<float>(rows));
    const float width = container->rect().width;
    IconGenerator* generator = engine::World::Current().FindObjectOfType<IconGenerator>();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Outfit& item = items[i];
        engine::GameObject* buttonObject = engine::Instantiate(itemButtonTemplate.get(), container);
        buttonObject->SetName(std::to_string(i));
        buttonObject->SetActive(true);
        if (auto* rt = dynamic_cast<engine::RectTransform*>(buttonObject->transform())) {
            const int column = static_cast<int>(i) % Columns, row = static_cast<int>(i) / Columns;
            rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
            // Columns are spread around the middle: 3 of them would sit at -1, 0 and 1 cells. A
            // container narrower than the full grid draws them together, so at two thirds of the
            // width the step is two thirds of a cell.
            rt->anchoredPosition = {(static_cast<float>(column) - (Columns - 1) * 0.5f) * Cell * std::min(1.0f, width / (Cell * Columns)),
                                    -Padding - Cell * (static_cast<float>(row) + 0.5f)};
            rt->ApplyLayout();
        }
        if (auto* button = buttonObject->GetComponent<engine::ui::Button>()) {
            // Drops handlers copied from the template, so a click runs just the one added below.
            button->onClick.Clear();
            button->onClickCalls.clear();
            // A pointer into the list, so the list must not grow or shrink while the buttons
            // exist.
            const Outfit* chosen = &item; // the catalogue asset outlives the screen
            button->onClick.Subscribe(buttonObject, [chosen] {
                if (CharacterCustomize* screen = CharacterCustomize::instance()) screen->ChangeOutfit(*chosen);
                if (Tutorial* tutorial = Tutorial::instance()) tutorial->SetState();
            });
        }

        engine::GameObject* model = nullptr;
        if (item.m_item) {
            model = engine::Instantiate(item.m_item.get(), captureTarget.get());
        } else {
            model = engine::GameObject::Create("icon", captureTarget.get());
            auto* renderer = model->AddComponent<engine::MeshRenderer>();
            renderer->sharedMeshAsset = item.m_icon;
        }
        // A model made of parts carries a renderer on each: all of them take the material.
        PutMaterial(model->transform(), item.m_material.get());
        if (item.m_type == OutfitType::Hair && head) {
            // Parented without keeping its world place, then reset, so the hair sits exactly at
            // the head's origin with no turn or scale of its own.
            model->transform()->SetParent(head, false);
            model->transform()->SetLocalScale({1, 1, 1});
            model->transform()->SetLocalPosition({0, 0, 0});
            model->transform()->SetLocalRotation(engine::Quaternion::identity());
        }
        if (generator) {
            generator->CenterObjectInCaptureBounds();
            generator->CenterObjectInCaptureBounds();
            if (auto* ui = buttonObject->GetComponent<ItemUI>()) ui->SetIcon(generator->createIcon());
        }
        // Left active, this model could still be the one framed, or would show up on the head with
        // the next hair.
        model->SetActive(false);
    }
    // Works on a copy, since destroying a child changes the list being walked. Immediate, so the
    // next grid finds captureTarget empty.
    for (engine::Transform* child : std::vector<engine::Transform*>(captureTarget->children()))
        engine::Object::DestroyImmediate(child->gameObject());
}
