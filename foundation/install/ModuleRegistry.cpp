/*
 * Maps asset type names to factories that build empty assets. The map is created with the built-in
 * types on first use, layers add their own through `RegisterFactory`, and the asset set calls
 * `Create` with the "type" of a document.
 */
#include "foundation/install/ModuleRegistry.h"

#include <map>

#include "foundation/install/ScriptableCompositionRoot.h"
#include "platform/core/Exceptions.h"

namespace Velloran::Install {
namespace {

// `type` is kept only to tell a harmless repeat registration from a name clash.
struct Entry {
    std::type_index type;
    ModuleRegistry::Factory factory;
};

using Registry = std::map<std::string, Entry, std::less<>>;

void AddBuiltIns(Registry& registry) {
    // `operator[]` would not compile here, since `std::type_index` gives `Entry` no default
    // constructor.
    registry.insert_or_assign("ScriptableCompositionRoot",
                              Entry{typeid(ScriptableCompositionRoot),
                                    [] { return std::unique_ptr<ScriptableAsset>(new ScriptableCompositionRoot()); }});
}

// Built on the first call, so registration does not depend on the initialization order of globals
// in other source files.
Registry& Types() {
    static Registry registry = [] {
        Registry r;
        AddBuiltIns(r);
        return r;
    }();
    return registry;
}

}  // namespace

void ModuleRegistry::RegisterFactory(std::string typeName, std::type_index type, Factory factory) {
    Registry& registry = Types();
    if (auto it = registry.find(typeName); it != registry.end()) {
        // The first factory stays in use.
        if (it->second.type == type) return;
        throw hm::core::InvalidOperationException("Asset type name '" + typeName +
                                                  "' is already registered for another type");
    }
    registry.emplace(std::move(typeName), Entry{type, factory});
}

bool ModuleRegistry::IsRegistered(std::string_view typeName) { return Types().contains(typeName); }

std::unique_ptr<ScriptableAsset> ModuleRegistry::Create(std::string_view typeName) {
    const Registry& registry = Types();
    auto it = registry.find(typeName);
    // An unknown name is not an error here; the caller decides how to report it.
    return it == registry.end() ? nullptr : it->second.factory();
}

void ModuleRegistry::ResetForTests() {
    Registry& registry = Types();
    registry.clear();
    // The initializer in `Types` runs only once, so the built-ins must be put back by hand after
    // the clear.
    AddBuiltIns(registry);
}

}  // namespace Velloran::Install
