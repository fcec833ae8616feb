#include "foundation/statemachine/Fsm.h"

#include "platform/core/Exceptions.h"

namespace Skerrow::StateMachine {

Fsm::Fsm(hm::ecs::Filter& baseFilter, EntityCallback onStateChanged)
    : baseFilter(&baseFilter), onStateChanged(std::move(onStateChanged)) {
    // Every transition calls it; an empty one would fail each of them after its state was set.
    if (!this->onStateChanged) throw hm::core::ArgumentNullException("onStateChanged");
}

void Fsm::Execute() {
    RequireNotExecuting();
    executing = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{executing};
    for (const auto& runner : stateRunners) runner();
    for (const auto& runner : transitionRunners) runner();
}

void Fsm::RequireNotExecuting() const {
    // The runner lists must not change while Execute walks them.
    if (executing) throw hm::core::InvalidOperationException("[Fsm] States and transitions cannot be registered while Execute runs");
}

const Fsm::Chain& Fsm::ChainOf(const std::unordered_map<hm::ecs::ComponentTypeId, Chain>& chains,
                               hm::ecs::ComponentTypeId state) const {
    static const Chain empty;  // a state without actions
    auto found = chains.find(state);
    return found == chains.end() ? empty : found->second;
}

}  // namespace Skerrow::StateMachine
