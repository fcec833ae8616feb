/*
 * Keeps the buff list of each unit and what follows from it. AddBuff and RemoveBuff are the two
 * places that change `unit.buffs`, and both keep the health scaling, the folded modifiers and
 * UnitWithBuffsMarker in step with it. The marker decides which units the per-frame walk visits,
 * and an entry's `buffIndex` picks its row in four caches of equal length. Ticks and heals leave
 * as request events; health is written here directly only for a buff's health percent.
 */
#include "battle/units/buffs/UnitBuffSystem.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitHealthComponents.h"
#include "battle/units/components/UnitMarkers.h"
#include "foundation/globals/GlobalsExtensions.h"
#include "meta/models/units/UnitBuffModel.h"
#include "meta/models/units/UnitModel.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

using Code::Units::UnitBuffModel;
using Components::HealthComponent;
using Components::UnitBuff;
using Components::UnitComponent;
using Components::UnitParameters;
using Markers::UnitWithBuffsMarker;

namespace {

constexpr const char* kLogTag = "UnitBuffSystem";
constexpr float kMillisecondsPerSecond = 1000.0f;
// Turns a row's percent into a factor: 25 becomes 0.25.
constexpr float kPercent = 0.01f;

bool IsNearZero(float value) { return Skerrow::ApproximatelyEqual(value, 0.0f); }

template <class T>
void Require(const T* reference, const char* name) {
    // The message joins the tag and the member, for example "[UnitBuffSystem] unitBuffsModel".
    if (!reference) throw hm::core::ArgumentNullException(std::string("[") + kLogTag + "] " + name);
}

}  // namespace

UnitBuffSystem::UnitBuffSystem(Setup setup) : setup_(setup) {
    Require(setup_.unitBuffsModel, "unitBuffsModel");
    Require(setup_.unitAddBuffRequestedEvent, "unitAddBuffRequestedEvent");
    Require(setup_.unitBuffAddedEvent, "unitBuffAddedEvent");
    Require(setup_.unitBuffRemovedEvent, "unitBuffRemovedEvent");
    Require(setup_.unitRemoveBuffRequestedEvent, "unitRemoveBuffRequestedEvent");
    Require(setup_.unitDamageRequestedEvent, "unitDamageRequestedEvent");
    Require(setup_.unitHealRequestedEvent, "unitHealRequestedEvent");
    // Resized, not reserved: the slots exist at once, and a default tick slot has frequency 0,
    // which means no tick.
    buffMultipliers_.resize(kInitialRowCapacity);
    buffAdditive_.resize(kInitialRowCapacity);
    buffDamagePerSecond_.resize(kInitialRowCapacity);
    buffHealPerSecond_.resize(kInitialRowCapacity);
}

// Must run before the first update, which dereferences the filter. A unit without the marker is
// not visited, so its entries would neither tick nor expire.
void UnitBuffSystem::OnAwake() { unitWithBuffFilter_ = &World().With<UnitComponent, UnitWithBuffsMarker>().Build(); }

void UnitBuffSystem::OnUpdate(float) {
    // One time value serves the whole update, so the expirations AddBuff sets and the checks made
    // against them use the same clock.
    const float time = static_cast<float>(hm::engine::Engine::Instance().GetTime().TimeSinceStart());
    // Runs first because AddBuff and RemoveBuff fold modifiers from the caches filled here. It
    // also means an entry added this frame is not looked at before the next one.
    ApplyActiveBuffs(time);
    ProcessAddRequests(time);
    // Runs after the additions, so a key both requested and removed in one frame ends up removed.
    OnRemoveBuffRequested();
}

// ---- Every frame: caches, expiry and ticks ----

void UnitBuffSystem::ApplyActiveBuffs(float time) {
    const std::vector<UnitBuffModel*>& rows = setup_.unitBuffsModel->Values();
    // Testing one cache is enough, since the four are always resized together.
    if (buffMultipliers_.size() < rows.size()) {
        buffMultipliers_.resize(rows.size());
        buffAdditive_.resize(rows.size());
        buffDamagePerSecond_.resize(rows.size());
        buffHealPerSecond_.resize(rows.size());
    }
    for (const UnitBuffModel* buff : rows) {
        // The row's own Index() is the slot, not its position in `rows`; it must lie below the
        // cache length, as nothing here checks it.
        const auto index = static_cast<size_t>(buff->Index());
        buffMultipliers_[index] = UnitParameters::Multiplier::FromUnitBuff(*buff);
        buffAdditive_[index] = UnitParameters::Additive::FromUnitBuff(*buff);
        buffDamagePerSecond_[index] = {.damage = buff->CurrentDamagePerSecond(),
                                       .frequency = buff->CurrentDamageFrequency(),
                                       .attackType = buff->AttackType()};
        buffHealPerSecond_[index] = {.heal = buff->CurrentHealPerSecond(), .frequency = buff->CurrentHealFrequency()};
    }

    unitWithBuffFilter_->ForEach<UnitComponent>([this, time](hm::ecs::Entity entity, UnitComponent& unit) {
        // From the end, so that a removal leaves the entries still to visit where they are.
        for (size_t i = unit.buffs.size(); i-- > 0;) {
            UnitBuff& buff = unit.buffs[i];
            // Strict comparison: an entry whose expiration equals the current time still gets its
            // ticks, and an infinite expiration never passes. After RemoveBuff the reference
            // `buff` no longer names this entry, hence the `continue`.
            if (buff.expirationTime < time) {
                RemoveBuff(entity, unit, i);
                continue;
            }
            ApplyDamagePerSecond(entity.ID(), buff, time);
            ApplyHealPerSecond(entity.ID(), buff, time);
        }
    });
}

