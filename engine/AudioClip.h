#pragma once
// A clip of sound: its name, sample count, channel count and sample rate, and the length in
// seconds these give. Headless: a clip holds no samples and nothing plays it aloud; sources
// play it by the clock alone (AudioSource).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Object.h"

namespace VornEngine {

class AudioClip : public Object {
public:
    // Samples per channel, channels and samples per second; channels and frequency below 1 are
    // taken as 1, a negative sample count as 0.
    static std::shared_ptr<AudioClip> Create(std::string name, int32_t lengthSamples, int32_t channels,
                                             int32_t frequency);

    const std::string& name() const { return name_; }
    int32_t samples() const { return samples_; }
    int32_t channels() const { return channels_; }
    int32_t frequency() const { return frequency_; }
    // Seconds.
    float length() const { return static_cast<float>(static_cast<double>(samples_) / frequency_); }

    AudioClip(std::string name, int32_t samples, int32_t channels, int32_t frequency);

private:
    std::string name_;
    int32_t samples_;
    int32_t channels_;
    int32_t frequency_;
};

}  // namespace VornEngine
