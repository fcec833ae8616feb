#pragma once
// A callback list of the kind scene data carries (a spawn point's "on destroyed" event): its
// persistent listeners are the ones the scene asset sets up, its runtime listeners are added by
// code. Only persistent listeners count for `GetPersistentEventCount`; `Invoke` calls the
// persistent ones, then the runtime ones, each in the order added. A listener that throws is
// logged and the others still run. Main thread only.

#include <functional>
#include <vector>

namespace BWK::Hollowmere::ECS::Code::Simulation {

class PersistentEvent {
public:
    using Listener = std::function<void()>;

    void AddPersistentListener(Listener listener) { persistent_.push_back(std::move(listener)); }
    void AddListener(Listener listener) { runtime_.push_back(std::move(listener)); }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    void Invoke() const;

private:
    std::vector<Listener> persistent_;
    std::vector<Listener> runtime_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
