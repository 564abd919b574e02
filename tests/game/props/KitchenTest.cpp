#include <algorithm>
#include <string>
#include <vector>

#include "game/interaction/IDisposeEvents.h"
#include "game/interaction/InteractableDisposable.h"
#include "game/interaction/InteractableServing.h"
#include "game/props/Bin.h"
#include "game/props/CookingPan.h"
#include "game/props/Jug.h"
#include "game/props/PanReceiver.h"
#include "tests/game/interaction/InteractionFixture.h"

using namespace interactiontest;

namespace {

class DisposeCount : public engine::Component, public IDisposeEvents {
public:
    void OnDispose() override { ++disposed; }
    int disposed = 0;
};

/// The kitchen's bin, pan and jug built as the room builds them, with the
/// shared clips they play.
class Kitchen : public InteractionFixture {
protected:
    Kitchen() {
        smokeClip = Clip("OnSmoke");
        successClip = Clip("OnSuccess");
        refillClip = Clip("JarRefill");
        sounds->OnSmoke = smokeClip;
        sounds->OnSuccess = successClip;
        sounds->JarRefill = refillClip;
    }

    /// A thing that can be thrown away (or not), with a counter of its disposals.
    Parts Thing(const std::string& name, InteractableType kind, bool disposable) {
        world.BeginBatch();
        Parts p = MakeInteractable(name, {0, 1, 0});
        p.interactable->InteractableType = kind;
        if (disposable) {
            p.interactable->gameObject()->AddComponent<InteractableDisposable>()->RespawnAfterDispose = false;
            counts.push_back(p.interactable->gameObject()->AddComponent<DisposeCount>());
        }
        world.EndBatch();
        Frames(1);
        return p;
    }

    Bin* MakeBin() {
        world.BeginBatch();
        GameObject* bin = GameObject::Create("Bin");
        lid = GameObject::Create("Lid", bin->transform())->transform();
        lid->SetLocalPosition({0, 1, 0});
        Bin* b = bin->AddComponent<Bin>();
        b->BinTopView = lid;
        b->BinTopPositionClosed = {0, 1, 0};
        b->BinTopPositionOpen = {0.4f, 1.3f, 0};
        b->BinTopRotationOpen = {0, 0, -65};
        world.EndBatch();
        Frames(1);
        return b;
    }

    struct Pan {
        Parts parts;
        CookingPan* pan;
        PanReceiver* receiver;
        GameObject* content;
    };
    Pan MakePan() {
        world.BeginBatch();
        Parts p = MakeInteractable("Pan", {2, 1, 0});
        p.interactable->InteractableType = InteractableType::BOWL_REFILLER;
        p.interactable->gameObject()->AddComponent<InteractableServing>()->HasContent = false;
        GameObject* content = GameObject::Create("Food", p.view->transform());
        CookingPan* pan = p.interactable->gameObject()->AddComponent<CookingPan>();
        pan->PanContent = content;
        PanReceiver* receiver = GameObject::Create("PanReceiver", p.interactable->transform())->AddComponent<PanReceiver>();
        receiver->CookingPan = pan;
        world.EndBatch();
        Frames(1);
        return {p, pan, receiver, content};
    }

    struct JugParts {
        Parts parts;
        Jug* jug;
        InteractableServing* serving;
        GameObject* content;
    };
    JugParts MakeJug() {
        world.BeginBatch();
        Parts p = MakeInteractable("Jug", {-2, 1, 0});
        p.interactable->InteractableType = InteractableType::GLASSFILLER;
        auto* serving = p.interactable->gameObject()->AddComponent<InteractableServing>();
        GameObject* content = GameObject::Create("Water", p.view->transform());
        Jug* jug = p.interactable->gameObject()->AddComponent<Jug>();
        jug->JugContent = content;
        world.EndBatch();
        Frames(1);
        return {p, jug, serving, content};
    }

    bool Playing(engine::AudioClip* clip) const {
        return std::any_of(kit->sfxChannels.begin(), kit->sfxChannels.end(),
                           [&](const auto& s) { return s && s->isPlaying() && s->clip.get() == clip; });
    }

