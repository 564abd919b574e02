/*
 * Dresses a model and stores the result in a character slot. ChangeOutfit applies a catalogue item
 * with its material, while ChangeCloth steps through mesh lists and swaps meshes only. The
 * renderers themselves hold the current outfit: SaveClothData reads the mesh and material names
 * back from them, and only isDress is kept apart. SelectCharacter sets the characterIndex that a
 * later save writes to, so it has to come first for any slot but 0.
 */
#include "game/customize/CharacterCustomize.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/characters/CharacterPose.h"
#include "game/customize/CharacterDataConvert.h"
#include "game/customize/PartCharacter.h"
#include "game/customize/Tutorial.h"
#include "game/flow/GameManager.h"
#include "services/ads/AdManager.h"
#include "services/analytics/FirebaseManager.h"

void CharacterCustomize::Fields(engine::FieldTable<CharacterCustomize>& t) {
    using C = CharacterCustomize;
    t.Field("currentState", &C::currentState);
    t.Field("currentPath", &C::currentPath);
    t.Field("cloth", &C::cloth);
    t.Field("outfitData", &C::outfitData);
    t.Field("characterData", &C::characterData);
    t.Field("_hair", &C::_hair);
    t.Field("_shirt", &C::_shirt);
    t.Field("_shirt_SleeveL", &C::_shirt_SleeveL);
    t.Field("_shirt_SleeveR", &C::_shirt_SleeveR);
    t.Field("_short", &C::_short);
    t.Field("hairNum", &C::hairNum);
    t.Field("bodyNum", &C::bodyNum);
    t.Field("shortNum", &C::shortNum);
    t.Field("characterIndex", &C::characterIndex);
    t.Field("customizeUI", &C::customizeUI);
    t.Field("customView", &C::customView);
    t.Field("selectCharacterUI", &C::selectCharacterUI);
    t.Field("selectCharacterView", &C::selectCharacterView);
    t.Field("isDress", &C::isDress);
    t.Method("ToggleCustomView", &C::ToggleCustomView);
    t.Method("SaveClothData", &C::SaveClothData);
    t.Method("ChangeState", &C::ChangeState);
    t.Method("GotoGame", &C::GotoGame);
}

// Without a FirebaseManager the event is dropped silently, so callers need no check of their own.
void CharacterCustomize::Post(const std::string& eventName) {
    if (services::FirebaseManager* firebase = services::FirebaseManager::Instance()) firebase->LogEvent(eventName);
}

void CharacterCustomize::Start() {
    if (services::AdManager* ads = services::AdManager::Instance()) ads->LoadAdSequentially(services::AdType::Banner);
}

// Takes down the banner that Start asked for, so it does not stay up once this screen is gone.
void CharacterCustomize::OnDestroy() {
    if (services::AdManager* ads = services::AdManager::Instance()) ads->HideBanner();
}

// Reads characterData without a test, so the caller must have checked it. Hair gets no mesh and no
// material, which makes a bald model the starting point; shirt, sleeves and shorts share one
// material.
void CharacterCustomize::PutDefaults() {
    engine::Material* clothes = PartCharacter::LoadMaterial(DefaultMaterial);
    PartCharacter::Dress(_hair.get(), nullptr, nullptr);
    PartCharacter::Dress(_shirt.get(), PartCharacter::LoadMesh(characterData->defaultShirt), clothes);
    PartCharacter::Dress(_shirt_SleeveL.get(), PartCharacter::LoadMesh(characterData->defaultSleeveL), clothes);
    PartCharacter::Dress(_shirt_SleeveR.get(), PartCharacter::LoadMesh(characterData->defaultSleeveR), clothes);
    PartCharacter::Dress(_short.get(), PartCharacter::LoadMesh(characterData->defaultShort), clothes);
}

