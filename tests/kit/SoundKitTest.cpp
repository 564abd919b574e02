/*
 * Checks how SoundKit shares out clips among fixed pools of audio sources for music, effects and
 * voice, and how its two preferences mute those pools and notify subscribers. The fixture makes
 * one kit in a fresh World and keeps the clips alive, so cases can work with raw pointers.
 * PlayClip takes the first source of a pool that is not playing, or the pool's first source when
 * all are busy, and most checks follow from that rule. Cases that need a clip to advance run
 * FrameLoop. The last case reads the scene file instead and compares it with the fields declared
 * in code.
 */
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioOutput.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "kit/KitComponents.h"
#include "engine/platform/Application.h"
#include "engine/scene/Resources.h"
#include "engine/time/FrameLoop.h"
#include "kit/SceneSound.h"
#include "kit/SoundKit.h"

using namespace engine;
using BramwickKit::SoundKit;
using BramwickKit::SoundKitChannel;

namespace {

// Stands in for a subscriber and keeps each value it is told, so a case can check the number and
// order of calls as well as the last value.
class Listener : public Component {
public:
    std::vector<bool> heard;
};

class KitSound : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents();
        BramwickKit::RegisterKitComponents();
        // The name given here, not the class name, is what the event log prints in brackets, as in
        // "ParentalControl (KitSoundListener)".
        ComponentRegistry::Register<Listener>("KitSoundListener");
        world.CreateScene("PersistentScene");
        kit = GameObject::Create("SoundKit")->AddComponent<SoundKit>();
    }

    // Makes a constant tone of seconds × 48000 samples, so Clip(0.1f) has 4800. The fixture owns
    // the clip; the returned pointer stays valid as the vector grows, because only the unique_ptr
    // moves.
    AudioClip* Clip(float seconds, const std::string& name = "clip") {
        clips.push_back(AudioClip::FromSamples(name, std::vector<float>(static_cast<std::size_t>(seconds * 48000), 0.3f), 1, 48000));
        return clips.back().get();
    }
    // Unwraps the references so that a whole pool can be compared with a list of raw pointers in
    // one check.
    std::vector<AudioSource*> Pool(const std::vector<Ref<AudioSource>>& pool) {
        std::vector<AudioSource*> out;
        for (const auto& s : pool) out.push_back(s.get());
        return out;
    }

    World world;
    SoundKit* kit = nullptr;
    std::vector<std::unique_ptr<AudioClip>> clips;
};

TEST_F(KitSound, CreationFillsThePoolsOnTheKitsObject) {
    ASSERT_TRUE(kit->audioListener);
    EXPECT_EQ(kit->audioListener->gameObject(), kit->gameObject());
    EXPECT_EQ(kit->gameObject()->name(), "SoundKit");
    EXPECT_EQ(kit->musicChannels.size(), 2u);
    EXPECT_EQ(kit->sfxChannels.size(), 4u);
    EXPECT_EQ(kit->voiceChannels.size(), 1u);
    const auto sources = kit->GetComponents<AudioSource>();
    // Two music, four effects and one voice source make 7, so the kit's object carries no source
    // outside the pools at this point.
    EXPECT_EQ(sources.size(), 7u);
    for (AudioSource* s : sources) {
        EXPECT_TRUE(s->bypassEffects && s->bypassListenerEffects && s->bypassReverbZones);
        EXPECT_FALSE(s->playOnAwake);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_FALSE(s->mute);
    }
    EXPECT_TRUE(kit->GetSoundPreference());
    EXPECT_TRUE(kit->GetMusicPreference());
}

