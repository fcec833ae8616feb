/*
 * Holds one process-wide table from widget type to state factory, filled by `Register` and
 * consulted by `Create`, which runs the factory anew on each call so that states are not shared
 * between callers.
 */
#include "platform/ui/core/StateProvider.h"

#include <unordered_map>

#include "platform/core/Exceptions.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/Widget.h"

namespace hm::ui {
namespace {

std::unordered_map<std::type_index, StateProvider::Factory>& Factories() {
    // Built on the first call, so registering during static initialisation of another source file
    // finds a constructed map.
    static std::unordered_map<std::type_index, StateProvider::Factory> factories;
    return factories;
}

}  // namespace

void StateProvider::Register(std::type_index widgetType, Factory factory) {
    if (!factory) throw core::ArgumentNullException("factory");
    // `emplace` keeps the existing entry on a duplicate, so the first factory stays in force when
    // this throws.
    auto [it, added] = Factories().emplace(widgetType, std::move(factory));
    if (!added)
        throw core::InvalidOperationException("A state factory for widget '" + DemangledName(widgetType) +
                                              "' is already registered");
}

bool StateProvider::IsRegistered(std::type_index widgetType) { return Factories().contains(widgetType); }

std::unique_ptr<State> StateProvider::Create(std::type_index widgetType) {
    const auto found = Factories().find(widgetType);
    std::unique_ptr<State> state = found == Factories().end() ? nullptr : found->second();
    if (!state)
        throw core::InvalidOperationException("No state factory registered for widget '" + DemangledName(widgetType) + "'");
    return state;
}

void StateProvider::Reset() { Factories().clear(); }

}  // namespace hm::ui
