/*
 * Builds the battle's feature, effect and sound systems and returns them as one list for the
 * caller to install. Each group is constructed from its own part of the setup, and the list holds
 * shared ownership of every system. Nothing is run or registered here.
 */
#include "battle/field/installer/SpecialSystems.h"

#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

std::vector<std::shared_ptr<hm::ecs::Initializer>> SpecialSystems(const SpecialSystemsSetup& setup) {
    using namespace Systems::Features;
    using namespace Effects;
    using namespace Sound;
    // The feature systems' base class keeps its own copy of this struct, so the reference is
    // needed only during construction, while the events it points to must outlive the systems.
    const FeatureSetup& f = setup.features;
    const EffectSetup& e = setup.effects;
    std::vector<std::shared_ptr<hm::ecs::Initializer>> systems{
        std::make_shared<FeatureMarkSystem>(f),
        std::make_shared<TurretLifetimeSystem>(f),
        std::make_shared<MechLifetimeSystem>(f),
        std::make_shared<SignalingLifetimeSystem>(f),
        std::make_shared<SummonerLifetimeSystem>(f),
        std::make_shared<BunkerLifetimeSystem>(f),
        std::make_shared<NecromancerLifetimeSystem>(f),
        std::make_shared<AddRandomAssociateBuffSystem>(f),
        std::make_shared<FeatureBloodyMarkSystem>(setup.reactions),
        std::make_shared<SpawnDeathEffectOnKillSystem>(e),
        std::make_shared<SpawnDestroyEffectOnDestroySystem>(e),
        std::make_shared<SpawnDisableEffectOnDisableSystem>(e),
        std::make_shared<SpawnDodgeEffectOnDodgeSystem>(e),
        std::make_shared<SpawnSpawnEffectOnSpawnSystem>(e),
        std::make_shared<SpawnSpecialEffectOnRequestSystem>(e),
        std::make_shared<SpawnAttackEffectOnAttackSystem>(e),
        std::make_shared<SpawnDamageEffectOnDamageSystem>(e),
        std::make_shared<ShieldEffectSystem>(e),
        std::make_shared<SpawnEffectOnBuffSystem>(e),
    };
    // Sound is optional: without assets the list ends after the 19 systems above, with them it has
    // 22.
    if (setup.sounds.assets != nullptr) {
        systems.push_back(std::make_shared<PlaySoundOnUnitAttackSystem>(setup.sounds));
        systems.push_back(std::make_shared<PlaySoundOnUnitDamagedSystem>(setup.sounds));
        systems.push_back(std::make_shared<PlaySoundOnUnitKilledSystem>(setup.sounds));
    }
    return systems;
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
