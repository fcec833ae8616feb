/*
 * Both save calls end in WriteAll, which raises the signal and then commits the store; Save gets
 * there through a delayed task, SaveNow directly. Each first asks GameSaver whether it is ready
 * and otherwise returns without writing. The busy flag, the signal and the lifetime that can
 * cancel the delay share one function-local state.
 */
#include "foundation/globals/GlobalsSaveControl.h"

#include "platform/core/Log.h"
#include "platform/reactive/Lifetime.h"
#include "platform/tasks/Scheduler.h"
#include "platform/tasks/Task.h"
#include "foundation/globals/SavedVariableRegistry.h"
#include "foundation/savegame/GameSaver.h"

namespace Skerrow::Globals {
namespace {

using Brindlewick::Modules::SaveGame::GameSaver;

struct State {
    bool busy = false;
    hm::core::Signal<> saveRequested;
    // Ends pending delayed saves on Reset.
    std::unique_ptr<hm::reactive::LifetimeController> pending = std::make_unique<hm::reactive::LifetimeController>();
};

State& S() {
    static State state;
    return state;
}

void WriteAll() {
    S().saveRequested.InvokeIsolated("GlobalsSaveControl");
    GameSaver::Save();
}

hm::tasks::Task<> DelayedSave(hm::reactive::Lifetime lifetime) {
    co_await hm::tasks::Delay(GlobalsSaveControl::kSaveDelaySeconds, lifetime);
    // Cleared before the write, so a Save made by a handler during WriteAll schedules another save
    // instead of being absorbed into one already under way.
    S().busy = false;
    // The saved game may have been erased meanwhile: the run's progress must not come back.
    if (!GameSaver::ReadyToSave()) co_return;
    WriteAll();
}

}  // namespace

void GlobalsSaveControl::Save() {
    if (!GameSaver::ReadyToSave()) return;
    if (S().busy) return;
    S().busy = true;
    DelayedSave(S().pending->Lifetime()).Forget();
}

// Leaves the busy flag and any pending delay alone, so a delayed save still runs later and writes
// again.
void GlobalsSaveControl::SaveNow() {
    if (!GameSaver::ReadyToSave()) return;
    WriteAll();
}

bool GlobalsSaveControl::Busy() { return S().busy; }

hm::core::Signal<>& GlobalsSaveControl::SaveRequested() { return S().saveRequested; }

void GlobalsSaveControl::Reset() {
    State& s = S();
    s.pending->Dispose();
    s.pending = std::make_unique<hm::reactive::LifetimeController>();
    s.busy = false;
    s.saveRequested.Clear();
    // Clearing the signal also dropped the registry's handler, so its subscribed flag must be
    // reset or later variables would not be saved.
    Skerrow::SavedVariableRegistry::Reset();
}

}  // namespace Skerrow::Globals
