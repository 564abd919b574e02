#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

/// Where the mix goes. Null: nowhere, but playback time runs exactly as
/// with a device. Sdl: the default sound device (48 kHz float stereo).
enum class AudioOutputKind { Null, Sdl };
constexpr auto EnumTable(AudioOutputKind) {
    return std::array{std::pair{AudioOutputKind::Null, "null"}, std::pair{AudioOutputKind::Sdl, "sdl"}};
}

/// The current world's audio output. Null until something asks for Sdl
/// (the window, or `--set audio=sdl`). Audio never fails the game: a device
/// that cannot open logs one warning and leaves the Null output.
class AudioOutput {
public:
    static constexpr int SampleRate = 48000;
    static constexpr int Channels = 2;

    /// Returns the kind actually open afterwards.
    static AudioOutputKind Open(AudioOutputKind kind);
    static AudioOutputKind Current();
    /// Back to Null.
    static void Close();
    /// Waits (up to `maxSeconds` of real time) until the device played all
    /// that was mixed; true when it did. At once with the Null output.
    static bool Drain(float maxSeconds);

    /// Output frames mixed since the world's mixer was made.
    static std::int64_t framesMixed();
    /// Frames the device could not take (mixed faster than it plays).
    static std::int64_t framesDropped();
    /// Called with every mixed block (interleaved stereo), with any output;
    /// the mix is then computed even for Null. Empty function to stop.
    static void SetMonitor(std::function<void(const float* stereo, int frames)> monitor);
};

/// Registers the "Sounds/..." resource loader and the `audio` runner
/// setting; safe to call more than once.
void RegisterAudio();

} // namespace engine
