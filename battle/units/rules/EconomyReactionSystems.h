#pragma once
// The battle's income and resurrections, each a per-frame reaction to last frame's unit events.
//
//   AddBloodOnHumanDamagedSystem        damage to a human with blood: blood Rate x damage x the
//                                       attacker's bloodRate (also 0)
//   AddBrainsOnHumanKillSystem          a killed human with brains: brains Rate x Brains
//   ChanceAddBrainsOnZombieKillSystem   a killed zombie, on the chance "Brains_Recover": brains Rate
//                                       x Brains (also 0)
//   SpawnBoneOnUnitDestroySystem        a destroy request of a unit with bones: a bone of bones
//                                       Rate x Bones at its position
//   ChanceNecromancerRebornOnDeathSystem, ChanceSpawnZombieOnHumanKillSystem, SpawnOnDeadUnitSystem:
//                                       a kill marks the corpse (and keeps it longer); its destroy
//                                       request spawns the units
//   AddMegaKnightPointsOnAttackSystem   damage dealt by the champion: its damage as points
//
// Currencies come from the current location's row (the lookup of `locationKey`'s value) and the
// chance rows from the chance table, both resolved when the system awakes: a missing row throws
// there, naming it. Units that do not resolve are skipped silently (attackerless damage pays
// nothing). The systems that read destroy requests must stand before UnitDestroySystem, the kill
// steps before the dead state starts its countdown.
//
// Main thread only.

#include <string>

#include "battle/field/bones/BoneSpawnRequestedEvent.h"
#include "battle/units/components/UnitEvents.h"
#include "foundation/globals/GlobalVariables.h"
#include "meta/economy/CurrencyAddEvent.h"
#include "meta/progression/AddMegaKnightPointsEvent.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {
class CurrenciesModel;
class CurrencyModel;
}  // namespace BWK::Hollowmere::ECS::Code::Currencies
namespace BWK::Hollowmere::ECS::Code::Chances {
class ChancesModel;
class ChanceModel;
}  // namespace BWK::Hollowmere::ECS::Code::Chances

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

// What the reactions are handed by the installer; each system requires only what it uses.
struct EconomyReactionSetup {
    const Currencies::CurrenciesModel* currencies = nullptr;
    const Chances::ChancesModel* chances = nullptr;
    Skerrow::Globals::GlobalVariableString* locationKey = nullptr;
    Skerrow::Globals::GlobalVariableBigDouble* globalBrains = nullptr;
    Currencies::CurrencyAddEvent* currencyAddEvent = nullptr;
    Events::BoneSpawnRequestedEvent* boneSpawnRequestedEvent = nullptr;
    Progression::AddMegaKnightPointsEvent* addMegaKnightPointsEvent = nullptr;
    Events::UnitSpawnRequestedEvent* unitSpawnRequestedEvent = nullptr;
    Events::UnitDamagedEvent* unitDamagedEvent = nullptr;
    Events::UnitKilledEvent* unitKilledEvent = nullptr;
    Events::UnitDestroyRequestedEvent* unitDestroyRequestedEvent = nullptr;
};

// The shared part: the setup, and the location's currency of one kind found at awake.
class EconomyReactionSystem : public hm::ecs::UpdateSystem {
public:
    enum class CurrencyKind { None, Blood, Brains, Bones };

protected:
    EconomyReactionSystem(const char* name, EconomyReactionSetup setup, CurrencyKind kind);
    // Resolves the currency; throws naming the location or the currency key that is missing.
    void OnAwake() override;
    const Currencies::CurrencyModel& Currency() const { return *currency_; }
    // Throws ArgumentNullException naming the missing field.
    template <class T>
    void Require(const T* reference, const char* field) const {
        if (!reference) ThrowMissing(field);
    }
    [[noreturn]] void ThrowMissing(const char* field) const;

    const char* name_;
    EconomyReactionSetup setup_;
    CurrencyKind kind_;
    const Currencies::CurrencyModel* currency_ = nullptr;
};

class AddBloodOnHumanDamagedSystem final : public EconomyReactionSystem {
public:
    explicit AddBloodOnHumanDamagedSystem(EconomyReactionSetup setup);
    void OnUpdate(float deltaTime) override;
};

class AddBrainsOnHumanKillSystem final : public EconomyReactionSystem {
public:
    explicit AddBrainsOnHumanKillSystem(EconomyReactionSetup setup);
    void OnAwake() override;  // also resets globalBrains to 0
    void OnUpdate(float deltaTime) override;
};

class ChanceAddBrainsOnZombieKillSystem final : public EconomyReactionSystem {
public:
    explicit ChanceAddBrainsOnZombieKillSystem(EconomyReactionSetup setup);
    void OnAwake() override;  // also resets globalBrains to 0 and finds "Brains_Recover"
    void OnUpdate(float deltaTime) override;

private:
    const Chances::ChanceModel* brainsRecover_ = nullptr;
};

class SpawnBoneOnUnitDestroySystem final : public EconomyReactionSystem {
public:
    explicit SpawnBoneOnUnitDestroySystem(EconomyReactionSetup setup);
    void OnUpdate(float deltaTime) override;
};

class ChanceNecromancerRebornOnDeathSystem final : public EconomyReactionSystem {
public:
    static constexpr float kExtraLifetime = 2.0f;  // seconds the corpse stays longer

    struct NecromancerRebornChanceActiveComponent {
        std::string rebornUnitKey{};
    };

    explicit ChanceNecromancerRebornOnDeathSystem(EconomyReactionSetup setup);
    void OnUpdate(float deltaTime) override;
    void ProcessKillEvent();
    void ProcessDestroyEvent();
};

class ChanceSpawnZombieOnHumanKillSystem final : public EconomyReactionSystem {
public:
    static constexpr float kExtraLifetime = 2.0f;  // seconds the corpse stays longer
    static constexpr const char* kZombieUnitKey = "Zombie";

    struct SpawnZombieOnKillChanceActiveComponent {};

    explicit ChanceSpawnZombieOnHumanKillSystem(EconomyReactionSetup setup);
    void OnAwake() override;  // finds "Zombie_Become"
    void OnUpdate(float deltaTime) override;
    void ProcessKillEvent();
    void ProcessDestroyEvent();

private:
    const Chances::ChanceModel* zombieBecome_ = nullptr;
};

class SpawnOnDeadUnitSystem final : public EconomyReactionSystem {
public:
    static constexpr float RADIUS = 1.5f;  // world units around the corpse

    struct SpawnUnitOnDeadActiveComponent {};

    explicit SpawnOnDeadUnitSystem(EconomyReactionSetup setup);
    void OnUpdate(float deltaTime) override;
    void ProcessKillEvent();
    void ProcessDestroyEvent();
};

class AddMegaKnightPointsOnAttackSystem final : public EconomyReactionSystem {
public:
    explicit AddMegaKnightPointsOnAttackSystem(EconomyReactionSetup setup);
    void OnUpdate(float deltaTime) override;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
