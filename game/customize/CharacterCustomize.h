#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Routine.h"
#include "game/customize/CharacterCloth.h"
#include "game/customize/CharacterData.h"
#include "game/customize/Outfit.h"
#include "game/customize/OutfitData.h"
#include "kit/Singleton.h"

enum class CustomState : std::int32_t { SelectCharacter = 0, CustomCharacter = 1 };
constexpr auto EnumTable(CustomState) {
    return std::array{std::pair{CustomState::SelectCharacter, "SelectCharacter"},
                      std::pair{CustomState::CustomCharacter, "CustomCharacter"}};
}

/// Which part the arrow buttons change.
enum class CharacterPath : std::int32_t { hair = 0, body = 1, leg = 2 };
constexpr auto EnumTable(CharacterPath) {
    return std::array{std::pair{CharacterPath::hair, "hair"}, std::pair{CharacterPath::body, "body"},
                      std::pair{CharacterPath::leg, "leg"}};
}

/// The dressing screen: the child picks a slot on its stand, dresses its
/// model from the catalogue, saves the outfit into the slot and goes to play,
/// where the dock offers the dressed character.
class CharacterCustomize : public Singleton<CharacterCustomize> {
public:
    static void Fields(engine::FieldTable<CharacterCustomize>& t);

    static constexpr float CustomViewX = 29.0f;     ///< camera world x in the custom view
    static constexpr float CustomViewSeconds = 0.1f;
    static constexpr const char* DefaultMaterial = "Clothes";

    CustomState currentState = CustomState::SelectCharacter;
    CharacterPath currentPath = CharacterPath::hair;
    engine::Ref<CharacterCloth> cloth;
    engine::Ref<OutfitData> outfitData; ///< the item grid uses its own
    engine::Ref<CharacterData> characterData;
    engine::Ref<engine::MeshRenderer> _hair;
    engine::Ref<engine::MeshRenderer> _shirt;
    engine::Ref<engine::MeshRenderer> _shirt_SleeveL;
    engine::Ref<engine::MeshRenderer> _shirt_SleeveR;
    engine::Ref<engine::MeshRenderer> _short;
    std::int32_t hairNum = 0;
    std::int32_t bodyNum = 0;
    std::int32_t shortNum = 0;
    std::int32_t characterIndex = 0;
    engine::Ref<engine::GameObject> customizeUI;
    engine::Ref<engine::GameObject> customView;
    engine::Ref<engine::GameObject> selectCharacterUI;
    engine::Ref<engine::GameObject> selectCharacterView;
    bool isDress = false;

    void Start() override;
    void OnDestroy() override;

    /// Loads slot `index` onto the model; a slot never saved leaves it as it is.
    void SelectCharacter(int index);
    void ToggleCustomView();
    /// Puts a catalogue item on the model.
    void ChangeOutfit(const Outfit& outfit);
    void ChangeClothPath(int path);
    void ChangeCloth(int num);
    void ChangeHair(int num);
    void ChangeShirt(int num);
    void ChangeShort(int num);
    /// Saves the model's outfit into slot characterIndex and writes the file.
    void SaveClothData();
    /// From the select view to the custom view; nothing in the custom view.
    void ChangeState();
    /// To the play scene, whose dock then has the saved characters.
    void GotoGame();

    /// Posts an analytics event without parameters.
    static void Post(const std::string& eventName);

private:
    /// Steps `position` by `num` through `count` entries, wrapping at both ends.
    static std::int32_t Step(std::int32_t position, int num, std::size_t count);
    void PutDefaults();
    engine::RoutineHandle gotoGame;
};
