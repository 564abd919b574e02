/*
 * Checks that sounds rendered ahead on worker threads match sounds rendered on the spot, and that
 * a load need not wait for a worker. The first group drives a SoundRenderQueue directly, with a
 * render callback that parks the single worker on one path, so job states can be checked at a
 * known moment. The second group goes through SoundLibrary and Resources inside a World: it
 * compares clips, tears worlds down with rendering under way, and counts the errors a bad recipe
 * logs.
 */
#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundRenderQueue.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/platform/Application.h"
#include "engine/scene/Resources.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Renders on the calling thread, past any queue, to give the reference samples. A failed render is
// reported but does not stop the test, so the caller goes on with whatever is in `out`.
RenderedSound Inline(const std::string& path) {
    RenderedSound out;
    std::string error;
    EXPECT_TRUE(SoundLibrary::RenderPath(path, out, error)) << error;
    return out;
}

/// A queue of real recipes whose one worker holds `Held` mid-render until
/// released, and which notes the thread each sound last rendered on.
class HeldWorker : public ::testing::Test {
protected:
    static constexpr const char* Held = "Sounds/OnTapSound";
    static constexpr const char* Unclaimed = "Sounds/GenericButton";
    static constexpr const char* Later = "Sounds/OnDrop";

    void SetUp() override {
        queue = std::make_unique<SoundRenderQueue>(
            std::vector<std::string>{Held, Unclaimed, Later}, 1, true,
            [this](const std::string& path, RenderedSound& out, std::string& error) {
                {
                    // The lock covers only the map write. Held across the wait below, it would
                    // block renders on the test thread and RenderedOn, and the worker would never
                    // be released.
                    std::lock_guard lock(mutex);
                    renderedOn[path] = std::this_thread::get_id();
                }
                // Renders on the test thread pass straight through; only the worker parks. A
                // promise can be set, and its future fetched, just once, so this branch may run
                // only once per test.
                if (path == Held && std::this_thread::get_id() != testThread) {
                    started.set_value();
                    release.get_future().wait();
                }
                return SoundLibrary::RenderPath(path, out, error);
            });
        // From here on the worker is known to be inside the callback for Held, so the other two
        // paths are still queued when the test body starts.
        started.get_future().wait();
    }
    void TearDown() override {
        // A test that stops early at an ASSERT leaves the worker parked, so it is let go before
        // the queue is destroyed. The flag prevents a second set_value, which would throw.
        if (!released) release.set_value();
        queue.reset();
    }

    std::thread::id RenderedOn(const std::string& path) {
        std::lock_guard lock(mutex);
        // A path that was not rendered gives a default id, which equals no running thread.
        return renderedOn[path];
    }

    const std::thread::id testThread = std::this_thread::get_id();
    std::promise<void> started, release;
    bool released = false;
    std::mutex mutex;
    std::map<std::string, std::thread::id> renderedOn;
    // Declared last, so it is destroyed before the promises, mutex and map its callback refers to.
    std::unique_ptr<SoundRenderQueue> queue;
};

TEST_F(HeldWorker, EverySoundEqualsItsInlineRenderWhoeverRendersIt) {
    EXPECT_EQ(queue->StateOf(Held), SoundRenderQueue::JobState::Rendering);
    EXPECT_EQ(queue->StateOf(Unclaimed), SoundRenderQueue::JobState::Queued);

    // Nobody has claimed it: rendered here, at once.
    auto unclaimed = queue->Take(Unclaimed);
    ASSERT_TRUE(unclaimed && unclaimed->ok) << (unclaimed ? unclaimed->error : "");
    EXPECT_EQ(RenderedOn(Unclaimed), std::this_thread::get_id());
    EXPECT_EQ(unclaimed->value.samples, Inline(Unclaimed).samples);

    // The worker has it in hand: the load does not wait for it, and gets the
    // same samples; the worker's, when they come, are dropped.
    auto held = queue->Take(Held);
    ASSERT_TRUE(held && held->ok);
    // The worker noted its own id for Held before it parked; the render made by Take came later
    // and replaced it.
    EXPECT_EQ(RenderedOn(Held), std::this_thread::get_id());
    EXPECT_EQ(held->value.samples, Inline(Held).samples);
    EXPECT_EQ(queue->StateOf(Held), SoundRenderQueue::JobState::Taken);
    release.set_value();
    released = true;
    // Later may be rendered by this thread or by the freed worker. Either way it must be done on
    // return, and the worker's late result must not turn Held from Taken back to Done.
    queue->MakeAll();
    EXPECT_EQ(queue->StateOf(Held), SoundRenderQueue::JobState::Taken);
    EXPECT_EQ(queue->readyCount(), 1); // only the one nobody has loaded yet

    auto later = queue->Take(Later);
    ASSERT_TRUE(later && later->ok);
    EXPECT_EQ(later->value.samples, Inline(Later).samples);

    // Each result is handed over once; other paths were never queued.
    EXPECT_FALSE(queue->Take(Held));
    EXPECT_EQ(queue->StateOf(Held), SoundRenderQueue::JobState::Taken);
    EXPECT_FALSE(queue->Take("Sounds/OnDrag"));
    EXPECT_FALSE(queue->StateOf("Sounds/OnDrag"));
}