TEST_F(KitSound, EachChannelPlaysOnTheFirstFreeSourceOfItsPool) {
    struct Case {
        SoundKitChannel channel;
        // Refers to the kit's own vector, so the sources checked are the ones that PlayClip picks
        // from.
        const std::vector<Ref<AudioSource>>& pool;
    };
    // The last row casts a number to the channel type to show that channel 7 falls back to the
    // effects pool.
    const Case cases[] = {{SoundKitChannel::MUSIC_CHANNEL, kit->musicChannels},
                          {SoundKitChannel::SFX_CHANNEL, kit->sfxChannels},
                          {SoundKitChannel::VOICE_CHANNEL, kit->voiceChannels},
                          {static_cast<SoundKitChannel>(7), kit->sfxChannels}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        // The effects pool is used by two rows, so sources left playing by the earlier one must be
        // stopped or its first source would not be free.
        for (const auto& s : c.pool) s->Stop();
        AudioSource* first = c.pool.front().get();
        // Leaves settings behind as an earlier user might; PlayClip has to put pitch, loop and
        // volume back to 1, false and 1.
        first->pitch = 2.0f;
        first->loop = true;
        first->volume = 0.2f;
        AudioClip* clip = Clip(1.0f);
        EXPECT_EQ(kit->PlayClip(clip, c.channel), first);
        EXPECT_EQ(first->clip.get(), clip);
        EXPECT_TRUE(first->isPlaying());
        EXPECT_EQ(first->pitch, 1.0f);
        EXPECT_FALSE(first->loop);
        EXPECT_EQ(first->volume, 1.0f);
        // The voice pool has a single source, so there is no second one to move on to.
        if (c.pool.size() > 1) {
            EXPECT_EQ(kit->PlayClip(Clip(1.0f), c.channel), c.pool[1].get());
        }
    }
    // The rounds above left effects sources playing; once they are stopped, the call without a
    // channel must pick source 0 again.
    for (const auto& s : kit->sfxChannels) s->Stop();
    EXPECT_EQ(kit->PlayClip(Clip(1.0f)), kit->sfxChannels[0].get()) << "no channel means effects";
}

