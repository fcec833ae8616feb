#pragma once
// The bone collectors, from the graveyard to the piles and back:
//   BoneCollectorLifetimeSystem  keeps as many collectors as the count variable says, pooled
//                                under "Bone Collectors (RUNTIME)"; a removed collector hands
//                                in its load (plus one bone on a lucky roll) without a pop-up
//   BoneCollectorCollectSystem   the collectors' state machine: reserve the nearest pile (one new
//                                reservation a frame), walk there, take what fits, walk home when
//                                full or out of piles and raise CurrencyAddEvent with a pop-up
//   BoneCollectorRenderSystem    writes the load over each collector when it changes
//
//   {"type": "BoneCollectorLifetimeSystem", "locationKey": "globals/LocationKey",
//    "boneCollectorCount": "globals/CurrentBoneCollectorNonConsumableCount",
//    "extraBoneProbability": "globals/CurrentBoneCollectorExtraProbability",
//    "currencyAddEvent": "globals/CurrencyAddEvent", "boneCollectorPrefab": "bones/BoneCollector"}
//   {"type": "BoneCollectorCollectSystem", "locationKey": "globals/LocationKey",
//    "boneCollectorCapacity": "globals/CurrentBoneCollectorCapacity",
//    "levelCompleted": "globals/LevelCompleted", "currencyAddEvent": "globals/CurrencyAddEvent"}
//   {"type": "BoneCollectorRenderSystem"}
//
// Home is the graveyard's boneCollectorSpawnPoint. Collectors spawn at the world origin when the
// scene has no graveyard; full ones then wait where they are, since they have nowhere to go.
// The location row of the location key must exist when the systems start (its bonesKey is
// what they pay). Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "foundation/ecs/SingletonFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "foundation/statemachine/Fsm.h"
#include "meta/economy/CurrencyAddEvent.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace hm::engine {
class SceneTemplate;
}
namespace BWK::Hollowmere::ECS::Code::UnitSpawn {
struct GraveyardSpawnPointComponent;
}

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Bones {

class BoneCollectorLifetimeSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr const char* kRuntimeRootName = "Bone Collectors (RUNTIME)";

    struct Setup {
        Skerrow::Globals::GlobalVariableString* locationKey = nullptr;
        Skerrow::Globals::GlobalVariableInt* boneCollectorCount = nullptr;
        Skerrow::Globals::GlobalVariableFloat* extraBoneProbability = nullptr;  // percent
        Currencies::CurrencyAddEvent* currencyAddEvent = nullptr;
        std::shared_ptr<const hm::engine::SceneTemplate> boneCollectorPrefab{};
    };

    BoneCollectorLifetimeSystem();
    explicit BoneCollectorLifetimeSystem(Setup setup);
    ~BoneCollectorLifetimeSystem() override;

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    // Removes (and pays) every collector, then the root.
    void Dispose() override;

    hm::engine::SceneObject* Root() const { return root_.Get(); }

private:
    void Spawn();
    void Remove(hm::ecs::Entity collector);

    Setup setup_;
    std::string prefabName_;
    std::string bonesKey_;
    hm::engine::Ref<hm::engine::SceneObject> root_;
    hm::ecs::Filter* collectors_ = nullptr;
    std::unique_ptr<Skerrow::SingletonFilter<UnitSpawn::GraveyardSpawnPointComponent>> graveyard_;
};

class BoneCollectorCollectSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr float BoneCollectorMoveSpeed = 5.0f;  // world units per second
    static constexpr float kArrivalSqrDistance = 0.01f;    // closer than 0.1 world units

    struct Setup {
        Skerrow::Globals::GlobalVariableString* locationKey = nullptr;
        Skerrow::Globals::GlobalVariableBigDouble* boneCollectorCapacity = nullptr;
        Skerrow::Globals::GlobalVariableBool* levelCompleted = nullptr;
        Currencies::CurrencyAddEvent* currencyAddEvent = nullptr;
    };

    BoneCollectorCollectSystem();
    explicit BoneCollectorCollectSystem(Setup setup);
    ~BoneCollectorCollectSystem() override;

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    // The sizes of the six filters, for the debug panel (0 before the system started).
    size_t UnreservedBones() const { return Size(unreserved_); }
    size_t ReservedBones() const { return Size(reserved_); }
    size_t InactiveCollector() const { return Size(inactive_); }
    size_t FreeCollector() const { return Size(free_); }
    size_t BusyCollector() const { return Size(busy_); }
    size_t FullCollector() const { return Size(full_); }

private:
    static size_t Size(const hm::ecs::Filter* filter) { return filter ? filter->Count() : 0; }
    void ClearStaleReservations();
    void WalkHome(float deltaTime);
    void WalkToPiles(float deltaTime);
    void ReserveNext();
    bool TryReserveNearest(hm::ecs::Entity collector);

    Setup setup_;
    std::string bonesKey_;
    hm::ecs::Filter* unreserved_ = nullptr;
    hm::ecs::Filter* reserved_ = nullptr;
    hm::ecs::Filter* inactive_ = nullptr;
    hm::ecs::Filter* free_ = nullptr;
    hm::ecs::Filter* busy_ = nullptr;
    hm::ecs::Filter* full_ = nullptr;
    std::optional<Skerrow::StateMachine::Fsm> fsm_;
    std::unique_ptr<Skerrow::SingletonFilter<UnitSpawn::GraveyardSpawnPointComponent>> graveyard_;
};

class BoneCollectorRenderSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    void ReadFields(hm::engine::AssetReader&) override {}
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    hm::ecs::Filter* collectors_ = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Bones