TEST_F(HeldWorker, RenderAllFinishesTheRestAndWaitsForTheWorker) {
    // MakeAll blocks the test thread until the worker is done, so another thread has to release
    // it. Releasing before the call would let the worker pick up Later, and the check of who
    // rendered it would depend on luck.
    std::thread releaser([this] {
        // Released only once RenderAll has done everything nobody claimed.
        while (queue->StateOf(Later) != SoundRenderQueue::JobState::Done) std::this_thread::yield();
        release.set_value();
    });
    queue->MakeAll();
    releaser.join();
    // Set after the join, so only the test thread touches this flag.
    released = true;
    EXPECT_EQ(queue->readyCount(), 3);
    EXPECT_EQ(RenderedOn(Later), std::this_thread::get_id());
    EXPECT_TRUE(queue->TakeFailures().empty());
}

// ------------------------------------------------- through the library --

class SoundLibraryAhead : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterEngineComponents(); }
};

TEST_F(SoundLibraryAhead, ClipsRenderedAheadEqualInlineOnes) {
    World world;
    SoundLibrary::RenderAhead(3);
    LogCapture log;
    for (const std::string& path : SoundLibrary::List()) {
        SCOPED_TRACE(path);
        const auto* clip = Resources::Load<AudioClip>(path);
        ASSERT_NE(clip, nullptr);
        const RenderedSound expected = Inline(path);
        EXPECT_EQ(clip->channels(), expected.channels);
        // The four-iterator form compares lengths too, so a clip that is too short or too long
        // fails.
        EXPECT_TRUE(std::equal(clip->data().begin(), clip->data().end(), expected.samples.begin(), expected.samples.end()));
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SoundLibraryAhead, WorldsDestroyedWhileWorkersRenderShutDownCleanly) {
    for (int round = 0; round < 4; ++round) {
        World world;
        SoundLibrary::RenderAhead(4);
        // Rounds 1 and 3 also load a clip while the workers are busy, rounds 0 and 2 do not.
        if (round % 2) {
            EXPECT_NE(Resources::Load<AudioClip>("Sounds/OnTapSound"), nullptr);
        }
    } // each world joins its workers mid-way through the list
    World world; // and the next one starts afresh
    SoundLibrary::RenderAhead(2);
    EXPECT_NE(Resources::Load<AudioClip>("Sounds/Music/SunnyDay"), nullptr);
}

TEST_F(SoundLibraryAhead, ABrokenRecipeLogsOnceAndGivesNoClip) {
    testsupport::TempDir data;
    data.Write("sounds/Broken.json", R"({"length": 0.5, "layers": [{"type": "bell"}]})");
    data.Write("sounds/Fine.json", R"({"length": 0.2, "layers": [{"type": "tone"}]})");
    auto dir = std::make_unique<testsupport::EnvOverride>("PLAYHOUSE_DATA", data.path.string());
    Application::ResetForTests();
    enum class Ahead { None, InBackground, Preloaded };
    // Each way of reaching the clip gets its own World and LogCapture, so the error counts start
    // from zero.
    for (Ahead ahead : {Ahead::None, Ahead::InBackground, Ahead::Preloaded}) {
        SCOPED_TRACE(static_cast<int>(ahead));
        World world;
        LogCapture log;
        if (ahead == Ahead::InBackground) SoundLibrary::RenderAhead(1);
        if (ahead == Ahead::Preloaded) {
            EXPECT_EQ(SoundLibrary::Preload(2), 1);
        }
        EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Broken"), nullptr);
        // The second failing load must give null again without logging a second error.
        EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Broken"), nullptr);
        EXPECT_NE(Resources::Load<AudioClip>("Sounds/Fine"), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, "[Audio] "), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, "Broken.json: layers[0]: type"), 1);
    }
    // The override is dropped before the reset; the other way round, the reset would run with the
    // temporary folder still in force.
    dir.reset();
    Application::ResetForTests();
}

} // namespace
