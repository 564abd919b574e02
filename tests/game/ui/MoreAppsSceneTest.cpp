/*
 * Runs the shipped persistent scene with a catalogue from the loopback server and checks the
 * cross-promotion popups in landscape and portrait. A pass resets the game, makes a world, sets
 * the screen, serves a bundle and only then starts the scene, since the scene reads these settings
 * as it comes up. From there the tests use real finger events and the UI controller, and keep
 * pictures of what is on screen. The server and its host setting are made once in SetUp and serve
 * every pass of a test.
 */
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/game/ShippedGame.h"

#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/BundleArchive.h"
#include "engine/platform/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/FullScreenPopup.h"
#include "game/ui/MoreAppsAd.h"
#include "game/ui/MoreAppsButton.h"
#include "game/ui/MoreAppsPopup.h"
#include "game/ui/ParentalGate.h"
#include "services/ads/FamiliesMode.h"
#include "services/crosspromo/MoreAppsSettings.h"
#include "tools/bundle/BundleFolder.h"
#include "tools/catalogue_server/CatalogueServer.h"

using engine::SceneManager;
using engine::Screen;
using nlohmann::json;

namespace gametest {
namespace {

/// The screen set on its own (no letterbox), as a device of that shape gives it.
void SetScreen(int width, int height) {
    Screen::width = Screen::displayWidth = width;
    Screen::height = Screen::displayHeight = height;
    // The raised version marks the size as changed for code that compares it with the one it last
    // saw.
    ++Screen::sizeVersion;
}

/// The shipped persistent scene and popups, fed a catalogue of `apps` other
/// apps (the sample's pictures and texts, in turn) by the loopback server.
class GameMoreAppsScene : public ::testing::Test {
protected:
    void SetUp() override {
        ResetState();
        engine::HttpClient::SetLockstep(true);
        // The server has to be running before its host can be handed to the settings in the next
        // step.
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(services::MoreAppsSettings::SetHostOverride(server.host()));
    }
    /// Each run of the game starts from nothing but its data folder.
    void ResetState() { StartShippedGame(out.path.string()); }
    // Lockstep, host override, families mode and screen are global, so they are put back here for
    // whatever test runs next.
    void TearDown() override {
        engine::HttpClient::SetLockstep(false);
        services::MoreAppsSettings::ResetForTests();
        services::FamiliesMode::ResetForTests();
        Screen::Reset();
        EndShippedGame();
    }

