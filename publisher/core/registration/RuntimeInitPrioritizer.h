#pragma once
// Start-up actions of the publisher layer that must run in a fixed order (load-time hooks have
// none): registered by priority, run on the first frame after `Setup`, lowest priority first.
//
//   RuntimeInitPrioritizer::OnRun(0, "Mediator.Insert", [] { ... });   // advert mediators
//   RuntimeInitPrioritizer::OnRun(1, "Ads.Setup", [] { ... });         // then the ads facade
//
// A scene component on the persistent scene object "RuntimeInitPrioritizer". Within a priority
// actions run in registration order, each name once (a second registration of a name is
// ignored). An action that throws ends the run, logged as an error naming it; the ones after it
// do not run. After the run the list is cleared, and actions registered later are kept but never
// run. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/scene/Component.h"

namespace Quenmark {

class RuntimeInitPrioritizer final : public hm::engine::Component {
public:
    static constexpr const char* kSceneObjectName = "RuntimeInitPrioritizer";
    using Action = std::function<void()>;

    // The load-time hook: makes the scene object and its component once.
    static void Setup();
    static void OnRun(std::uint32_t priority, std::string name, Action onRun);
    // The component; null before `Setup`.
    static RuntimeInitPrioritizer* Instance();
    // Actions waiting (registered and not run).
    static size_t PendingCount();
    static void ResetForTests();

protected:
    void Start() override;
};

}  // namespace Quenmark
