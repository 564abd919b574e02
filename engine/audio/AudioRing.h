#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Single-producer, single-consumer ring of interleaved stereo frames: the
/// main thread writes, the device thread reads, neither ever waits.
class AudioRing {
public:
    /// `frames` is rounded up to a power of two.
    explicit AudioRing(std::size_t frames) {
        std::size_t cap = 1;
        while (cap < frames) cap <<= 1;
        capacity = cap;
        buffer.assign(cap * 2, 0.0f);
    }

    std::size_t size() const { return capacity; }
    /// Frames waiting to be read.
    std::size_t available() const {
        return static_cast<std::size_t>(head.load(std::memory_order_acquire) - tail.load(std::memory_order_acquire));
    }

    /// Writes as many frames as fit; returns how many.
    std::size_t Write(const float* stereo, std::size_t frames) {
        const std::uint64_t h = head.load(std::memory_order_relaxed);
        const std::uint64_t t = tail.load(std::memory_order_acquire);
        const std::size_t n = std::min(frames, capacity - static_cast<std::size_t>(h - t));
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t at = static_cast<std::size_t>((h + i) & (capacity - 1)) * 2;
            buffer[at] = stereo[2 * i];
            buffer[at + 1] = stereo[2 * i + 1];
        }
        head.store(h + n, std::memory_order_release);
        return n;
    }

    /// Reads up to `frames`; returns how many.
    std::size_t Read(float* stereo, std::size_t frames) {
        const std::uint64_t t = tail.load(std::memory_order_relaxed);
        const std::uint64_t h = head.load(std::memory_order_acquire);
        const std::size_t n = std::min(frames, static_cast<std::size_t>(h - t));
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t at = static_cast<std::size_t>((t + i) & (capacity - 1)) * 2;
            stereo[2 * i] = buffer[at];
            stereo[2 * i + 1] = buffer[at + 1];
        }
        tail.store(t + n, std::memory_order_release);
        return n;
    }

private:
    std::vector<float> buffer;
    std::size_t capacity = 0;
    std::atomic<std::uint64_t> head{0}; // frames written
    std::atomic<std::uint64_t> tail{0}; // frames read
};

} // namespace engine
