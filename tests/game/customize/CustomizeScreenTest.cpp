/*
 * Builds the dressing screen in memory on the game's own clothes data and drives its methods
 * directly, without playing a scene. SetUp clears state shared between tests, creates the
 * controller with its model parts, and puts on a starting outfit. The tests then compare what the
 * renderers wear, what the save slots and file hold, and which ad requests were noted. The
 * tutorial, the swipe row and the tabs are tested on small objects that their own tests build.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Resources.h"
#include "game/customize/ButtonTab.h"
#include "game/customize/CharacterCustomize.h"
#include "game/customize/CharacterDataConvert.h"
#include "game/customize/NavigationCustom.h"
#include "game/customize/PartCharacter.h"
#include "game/customize/TabSystem.h"
#include "game/customize/Tutorial.h"
#include "services/analytics/FirebaseManager.h"
#include "tests/game/GameFixture.h"
#include "tests/game/customize/CustomizeFixture.h"

namespace {

using engine::MeshRenderer;

/// The dressing screen's controller over a model of five parts, the game's
/// clothes, a data folder of its own and an ad manager that notes requests.
class CustomizeScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because it registers the components and points the game at its data, which
        // the creating and loading below rely on. The "user" subfolder keeps saved files inside
        // this test's temporary folder.
        customizetest::UseGameData(temp.path / "user");
        services::AdManager::ResetForTests();
        services::FirebaseManager::ResetForTests();
        CharacterCustomize::ResetForTests();
        CharacterDataConvert::ResetForTests();
        Tutorial::ResetForTests();
        NavigationCustom::ResetForTests();
        ads = engine::GameObject::Create("Ads")->AddComponent<gametest::RecordingAdManager>();
        // The recorder writes into the fixture's own list, so a test can look for an ad request as
        // plain text.
        ads->journal = &journal;
        data = engine::Resources::Load<CharacterData>("C/Character/CharacterClothData");
        // The converter and the screen share one CharacterData object, so a slot saved through the
        // screen is the same slot the converter holds.
        engine::GameObject::Create("Convert")->AddComponent<CharacterDataConvert>()->dataSO = data;
        screen = engine::GameObject::Create("Screen")->AddComponent<CharacterCustomize>();
        screen->characterData = data;
        screen->cloth = engine::Resources::Load<CharacterCloth>("C/Character/CharacterCloth");
        catalogue = engine::Resources::Load<OutfitData>("C/Character/OutfitData");
        // Stops here if an asset failed to load, since the lines below read through these
        // pointers.
        ASSERT_TRUE(data && screen->cloth && catalogue);
        // Loops over the addresses of the controller's fields, so each assignment fills the field
        // itself with a renderer of its own. This must come before the first ChangeOutfit, which
        // dresses these parts.
        for (auto* part : {&screen->_hair, &screen->_shirt, &screen->_shirt_SleeveL, &screen->_shirt_SleeveR, &screen->_short})
            *part = engine::GameObject::Create("Part")->AddComponent<MeshRenderer>();
        // What the model wears before anything is picked.
        screen->ChangeOutfit(catalogue->hairs[4]);
        screen->ChangeOutfit(catalogue->shirts[0]);
        screen->ChangeOutfit(catalogue->pants[1]);
    }
    void TearDown() override { customizetest::Forget(); }
    // A snapshot of the whole model; the defaulted comparison covers all eight names, so one check
    // catches a change in any part.
    struct Worn {
        std::string hair, hairMaterial, shirt, sleeveL, sleeveR, shirtMaterial, pants, pantsMaterial;
        bool operator==(const Worn&) const = default;
    };
    // Reads names from the renderers, not from the controller's own counters. Material names go
    // through RemoveSub, so an instanced copy compares equal to its asset; the shirt's material is
    // read from the torso and not from the sleeves.
    Worn Wearing() const {
        auto m = [](const engine::Ref<MeshRenderer>& r) { return PartCharacter::MeshName(r.get()); };
        auto c = [](const engine::Ref<MeshRenderer>& r) { return CharacterData::RemoveSub(PartCharacter::MaterialName(r.get())); };
        return {m(screen->_hair), c(screen->_hair), m(screen->_shirt), m(screen->_shirt_SleeveL),
                m(screen->_shirt_SleeveR), c(screen->_shirt), m(screen->_short), c(screen->_short)};
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlives the world
    // and its objects.
    testsupport::TempDir temp;
    engine::World world;
    std::vector<std::string> journal;
    gametest::RecordingAdManager* ads = nullptr;
    CharacterData* data = nullptr;
    OutfitData* catalogue = nullptr;
    CharacterCustomize* screen = nullptr;
};

TEST_F(CustomizeScreen, ASlotNeverSavedKeepsTheModelAndASavedOneStartsFromTheDefaults) {
    // Taken before the selection, to show that an unsaved slot changes the index and the state but
    // none of the clothes.
    const Worn before = Wearing();
    screen->SelectCharacter(1);
    EXPECT_EQ(Wearing(), before);
    EXPECT_EQ(screen->characterIndex, 1);
    EXPECT_EQ(screen->currentState, CustomState::CustomCharacter);

    // Saved without hair and trousers: those show the defaults (no hair, white shorts).
    data->SaveData(2, "", "", "Shirt_Polo", "Shirt_Polo_Sleeve_L", "Shirt_Polo_Sleeve_R", "Cloth_Yellow", false, "", "");
    screen->SelectCharacter(2);
    EXPECT_EQ(Wearing(), (Worn{"", "", "Shirt_Polo", "Shirt_Polo_Sleeve_L", "Shirt_Polo_Sleeve_R", "Cloth_Yellow",
                               "Character_KShorts", "Clothes"}));

    // A dress slot shows the default shorts, whatever trousers were saved.
    data->SaveData(3, "Hair_Bun", "Hair_DarkBrown", "Dress_Sun", "Dress_Sun_Sleeve_L", "Dress_Sun_Sleeve_R",
                   "Cloth_Lemon", true, "Pants_Jeans", "Cloth_Denim");
    screen->SelectCharacter(3);
    EXPECT_EQ(Wearing().pants, "Character_KShorts");
    EXPECT_TRUE(screen->isDress);
}

TEST_F(CustomizeScreen, AShirtAfterADressClearsTheDressAndTheShortsStayUntilTrousersArePicked) {
    screen->ChangeOutfit(catalogue->shirts[5]); // the pink dress
    EXPECT_TRUE(screen->isDress);
    EXPECT_EQ(Wearing().pants, "Character_KShorts");
    // Taking the dress off clears the flag but does not touch the trousers: the shorts that came
    // with the dress stay until pants[2] replaces them.
    screen->ChangeOutfit(catalogue->shirts[2]); // the hoodie
    EXPECT_FALSE(screen->isDress);
    EXPECT_EQ(Wearing().shirt, "Shirt_Hoodie");
    EXPECT_EQ(Wearing().sleeveR, "Shirt_Hoodie_Sleeve_R");
    EXPECT_EQ(Wearing().pants, "Character_KShorts");
    screen->ChangeOutfit(catalogue->pants[2]);
    EXPECT_EQ(Wearing().pants, "Pants_Dungarees");
    EXPECT_EQ(Wearing().pantsMaterial, "Cloth_LightDenim");
}

TEST_F(CustomizeScreen, TheArrowsWrapAroundEachList) {
    const int hairs = static_cast<int>(screen->cloth->hairMesh.size());
    // The first two rows cross the ends of the list and the last two stay inside it. With 12
    // hairstyles, 0 by -1 gives 11 and 11 by 1 gives 0.
    const struct {
        int from, step, expected;
    } cases[] = {{0, -1, hairs - 1}, {hairs - 1, 1, 0}, {2, 1, 3}, {3, -1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.step));
        screen->hairNum = c.from;
        // Path 0 selects the hair, so the step that follows moves hairNum and not another part's
        // counter.
        screen->ChangeClothPath(0);
        screen->ChangeCloth(c.step);
        EXPECT_EQ(screen->hairNum, c.expected);
        // Compares pointers, so the renderer must hold the very mesh from the list and not just
        // one of the same name.
        EXPECT_EQ(screen->_hair->sharedMeshAsset.get(), screen->cloth->hairMesh[c.expected].get());
    }
    screen->ChangeClothPath(7); // not a path: the arrows keep changing the hair
    EXPECT_EQ(screen->currentPath, CharacterPath::hair);
}

TEST_F(CustomizeScreen, SavingWritesTheModelsOwnNamesIntoTheSlotAndTheFileAndAsksForAnAd) {
    // Chooses the slot that SaveClothData writes to, which is why slot 0 is read back below.
    screen->SelectCharacter(0);
    screen->ChangeOutfit(catalogue->hairs[1]);
    screen->ChangeOutfit(catalogue->shirts[6]);
    screen->_shirt->material(); // the engine's own copy: "Cloth_Lilac (Instance)"
    screen->SaveClothData();
    const CharacterClothData& slot = data->characterCloths[0];
    EXPECT_TRUE(slot.m_hasData);
    EXPECT_EQ(slot.m_hairMesh, "Hair_Pigtails");
    EXPECT_EQ(slot.m_shirtMesh, "Dress_Princess");
    EXPECT_EQ(slot.m_shirtMaterial, "Cloth_Lilac");
    EXPECT_TRUE(slot.m_isDress);
    // The shorts were never picked here; they came with the dress and are saved as what the model
    // really wears.
    EXPECT_EQ(slot.m_shortMesh, "Character_KShorts");
    // Reads the file back from the data folder set in SetUp, so the save must have reached the
    // disk and not only the object in memory.
    std::ifstream file(temp.path / "user" / CharacterDataConvert::FileName);
    const auto doc = nlohmann::json::parse(file);
    EXPECT_EQ(doc["characterCloths"][0]["m_shirtMaterial"], "Cloth_Lilac");
    // Searches the whole journal, so other requests may come before or after this one.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "ShowAd Interstitial character_save"), journal.end());
}

TEST_F(CustomizeScreen, TheHandTakesSixStepsAndThenNeverComesBack) {
    auto* hand = engine::GameObject::Create("Hand");
    auto* animator = hand->AddComponent<engine::Animator>();
    // Five states serve six steps, because "Hand" is played three times, once before each of the
    // other stages.
    for (const char* state : {"Start", "Hand", "StateTwo", "StateThree", "End"}) animator->states.push_back({state});
    auto* tutorial = engine::GameObject::Create("Tutorial")->AddComponent<Tutorial>();
    tutorial->tutorialAnimator = animator;
    // Each row holds the trigger one SetState call fires and the state it leaves for the next
    // call: the first fires "Hand" and moves to StateTwo, the second fires "StateTwo" and moves to
    // Hand_1. The last row stays at End.
    const struct {
        const char* trigger;
        TutorialState next;
    } steps[] = {{"Hand", TutorialState::StateTwo},   {"StateTwo", TutorialState::Hand_1},
                 {"Hand", TutorialState::StateThree}, {"StateThree", TutorialState::Hand_2},
                 {"Hand", TutorialState::End},        {"End", TutorialState::End}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.trigger);
        // Checked before each call, so only the sixth step may mark the tutorial as done.
        EXPECT_NE(engine::PlayerPrefs::GetInt(Tutorial::DoneKey), 1);
        tutorial->SetState();
        EXPECT_EQ(tutorial->lastTriggerValue(), s.trigger);
        EXPECT_EQ(animator->GetCurrentStateName(), s.trigger);
        EXPECT_EQ(tutorial->currentState, s.next);
    }
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Tutorial::DoneKey), 1);
    engine::PlayerPrefs::ResetForTests(); // as a new run reads it from the file

    // A new object has no memory of the first one, so only the stored key can hold it back:
    // SetState fires nothing and the state stays at StateOne.
    auto* again = engine::GameObject::Create("Tutorial2")->AddComponent<Tutorial>();
    again->tutorialAnimator = animator;
    again->SetState();
    EXPECT_EQ(again->lastTriggerValue(), "");
    EXPECT_EQ(again->currentState, TutorialState::StateOne);
}

TEST_F(CustomizeScreen, ASwipeStepsOneStandWithinTheRowAndNoMovementRecentres) {
    auto* nav = engine::GameObject::Create("Nav")->AddComponent<NavigationCustom>();
    for (int i = 0; i < 3; ++i) {
        auto* stand = engine::GameObject::Create("Stand" + std::to_string(i));
        // The stands are placed at x = 0, 2.7 and 5.4, with the matching row positions 0, 1 and 2.
        stand->transform()->SetPosition({2.7f * static_cast<float>(i), 0, 0});
        nav->stands.push_back(stand->transform());
        nav->pos.push_back(static_cast<float>(i));
    }
    // The rows run in sequence and the index carries over: -50 at the first stand stays at 0, two
    // swipes of 80 reach 2, and a third is held there. Only the sign counts, as -1 moves back a
    // whole stand, while 0 leaves the index alone.
    const struct {
        float d;
        int expected;
    } cases[] = {{-50, 0}, {0, 0}, {80, 1}, {80, 2}, {80, 2}, {-1, 1}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        nav->MovePlatform(c.d);
        EXPECT_EQ(nav->index, c.expected);
    }
}

TEST_F(CustomizeScreen, ATabShowsItsOwnContentAndLookAndAsksForAnAd) {
    auto* tabs = engine::GameObject::Create("Tabs")->AddComponent<TabSystem>();
    for (int i = 0; i < 3; ++i) {
        auto* tab = engine::GameObject::Create("Tab" + std::to_string(i));
        auto* look = tab->AddComponent<ButtonTab>();
        // Both looks are children of the tab, so exactly one of the two should be active at any
        // time.
        look->activeObject = engine::GameObject::Create("On", tab->transform());
        look->inactiveObject = engine::GameObject::Create("Off", tab->transform());
        tabs->tabs.push_back(tab);
        // Contents are matched to tabs by index, so both lists must be filled in the same order.
        tabs->tabsContent.push_back(engine::GameObject::Create("Content" + std::to_string(i)));
    }
    tabs->SwithToTab(1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Checks all three tabs, so a switch that showed the new content without hiding the others
        // would fail.
        EXPECT_EQ(tabs->tabsContent[i]->activeSelf(), i == 1);
        EXPECT_EQ(tabs->tabs[i]->GetComponent<ButtonTab>()->activeObject->activeSelf(), i == 1);
        EXPECT_EQ(tabs->tabs[i]->GetComponent<ButtonTab>()->inactiveObject->activeSelf(), i != 1);
    }
    // The request must be the latest entry in the journal, so nothing may be recorded after it
    // during the switch.
    EXPECT_EQ(journal.back(), "ShowAd Interstitial switchtab");
}

} // namespace
