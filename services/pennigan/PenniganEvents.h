#pragma once
// Keeps the social network's app-events service told that the app is active: at the first
// activation it initializes the service (or uses it when already initialized), activates the app,
// and once per installation logs the app event "FirstStart" (the preference
// "pennigan_first_start_reported" remembers it). Whenever the app returns from pause it activates
// the app again.
//
//   co_await PenniganEvents::ActivateAsync();   // completes once the service answered, once per run
//
// One instance lives for the run (the installer forwards pause through the Pennigan module).
// The service's answer may come on another thread; it is handled on the main thread.
// `ResetForTests` drops the instance and the run's completion source. Main thread only.

#include <memory>

#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Task.h"

namespace Brindlewick::Modules::Pennigan {

class PenniganEvents {
public:
    static constexpr const char* kFirstStartReportedKey = "pennigan_first_start_reported";

    // Creates the instance on first use; every call returns the same task.
    static hm::tasks::Task<> ActivateAsync();
    // The live instance; null before the first activation.
    static PenniganEvents* Instance() { return instance.get(); }

    void OnApplicationPause(bool paused);

    static void ResetForTests();

private:
    PenniganEvents();
    void OnPenniganInitialized();
    static hm::tasks::CompletionSource<>& ActivationTcs();

    static inline std::unique_ptr<PenniganEvents> instance;
};

}  // namespace Brindlewick::Modules::Pennigan
