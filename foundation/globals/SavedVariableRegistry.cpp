/*
 * Keeps the saved variables as raw pointers it does not own and writes them whenever a save is
 * requested. The first registration subscribes SaveAll to the save signal, and the flag keeps
 * later ones from subscribing again.
 */
#include "foundation/globals/SavedVariableRegistry.h"

#include <algorithm>

#include "foundation/globals/BaseSavedVariable.h"
#include "foundation/globals/GlobalsSaveControl.h"

namespace Skerrow {
namespace {

struct State {
    std::vector<BaseSavedVariable<void>*> variables;
    bool subscribed = false;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

const std::vector<BaseSavedVariable<void>*>& SavedVariableRegistry::Variables() { return S().variables; }

void SavedVariableRegistry::Register(BaseSavedVariable<void>* variable) {
    State& s = S();
    if (!s.subscribed) {
        s.subscribed = true;
        Skerrow::Globals::GlobalsSaveControl::SaveRequested().Subscribe([] { SaveAll(); });
    }
    s.variables.push_back(variable);
}

void SavedVariableRegistry::Unregister(BaseSavedVariable<void>* variable) { std::erase(S().variables, variable); }

// Iterates over a copy, so a variable that registers another while saving does not invalidate the
// loop; the newcomer waits for the next request.
void SavedVariableRegistry::SaveAll() {
    // One variable failing must not keep the others from writing.
    for (BaseSavedVariable<void>* variable : std::vector<BaseSavedVariable<void>*>(S().variables)) {
        try {
            variable->Save();
        } catch (const std::exception& e) {
            hm::core::Log::Error("SavedVariableRegistry", variable->Key() + ": " + e.what());
        }
    }
}

// Does not unsubscribe: GlobalsSaveControl::Reset clears the signal just before calling this, so
// the next Register subscribes once.
void SavedVariableRegistry::Reset() {
    S().variables.clear();
    S().subscribed = false;
}

}  // namespace Skerrow
