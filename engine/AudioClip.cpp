#include "engine/AudioClip.h"

#include <algorithm>

namespace VornEngine {

AudioClip::AudioClip(std::string name, int32_t samples, int32_t channels, int32_t frequency)
    : name_(std::move(name)),
      samples_(std::max(samples, 0)),
      channels_(std::max(channels, 1)),
      frequency_(std::max(frequency, 1)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int32_t lengthSamples, int32_t channels,
                                             int32_t frequency) {
    return std::make_shared<AudioClip>(std::move(name), lengthSamples, channels, frequency);
}

}  // namespace VornEngine
