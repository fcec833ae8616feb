#pragma once
// The types that scriptable assets can be created as, by the type name their JSON gives.
//
//   ModuleRegistry::Register<AnalyticsModule>("AnalyticsModule");
//   // assets/modules/Analytics.json: {"type": "AnalyticsModule", "waitForInitialization": true, ...}
//
// Each layer registers its module types (and the asset types its modules refer to, such as table
// models) once at start-up, before the composition root is loaded. `ScriptableCompositionRoot` is
// always registered. Registering a name again for the same type does nothing; for another type it
// throws InvalidOperationException. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "foundation/install/ScriptableAsset.h"

namespace Velloran::Install {

class ModuleRegistry {
public:
    using Factory = std::unique_ptr<ScriptableAsset> (*)();

    template <class T>
    static void Register(std::string typeName) {
        static_assert(std::is_base_of_v<ScriptableAsset, T>, "registered types derive from ScriptableAsset");
        RegisterFactory(std::move(typeName), typeid(T), [] { return std::unique_ptr<ScriptableAsset>(new T()); });
    }

    static bool IsRegistered(std::string_view typeName);
    // A new, empty asset of that type; null when the name is not registered.
    static std::unique_ptr<ScriptableAsset> Create(std::string_view typeName);

    // Test teardown: back to the built-in types only.
    static void ResetForTests();

private:
    static void RegisterFactory(std::string typeName, std::type_index type, Factory factory);
};

}  // namespace Velloran::Install