void UnitBuffSystem::ApplyDamagePerSecond(hm::ecs::EntityID entity, UnitBuff& buff, float time) {
    const UnitDamagePerSecond& row = buffDamagePerSecond_[static_cast<size_t>(buff.buffIndex)];
    // Frequency is in milliseconds, the clock in seconds. With frequency 500 and the last tick at
    // 10.0, the next comes in the first frame later than 10.5.
    if (IsNearZero(row.frequency) || !(time > buff.lastDamageTime + row.frequency / kMillisecondsPerSecond)) return;
    // The next period counts from now: ticks missed in a long frame are not made up.
    buff.lastDamageTime = time;
    // The per-second amount is scaled to one period: 20 damage per second at frequency 500 gives
    // 10 per tick.
    setup_.unitDamageRequestedEvent->NextFrame({.attackerEntityID = hm::ecs::EntityID::Invalid(),
                                                .targetEntityID = entity,
                                                .damage = row.damage * row.frequency / kMillisecondsPerSecond,
                                                .attackType = row.attackType,
                                                .crit = false,
                                                .splash = false});
}

void UnitBuffSystem::ApplyHealPerSecond(hm::ecs::EntityID entity, UnitBuff& buff, float time) {
    const UnitHealPerSecond& row = buffHealPerSecond_[static_cast<size_t>(buff.buffIndex)];
    // Same test as for damage but with its own timestamp, so one entry can heal and deal damage at
    // different periods.
    if (IsNearZero(row.frequency) || !(time > buff.lastHealTime + row.frequency / kMillisecondsPerSecond)) return;
    buff.lastHealTime = time;
    setup_.unitHealRequestedEvent->NextFrame(
        {.targetEntityID = entity, .heal = row.heal * row.frequency / kMillisecondsPerSecond, .crit = false});
}

// ---- Requests ----

void UnitBuffSystem::ProcessAddRequests(float time) {
    hm::ecs::World& world = World();
    for (const Events::UnitAddBuffRequestedEvent::Args& request : setup_.unitAddBuffRequestedEvent->BatchedChanges()) {
        hm::ecs::Entity target;
        if (!world.TryGetEntity(request.targetID, target)) continue;
        AddBuff(time, target, request);
    }
}

void UnitBuffSystem::AddBuff(float time, hm::ecs::Entity target,
                             const Events::UnitAddBuffRequestedEvent::Args& request) {
    UnitComponent* unit = target.TryGet<UnitComponent>();
    if (!unit || !unit->model) return;
    const Code::Units::UnitModel& model = *unit->model;

    const std::string* key = &request.buffKey;
    // The alternative is taken as it is and not compared with the resisted key again. From here on
    // the entry carries the alternative's key, so a later removal has to name that key.
    if (*key == model.ResistBuff()) {
        if (model.AlternativeBuff().empty()) return;
        key = &model.AlternativeBuff();
    }
    // A key without a row must not cost the rest of the batch its buffs.
    UnitBuffModel* found = nullptr;
    if (!setup_.unitBuffsModel->TryGet(*key, found)) {
        hm::core::Log::Error(kLogTag,
                             "No buff row '" + *key + "' (requested for '" + model.Key() + "'): request skipped");
        return;
    }
    const UnitBuffModel& buff = *found;

    HealthComponent* health = target.TryGet<HealthComponent>();
    const float healPercent = buff.CurrentHealPercentOnBuffAdded();
    // Sent before the stacking checks, which may return early. It uses the maximum health from
    // before this buff's own scaling: 200 with 25 percent requests a heal of 50; a unit without a
    // HealthComponent requests 0.
    if (!IsNearZero(healPercent))
        setup_.unitHealRequestedEvent->NextFrame({.targetEntityID = target.ID(),
                                                  .heal = (health ? health->maxHealth : 0.0f) * healPercent * kPercent,
                                                  .crit = false});

    float duration = request.duration;
    // A resist of 30 turns 10 seconds into 7. The clamp keeps a resist above 100 from making the
    // duration negative and a negative one from lengthening it.
    if (buff.AttackType() == Code::Units::AttackType::Fire)
        duration *= 1.0f - std::clamp(model.FireBuffDurationResist() * kPercent, 0.0f, 1.0f);
    // An infinite row ignores the requested duration, and the resist with it.
    const float expiration = buff.IsInfinity() ? std::numeric_limits<float>::infinity() : time + duration;

    size_t existing = 0;
    if (!buff.EnableStacking()) {
        if (TryGetBuff(*unit, buff, existing)) {
            float& current = unit->buffs[existing].expirationTime;
            // A shorter request never cuts a running buff: with 12 seconds on the clock as
            // expiration, a request ending at 9 leaves 12.
            current = std::max(current, expiration);
            return;
        }
    } else if (buff.MaxStacking() != 0) {
        std::int32_t count = 0;
        // Counts only entries of this row. With MaxStacking 3, the third request still finds 2 and
        // is added; the fourth finds 3 and is refused.
        for (const UnitBuff& entry : unit->buffs) count += entry.buffIndex == buff.Index();
        if (count >= buff.MaxStacking()) return;
    }

    const float healthPercent = buff.CurrentUnitHealthPercent();
    std::optional<float> healthMultiplier;
    // A factor of 0 or less (a percent of -100 or below) could never be undone: the removal would
    // divide by it. Such a buff leaves health alone.
    if (!IsNearZero(healthPercent) && 1.0f + healthPercent * kPercent > 0.0f)
        healthMultiplier = 1.0f + healthPercent * kPercent;
    // Both tick times start at now, so the first tick comes one full period after the buff was
    // added. The health factor is stored in the entry, so removal divides by the number that was
    // applied even if the row's percent has changed since.
    unit->buffs.push_back(UnitBuff{.buffKey = buff.Key(),
                                   .buffIndex = buff.Index(),
                                   .expirationTime = expiration,
                                   .lastDamageTime = time,
                                   .lastHealTime = time,
                                   .healthMultiplier = healthMultiplier});
    // Scaling both values keeps the health ratio: 80 of 100 with 25 percent becomes 100 of 125. If
    // 25 damage then leaves 75 of 125, removal gives 60 of 100.
    if (healthMultiplier && health) {
        health->health *= *healthMultiplier;
        health->maxHealth *= *healthMultiplier;
    }
    // Has to follow the push_back, or the new entry would be missing from the fold.
    RecalculateUnitBuffMultiplier(*unit);
    if (!target.Has<UnitWithBuffsMarker>()) target.Add<UnitWithBuffsMarker>();
    setup_.unitBuffAddedEvent->NextFrame({.buffKey = buff.Key(), .unitEntityID = target.ID()});
}

