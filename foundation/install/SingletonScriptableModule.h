#pragma once
// A module the rest of the game reaches by its type: the service locator.
//
//   class AnalyticsModule : public SingletonScriptableModule<AnalyticsModule> { ... };
//   IAnalytics& analytics = SingletonScriptableModule<AnalyticsModule>::Instance().Analytics();
//
// `Instance()` returns the root module whose run-time type is exactly T (a subclass of T does not
// count), as soon as the installer exists; it does not wait for installation or initialization.
// It throws InvalidOperationException "Module of type 'T' not installed" when the root has none
// (a module reached only as a dependency is not a singleton), and while the installer is being
// built (see MainInstaller.h). The answer is cached per installer, so a lookup is a few loads.

#include <cstdint>
#include <typeindex>

#include "foundation/install/ISingletonScriptableModule.h"
#include "foundation/install/MainInstaller.h"
#include "foundation/install/ScriptableModule.h"
#include "foundation/install/SimpleTypeName.h"
#include "platform/core/Exceptions.h"

namespace Velloran::Install {

template <class T>
class SingletonScriptableModule : public ScriptableModule, public ISingletonScriptableModule {
public:
    static std::type_index Type() { return typeid(T); }

    static T& Instance() {
        const MainInstaller& installer = MainInstaller::Instance();
        if (cachedGeneration_ == installer.Generation()) [[likely]]
            return *cached_;
        return Lookup(installer);
    }

private:
    static T& Lookup(const MainInstaller& installer) {
        T* module = dynamic_cast<T*>(installer.FindSingleton(typeid(T)));
        if (module == nullptr)
            throw hm::core::InvalidOperationException("Module of type '" + SimpleTypeName<T>() + "' not installed");
        cached_ = module;
        cachedGeneration_ = installer.Generation();
        return *module;
    }

    inline static T* cached_ = nullptr;
    inline static std::uint64_t cachedGeneration_ = 0;  // 0: no installer has that generation
};

}  // namespace Velloran::Install
