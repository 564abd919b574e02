#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"

/// A screen that shows the next picture on each tap, then goes blank again.
class Monitor : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<Monitor>& t);

    /// The pictures, each an object on the screen shown alone.
    std::vector<engine::Ref<engine::GameObject>> image;
    engine::Ref<engine::GameObject> view; ///< the screen they are shown on

    /// The picture shown; the number of pictures while blank.
    int Index() const { return index; }
    void Start() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    void Show();
    int index = 0;
};
