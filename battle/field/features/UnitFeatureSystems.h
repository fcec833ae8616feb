#pragma once
// The special units' rules: one update system per feature of the unit row (`featureName`), each
// talking to the unit rules only through their events and the state-machine events it puts on
// units. Every system runs once per frame on scaled time, main thread only; ids that no longer
// resolve are skipped silently.
//
//   FeatureMarkSystem              a spawned unit gets the marker of its row's feature
//   TurretLifetimeSystem           pairs each generator with a gun once (same `featureType`,
//                                  nearest first, else the first gun left); left-over guns and the
//                                  gun of a killed generator are switched off
//   MechLifetimeSystem             mechs stay switched off while the engineers counted at set-up
//                                  live; their panel shows how many are left
//   SignalingLifetimeSystem        an attack by a signal unit alerts every human within its
//                                  AttackDamageRadius of the target
//   SummonerLifetimeSystem         a living summoner requests SummonCount units every SummonTime
//   BunkerLifetimeSystem           a bunker with an enemy within AttackRange releases up to
//                                  SummonCount units every SummonTime out of its `featureCount`
//                                  (-1: no limit); its panel shows what is left
//   NecromancerLifetimeSystem      a killed zombie may rise again, rolled by the first necromancer
//                                  (in filter order) whose BuffAssociateRadius covers it
//   AddRandomAssociateBuffSystem   a zombie whose row names BuffRandomAssociate gives it to a
//                                  random zombie every BuffRandomAssociateFrequency
//   FeatureBloodyMarkSystem        a killed unit with BloodyMarkComponent pays blood: blood Rate x
//                                  maxHealth x bloodRate x 0.01, without a pop-up
//
// Spawn requests raised here leave every field not named at its empty value. The turret pairing
// and the mech set-up happen once per system lifetime.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/units/components/UnitEvents.h"
#include "battle/units/rules/EconomyReactionSystems.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {
class QuadrantSystem;
}

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Features {

// What the feature systems are handed; each requires only what it uses (a missing one throws
// ArgumentNullException naming the system and the field).
struct FeatureSetup {
    Events::UnitSpawnedEvent* unitSpawnedEvent = nullptr;
    Events::UnitKilledEvent* unitKilledEvent = nullptr;
    Events::UnitAttackedEvent* unitAttackedEvent = nullptr;
    Events::UnitSpawnRequestedEvent* unitSpawnRequestedEvent = nullptr;
    Events::UnitAddBuffRequestedEvent* unitAddBuffRequestedEvent = nullptr;
    QuadrantSystem* quadrantSystem = nullptr;
};

class FeatureSystem : public hm::ecs::UpdateSystem {
protected:
    FeatureSystem(const char* name, FeatureSetup setup) : name_(name), setup_(setup) {}
    template <class T>
    void Require(const T* reference, const char* field) const {
        if (!reference) ThrowMissing(field);
    }
    [[noreturn]] void ThrowMissing(const char* field) const;

    const char* name_;
    FeatureSetup setup_;
};

class FeatureMarkSystem final : public FeatureSystem {
public:
    explicit FeatureMarkSystem(FeatureSetup setup);
    void OnUpdate(float deltaTime) override;
};

class TurretLifetimeSystem final : public FeatureSystem {
public:
    explicit TurretLifetimeSystem(FeatureSetup setup);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    bool Initialized() const { return initialized_; }

private:
    void Pair();

    hm::ecs::Filter* guns_ = nullptr;
    hm::ecs::Filter* generators_ = nullptr;
    bool initialized_ = false;
};

class MechLifetimeSystem final : public FeatureSystem {
public:
    explicit MechLifetimeSystem(FeatureSetup setup);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    int EngineerCount() const { return engineerCount_; }

private:
    hm::ecs::Filter* engineers_ = nullptr;
    hm::ecs::Filter* mechs_ = nullptr;
    hm::ecs::Filter* disabledMechs_ = nullptr;
    hm::ecs::Filter* cameras_ = nullptr;
    int engineerCount_ = 0;
    bool initialized_ = false;
};

class SignalingLifetimeSystem final : public FeatureSystem {
public:
    explicit SignalingLifetimeSystem(FeatureSetup setup);
    void OnUpdate(float deltaTime) override;
};

class SummonerLifetimeSystem final : public FeatureSystem {
public:
    struct SummonerTime {
        float time = 0.0f;  // seconds to the next summon
    };

    explicit SummonerLifetimeSystem(FeatureSetup setup);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    hm::ecs::Filter* summoners_ = nullptr;
};

class BunkerLifetimeSystem final : public FeatureSystem {
public:
    struct BunkerSpawnTime {
        float time = 0.0f;  // seconds to the next release
    };
    static constexpr std::int32_t kUnlimited = -1;  // featureCount of a bunker that never runs out

    explicit BunkerLifetimeSystem(FeatureSetup setup);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    hm::ecs::Filter* bunkers_ = nullptr;
    hm::ecs::Filter* cameras_ = nullptr;
};

class NecromancerLifetimeSystem final : public FeatureSystem {
public:
    struct ResurrectPoint {
        std::string key{};  // the killed zombie's unit key
        glm::vec3 position{0.0f};
    };
    static constexpr const char* kZombieBehaviour = "zombie";

    explicit NecromancerLifetimeSystem(FeatureSetup setup);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    hm::ecs::Filter* necromancers_ = nullptr;
    std::vector<ResurrectPoint> points_;  // this frame's, kept to reuse its storage
};

class AddRandomAssociateBuffSystem final : public FeatureSystem {
public:
    struct TimeComponent {
        float time = 0.0f;  // seconds to the next buff
    };

    explicit AddRandomAssociateBuffSystem(FeatureSetup setup);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    hm::ecs::Filter* zombies_ = nullptr;
    std::vector<hm::ecs::Entity> all_;  // this frame's zombies, kept to reuse its storage
};

class FeatureBloodyMarkSystem final : public Units::EconomyReactionSystem {
public:
    static constexpr float kPercent = 0.01f;  // single precision, as the blood rate is a float percent

    explicit FeatureBloodyMarkSystem(Units::EconomyReactionSetup setup);
    void OnUpdate(float deltaTime) override;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Features
