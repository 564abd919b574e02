/*
 * Checks the ad manager while its service has not been initialised: it can be obtained, swallows
 * requests quietly and does not hold up a scene change. The first two tests call the manager
 * directly, and the last one reaches it through GameManager::LoadScene.
 */
#include "tests/game/GameFixture.h"

#include <filesystem>

using engine::LogCapture;
using services::AdManager;
using services::AdType;

namespace gametest {
namespace {

using GameAdManager = GameFixture;

TEST_F(GameAdManager, IsMadeOnFirstUseAndKeptAcrossLoads) {
    AdManager* service = AdManager::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->gameObject()->name(), "(singleton) AdManager");
    EXPECT_EQ(service->gameObject()->scene(), world.persistentScene());
    EXPECT_FALSE(service->isAdServiceInitialized());
}

TEST_F(GameAdManager, BeforeTheServiceIsUpEveryRequestIsDroppedSilently) {
    for (bool inReview : {false, true}) {
        SCOPED_TRACE(inReview);
        services::GameConfig::InReview = inReview;
        AdManager* service = AdManager::Instance();
        // Capture begins after Instance, so messages from creating the manager do not count, only
        // those from the requests.
        LogCapture log;
        for (AdType type : {AdType::Interstitial, AdType::InterstitialOpen, AdType::Rewarded, AdType::AppOpen})
            service->ShowAd(type, "loadscene");
        service->HideMREC();
        service->LoadAdManual();
        EXPECT_TRUE(log.Records().empty());
        EXPECT_FALSE(service->isAdServiceInitialized());
    }
    // Nothing was shown, so nothing was reported.
    EXPECT_FALSE(std::filesystem::exists(data.path / "user" / "events.jsonl"));
}

TEST_F(GameAdManager, ARealManagerBehindLoadSceneStillLetsTheSceneChange) {
    // The set-up with the real manager instead of the recorder.
    world.SetActiveScene(world.CreateScene("Persistent", 0));
    world.BeginBatch();
    manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    ui = engine::GameObject::Create("UIController")->AddComponent<UIController>();
    curtain = MakeCurtain(ui->transform());
    // Assigned inside the batch, so the controller has its curtain before EndBatch completes the
    // objects.
    ui->curtain = curtain;
    world.EndBatch();
    Frames(1);
    curtain->Hide(nullptr);
    LoadNow("First");
    manager->LoadScene("Second");
    // Ample time for the curtain and the load. No ad can finish here, so a load that waited for
    // one would still show "First".
    Seconds(3.0f);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Second", "DontDestroyOnLoad"}));
    // This test never calls AdManager::Instance, so finding the object means the load path asked
    // for it. It sits in the scene that outlives the change.
    ASSERT_NE(world.FindObjectOfType<AdManager>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<AdManager>()->gameObject()->name(), "(singleton) AdManager");
}

} // namespace
} // namespace gametest
