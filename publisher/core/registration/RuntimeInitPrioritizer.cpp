/*
 * Collects named start-up actions in one process-wide table and runs them when the engine starts
 * the component that Setup creates. OnRun needs no component, so registering may come before
 * Setup, but it has to come before Start to take part in the run. The component holds no data of
 * its own: Start and the static methods share State().
 */
#include "publisher/core/registration/RuntimeInitPrioritizer.h"

#include <exception>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/Ref.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "RuntimeInitPrioritizer";

struct NamedAction {
    std::string name;
    RuntimeInitPrioritizer::Action run;
};

struct PrioritizerState {
    hm::engine::Ref<RuntimeInitPrioritizer> instance;
    // The map iterates by ascending key, which gives the priority order; the vector keeps the
    // order of registration.
    std::map<std::uint32_t, std::vector<NamedAction>> onRun;
};

PrioritizerState& State() {
    static PrioritizerState state;
    return state;
}

}  // namespace

void RuntimeInitPrioritizer::Setup() {
    if (State().instance) return;
    hm::engine::SceneManager& scenes = hm::engine::Engine::Instance().Scenes();
    hm::engine::SceneObject& object = scenes.CreateObject(kSceneObjectName);
    State().instance = &object.AddComponent<RuntimeInitPrioritizer>();
    scenes.DontDestroyOnLoad(object);
}

void RuntimeInitPrioritizer::OnRun(std::uint32_t priority, std::string name, Action onRun) {
    // An empty function would throw when called and so end the whole run; it is dropped here.
    if (!onRun) return;
    std::vector<NamedAction>& bucket = State().onRun[priority];
    for (const NamedAction& action : bucket)
        if (action.name == name) return;
    bucket.push_back({std::move(name), std::move(onRun)});
}

RuntimeInitPrioritizer* RuntimeInitPrioritizer::Instance() { return State().instance.Get(); }

size_t RuntimeInitPrioritizer::PendingCount() {
    size_t count = 0;
    for (const auto& [priority, bucket] : State().onRun) count += bucket.size();
    return count;
}

void RuntimeInitPrioritizer::ResetForTests() { State() = PrioritizerState{}; }

void RuntimeInitPrioritizer::Start() {
    // Takes the table out before running, so an action may call OnRun without disturbing these
    // loops; what it adds stays pending.
    std::map<std::uint32_t, std::vector<NamedAction>> buckets = std::exchange(State().onRun, {});
    for (auto& [priority, bucket] : buckets)
        for (NamedAction& action : bucket) {
            try {
                action.run();
            } catch (const std::exception& error) {
                hm::core::Log::Error(kTag, action.name + " (priority " + std::to_string(priority) +
                                               ") failed; the start-up actions after it do not run: " + error.what());
                return;
            }
        }
}

}  // namespace Quenmark
