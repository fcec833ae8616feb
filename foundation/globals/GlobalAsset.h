#pragma once
// Global variables and events as JSON assets, loaded by name through the engine's assets:
//
//   {"kind": "global", "type": "GlobalVariableInt", "key": "9f86d081884c7d659a2feaa0c55ad015",
//    "default": 100, "autoSave": true}
//   {"kind": "global", "type": "GlobalEvent"}
//
// "default" is written as plain JSON (number, bool, string, array for lists, {"r","g","b","a"}
// for colours) and read with the kind's text form. The asset's name is the variable's name.
// Types are created by name through `GlobalTypes`; the built-in kinds are registered already and
// each subsystem registers its own events (`GlobalTypes::RegisterEvent<UnitKilledEvent>(...)`).
// One asset name is one variable for the whole run: the asset cache keeps it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/globals/BaseGlobal.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/assets/Asset.h"
#include "platform/engine/assets/AssetReader.h"
#include "platform/engine/assets/Assets.h"

namespace Skerrow::Globals {

class GlobalTypes {
public:
    using Factory = std::function<std::shared_ptr<BaseGlobal>(hm::engine::AssetReader& reader)>;

    // Throws InvalidOperationException when the name is taken.
    static void Register(const std::string& typeName, Factory factory);
    template <typename TEvent>
    static void RegisterEvent(const std::string& typeName) {
        Register(typeName, [](hm::engine::AssetReader& reader) {
            auto event = std::make_shared<TEvent>();
            event->SetName(reader.AssetName());
            return event;
        });
    }
    static bool IsRegistered(const std::string& typeName);
    static std::shared_ptr<BaseGlobal> Create(const std::string& typeName, hm::engine::AssetReader& reader);
};

class GlobalAsset final : public hm::engine::Asset {
public:
    static constexpr std::string_view kAssetKind = "global";
    static std::shared_ptr<GlobalAsset> FromAsset(hm::engine::AssetReader& reader);

    const std::string& TypeName() const { return typeName_; }
    BaseGlobal& Global() const { return *global_; }

    // The global as its kind; throws InvalidOperationException naming the asset and both types
    // when it is another kind.
    template <typename T>
    T& As() const {
        if (auto* typed = dynamic_cast<T*>(global_.get())) return *typed;
        throw hm::core::InvalidOperationException("Global '" + global_->Name() + "' is a " + typeName_ +
                                                  ", not the kind asked for");
    }

private:
    std::string typeName_;
    std::shared_ptr<BaseGlobal> global_;
};

// The global variable or event of asset `name`, as `T`.
template <typename T>
T& LoadGlobal(hm::engine::Assets& assets, std::string_view name) {
    return assets.Load<GlobalAsset>(name)->template As<T>();
}

}  // namespace Skerrow::Globals
