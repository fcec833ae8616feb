#pragma once
// A unit's health and shield. Spawn sets both; only the damage and healing rules change health
// (damage sets exactly 0 at death), health buffs scale health and maximum health together.

namespace BWK::Hollowmere::ECS::Code::Simulation::Components {

struct HealthComponent {
    float health = 0.0f;     // 0 to maxHealth (a spawn override may start it above)
    float maxHealth = 0.0f;
};

// Present while the unit has a shield: damage points it still absorbs before health.
struct ShieldComponent {
    float shieldStrength = 0.0f;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Components