void CharacterCustomize::SelectCharacter(int index) {
    currentState = CustomState::CustomCharacter;
    characterIndex = index;
    if (!characterData || index < 0 || index >= static_cast<int>(characterData->characterCloths.size())) {
        engine::Debug::LogWarning("CharacterCustomize: no slot " + std::to_string(index));
        return;
    }
    const CharacterClothData& slot = characterData->characterCloths[index];
    // Defaults go on first and the saved names over them, so nothing of the previously shown
    // outfit is left behind. A slot never saved skips all of this and keeps isDress as well.
    if (slot.m_hasData) {
        PutDefaults();
        auto put = [](engine::MeshRenderer* part, const std::string& mesh, const std::string& material) {
            // An empty name keeps what PutDefaults put there: an empty m_hairMesh leaves the model
            // without hair, an empty m_shirtMesh leaves the default shirt.
            if (!mesh.empty())
                PartCharacter::Dress(part, PartCharacter::LoadMesh(mesh), PartCharacter::LoadMaterial(material));
        };
        put(_hair.get(), slot.m_hairMesh, slot.m_hairMaterial);
        put(_shirt.get(), slot.m_shirtMesh, slot.m_shirtMaterial);
        // A slot stores one material for the shirt and both sleeves, hence m_shirtMaterial three
        // times.
        put(_shirt_SleeveL.get(), slot.m_sleeveL, slot.m_shirtMaterial);
        put(_shirt_SleeveR.get(), slot.m_sleeveR, slot.m_shirtMaterial);
        put(_short.get(), slot.m_shortMesh, slot.m_shortMaterial);
        isDress = slot.m_isDress;
        // Must follow the put for _short, since it replaces the saved shorts with the default ones
        // under a dress.
        if (slot.m_isDress)
            PartCharacter::Dress(_short.get(), PartCharacter::LoadMesh(characterData->defaultShort),
                                 PartCharacter::LoadMaterial(DefaultMaterial));
    }
    if (Tutorial* tutorial = Tutorial::instance()) tutorial->SetState();
}

void CharacterCustomize::ChangeOutfit(const Outfit& outfit) {
    // A missing entry reads as null instead of running past the list. For shirts and dresses the
    // order is body, left sleeve, right sleeve, so an outfit with one mesh passes null for both
    // sleeves.
    auto mesh = [&outfit](std::size_t i) -> engine::MeshAsset* {
        return i < outfit.m_meshs.size() ? outfit.m_meshs[i].get() : nullptr;
    };
    engine::Material* material = outfit.m_material.get();
    auto body = [&] {
        PartCharacter::Dress(_shirt.get(), mesh(0), material);
        PartCharacter::Dress(_shirt_SleeveL.get(), mesh(1), material);
        PartCharacter::Dress(_shirt_SleeveR.get(), mesh(2), material);
    };
    switch (outfit.m_type) {
    case OutfitType::Hair: PartCharacter::Dress(_hair.get(), mesh(0), material); break;
    case OutfitType::Shirt:
        isDress = false;
        body();
        if (_short) _short->gameObject()->SetActive(true);
        break;
    case OutfitType::Pant:
        if (_short) _short->gameObject()->SetActive(true);
        PartCharacter::Dress(_short.get(), mesh(0), material);
        break;
    // Goes with the default shorts, the same pairing SelectCharacter restores when m_isDress is
    // set. Without characterData the shorts stay as they were.
    case OutfitType::Dress:
        isDress = true;
        body();
        if (characterData)
            PartCharacter::Dress(_short.get(), PartCharacter::LoadMesh(characterData->defaultShort),
                                 PartCharacter::LoadMaterial(DefaultMaterial));
        break;
    }
}

void CharacterCustomize::ChangeClothPath(int path) {
    // Any other number leaves the current part selected, so ChangeCloth meets only the three
    // values it handles.
    if (path >= 0 && path <= 2) currentPath = static_cast<CharacterPath>(path);
}

void CharacterCustomize::ChangeCloth(int num) {
    switch (currentPath) {
    case CharacterPath::hair: ChangeHair(num); break;
    case CharacterPath::body: ChangeShirt(num); break;
    case CharacterPath::leg: ChangeShort(num); break;
    }
}

// Overshooting lands on the opposite end and drops the remainder. With 5 entries, 4 + 1 gives 0
// and 0 - 1 gives 4, but 3 + 3 also gives 0, not 1. An empty list has no valid position, so
// callers test for that first.
std::int32_t CharacterCustomize::Step(std::int32_t position, int num, std::size_t count) {
    const auto last = static_cast<std::int32_t>(count) - 1;
    position += num;
    if (position > last) return 0;
    if (position < 0) return last;
    return position;
}

