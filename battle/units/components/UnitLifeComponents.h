#pragma once
// Components a unit gains during its life (buffs, status bars, special features). Each is set and
// read by the rule named beside it; spawn sets none of them.

#include <string>

#include "foundation/numeric/BigDouble.h"
#include "platform/ecs/Entity.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Components {

// Bloody-mark buff: the blood its kill pays, as a factor of its maximum health.
struct BloodyMarkComponent {
    float bloodRate = 0.0f;
};

// Bones-for-death buff: the bones its death leaves.
struct BonesCollectComponent {
    Skerrow::Numeric::BigDouble amount = Skerrow::Numeric::BigDouble::Zero;
};

// The buff whose effect the battlefield shows on the unit.
struct BuffEffectComponent {
    static constexpr bool kBesideArchetypes = true;
    std::string buffKey{};
};

// Status bars: seconds the bars stay shown.
struct UnitActiveStatusComponent {
    static constexpr bool kBesideArchetypes = true;
    float timeLeft = 0.0f;
};

// Turret feature: the gun a generator powers.
struct TurretGeneratorComponent {
    hm::ecs::Entity turretGun{};
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Components
