#pragma once
// The battlefield's systems that ride on the unit rules: the special units' features, the
// battle effects and the unit sounds, as one block in the unit systems' order. The block stands
// right before the name list and the destroy rule, so the systems that read destroy requests
// still find their units; everything else reads last frame's events and does not mind its place.
//
// The scene installer and the battle test bench both build the block from here.

#include <memory>
#include <vector>

#include "battle/field/effects/BattleEffectSystems.h"
#include "battle/field/features/UnitFeatureSystems.h"
#include "battle/field/sound/SoundSystems.h"
#include "battle/units/rules/EconomyReactionSystems.h"

namespace hm::ecs {
class Initializer;
}

namespace BWK::Hollowmere::ECS::Code::Simulation {

struct SpecialSystemsSetup {
    Systems::Features::FeatureSetup features{};
    Systems::Units::EconomyReactionSetup reactions{};  // the bloody mark's blood
    Effects::EffectSetup effects{};
    Sound::UnitSoundSetup sounds{};  // no asset set: no unit sounds
};

// Features, then effects, then unit sounds.
std::vector<std::shared_ptr<hm::ecs::Initializer>> SpecialSystems(const SpecialSystemsSetup& setup);

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
