/*
 * Hands out a new silent audio device per call, keeping SilentAudioDevice out of the header.
 */
#include "platform/engine/HeadlessBackend.h"

#include "platform/engine/audio/SilentAudioDevice.h"

namespace hm::engine {

std::unique_ptr<IAudioDevice> HeadlessBackend::CreateAudioDevice() { return std::make_unique<SilentAudioDevice>(); }

}  // namespace hm::engine
