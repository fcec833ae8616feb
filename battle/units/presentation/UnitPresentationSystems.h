#pragma once
// What the battle shows of its units, without touching the rules. All read the last frame's
// batches of the unit events and run on the main thread.
//
// UnitColorSystem: the renderer's "_OverlayData" = ((c - 0.5) * a + 1, 0) per channel from a
// colour c: the damage colour for 0.15 s of game time after each UnitDamagedEvent (also of 0
// damage), else the colours of the unit's configured buffs averaged pairwise in list order
// (clear (0, 0, 0, 0) gives (1, 1, 1, 0), the look unchanged). Recomputed only on a unit's first
// frame, on buff and damage events and when a flash ends.
// UnitScaleSystem: a unit's local scale is (1, 1, 1) plus the `scale` of each configured buff it
// carries, worked out again whenever one is added or removed.
// UnitNameSystem: `unitKeys` lists the key of every unit on the field whose row has `showName`,
// once per unit. Reads destroy requests while the unit still resolves: stands before the destroy
// rule. Emptied when disposed.
// UnitDynamicAnimationSystem: after a buff change, a walking or attacking unit with a dynamic
// animation plays it again at its new speed.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/units/components/UnitEvents.h"
#include "foundation/globals/GlobalVariables.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"
#include "platform/engine/render/MaterialPropertyBlock.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

class UnitColorSystem final : public hm::ecs::UpdateSystem {
public:
    static constexpr float kDamageFlashSeconds = 0.15f;
    static constexpr const char* OverlayDataProp = "_OverlayData";

    struct ColorInitializedMarker {};
    struct DamagedColorLifetimeComponent {
        static constexpr bool kBesideArchetypes = true;
        float expirationTime = 0.0f;  // game seconds
    };
    struct BuffData {
        std::string buffKey{};
        glm::vec4 overlayColor{0.0f};
    };
    struct Setup {
        Events::UnitBuffAddedEvent* unitBuffAddedEvent = nullptr;
        Events::UnitBuffRemovedEvent* unitBuffRemovedEvent = nullptr;
        Events::UnitDamagedEvent* unitDamagedEvent = nullptr;
        glm::vec4 damageOverlayColor{1.0f, 0.0f, 0.0f, 1.0f};
        std::vector<BuffData> buffs{};  // a key listed twice counts with its first entry
    };

    // Throws ArgumentNullException naming the first missing event.
    explicit UnitColorSystem(Setup setup);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    // Game seconds given by the caller (the engine's scaled time since start).
    void Process(float time);

    // The shader vector for colour c.
    static glm::vec4 OverlayData(glm::vec4 c);
    // The colour a unit's buffs give: clear, then each configured buff averaged in.
    glm::vec4 BuffColor(hm::ecs::Entity entity) const;

private:
    void UpdateUnitColor(hm::ecs::Entity entity, bool forceClear);
    const BuffData* Find(const std::string& buffKey) const;

    Setup setup_;
    hm::ecs::Filter* uninitializedUnitsFilter_ = nullptr;
    hm::ecs::Filter* damagedColorFilter_ = nullptr;
    hm::engine::MaterialPropertyBlock propertyBlock_;
};

class UnitScaleSystem final : public hm::ecs::UpdateSystem {
public:
    struct ScaleInitializedMarker {};
    struct BuffData {
        std::string buffKey{};
        glm::vec3 scale{0.0f};
    };
    struct Setup {
        Events::UnitBuffAddedEvent* unitBuffAddedEvent = nullptr;
        Events::UnitBuffRemovedEvent* unitBuffRemovedEvent = nullptr;
        std::vector<BuffData> buffs{};
    };

    explicit UnitScaleSystem(Setup setup);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void UpdateUnitScale(hm::ecs::Entity entity, bool forceClear);

    Setup setup_;
    hm::ecs::Filter* uninitializedUnitsFilter_ = nullptr;
};

class UnitNameSystem final : public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Events::UnitSpawnedEvent* unitSpawnedEvent = nullptr;
        Events::UnitDestroyRequestedEvent* unitDestroyRequestedEvent = nullptr;
        Skerrow::Globals::GlobalVariableListString* unitKeys = nullptr;
    };

    explicit UnitNameSystem(Setup setup);
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    Setup setup_;
};

class UnitDynamicAnimationSystem final : public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Events::UnitBuffAddedEvent* unitBuffAddedEvent = nullptr;
        Events::UnitBuffRemovedEvent* unitBuffRemovedEvent = nullptr;
    };

    explicit UnitDynamicAnimationSystem(Setup setup);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Setup setup_;
    hm::ecs::Filter* dirtyWalkFilter_ = nullptr;
    hm::ecs::Filter* dirtyAttackFilter_ = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
