#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioRing.h"

namespace engine {

namespace {

// The device asks for 512 frames (~11 ms) at a time; the ring holds ~0.7 s
// so a burst of fast frames is not lost at once.
constexpr int DeviceFrames = 512;
constexpr std::size_t RingFrames = 32768;
// Playback starts (and restarts after running dry) only with this much
// queued: frames arrive every ~17 ms, the device asks every ~11 ms.
constexpr std::size_t PrimeFrames = 2048;

class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice() : ring(RingFrames) {}
    ~SdlAudioDevice() override {
        if (id != 0) SDL_CloseAudioDevice(id);
        if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        subsystem = true;
        SDL_AudioSpec want{};
        want.freq = AudioOutput::SampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = AudioOutput::Channels;
        want.samples = DeviceFrames;
        want.callback = &SdlAudioDevice::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No allowed changes: SDL converts to whatever the hardware takes.
        id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (id == 0) {
            error = SDL_GetError();
            return false;
        }
        SDL_PauseAudioDevice(id, 0);
        return true;
    }

    void Write(const float* stereo, int frames) override {
        const std::size_t n = ring.Write(stereo, static_cast<std::size_t>(frames));
        dropCount.fetch_add(static_cast<std::int64_t>(frames) - static_cast<std::int64_t>(n), std::memory_order_relaxed);
    }

    bool Drain(double maxSeconds) override {
        flushing.store(true, std::memory_order_release);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        bool done = ring.available() == 0;
        while (!done && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            done = ring.available() == 0;
        }
        // The last block handed to SDL still has to reach the device.
        if (done) std::this_thread::sleep_for(std::chrono::milliseconds(2 * 1000 * DeviceFrames / AudioOutput::SampleRate));
        flushing.store(false, std::memory_order_release);
        return done;
    }

    std::int64_t dropped() const override { return dropCount.load(std::memory_order_relaxed); }

private:
    static void SDLCALL Callback(void* self, Uint8* stream, int bytes) {
        static_cast<SdlAudioDevice*>(self)->Fill(reinterpret_cast<float*>(stream),
                                                 static_cast<std::size_t>(bytes) / (sizeof(float) * AudioOutput::Channels));
    }

    void Fill(float* out, std::size_t frames) {
        const std::size_t queued = ring.available();
        const bool flush = flushing.load(std::memory_order_acquire);
        if (!primed && queued < PrimeFrames && !flush) {
            std::memset(out, 0, frames * sizeof(float) * AudioOutput::Channels);
            return;
        }
        primed = true;
        const std::size_t got = ring.Read(out, frames);
        if (got < frames) {
            std::memset(out + got * AudioOutput::Channels, 0, (frames - got) * sizeof(float) * AudioOutput::Channels);
            primed = false; // ran dry: wait for a cushion again
        }
    }

    AudioRing ring;
    SDL_AudioDeviceID id = 0;
    bool subsystem = false;
    bool primed = false; // device thread only
    std::atomic<bool> flushing{false};
    std::atomic<std::int64_t> dropCount{0};
};

} // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(std::string& error) {
    auto device = std::make_unique<SdlAudioDevice>();
    if (!device->Open(error)) return nullptr;
    return device;
}

} // namespace engine
