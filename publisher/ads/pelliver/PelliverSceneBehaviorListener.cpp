/*
 * Holds a connection to the application's pause signal from Awake to OnDestroy and hands every
 * change to the network, or drops it while none is set.
 */
#include "publisher/ads/pelliver/PelliverSceneBehaviorListener.h"

#include "platform/engine/Engine.h"

namespace Quenmark {

void PelliverSceneBehaviorListener::Awake() {
    pause_ = hm::engine::Engine::Instance().GetApplication().Paused.Connect(
        [this](bool paused) { OnApplicationPause(paused); });
}

void PelliverSceneBehaviorListener::OnDestroy() { pause_.Reset(); }

void PelliverSceneBehaviorListener::OnApplicationPause(bool paused) {
    if (network_) network_->OnApplicationPause(paused);
}

}  // namespace Quenmark