// `index` must be valid. Later entries move down by one, so callers that go on iterating walk from
// the end.
void UnitBuffSystem::RemoveBuff(hm::ecs::Entity target, UnitComponent& unit, size_t index) {
    // Moved out before the erase, because the health factor and the key are still needed
    // afterwards.
    UnitBuff removed = std::move(unit.buffs[index]);
    unit.buffs.erase(unit.buffs.begin() + static_cast<std::ptrdiff_t>(index));
    if (removed.healthMultiplier)
        if (HealthComponent* health = target.TryGet<HealthComponent>()) {
            health->health /= *removed.healthMultiplier;
            health->maxHealth /= *removed.healthMultiplier;
        }
    RecalculateUnitBuffMultiplier(unit);
    // The marker goes with the last entry, which takes the unit out of the per-frame walk.
    if (unit.buffs.empty()) target.Remove<UnitWithBuffsMarker>();
    setup_.unitBuffRemovedEvent->NextFrame({.buffKey = std::move(removed.buffKey), .unitEntityID = target.ID()});
}

void UnitBuffSystem::OnRemoveBuffRequested() {
    hm::ecs::World& world = World();
    for (const Events::UnitRemoveBuffRequestedEvent::Args& request :
         setup_.unitRemoveBuffRequestedEvent->BatchedChanges()) {
        hm::ecs::Entity target;
        if (!world.TryGetEntity(request.unitEntityID, target)) continue;
        UnitComponent* unit = target.TryGet<UnitComponent>();
        if (!unit) continue;
        // Does not stop at the first match, so all stacks of the key go, each with its own removed
        // event.
        for (size_t i = unit->buffs.size(); i-- > 0;)
            if (unit->buffs[i].buffKey == request.buffKey) RemoveBuff(target, *unit, i);
    }
}

// Matches by row index, while removal requests match by key. An `index` of 0 is also a valid
// position, so only the return value tells whether an entry was found.
bool UnitBuffSystem::TryGetBuff(const UnitComponent& unit, const UnitBuffModel& buff, size_t& index) {
    for (size_t i = 0; i < unit.buffs.size(); ++i)
        if (unit.buffs[i].buffIndex == buff.Index()) {
            index = i;
            return true;
        }
    index = 0;
    return false;
}

void UnitBuffSystem::RecalculateUnitBuffMultiplier(UnitComponent& unit) const {
    // Folds from default values instead of taking one entry back out, so a removed buff leaves
    // nothing behind and an empty list yields the defaults.
    UnitParameters::Multiplier multiplier{};
    UnitParameters::Additive additive{};
    for (size_t i = unit.buffs.size(); i-- > 0;) {
        const auto row = static_cast<size_t>(unit.buffs[i].buffIndex);
        multiplier = UnitParameters::Multiplier::Combine(multiplier, buffMultipliers_[row]);
        additive = UnitParameters::Additive::Combine(additive, buffAdditive_[row]);
    }
    unit.buffParametersMultiplier = multiplier;
    unit.buffParametersAdditive = additive;
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
