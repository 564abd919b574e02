#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/EventHandlers.h"
#include "engine/tween/TweenHandle.h"

/// Three frogs on their lily pads: each tap croaks and squashes the next
/// frog in turn, which springs back up.
class Frogs : public engine::Component, public engine::IPointerClickHandler {
public:
    static void Fields(engine::FieldTable<Frogs>& t);

    /// How many frogs take turns; the scene must name each.
    static constexpr std::size_t FrogCount = 3;

    std::vector<engine::Ref<engine::Transform>> FrogsView; ///< the frogs, squashed from their feet

    bool IsBusy() const { return isBusy; }
    std::int32_t NumTap() const { return numTap; }

    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    /// Squashes the next frog; false while one still springs back.
    bool Tap();

private:
    std::string CheckFrogs() const;

    bool isBusy = false;
    std::int32_t numTap = 0;
    engine::TweenHandle frogTweener;
};
