#pragma once
// The only place where buffs are added, refreshed, stacked, ticked, expired and removed.
//
// Each frame, in this order:
//   ApplyActiveBuffs    refreshes the per-row caches from the buff models (once per row, not per
//                       unit), then walks every buffed unit's list from the end: an entry past its
//                       expiration is removed, any other tries its damage tick, then its heal tick;
//   ProcessAddRequests  applies UnitAddBuffRequestedEvent in batch order (AddBuff);
//   OnRemoveBuffRequested  removes every entry of a requested key (UnitRemoveBuffRequestedEvent).
//
// AddBuff: a resisted key becomes the unit's alternative buff (none: the request is dropped);
// a heal-on-add percent heals maxHealth x percent for every applied request (also a refresh or a
// request the stack limit refuses); a Fire row's duration shrinks by the unit's fire-buff
// duration resist (clamped to 0..100 %). Without stacking a second request only moves the
// expiration out to the later of the two; with stacking a request adds an entry up to
// `MaxStacking` (0: no limit). A new entry with a health percent multiplies health and maximum
// health by 1 + percent / 100, and its removal divides them again; a percent of -100 or below
// changes no health (its factor could not be divided out again). UnitBuffAddedEvent / UnitBuffRemovedEvent announce
// each new and each removed entry (never a refresh).
//
// Ticks: every `frequency` ms of game time (the engine's scaled time: nothing runs while paused) an
// entry deals frequency / 1000 x its row's damage per second (a UnitDamageRequestedEvent with no
// attacker) and heals likewise; at most one tick per frame, periods missed in a long frame are not
// made up. Ticks run on dead units too; the damage and heal rules ignore those.
//
// The unit's combined modifiers (buffParametersMultiplier / buffParametersAdditive) are refolded
// only on add and remove, from the last entry to the first; tick amounts follow the rows' values
// of every frame.
//
// A requested key without a buff row is logged (once per request) and skipped; the rest of the
// batch is applied. Ids that no longer resolve are skipped silently. Main thread only.

#include <cstdint>
#include <vector>

#include "battle/units/components/UnitEvents.h"
#include "battle/units/components/UnitParameters.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Units {
class UnitBuffsModel;
class UnitBuffModel;
}  // namespace BWK::Hollowmere::ECS::Code::Units

namespace BWK::Hollowmere::ECS::Code::Simulation::Components {
struct UnitComponent;
struct UnitBuff;
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Components

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

class UnitBuffSystem final : public hm::ecs::UpdateSystem {
public:
    static constexpr std::int32_t kInitialRowCapacity = 16;  // per-row caches before the first frame

    struct UnitDamagePerSecond {
        float damage = 0.0f;     // per second
        float frequency = 0.0f;  // milliseconds between ticks; 0: none
        Code::Units::AttackType attackType = Code::Units::AttackType::Unknown;
    };
    struct UnitHealPerSecond {
        float heal = 0.0f;       // per second
        float frequency = 0.0f;  // milliseconds between ticks; 0: none
    };

    struct Setup {
        Code::Units::UnitBuffsModel* unitBuffsModel = nullptr;
        Events::UnitAddBuffRequestedEvent* unitAddBuffRequestedEvent = nullptr;
        Events::UnitBuffAddedEvent* unitBuffAddedEvent = nullptr;
        Events::UnitBuffRemovedEvent* unitBuffRemovedEvent = nullptr;
        Events::UnitRemoveBuffRequestedEvent* unitRemoveBuffRequestedEvent = nullptr;
        Events::UnitDamageRequestedEvent* unitDamageRequestedEvent = nullptr;
        Events::UnitHealRequestedEvent* unitHealRequestedEvent = nullptr;
    };

    // Throws ArgumentNullException naming the first missing reference.
    explicit UnitBuffSystem(Setup setup);
    void OnAwake() override;
    // The three steps with the engine's scaled time since start.
    void OnUpdate(float deltaTime) override;

    void ApplyActiveBuffs(float time);
    void ProcessAddRequests(float time);
    void OnRemoveBuffRequested();

    void AddBuff(float time, hm::ecs::Entity target, const Events::UnitAddBuffRequestedEvent::Args& request);
    void RemoveBuff(hm::ecs::Entity target, Components::UnitComponent& unit, size_t index);
    // Whether the unit has an entry of `buff`'s row; `index` is the first one's (0 when none).
    static bool TryGetBuff(const Components::UnitComponent& unit, const Code::Units::UnitBuffModel& buff,
                           size_t& index);
    void RecalculateUnitBuffMultiplier(Components::UnitComponent& unit) const;

    // The per-row caches' current length (grows to the row count, never shrinks).
    size_t RowCapacity() const { return buffMultipliers_.size(); }

private:
    void ApplyDamagePerSecond(hm::ecs::EntityID entity, Components::UnitBuff& buff, float time);
    void ApplyHealPerSecond(hm::ecs::EntityID entity, Components::UnitBuff& buff, float time);

    Setup setup_;
    hm::ecs::Filter* unitWithBuffFilter_ = nullptr;
    std::vector<Components::UnitParameters::Multiplier> buffMultipliers_;
    std::vector<Components::UnitParameters::Additive> buffAdditive_;
    std::vector<UnitDamagePerSecond> buffDamagePerSecond_;
    std::vector<UnitHealPerSecond> buffHealPerSecond_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