    engine::AudioClip* smokeClip = nullptr;
    engine::AudioClip* successClip = nullptr;
    engine::AudioClip* refillClip = nullptr;
    engine::Transform* lid = nullptr;
    std::vector<DisposeCount*> counts;
};

TEST_F(Kitchen, TheBinOpensForWhatCanBeThrownAwayAndSwallowsIt) {
    Bin* bin = MakeBin();
    Parts food = Thing("Cookie", InteractableType::GENERIC, true);

    bin->OnDraggingOver(food.interactable);
    Seconds(0.5f);
    EXPECT_TRUE(bin->IsOpen());
    EXPECT_NEAR(lid->localPosition().x, 0.4f, 1e-3f);
    bin->OnDragExit(food.interactable);
    Seconds(0.4f);
    EXPECT_FALSE(bin->IsOpen());
    EXPECT_NEAR(lid->localPosition().x, 0, 1e-3f) << "leaving closes the lid";

    bin->OnDraggingOver(food.interactable);
    EXPECT_TRUE(bin->OnDragEndedOverThis(food.interactable));
    EXPECT_EQ(counts[0]->disposed, 1);
    EXPECT_TRUE(Playing(smokeClip));
    Seconds(0.4f);
    EXPECT_FALSE(bin->IsOpen());
    EXPECT_NEAR(lid->localPosition().y, 1, 1e-3f) << "the lid shuts after swallowing";
}

TEST_F(Kitchen, TheBinRefusesWhatCannotBeThrownAwayAndLeavesItsLidAlone) {
    Bin* bin = MakeBin();
    for (InteractableType kind : {InteractableType::CHARACTER, InteractableType::GLASS}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Parts keep = Thing("Keep", kind, false);
        bin->OnDraggingOver(keep.interactable);
        Seconds(0.5f);
        EXPECT_FALSE(bin->IsOpen());
        EXPECT_FALSE(bin->OnDragEndedOverThis(keep.interactable)) << "falls or returns as refused drops do";
        EXPECT_TRUE(keep.interactable->gameObject()->activeSelf());
        EXPECT_FALSE(Playing(smokeClip));
    }
    EXPECT_FALSE(bin->OnDragEndedOverThis(nullptr));
}

TEST_F(Kitchen, EachIngredientFillsThePanAStepUntilFull) {
    Pan pan = MakePan();
    EXPECT_FALSE(pan.content->activeSelf());
    EXPECT_FALSE(pan.pan->IsFull());
    Parts carrot = Thing("Carrot", InteractableType::COOKING_INGREDIENT, true);
    struct Step {
        int fills;
        float height;
    };
    for (Step s : {Step{1, 0.6f}, Step{2, 0.8f}, Step{3, 1.0f}, Step{3, 1.0f}}) {
        SCOPED_TRACE(s.fills);
        EXPECT_TRUE(pan.receiver->OnDragEndedOverThis(carrot.interactable));
        EXPECT_TRUE(pan.pan->IsFull());
        EXPECT_EQ(pan.pan->Fills(), s.fills);
        EXPECT_TRUE(pan.content->activeSelf());
        EXPECT_NEAR(pan.content->transform()->localScale().y, s.height, 1e-5f);
        EXPECT_TRUE(pan.parts.interactable->InteractableServing()->HasContent);
    }
    EXPECT_EQ(counts[0]->disposed, 4) << "every ingredient is used up";
    EXPECT_TRUE(Playing(successClip));

    pan.pan->EmptyContent();
    EXPECT_FALSE(pan.pan->IsFull());
    EXPECT_FALSE(pan.content->activeSelf());
    EXPECT_FALSE(pan.parts.interactable->InteractableServing()->HasContent);
    EXPECT_TRUE(pan.receiver->OnDragEndedOverThis(carrot.interactable));
    EXPECT_NEAR(pan.content->transform()->localScale().y, 0.6f, 1e-5f) << "a washed pan starts again from one";
}

TEST_F(Kitchen, ThePanRefusesAnythingButIngredients) {
    Pan pan = MakePan();
    for (InteractableType kind : {InteractableType::GENERIC, InteractableType::FRUIT, InteractableType::CHARACTER}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Parts other = Thing("Other", kind, true);
        EXPECT_FALSE(pan.receiver->OnDragEndedOverThis(other.interactable));
        EXPECT_FALSE(pan.pan->IsFull());
        EXPECT_EQ(counts.back()->disposed, 0);
    }
    EXPECT_FALSE(Playing(successClip));
}

TEST_F(Kitchen, TheJugPoursThreeTimesAndRefillsOnlyOnceItHasPoured) {
    JugParts jug = MakeJug();
    EXPECT_TRUE(jug.serving->HasContent);
    jug.jug->Refill();
    EXPECT_FALSE(Playing(refillClip)) << "a full jug takes no water";

    struct Pour {
        bool hasContent;
        bool shown;
    };
    int n = 0;
    for (Pour p : {Pour{true, true}, Pour{true, true}, Pour{false, false}}) {
        SCOPED_TRACE(++n);
        jug.jug->OnServedContent();
        EXPECT_EQ(jug.serving->HasContent, p.hasContent);
        EXPECT_EQ(jug.content->activeSelf(), p.shown);
        if (p.shown) {
            EXPECT_NEAR(jug.content->transform()->localScale().y, 0.5f, 1e-5f) << "half height";
        }
    }
    jug.jug->Refill();
    EXPECT_TRUE(Playing(refillClip));
    EXPECT_TRUE(jug.serving->HasContent);
    EXPECT_TRUE(jug.content->activeSelf());
    EXPECT_NEAR(jug.content->transform()->localScale().y, 1, 1e-5f);
    EXPECT_EQ(jug.jug->ServingsLeft(), 3);
}

} // namespace
