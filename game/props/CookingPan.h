#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Interactable;

/// The cooking pan: each ingredient dropped in fills it a step more (three
/// steps to full), and washing it under the tap empties it.
class CookingPan : public engine::Component {
public:
    static void Fields(engine::FieldTable<CookingPan>& t);

    static constexpr std::int32_t MaxFills = 3;

    engine::Ref<engine::GameObject> PanContent; ///< the food in the pan

    void Start() override;
    /// One more ingredient: burst, sound, the content shown a step higher.
    void Refill();
    void EmptyContent();
    bool IsFull() const { return isFull; }
    std::int32_t Fills() const { return numFills; }

private:
    void SetServingContent(bool hasContent) const;

    bool isFull = false;
    std::int32_t numFills = 0;
    engine::Ref<::Interactable> interactable;
};