// Swaps the mesh and leaves the material alone. hairNum follows the arrows only: ChangeOutfit and
// SelectCharacter do not move it, so the next step counts from the last arrow position, not from
// the hair shown.
void CharacterCustomize::ChangeHair(int num) {
    if (!cloth || cloth->hairMesh.empty()) return;
    hairNum = Step(hairNum, num, cloth->hairMesh.size());
    if (_hair) _hair->sharedMeshAsset = cloth->hairMesh[hairNum];
}

// One index drives all three meshes, which keeps the sleeves matched to their shirt.
void CharacterCustomize::ChangeShirt(int num) {
    if (!cloth || cloth->bodyMesh.empty()) return;
    bodyNum = Step(bodyNum, num, cloth->bodyMesh.size());
    const CharacterCloth::Body& body = cloth->bodyMesh[bodyNum];
    if (_shirt) _shirt->sharedMeshAsset = body.shirt;
    if (_shirt_SleeveL) _shirt_SleeveL->sharedMeshAsset = body.sleeve_L;
    if (_shirt_SleeveR) _shirt_SleeveR->sharedMeshAsset = body.sleeve_R;
}

void CharacterCustomize::ChangeShort(int num) {
    if (!cloth || cloth->shortMesh.empty()) return;
    shortNum = Step(shortNum, num, cloth->shortMesh.size());
    if (_short) _short->sharedMeshAsset = cloth->shortMesh[shortNum];
}

void CharacterCustomize::ChangeState() {
    // Makes repeated calls harmless, which ToggleCustomView and SaveClothData rely on when they
    // call this unconditionally.
    if (currentState != CustomState::SelectCharacter) return;
    if (selectCharacterView) selectCharacterView->SetActive(false);
    if (selectCharacterUI) selectCharacterUI->SetActive(false);
    if (customizeUI) customizeUI->SetActive(true);
    if (customView) customView->SetActive(true);
    // Shown once the model is awake: a pose restores the face it had when it was switched on.
    if (_shirt)
        if (auto* pose = _shirt->GetComponentInParent<CharacterPose>()) pose->ShowEyesNormal();
    currentState = CustomState::CustomCharacter;
}

// The camera moves even when the state was already CustomCharacter, and only along x.
void CharacterCustomize::ToggleCustomView() {
    ChangeState();
    if (engine::Camera* camera = engine::Camera::main())
        engine::Tweens::DOMoveX(camera->transform(), CustomViewX, CustomViewSeconds);
}

// The outfit goes into characterData before WriteData is called, and the ad and the event come
// last. Without a CharacterDataConvert the outfit is still stored in characterData, but no write
// is started here. For slot 3 the event is "character_save_data_3".
void CharacterCustomize::SaveClothData() {
    ChangeState();
    if (!characterData) {
        engine::Debug::LogError("CharacterData SO is null.");
        return;
    }
    // The shirt's material name stands for the sleeves too, matching the single m_shirtMaterial of
    // a slot.
    characterData->SaveData(characterIndex, PartCharacter::MeshName(_hair.get()), PartCharacter::MaterialName(_hair.get()),
                            PartCharacter::MeshName(_shirt.get()), PartCharacter::MeshName(_shirt_SleeveL.get()),
                            PartCharacter::MeshName(_shirt_SleeveR.get()), PartCharacter::MaterialName(_shirt.get()),
                            isDress, PartCharacter::MeshName(_short.get()), PartCharacter::MaterialName(_short.get()));
    if (CharacterDataConvert* convert = CharacterDataConvert::instance()) convert->WriteData();
    if (services::AdManager* ads = services::AdManager::Instance())
        ads->ShowAd(services::AdType::Interstitial, "character_save");
    Post("character_save_data_" + std::to_string(characterIndex));
}

// The handle is set only when a GameManager exists, so a press without one has no effect and a
// later press can still start the load.
void CharacterCustomize::GotoGame() {
    if (gotoGame) return; // one change of scene at a time, however often the button is hit
    if (GameManager* manager = GameManager::instance())
        gotoGame = StartCoroutine(manager->LoadSceneWithScreen("PlayScene", false));
}
