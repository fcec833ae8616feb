#pragma once
// The status bars over a unit, and the rewards killed units leave.
//
// UnitStatusSystem: a hit (UnitDamageRequestedEvent) or a heal of more than 0 shows the unit's
// bars for `statusTime` seconds of scaled game time (the last event restarts it); a dead unit's
// canvas is switched off instead. The health bar shows health / max health, the shield bar
// shield / (2 x max health), shown only while the unit has a shield. The canvas is the scene
// object standing for the world-space canvas; the bars (WorldBar) face the screen by themselves.
// UnitStackingBuffStatusSystem: for the configured buffs, the stacking bar shows the unit's
// stacks / MaxStacking (stacks / 1 for a buff that does not stack), hidden at 0 and on a kill.
// A configured key missing from the buff table throws when its bar is computed.
//
// UnitDropOnDeadSystem: a killed unit whose row names a drop definition leaves an entity with
// DropComponent; `dropGuids` lists the unopened ones. A definition with no drop now (or one that
// does not load) is logged and passed over: the kill goes on without a drop. Opened drops
// (OpenedDropMarker) are removed the frame after. LocationDropOnUnitDeadSystem does the same for
// units carrying LocationUnitDropComponent. Disposing either removes its drops and empties its list.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/units/components/UnitEvents.h"
#include "foundation/drops/Drop.h"
#include "foundation/drops/DropController.h"
#include "foundation/drops/ScriptableDropDefinition.h"
#include "foundation/globals/GlobalVariables.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"

namespace hm::engine {
class Assets;
}
namespace BWK::Hollowmere::ECS::Code::Units {
class UnitBuffsModel;
}

namespace BWK::Hollowmere::ECS::Code::Simulation {

namespace Components {

struct DropComponent {
    std::string guid{};
    glm::vec3 worldPosition{0.0f};
    Velloran::DropSystem::Drop drop = Velloran::DropSystem::Drop::Int("", "", 0);
    bool watchAd = false;
    std::string dropName{};  // the definition's asset name
};

struct LocationDropComponent {
    std::string guid{};
    glm::vec3 worldPosition{0.0f};
    Velloran::DropSystem::Drop drop = Velloran::DropSystem::Drop::Int("", "", 0);
};

// A unit that leaves a location drop when killed.
struct LocationUnitDropComponent {
    std::shared_ptr<const Velloran::DropSystem::ScriptableDropDefinition> drop{};
};

}  // namespace Components

namespace Markers {
struct OpenedDropMarker {};
}  // namespace Markers

namespace Systems::Units {

class UnitStatusSystem final : public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Events::UnitDamageRequestedEvent* damageRequestedEvent = nullptr;
        Events::UnitHealedEvent* healedEvent = nullptr;
        float statusTime = 2.0f;  // seconds of scaled game time
    };

    explicit UnitStatusSystem(Setup setup);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    // Shows the unit's health and shield and switches its canvas on.
    void UpdateSliders(hm::ecs::Entity entity);

private:
    Setup setup_;
    hm::ecs::Filter* activeStatusFilter_ = nullptr;
    hm::ecs::Filter* nonInitializedStatusFilter_ = nullptr;
};

class UnitStackingBuffStatusSystem final : public hm::ecs::UpdateSystem {
public:
    struct BuffData {
        std::string buffKey{};
    };
    struct Setup {
        Events::UnitBuffAddedEvent* unitBuffAddedEvent = nullptr;
        Events::UnitBuffRemovedEvent* unitBuffRemovedEvent = nullptr;
        Code::Units::UnitBuffsModel* unitBuffsModel = nullptr;
        UnitStatusSystem* unitStatusSystem = nullptr;
        Events::UnitKilledEvent* unitKilledEvent = nullptr;
        float statusTime = 2.0f;
        std::vector<BuffData> buffs{};
    };

    explicit UnitStackingBuffStatusSystem(Setup setup);
    void OnUpdate(float deltaTime) override;
    // Stacks of the key on the unit over its most stacks; throws for a key the buff table lacks.
    float StackProgress(hm::ecs::Entity entity, const std::string& buffKey) const;

private:
    void Activate(hm::ecs::Entity entity, const std::string& buffKey);
    void Update(hm::ecs::Entity entity, const std::string& buffKey);

    Setup setup_;
};

class UnitDropOnDeadSystem final : public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Events::UnitKilledEvent* unitKilledEvent = nullptr;
        Skerrow::Globals::GlobalVariableListString* dropGuids = nullptr;
        Velloran::DropSystem::DropController* dropController = nullptr;
        hm::engine::Assets* assets = nullptr;  // where the rows' definitions load from
    };

    explicit UnitDropOnDeadSystem(Setup setup);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;
    void DestroyDrop(hm::ecs::Entity entity);

private:
    void RefreshGuids();

    Setup setup_;
    hm::ecs::Filter* activeDropFilter_ = nullptr;
    hm::ecs::Filter* openedDropFilter_ = nullptr;
};

class LocationDropOnUnitDeadSystem final : public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Events::UnitKilledEvent* unitKilledEvent = nullptr;
        Skerrow::Globals::GlobalVariableListString* dropGuids = nullptr;
        Velloran::DropSystem::DropController* dropController = nullptr;
    };

    explicit LocationDropOnUnitDeadSystem(Setup setup);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;
    void DestroyDrop(hm::ecs::Entity entity);

private:
    void RefreshGuids();

    Setup setup_;
    hm::ecs::Filter* randomDropFilter_ = nullptr;
};

}  // namespace Systems::Units
}  // namespace BWK::Hollowmere::ECS::Code::Simulation
