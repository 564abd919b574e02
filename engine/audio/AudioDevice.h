#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// A real sound device fed by the main thread. Writes never block: what
/// does not fit is dropped and counted.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Interleaved stereo at AudioOutput::SampleRate.
    virtual void Write(const float* stereo, int frames) = 0;
    virtual bool Drain(double maxSeconds) = 0;
    virtual std::int64_t dropped() const = 0;
};

/// The default SDL2 device, or null with `error` set.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(std::string& error);

} // namespace engine
