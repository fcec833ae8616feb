/*
 * Turns the asset names listed on a scene component into one systems group in the default world,
 * and takes that group out again on disable. Load fills the name lists, OnEnable resolves them all
 * into a local list before touching the world, and OnDisable undoes the result. The stored world
 * and group pointers are set only after a complete enable, so they also record whether there is
 * anything to remove.
 */
#include "foundation/ecs/SceneInstaller.h"

#include <algorithm>

#include "foundation/install/MainInstallerPreload.h"
#include "foundation/install/SimpleTypeName.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/Runner.h"
#include "platform/ecs/World.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/SceneObject.h"

namespace Skerrow::ECS {

namespace {

using hm::ecs::SystemPhase;

// Each phrase carries its article because it completes the wrong-kind message, as in "is not a
// fixed system".
const char* PhaseName(SystemPhase phase) {
    switch (phase) {
        case SystemPhase::Initializer:
            return "an initializer";
        case SystemPhase::Update:
            return "an update system";
        case SystemPhase::Fixed:
            return "a fixed system";
        case SystemPhase::Late:
            return "a late system";
    }
    return "a system";
}

}  // namespace

void SceneInstaller::Load(hm::engine::ComponentReader& reader) {
    order = reader.Int("order");
    if (order >= hm::ecs::World::kEventsGroupOrder) reader.Fail("order", "must be below the events group's 99999");
    initializers = reader.Strings("initializers");
    updateSystems = reader.Strings("updateSystems");
    fixedSystems = reader.Strings("fixedSystems");
    lateSystems = reader.Strings("lateSystems");
}

void SceneInstaller::OnEnable() {
    // A set given through SetAssets wins over the installer's. The local shared pointer keeps the
    // set alive while names are resolved.
    std::shared_ptr<Velloran::Install::ScriptableAssetSet> assets =
        assets_ ? assets_ : Velloran::Install::MainInstallerPreload::Assets();
    const std::string where = "[SceneInstaller] '" + GetSceneObject().Path() + "'";
    if (!assets) throw hm::core::InvalidOperationException(where + ": no asset set to find its systems in");

    std::vector<std::shared_ptr<hm::ecs::Initializer>> items;
    const auto resolve = [&](const char* field, const std::vector<std::string>& names, SystemPhase phase) {
        for (const std::string& name : names) {
            std::shared_ptr<Velloran::Install::ScriptableAsset> asset;
            try {
                asset = assets->TryLoad(name);
            } catch (const std::exception& e) {
                throw hm::core::InvalidOperationException(where + ", " + field + ": cannot load '" + name +
                                                          "': " + e.what());
            }
            if (!asset) throw hm::core::InvalidOperationException(where + ", " + field + ": no asset '" + name + "'");
            // Items of all four phases are reached through Initializer, so the cast alone cannot
            // tell them apart. Phase() decides: an update system listed under "fixedSystems" casts
            // well but is still refused.
            auto* item = dynamic_cast<hm::ecs::Initializer*>(asset.get());
            const Velloran::Install::ScriptableAsset& found = *asset;
            if (item == nullptr || item->Phase() != phase)
                throw hm::core::InvalidOperationException(where + ", " + field + ": '" + name + "' (a " +
                                                          Velloran::Install::SimpleTypeName(typeid(found)) +
                                                          ") is not " + PhaseName(phase));
            // Shares the set's ownership: the set outlives the group.
            items.emplace_back(asset, item);
        }
    };
    // Items are collected in the order of these calls, and within each call in list order, which
    // is the order they are later added to the group.
    resolve("initializers", initializers, SystemPhase::Initializer);
    resolve("updateSystems", updateSystems, SystemPhase::Update);
    resolve("fixedSystems", fixedSystems, SystemPhase::Fixed);
    resolve("lateSystems", lateSystems, SystemPhase::Late);

    hm::ecs::World& world = hm::ecs::World::Default();
    hm::ecs::SystemsGroup& group = world.AddSystemsGroup(order);
    // If an Add throws partway, the half-filled group is removed before the error goes on. world_
    // and group_ are still null then, so a later OnDisable does nothing.
    try {
        for (auto& item : items) group.Add(std::move(item));
    } catch (...) {
        world.RemoveSystemsGroup(group);
        throw;
    }
    world_ = &world;
    group_ = &group;
}

void SceneInstaller::OnDisable() {
    // Both pointers are cleared before any early return, so a repeated disable finds null and
    // stops.
    hm::ecs::SystemsGroup* group = std::exchange(group_, nullptr);
    hm::ecs::World* world = std::exchange(world_, nullptr);
    if (group == nullptr) return;
    // A world already gone (a test's reset) took the group with it.
    const auto& worlds = hm::ecs::Runner::Worlds();
    // Compares only the pointer's value with the live worlds. It has to come before the call
    // below, which would otherwise use a destroyed world and group.
    if (std::find(worlds.begin(), worlds.end(), world) == worlds.end()) return;
    world->RemoveSystemsGroup(*group);
}

}  // namespace Skerrow::ECS
