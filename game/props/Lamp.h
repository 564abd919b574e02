/*
 * Keeps one flag and the light object in step: Start forces both off, whatever the scene had set,
 * and each click flips them together.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"

/// A lamp that a tap switches on and off.
class Lamp : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<Lamp>& t);

    engine::Ref<engine::GameObject> _light;

    bool IsOn() const { return isOn; }
    void Start() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    bool isOn = false;
};