// Five clips meet four sources: fx0 to fx3 fill sources 0 to 3, then fx4 takes source 0 while the
// other three keep playing their own clips.
TEST_F(KitSound, AFullPoolCutsOffItsFirstSource) {
    std::vector<AudioClip*> effects;
    std::vector<AudioSource*> used;
    for (int i = 0; i < 5; ++i) {
        effects.push_back(Clip(1.0f, "fx" + std::to_string(i)));
        used.push_back(kit->PlayClip(effects.back(), SoundKitChannel::SFX_CHANNEL));
    }
    const auto pool = Pool(kit->sfxChannels);
    EXPECT_EQ(std::vector<AudioSource*>(used.begin(), used.begin() + 4), pool);
    EXPECT_EQ(used[4], pool[0]) << "the fifth cuts off the first";
    EXPECT_EQ(pool[0]->clip.get(), effects[4]);
    EXPECT_EQ(pool[0]->time(), 0.0f);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(pool[static_cast<std::size_t>(i)]->clip.get(), effects[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(pool[static_cast<std::size_t>(i)]->isPlaying());
    }
    // The music pool is full at its third track.
    kit->PlayClip(Clip(5.0f), SoundKitChannel::MUSIC_CHANNEL);
    kit->PlayClip(Clip(5.0f), SoundKitChannel::MUSIC_CHANNEL);
    EXPECT_EQ(kit->PlayClip(Clip(5.0f), SoundKitChannel::MUSIC_CHANNEL), kit->musicChannels[0].get());
}

TEST_F(KitSound, ASourceIsFreeAgainOnceItsClipEnds) {
    kit->PlayClip(Clip(0.1f), SoundKitChannel::SFX_CHANNEL);
    kit->PlayClip(Clip(1.0f), SoundKitChannel::SFX_CHANNEL);
    // The 0.1 s clip has ended at 0.15 s, while the 1 s clip on source 1 goes on. The next two
    // clips therefore take source 0 and then skip to source 2.
    FrameLoop::RunSeconds(0.15f);
    EXPECT_EQ(kit->PlayClip(Clip(1.0f), SoundKitChannel::SFX_CHANNEL), kit->sfxChannels[0].get());
    EXPECT_EQ(kit->PlayClip(Clip(1.0f), SoundKitChannel::SFX_CHANNEL), kit->sfxChannels[2].get());
}

// A null clip still claims a source by the usual rule: the voice clip is cut off and its source is
// left silent.
TEST_F(KitSound, NoClipPlaysSilenceOnTheChosenSource) {
    AudioSource* s = kit->PlayClip(Clip(1.0f), SoundKitChannel::VOICE_CHANNEL);
    EXPECT_EQ(kit->PlayClip(nullptr, SoundKitChannel::VOICE_CHANNEL), s) << "a busy pool of one hands out its first";
    EXPECT_FALSE(s->isPlaying());
    // This overload is handed the source directly; with no source it returns null.
    EXPECT_EQ(kit->PlayClip(Clip(1.0f), static_cast<AudioSource*>(nullptr)), nullptr);
}

// Compares five playing sources: one from each pool, an empty channel made by the kit, and one on
// an unrelated object. The sound preference covers effects and voice together, the music
// preference only music.
TEST_F(KitSound, PreferencesMuteOnlyTheirPools) {
    AudioSource* music = kit->PlayClip(Clip(2.0f), SoundKitChannel::MUSIC_CHANNEL);
    AudioSource* sfx = kit->PlayClip(Clip(2.0f), SoundKitChannel::SFX_CHANNEL);
    AudioSource* voice = kit->PlayClip(Clip(2.0f), SoundKitChannel::VOICE_CHANNEL);
    AudioSource* band = kit->PlayClip(Clip(2.0f), kit->CreateEmptyChannel());
    AudioSource* room = GameObject::Create("Room")->AddComponent<AudioSource>();
    room->clip = Clip(2.0f);
    room->Play();

    kit->ToggleSoundPreference();
    EXPECT_FALSE(kit->GetSoundPreference());
    for (const auto* pool : {&kit->sfxChannels, &kit->voiceChannels})
        for (const auto& s : *pool) EXPECT_TRUE(s->mute);
    for (const auto& s : kit->musicChannels) EXPECT_FALSE(s->mute);
    EXPECT_FALSE(band->mute) << "empty channels are outside the pools";
    EXPECT_FALSE(room->mute);
    // A clip started while sound is off stays silent.
    EXPECT_TRUE(kit->PlayClip(Clip(1.0f))->mute);
    // Half a second of two-second clips, so none can have reached its end; a source that stopped
    // would have been stopped by muting.
    FrameLoop::RunSeconds(0.5f);
    for (AudioSource* s : {music, sfx, voice, band, room}) EXPECT_TRUE(s->isPlaying()) << "muted sources keep time";

    // Music goes off while sound comes back on, so each pool must follow its own preference and
    // not the latest toggle.
    kit->ToggleMusicPreference();
    kit->ToggleSoundPreference();
    EXPECT_TRUE(kit->GetSoundPreference());
    EXPECT_FALSE(kit->GetMusicPreference());
    for (const auto& s : kit->musicChannels) EXPECT_TRUE(s->mute);
    for (const auto* pool : {&kit->sfxChannels, &kit->voiceChannels})
        for (const auto& s : *pool) EXPECT_FALSE(s->mute);
    EXPECT_FALSE(band->mute);
}

// Rebuilds the whole log message for an exact comparison: a heading with True or False, one " --->
// " line for each name in who, and an end line without a line break after it.
std::string Expected(const char* what, bool value, const std::vector<std::string>& who) {
    std::string text = std::string("<color=green>") + what + " Preference Event: Now is " + (value ? "True" : "False") +
                       "</color>\nList of Delegates Listening:\n";
    for (const auto& w : who) text += " ---> " + w + "\n";
    return text + "End of Delegates List";
}

// Each preference starts on and is toggled three times: to false with nobody subscribed, to true
// with debugging on, and to false with it off. The panel hears only the last two, hence {true,
// false}.
TEST_F(KitSound, TogglesRaiseTheirEventsAndLogTheSubscribers) {
    struct Case {
        const char* what;
        BramwickKit::PreferenceEvent& event;
        void (SoundKit::*toggle)();
    };
    const Case cases[] = {{"Sound", kit->onSoundPreferenceChanged, &SoundKit::ToggleSoundPreference},
                          {"Music", kit->onMusicPreferenceChanged, &SoundKit::ToggleMusicPreference}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit->debugSoundKit = true;
        {
            // Each toggle has a capture in its own block, so records from one step cannot count
            // towards the next.
            LogCapture log;
            (kit->*c.toggle)();
            EXPECT_TRUE(log.Records().empty()) << "no subscriber: no log, even with debugSoundKit";
        }
        auto* panel = GameObject::Create("ParentalControl")->AddComponent<Listener>();
        auto* gone = GameObject::Create("Gone")->AddComponent<Listener>();
        c.event.Subscribe(panel, [panel](bool v) { panel->heard.push_back(v); });
        c.event.Subscribe(gone, [gone](bool v) { gone->heard.push_back(v); });
        // Three subscriptions are made, one with an owner destroyed here and one with no owner at
        // all. The expected log has two entries, the panel and a single "null".
        Object::DestroyImmediate(gone->gameObject());
        c.event.Subscribe(nullptr, [](bool) {});
        {
            LogCapture log;
            (kit->*c.toggle)();
            EXPECT_EQ(panel->heard, std::vector<bool>{true});
            ASSERT_EQ(log.Records().size(), 1u);
            EXPECT_EQ(log.Records()[0].level, LogLevel::Info);
            EXPECT_EQ(log.Records()[0].message, Expected(c.what, true, {"ParentalControl (KitSoundListener)", "null"}));
        }
        // The flag controls only the log line; the subscriber must still be called.
        kit->debugSoundKit = false;
        {
            LogCapture log;
            (kit->*c.toggle)();
            EXPECT_EQ(panel->heard, (std::vector<bool>{true, false}));
            EXPECT_TRUE(log.Records().empty());
        }
    }
}

// PersistentScene carries the kit and every shared clip, each a sound that renders.
TEST_F(KitSound, PersistentSceneSetsUpTheKitAndEverySharedClip) {
    std::ifstream in(Application::dataPath() + "/scenes/PersistentScene.scene.json");
    const auto scene = nlohmann::json::parse(in);
    const nlohmann::json* kits = nullptr;
    for (const auto& o : scene["objects"])
        if (o["name"] == "Kits") kits = &o;
    ASSERT_NE(kits, nullptr);
    std::map<std::string, nlohmann::json> byName;
    for (const auto& child : (*kits)["children"]) byName[child["name"]] = child;
    // Checked before indexing, since operator[] on a map would quietly insert an empty entry for a
    // missing name.
    ASSERT_TRUE(byName.count("SoundKit") && byName.count("SceneSound"));
    EXPECT_EQ(byName["SoundKit"]["components"][0]["type"], "SoundKit");
    const auto& sceneSound = byName["SceneSound"]["components"][0];
    ASSERT_EQ(sceneSound["type"], "SceneSound");

    const auto& declared = FieldsOf<SceneSound>().fields;
    // Equal counts, together with the contains check for each declared name, mean the scene has no
    // missing and no extra field. Adding a clip field to SceneSound means updating both numbers
    // and the scene file.
    ASSERT_EQ(declared.size(), 44u);
    const auto& fields = sceneSound["fields"];
    EXPECT_EQ(fields.size(), 44u);
    LogCapture log;
    for (const auto& f : declared) {
        SCOPED_TRACE(f->name);
        // Must stop the case on failure: fields is const, and reading a missing key of a const
        // JSON object is undefined.
        ASSERT_TRUE(fields.contains(f->name));
        std::vector<nlohmann::json> refs;
        // A field holds either one reference or an array of them; both become a list here, so an
        // empty array is caught by the check below.
        if (fields[f->name].is_array()) refs.assign(fields[f->name].begin(), fields[f->name].end());
        else refs.push_back(fields[f->name]);
        EXPECT_FALSE(refs.empty());
        for (const auto& r : refs) EXPECT_NE(Resources::Load<AudioClip>(r["resource"].get<std::string>()), nullptr) << r;
    }
    EXPECT_GE(fields["KidNormalSounds"].size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
