/*
 * Drives food and serving containers by hand and checks what a player would see and hear. The
 * eating cases start a drag, send the head receiver one over-call per frame through HoldOverHead,
 * then read the food state, the stage views, the character's eyes and the sound channels. The
 * pouring cases call a ServingReceiver placed on the container, while a ServedProbe on the server
 * counts the pours. Receivers are called directly, so a test that needs an exit or a drop has to
 * send it itself.
 */
#include "engine/log/Debug.h"
#include "tests/game/interaction/FoodFixture.h"

using namespace foodtest;

namespace {

class Eating : public FoodFixture {
protected:
    void SetUp() override {
        FoodFixture::SetUp();
        character = MakeCharacter();
    }
    CharacterPose* pose() const { return character->CharacterPose(); }
    Character* character = nullptr;
};

TEST_F(Eating, ThreeBitesComeAfterOneSecondThenEveryTwoAndTheFoodStaysEmpty) {
    Food cookie = MakeFood("Cookie", 3);
    StartDrag(cookie.parts);
    // The food state is also the index of the view shown during a drag: state 0 shows view 0,
    // state 1 shows view 1, and state 3 of three views shows none.
    EXPECT_EQ(Stages(*cookie.eatable), (std::vector<bool>{true, false, false}));
    // HoldOverHead turns seconds into whole frames at 60 a second: 0.95 gives 57 and 0.1 gives 6,
    // so the first bite has to fall between frames 57 and 63. The later windows are frames 177 to
    // 183 and 297 to 303, which bracket 3 s and 5 s.
    HoldOverHead(character, cookie, 0.95f);
    EXPECT_EQ(cookie.eatable->foodStateValue(), 0);
    EXPECT_FALSE(Played(eating));
    HoldOverHead(character, cookie, 0.1f);
    EXPECT_EQ(cookie.eatable->foodStateValue(), 1) << "first bite at 1 s";
    EXPECT_TRUE(Played(eating));
    EXPECT_TRUE(Shown(pose()->EyesSmile)) << "chewing";
    EXPECT_EQ(Stages(*cookie.eatable), (std::vector<bool>{false, true, false}));
    HoldOverHead(character, cookie, 1.9f);
    EXPECT_EQ(cookie.eatable->foodStateValue(), 1);
    HoldOverHead(character, cookie, 0.1f);
    EXPECT_EQ(cookie.eatable->foodStateValue(), 2) << "second bite 2 s later";
    HoldOverHead(character, cookie, 1.9f);
    EXPECT_EQ(cookie.eatable->foodStateValue(), 2);
    HoldOverHead(character, cookie, 0.1f);
    EXPECT_EQ(cookie.eatable->foodStateValue(), 3) << "third bite 2 s after that";
    EXPECT_EQ(Stages(*cookie.eatable), (std::vector<bool>{false, false, false}));
    HoldOverHead(character, cookie, 3.0f);
    EXPECT_EQ(cookie.eatable->foodStateValue(), 3) << "without a disposable facet it stays empty";
    EXPECT_TRUE(cookie.parts.drag->IsDragging);
    EXPECT_TRUE(cookie.parts.interactable->gameObject()->activeSelf());
}

TEST_F(Eating, MovingAwayCancelsThePendingBiteAndComingBackWaitsOneSecondAgain) {
    Food cookie = MakeFood("Cookie", 3);
    StartDrag(cookie.parts);
    CharacterReceiver* head = ReceiverOf(character, CharacterBodyPart::HEAD);
    HoldOverHead(character, cookie, 1.05f);
    ASSERT_EQ(cookie.eatable->foodStateValue(), 1);
    // HoldOverHead only sends over-calls, so leaving the head has to be reported here. The exit
    // frees the food but keeps the bites already taken.
    head->OnDragExit(cookie.parts.interactable);
    EXPECT_FALSE(cookie.eatable->isBusyValue());
    Seconds(3);
    EXPECT_EQ(cookie.eatable->foodStateValue(), 1) << "the second bite was cancelled";
    HoldOverHead(character, cookie, 0.95f);
    EXPECT_EQ(cookie.eatable->foodStateValue(), 1);
    HoldOverHead(character, cookie, 0.1f);
    EXPECT_EQ(cookie.eatable->foodStateValue(), 2) << "1 s after coming back, not 2";
}

TEST_F(Eating, NoBiteUnlessTheFoodIsInTheFingerAndNotWorn) {
    Food cookie = MakeFood("Cookie", 3);
    // Without StartDrag the 90 over-calls pass the one-second mark and still have no effect.
    HoldOverHead(character, cookie, 1.5f);
    EXPECT_EQ(cookie.eatable->foodStateValue(), 0) << "not dragged";
    EXPECT_FALSE(Played(eating));
}

TEST_F(Eating, FoodTheyDoNotLikeOnlySurprisesThem) {
    // MakeFood runs this callback before its batch ends, so the setting is in place when the
    // component wakes.
    Food broccoli = MakeFood("Broccoli", 3, [](InteractableEatable& e) { e.CharactersLikeIt = false; });
    StartDrag(broccoli.parts);
    // Four seconds would be enough for the bites at 1 s and 3 s, so a state of 0 shows that
    // dislike blocks them and does not just delay the first.
    HoldOverHead(character, broccoli, 4.0f);
    EXPECT_TRUE(Shown(pose()->EyesSurprise));
    EXPECT_FALSE(Shown(pose()->EyesNormal));
    EXPECT_EQ(broccoli.eatable->foodStateValue(), 0);
    EXPECT_FALSE(Played(eating));
    ReceiverOf(character, CharacterBodyPart::HEAD)->OnDragExit(broccoli.parts.interactable);
    EXPECT_TRUE(Shown(pose()->EyesNormal));
    EXPECT_FALSE(Shown(pose()->EyesSurprise));
    EXPECT_EQ(broccoli.eatable->eatingCharacterValue(), nullptr);
}

TEST_F(Eating, DrinksPlayTheDrinkingSound) {
    Food milk = MakeFood("Milk", 2, [](InteractableEatable& e) { e.IsDrink = true; });
    StartDrag(milk.parts);
    HoldOverHead(character, milk, 1.05f);
    EXPECT_TRUE(Played(drinking));
    EXPECT_FALSE(Played(eating));
}

TEST_F(Eating, RefillSoundsFoodAlwaysADrinkOnlyWhenNotFull) {
    struct Case {
        const char* name;
        bool drink;
        bool startsFull;
        bool expectFoodSound, expectLiquidSound;
    };
    for (const Case c : {Case{"food, full", false, true, true, false}, Case{"food, empty", false, false, true, false},
                         Case{"drink, full", true, true, false, false}, Case{"drink, empty", true, false, false, true}}) {
        SCOPED_TRACE(c.name);
        Food f = MakeFood(c.name, 2, [&](InteractableEatable& e) {
            e.IsDrink = c.drink;
            e.IsEmpty = !c.startsFull;
        });
        // Played looks for a clip assigned to a channel, not for one still sounding, so clips left
        // by the previous row would count for this one.
        for (const auto& source : kit->sfxChannels) source->clip = nullptr;
        f.eatable->Refill(0);
        EXPECT_EQ(Played(foodRefill), c.expectFoodSound);
        EXPECT_EQ(Played(liquidRefill), c.expectLiquidSound);
        EXPECT_TRUE(f.eatable->IsFull());
        // Refilling turns on both stage views, unlike a drag, which leaves a single one showing.
        EXPECT_EQ(Stages(*f.eatable), (std::vector<bool>{true, true}));
    }
}

TEST_F(Eating, AnAlternativeContentTakesStageZeroForGood) {
    Food bowl = MakeFood("Bowl", 2, [](InteractableEatable& e) { e.IsEmpty = true; }, 2);
    // A refill type n above zero means AlternativeViews[n - 1], so type 2 picks index 1. Both
    // pointers are taken before the refill, because afterwards FoodViews[0] is the soup and the
    // old view can no longer be reached through that list.
    GameObject* soup = bowl.eatable->AlternativeViews[1].get();
    GameObject* ownFood = bowl.eatable->FoodViews[0].get();
    EXPECT_FALSE(soup->activeSelf());
    bowl.eatable->Refill(2);
    EXPECT_TRUE(soup->activeSelf());
    EXPECT_FALSE(ownFood->activeSelf()) << "the replaced content does not stay beside it";
    EXPECT_FALSE(bowl.eatable->AlternativeViews[0]->activeSelf());
    EXPECT_EQ(bowl.eatable->FoodViews[0].get(), soup);
    bowl.eatable->Clean();
    EXPECT_FALSE(soup->activeSelf());
    // Type 0 refills with whatever FoodViews[0] holds now; it does not undo the earlier swap.
    bowl.eatable->Refill(0);
    EXPECT_TRUE(soup->activeSelf()) << "stage 0 is the soup from now on";
    EXPECT_FALSE(ownFood->activeSelf());
}

TEST_F(Eating, ARefillTypeWithoutContentIsLoggedAndIgnored) {
    Food bowl = MakeFood("Bowl", 2, [](InteractableEatable& e) { e.IsEmpty = true; }, 1);
    // One alternative makes 0 and 1 the valid types, so -1 and 2 lie just outside on either side.
    for (int type : {-1, 2}) {
        SCOPED_TRACE(type);
        engine::LogCapture log;
        bowl.eatable->Refill(type);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no content for refill type"));
        EXPECT_FALSE(bowl.eatable->IsFull());
        EXPECT_FALSE(Played(foodRefill));
    }
}

// Fault: a plate in front of the head took the drop, so the head never got
// its exit and the food stayed busy: no character could ever eat it again.
TEST_F(Eating, FoodTakenByAReceiverInFrontOfTheHeadCanBeEatenAgain) {
    Food cookie = MakeFood("Cookie", 3);
    StartDrag(cookie.parts);
    // Thirty frames are half the wait for a first bite: the food is already busy while its state
    // is still 0.
    HoldOverHead(character, cookie, 0.5f);
    ASSERT_TRUE(cookie.eatable->isBusyValue());
    EndDrag(cookie.parts); // the head was not in the drag's own list: no exit from it
    EXPECT_FALSE(cookie.eatable->isBusyValue());
    EXPECT_EQ(cookie.eatable->eatingCharacterValue(), nullptr);
    // Only half a second of the wait was left, so two seconds would reveal a bite that survived
    // the drop.
    Seconds(2);
    EXPECT_EQ(cookie.eatable->foodStateValue(), 0) << "the pending bite went with the gesture";
    StartDrag(cookie.parts);
    HoldOverHead(character, cookie, 1.05f);
    EXPECT_EQ(cookie.eatable->foodStateValue(), 1);
}

class Serving : public FoodFixture {};

TEST_F(Serving, AJugTipsOverAnEmptyGlassOnceAndNotOverAFullOne) {
    Parts jug = MakeServer("Jug", InteractableType::JUG);
    Food glass = MakeFood("Glass", 2, [](InteractableEatable& e) {
        e.IsEmpty = true;
        e.IsDrink = true;
    });
    ServingReceiver* receiver = ServingOn(glass, InteractableType::JUG);
    auto* server = jug.interactable->InteractableServing();
    auto* probe = jug.interactable->GetComponent<ServedProbe>();
    // 120 frames are 2 s, twice the length of the tipping, with an over-call in each. The calls
    // made after the jug is upright find a full glass and must not start a second pour.
    for (int frame = 0; frame < 120; ++frame) {
        receiver->OnDraggingOver(jug.interactable);
        Frames(1);
        // Six frames are about 0.1 s, still inside the first 0.2 s of the tipping.
        if (frame == 5) {
            EXPECT_TRUE(server->IsBusy) << "tipping";
        }
    }
    EXPECT_TRUE(glass.eatable->IsFull());
    EXPECT_EQ(probe->served, 1) << "once per serving";
    EXPECT_TRUE(Played(liquidRefill));
    EXPECT_FALSE(server->IsBusy) << "back upright after 0.2 + 0.4 + 0.4 s";
    EXPECT_NEAR(jug.view->transform()->localPosition().magnitude(), 0.0f, 1e-4f);

    receiver->OnDraggingOver(jug.interactable);
    EXPECT_FALSE(server->IsBusy) << "a full glass: no tipping";
    EXPECT_EQ(probe->served, 1);
    glass.eatable->Clean();
    receiver->OnDraggingOver(jug.interactable);
    EXPECT_TRUE(server->IsBusy);
    // The count is up right after the call, with no frame stepped, so a pour is reported when the
    // tipping starts and not when the jug is upright again.
    EXPECT_EQ(probe->served, 2);
}

TEST_F(Serving, NothingIsPouredWhenTheServerOrTheContainerIsNotReady) {
    struct Case {
        const char* name;
        InteractableType serverType;
        bool hasContent;
        bool busy;
        bool coveredCluster;
    };
    // Each row spoils one condition and leaves the others good; the receiver below accepts a JUG
    // throughout.
    for (const Case c : {Case{"another kind of server", InteractableType::TEAPOT, true, false, false},
                         Case{"nothing in the jug", InteractableType::JUG, false, false, false},
                         Case{"the jug is still pouring", InteractableType::JUG, true, true, false},
                         Case{"the glass sits in a covered holder", InteractableType::JUG, true, false, true}}) {
        SCOPED_TRACE(c.name);
        Parts jug = MakeServer(std::string("Jug ") + c.name, c.serverType);
        auto* server = jug.interactable->InteractableServing();
        server->HasContent = c.hasContent;
        server->IsBusy = c.busy;
        world.BeginBatch();
        GameObject* holderObject = GameObject::Create("Holder");
        GameObject* group = GameObject::Create("Group", holderObject->transform());
        auto* holder = holderObject->AddComponent<ReceiverCluster>();
        holder->ClusterGroup = group->transform();
        holder->MaxClusterMembers = 1;
        holder->IsCovered = true;
        world.EndBatch();
        Food glass = MakeFood(std::string("Glass ") + c.name, 1, [&](InteractableEatable& e) {
            e.IsEmpty = true;
            // The cluster facet has to be added before the glass wakes, which is why it is done in
            // this callback and not after MakeFood.
            if (c.coveredCluster) e.gameObject()->AddComponent<InteractableCluster>()->ParentCluster = holder;
        });
        if (c.coveredCluster) holder->CollectInteractableCluster(glass.parts.interactable->InteractableCluster(), true);
        ServingOn(glass, InteractableType::JUG)->OnDraggingOver(jug.interactable);
        EXPECT_FALSE(glass.eatable->IsFull());
        EXPECT_EQ(jug.interactable->GetComponent<ServedProbe>()->served, 0);
    }
}

TEST_F(Serving, DroppingTheJugWhileItTipsPutsItsViewBackAtOnce) {
    Parts jug = MakeServer("Jug", InteractableType::JUG);
    Food glass = MakeFood("Glass", 1, [](InteractableEatable& e) { e.IsEmpty = true; });
    StartDrag(jug);
    ServingOn(glass, InteractableType::JUG)->OnDraggingOver(jug.interactable);
    Seconds(0.15f);
    // The view must have left its origin here, or the zero checks after the drop would pass
    // without any tipping.
    ASSERT_GT(jug.view->transform()->localPosition().y, 0.1f);
    EndDrag(jug);
    EXPECT_FALSE(jug.interactable->InteractableServing()->IsBusy);
    EXPECT_EQ(jug.view->transform()->localPosition(), Vector3::zero());
    // A full second covers the whole tipping, so a tween still alive would have moved the view by
    // now.
    Seconds(1);
    EXPECT_EQ(jug.view->transform()->localPosition(), Vector3::zero()) << "no turn-back left running";
}

} // namespace
