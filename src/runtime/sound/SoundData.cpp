/*
 * Hands a sound's samples from the rendering thread to its readers: fill() stores them under the
 * mutex and wakes waiting readers, and those who find the flag set skip the lock.
 */
#include "runtime/sound/SoundData.h"

namespace rt::sound {

SoundData::SoundData(std::vector<float> samples) : frames_(samples.size()), samples_(std::move(samples)) {
    ready_.store(true, std::memory_order_release);
}

const std::vector<float>& SoundData::samples() const {
    if (!ready()) {
        std::unique_lock lock(m_);
        cv_.wait(lock, [this] { return ready(); });
    }
    return samples_;
}

void SoundData::fill(std::vector<float> samples) {
    samples.resize(frames_, 0.0f);
    {
        std::lock_guard lock(m_);
        samples_ = std::move(samples);
        // Set after the move, so whoever sees the flag also sees the samples.
        ready_.store(true, std::memory_order_release);
    }
    cv_.notify_all();
}

}  // namespace rt::sound