    void Serve(int apps) {
        std::map<std::string, std::string> files;
        std::string error;
        ASSERT_TRUE(playhouse_tools::ReadBundleFolder(SourceDir() + "/data/moreapps/sample", files, error)) << error;
        const json sample = json::parse(files["catalogue.json"]);
        json units = json::array();
        for (int i = 0; i < apps; ++i) {
            // The sample's units are reused in a circle. If it holds three, app 3 takes unit 0
            // again and app 9 does too.
            json unit = sample["moreAppsUnits"][i % sample["moreAppsUnits"].size()];
            // Ids have to differ even where units repeat, and they count from 0, so the tenth app
            // is "games.maker.app9".
            unit["id"] = "games.maker.app" + std::to_string(i);
            unit["androidAppId"] = "games.maker.app" + std::to_string(i);
            // From the fourth app on, the title gets its position as a suffix to tell the repeats
            // apart: i = 3 adds " 4".
            if (i >= 3) unit["titleEN"] = unit["titleEN"].get<std::string>() + " " + std::to_string(i + 1);
            units.push_back(unit);
        }
        // Only the catalogue text is replaced; the pictures read from the sample folder stay in
        // the bundle.
        files["catalogue.json"] = json{{"moreAppsUnits", units}}.dump();
        server.SetBundle(engine::BundleArchive::Write(files, error), 1);
        ASSERT_TRUE(error.empty()) << error;
    }
    /// Straight into the persistent scene, until the curtain is open and the catalogue is in.
    UIController* Start() {
        // EXPECT is used because ASSERT can't appear in a function that returns a value. A failed
        // start therefore still returns, and callers must check the result for null.
        EXPECT_TRUE(SceneManager::LoadBuildList());
        EXPECT_TRUE(SceneManager::LoadSceneAsync("PersistentScene"));
        engine::FrameLoop::RunSeconds(3.5f);
        UIController* ui = UIController::instance();
        GameManager* manager = GameManager::instance();
        // The chain stops at the first null, so a missing object gives a failed check and not a
        // crash.
        EXPECT_TRUE(ui && manager && manager->adBundleLoader && manager->adBundleLoader->isAdBundleLoaded());
        return ui;
    }
    static void Tap(engine::Vector2 at) {
        engine::Input::PushPointer(engine::PointerPhase::Down, 0, at);
        // Down and up get a frame each, so that the press is seen before the release.
        engine::FrameLoop::Step(1.0f / 60);
        engine::Input::PushPointer(engine::PointerPhase::Up, 0, at);
        engine::FrameLoop::Step(1.0f / 60);
    }
    /// A finger pushing the content up by `pixels`, slowly enough not to glide far.
    static void Swipe(engine::Vector2 from, float pixels) {
        engine::Input::PushPointer(engine::PointerPhase::Down, 0, from);
        engine::FrameLoop::Step(1.0f / 60);
        for (int i = 1; i <= 30; ++i) {
            // Positions are worked out from the start point, so rounding doesn't build up and the
            // last step lands exactly on the target. A push of 432 pixels moves 14.4 a frame for
            // half a second.
            engine::Input::PushPointer(engine::PointerPhase::Move, 0, {from.x, from.y + pixels * i / 30});
            engine::FrameLoop::Step(1.0f / 60);
        }
        engine::FrameLoop::RunSeconds(0.2f); // held still: no fling
        engine::Input::PushPointer(engine::PointerPhase::Up, 0, {from.x, from.y + pixels});
        engine::FrameLoop::Step(1.0f / 60);
        engine::FrameLoop::RunSeconds(0.5f);
    }
    static void Keep(const std::string& name) {
        // The image and error text are not examined, so no check depends on them.
        engine::Image image;
        std::string error;
        Picture(name, image, error);
    }

    testsupport::TempDir out;
    playhouse_tools::CatalogueServer server;
};

struct Shape {
    const char* name;
    int width, height;
    // The two shapes use separate popup objects, so the name shows which one the controller
    // picked.
    const char* popupName;
};
const Shape shapes[] = {{"landscape", 1920, 1080, "MoreAppsPopup"}, {"portrait", 1080, 1920, "MoreAppsPopupPortrait"}};

TEST_F(GameMoreAppsScene, TenAppsScrollIntoViewAndTheLastOneTakesATap) {
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        ResetState();
        // Declared inside the loop so that the objects of one pass are gone before the next
        // begins.
        engine::World world;
        // Must come before the start, as the shape decides which popup is used.
        SetScreen(shape.width, shape.height);
        Serve(10);
        UIController* ui = Start();
        ASSERT_NE(ui, nullptr);
        ui->ShowMoreApps();
        engine::FrameLoop::RunSeconds(0.5f);
        MoreAppsPopup* popup = ui->moreAppsPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->gameObject()->name(), shape.popupName);
        EXPECT_EQ(ui->actualPopup(), popup);
        std::vector<MoreAppsAd*> tiles;
        // Tiles that are switched off are left out, so the count covers only apps on show.
        for (engine::Transform* child : popup->adsGroup->children())
            if (child->gameObject()->activeSelf()) tiles.push_back(child->gameObject()->GetComponent<MoreAppsAd>());
        ASSERT_EQ(tiles.size(), 10u) << "every app has a tile";
        MoreAppsAd* last = tiles.back();
        EXPECT_EQ(last->Id, "games.maker.app9");
        const auto* last_rt = static_cast<const engine::RectTransform*>(last->transform());
        // Makes sure the swipes below have something to do; a tile visible from the start would
        // prove nothing about scrolling.
        EXPECT_FALSE(engine::ui::ScrollRect::ShowsPoint(last->gameObject(), engine::RectTransform::ScreenCenter(*last_rt)))
            << "below the view at first";

