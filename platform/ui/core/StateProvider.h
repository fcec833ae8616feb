#pragma once
// The state registry: one state factory per widget type for the whole run. Installer modules
// register factories in their install step (the factory captures the models, systems and view
// templates the state needs); a widget's `CreateState` asks for the state of its own type and may
// then configure the state it got (for example hand it a callback when it is of the expected type).
//
// A second factory for the same widget type is an error, as is asking for an unregistered type.
// `Reset` forgets every factory (tests).

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace hm::ui {

class State;

class StateProvider {
public:
    using Factory = std::function<std::unique_ptr<State>()>;

    // Throws hm::core::InvalidOperationException "A state factory for widget 'W' is already registered".
    static void Register(std::type_index widgetType, Factory factory);
    template <class TWidget, class F>
    static void Register(F factory) {
        Register(typeid(TWidget), Factory([factory = std::move(factory)]() -> std::unique_ptr<State> { return factory(); }));
    }

    static bool IsRegistered(std::type_index widgetType);
    // A new state from the registered factory. Throws hm::core::InvalidOperationException
    // "No state factory registered for widget 'W'" (also when the factory returns none).
    static std::unique_ptr<State> Create(std::type_index widgetType);
    template <class TWidget>
    static std::unique_ptr<State> Create() {
        return Create(typeid(TWidget));
    }

    static void Reset();
};

}  // namespace hm::ui
