#pragma once
// Small systems of the core that the scene installers list beside the game's rules.
//
//   BoneCollectorDefComputeSystem  every frame, the bone collector's boosted values from their
//                                  bases and the upgrades' boosts at row 0
//   CustomDeckInitializer          at start, an empty zombie deck gets the tuning row's custom deck
//   GraveyardDefComputeSystem      obsolete; reports itself once and does nothing
//
//   assets/systems/BoneCollectorDefComputeSystem.json:
//   {"type": "BoneCollectorDefComputeSystem",
//    "baseBoneCollectorCapacity": "globals/BoneCollectorCapacity",
//    "currentBoneCollectorCapacity": "globals/CurrentBoneCollectorCapacity", ...}
//   assets/systems/CustomDeckInitializer.json: {"type": "CustomDeckInitializer", "zombieDeck": "globals/ZombieDeck"}
//
// The boosted count is rounded to the nearest integer, a half to the even neighbour (2.5 gives
// 2, 3.5 gives 4), and saturates at the int range.

#include <optional>

#include "boosts/BigDoubleBoost.h"
#include "boosts/FloatBoost.h"
#include "foundation/globals/GlobalEvents.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code {

class BoneCollectorDefComputeSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Skerrow::Globals::GlobalVariableBigDouble* baseBoneCollectorCapacity = nullptr;
        Skerrow::Globals::GlobalVariableBigDouble* currentBoneCollectorCapacity = nullptr;
        Skerrow::Globals::GlobalVariableFloat* baseBoneCollectorProbability = nullptr;
        Skerrow::Globals::GlobalVariableFloat* currentBoneCollectorProbability = nullptr;
        Skerrow::Globals::GlobalVariableInt* baseBoneCollectorNonConsumableCount = nullptr;
        Skerrow::Globals::GlobalVariableInt* currentBoneCollectorNonConsumableCount = nullptr;
    };
    BoneCollectorDefComputeSystem() = default;
    explicit BoneCollectorDefComputeSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Setup setup_;
    std::optional<Boosts::BigDoubleBoost> capacityAdditiveBoost_;
    std::optional<Boosts::FloatBoost> countNonConsumableBoost_;
    std::optional<Boosts::FloatBoost> probabilityBoost_;
};

class CustomDeckInitializer final : public Velloran::Install::ScriptableAsset, public hm::ecs::Initializer {
public:
    CustomDeckInitializer() = default;
    explicit CustomDeckInitializer(Skerrow::Globals::GlobalVariableListString* zombieDeck) : zombieDeck_(zombieDeck) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    // Needs the tuning row's entity (TREVariablesInitializer stands before it); without exactly
    // one row the deck is left alone.
    void OnAwake() override;

private:
    Skerrow::Globals::GlobalVariableListString* zombieDeck_ = nullptr;
};

class GraveyardDefComputeSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    void OnAwake() override;
    void OnUpdate(float) override {}
};

// Two events of the core that nothing raises or reads yet.
struct UpdateCountEventArgs {
    std::int32_t count = 0;
};
class UpdateBoneCollectorCountEvent final : public Skerrow::Globals::NextFrameEvent<UpdateCountEventArgs> {
public:
    using Args = UpdateCountEventArgs;
    using NextFrameEvent::NextFrameEvent;
};
class UpdateZombieAutoSpawnCountEvent final : public Skerrow::Globals::NextFrameEvent<UpdateCountEventArgs> {
public:
    using Args = UpdateCountEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

}  // namespace BWK::Hollowmere::ECS::Code