        const engine::Vector2 first = engine::RectTransform::ScreenCenter(*static_cast<const engine::RectTransform*>(
            tiles.front()->transform()));
        // Eight swipes are the limit. If they don't suffice, the ASSERT after the loop fails
        // instead of the loop running on.
        for (int swipe = 0; swipe < 8; ++swipe) {
            const engine::Vector2 at = engine::RectTransform::ScreenCenter(*last_rt);
            if (engine::ui::ScrollRect::ShowsPoint(last->gameObject(), at) && at.y > 0) break;
            // At a height of 1080 the finger goes from 324 up to 756. It starts in the first
            // tile's column, so a swipe mistaken for a tap could open something.
            Swipe({first.x, static_cast<float>(shape.height) * 0.3f}, static_cast<float>(shape.height) * 0.4f);
        }
        // Read again because the last swipe moved the tile; the tap has to land where it is now.
        const engine::Vector2 at = engine::RectTransform::ScreenCenter(*last_rt);
        ASSERT_TRUE(engine::ui::ScrollRect::ShowsPoint(last->gameObject(), at)) << "scrolled into view";
        EXPECT_GT(at.y, 0.0f);
        EXPECT_EQ(ui->actualPopup(), popup) << "swiping opened nothing";
        Keep(std::string("MoreApps-") + shape.name + "-scrolled.png");
        Tap(at);
        engine::FrameLoop::RunSeconds(0.5f);
        ASSERT_TRUE(ui->parentalGate);
        // The tap must lead to the gate and not straight to the store.
        EXPECT_EQ(ui->actualPopup(), ui->parentalGate.get()) << "the last tile asks a grown-up";
        EXPECT_EQ(ui->parentalGate->parentalGateReason(), "TapOnMoreAppsAd");
    }
}

TEST_F(GameMoreAppsScene, EveryPromotionIsMarkedAsAnAdWhileFamiliesModeIsOn) {
    const bool modes[] = {true, false};
    for (const Shape& shape : shapes) {
        for (bool families : modes) {
            SCOPED_TRACE(std::string(shape.name) + (families ? ", families on" : ", families off"));
            ResetState();
            engine::World world;
            SetScreen(shape.width, shape.height);
            // Set after the reset and before the start, so the scene comes up in the right mode.
            services::FamiliesMode::Set(families);
            Serve(3);
            UIController* ui = Start();
            ASSERT_NE(ui, nullptr);
            GameManager::instance()->SetGameState(GameState::GameTitle);
            // The button waits for the title state and then slides in, so it needs these seconds
            // before its badge is read.
            engine::FrameLoop::RunSeconds(2.5f);
            MoreAppsButton* button = nullptr;
            for (MoreAppsButton* b : world.FindObjectsOfType<MoreAppsButton>()) button = b;
            // The pointer is still null if the search found no button, and the test stops here.
            ASSERT_TRUE(button && button->adBadge);
            // The badge counts as shown only if its parents are active as well, which activeSelf
            // would not tell.
            EXPECT_EQ(button->adBadge->activeInHierarchy(), families) << "the button";

            ui->ShowMoreApps();
            engine::FrameLoop::RunSeconds(0.5f);
            const std::string suffix = std::string(shape.name) + (families ? "-families" : "-plain") + ".png";
            Keep("MoreApps-" + suffix);
            int shown = 0;
            for (engine::Transform* child : ui->moreAppsPopup()->adsGroup->children()) {
                if (!child->gameObject()->activeSelf()) continue;
                ++shown;
                MoreAppsAd* tile = child->gameObject()->GetComponent<MoreAppsAd>();
                ASSERT_TRUE(tile->adBadge);
                EXPECT_EQ(tile->adBadge->activeInHierarchy(), families) << tile->Id;
            }
            // Without this count, the badge checks in the loop would pass even if no tile were
            // active.
            EXPECT_EQ(shown, 3);
            // Closed first so that the full-screen popup can become the actual one.
            ui->moreAppsPopup()->OnTapCloseButton();
            engine::FrameLoop::RunSeconds(0.5f);

            FullScreenPopup* full = ui->fullScreenPopup();
            ASSERT_NE(full, nullptr);
            full->Show();
            engine::FrameLoop::RunSeconds(0.5f);
            EXPECT_EQ(ui->actualPopup(), full);
            ASSERT_TRUE(full->adBadge);
            EXPECT_EQ(full->adBadge->activeInHierarchy(), families) << "the full-screen popup";
            Keep("FullScreen-" + suffix);
        }
    }
}

} // namespace
} // namespace gametest
