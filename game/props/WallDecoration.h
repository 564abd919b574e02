/*
 * Declares a picture switcher driven by clicks, in which one index into Decorations decides what
 * is shown.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/EventHandlers.h"
#include "engine/tween/TweenHandle.h"

/// A picture on the wall that changes to the next one on each tap.
class WallDecoration : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<WallDecoration>& t);

    engine::Ref<engine::GameObject> TouchDetector;
    // An empty entry still takes its turn: the others are hidden and nothing is shown until the
    // next tap.
    std::vector<engine::Ref<engine::Transform>> Decorations;
    int DecorationNumber = 0;

    void Start() override;
    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    std::string CheckDecorations() const;
    void Show();

    // The spring of the shown decoration, killed before a new one starts.
    engine::TweenHandle spring;
};
