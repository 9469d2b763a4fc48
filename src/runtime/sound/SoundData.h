#pragma once
// A sound's samples, which may still be being made on a worker thread when the game asks for the
// sound. Its length is known from the definition beforehand, so channels, their timers and the
// record never wait for it; the mixer plays silence until the samples are there.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace rt::sound {

class SoundData {
public:
    // Samples still to come, `frames` of them.
    explicit SoundData(size_t frames) : frames_(frames) {}
    // Samples there at once.
    explicit SoundData(std::vector<float> samples);
    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;

    size_t frames() const { return frames_; }
    // Whether the samples are there (any thread; the audio callback asks this).
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // The samples, waiting for them while they are being made.
    const std::vector<float>& samples() const;
    // Hands over the samples (from any thread), padded with silence or cut to frames().
    void fill(std::vector<float> samples);

private:
    size_t frames_;
    std::vector<float> samples_;
    std::atomic<bool> ready_{false};
    mutable std::mutex m_;
    mutable std::condition_variable cv_;
};

using SoundDataPtr = std::shared_ptr<SoundData>;

}  // namespace rt::sound
