#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"

namespace engine {

/// The game's synthesised sounds. A recipe data/sounds/<P>.json is the
/// resource "Sounds/<P>": `Resources::Load<AudioClip>("Sounds/OnTapSound")`
/// renders data/sounds/OnTapSound.json on first use, and scene files refer
/// to it as {"resource": "Sounds/OnTapSound"}. The clip is named after the
/// file ("OnTapSound").
class SoundLibrary {
public:
    static constexpr std::string_view Prefix = "Sounds/";

    /// The recipes' folder, <data>/sounds.
    static std::string Folder();
    /// Resource paths of every recipe, sorted ("Sounds/Music/SunnyDay" …).
    static std::vector<std::string> List();
    /// Reads and renders one recipe by resource path. Thread-safe.
    static bool RenderPath(std::string_view path, RenderedSound& out, std::string& error);
    /// The clip of a resource path, null when there is no such recipe (an
    /// invalid recipe is logged as an error once per world). Takes what was
    /// rendered ahead; else the clip comes with its length and channels and
    /// renders (or takes from the workers) its samples when first read.
    static std::unique_ptr<AudioClip> Make(std::string_view path);
    /// Starts rendering every recipe of the folder on `threads` workers (0:
    /// two, or one on two cores) at the lowest priority, and returns at once:
    /// a game idling between frames has its sounds ready before they are
    /// loaded, and a busy one renders each on first load. Once per world;
    /// destroying the world stops the workers.
    static void RenderAhead(int threads = 0);
    /// Renders every recipe not rendered yet, on `threads` threads with
    /// this one (0: one per core), and waits. Returns the sounds ready for
    /// loading; invalid recipes are logged.
    static int Preload(int threads = 0);
};

} // namespace engine
