#pragma once
// A scene's systems: the component that puts one systems group into the default world while its
// object is active, listing initializers and systems by the asset names of the installer's
// asset set (MainInstallerPreload::Assets()), where they share models, globals and events with
// the modules:
//
//   {"name": "Logic", "components": [{"type": "SceneInstaller", "order": 100,
//     "initializers": ["systems/LocationDefInitializer"],
//     "updateSystems": ["systems/CurrencyAddSystem", "systems/EnergyRefillSystem"],
//     "fixedSystems": [], "lateSystems": []}]}
//
// The group runs under `order` (below the events group's 99999): its initializers awake first,
// then its systems run each frame in list order. Each name must be an asset of the right kind:
// an initializer (hm::ecs::Initializer), an update, fixed or late system. On enable every name
// is resolved before anything is added, so a bad name (missing asset, wrong kind, no asset set)
// adds nothing and throws, naming the object, the field and the asset; the engine logs it. On
// disable the group is removed and its items disposed; enabling again adds it anew.
//
// Registered as "SceneInstaller" with the foundation's components (FoundationComponents.h).
// The group holds the asset set alive while it runs. An asset belongs to one group at a time:
// two active installers naming the same system fail on the second.

#include <memory>
#include <string>
#include <vector>

#include "foundation/install/ScriptableAssetSet.h"
#include "platform/ecs/SystemsGroup.h"
#include "platform/engine/scene/Component.h"

namespace hm::ecs {
class World;
}

namespace Skerrow::ECS {

class SceneInstaller final : public hm::engine::Component {
public:
    static constexpr const char* kTypeName = "SceneInstaller";

    int order = 0;
    std::vector<std::string> initializers;
    std::vector<std::string> updateSystems;
    std::vector<std::string> fixedSystems;
    std::vector<std::string> lateSystems;

    // Where the names are looked up; the installer's asset set when none is given.
    void SetAssets(std::shared_ptr<Velloran::Install::ScriptableAssetSet> assets) { assets_ = std::move(assets); }
    // The running group; null while disabled.
    hm::ecs::SystemsGroup* Group() const { return group_; }

    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Velloran::Install::ScriptableAssetSet> assets_;
    hm::ecs::World* world_ = nullptr;
    hm::ecs::SystemsGroup* group_ = nullptr;
};

}  // namespace Skerrow::ECS
