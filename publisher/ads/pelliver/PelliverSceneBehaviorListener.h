#pragma once
// Tells the ad network when the app goes to the background and comes back: a scene component
// on the persistent scene object "PelliverSceneBehaviorListener", which the ad-network mediator
// makes. It follows the engine's application pause. Main thread only.

#include "platform/core/Connection.h"
#include "platform/engine/scene/Component.h"
#include "platform/sdk/AdNetwork.h"

namespace Quenmark {

class PelliverSceneBehaviorListener final : public hm::engine::Component {
public:
    static constexpr const char* kSceneObjectName = "PelliverSceneBehaviorListener";

    // Not owned; null: pauses reach no network.
    void SetNetwork(hm::sdk::IAdNetwork* network) { network_ = network; }
    void OnApplicationPause(bool paused);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    hm::sdk::IAdNetwork* network_ = nullptr;
    hm::core::Connection pause_;
};

}  // namespace Quenmark
