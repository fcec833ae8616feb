#pragma once
// The bone piles on the battlefield, from the requests that kills raise:
//   BoneSpawnSystem         lays one pooled pile per request, under "Bones (RUNTIME)", while the
//                           location's bones currency is visible (otherwise the batch is dropped)
//   BoneLimitDestroySystem  (installed before the spawn system) once bonesLimit unclaimed piles
//                           lie there, marks as many unclaimed piles destroyed as requests
//                           arrive (their bones are lost)
//   BoneDestroySystem       gives marked piles back to the pool and removes them; on dispose,
//                           every pile, unpaid
//
//   {"type": "BoneSpawnSystem", "currencies": "models/Currencies", "locationKey": "globals/LocationKey",
//    "boneSpawnRequestedEvent": "globals/BoneSpawnRequestedEvent", "bonePrefab": "prefabs/BonePile"}
//   {"type": "BoneLimitDestroySystem", "boneSpawnRequestedEvent": ..., "bonesLimit": 100}
//   {"type": "BoneDestroySystem"}

#include <memory>
#include <string>

#include "battle/field/bones/BoneSpawnRequestedEvent.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace hm::engine {
class SceneTemplate;
}
namespace BWK::Hollowmere::ECS::Code::Currencies {
class CurrenciesModel;
class CurrencyModel;
}  // namespace BWK::Hollowmere::ECS::Code::Currencies

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Bones {

class BoneSpawnSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr const char* kRuntimeRootName = "Bones (RUNTIME)";

    struct Setup {
        Currencies::CurrenciesModel* currencies = nullptr;
        Skerrow::Globals::GlobalVariableString* locationKey = nullptr;
        Events::BoneSpawnRequestedEvent* boneSpawnRequestedEvent = nullptr;
        std::shared_ptr<const hm::engine::SceneTemplate> bonePrefab{};
    };

    BoneSpawnSystem() = default;
    explicit BoneSpawnSystem(Setup setup) : setup_(std::move(setup)) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    // Creates the root (kept across scene loads) and finds the location's bones currency.
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

    hm::engine::SceneObject* Root() const { return root_.Get(); }

private:
    Setup setup_;
    std::string prefabName_;
    hm::engine::Ref<hm::engine::SceneObject> root_;
    Currencies::CurrencyModel* bones_ = nullptr;
};

class BoneLimitDestroySystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Events::BoneSpawnRequestedEvent* boneSpawnRequestedEvent = nullptr;
        int bonesLimit = 100;
    };

    BoneLimitDestroySystem() = default;
    explicit BoneLimitDestroySystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Setup setup_;
    hm::ecs::Filter* unclaimed_ = nullptr;
};

class BoneDestroySystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    void ReadFields(hm::engine::AssetReader&) override {}
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    void RemoveAll(hm::ecs::Filter& piles);

    hm::ecs::Filter* destroyed_ = nullptr;
    hm::ecs::Filter* piles_ = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Bones
