/*
 * Drives timed zombie spawns and keeps two clocks in global variables. The first system walks the
 * unit table each frame, takes the frame time off every eligible type's countdown and turns an
 * elapsed one into spawn requests; the countdown and the number already sent live in the unit
 * models, not in the system. The other two systems read the levelRunning flag and either add the
 * frame time to their timer or put it back to zero. The globals must be bound, by ReadFields or a
 * Setup, before the first update, and OnAwake must have built the filters that updates read.
 */
#include "battle/field/autospawn/AutoSpawnSystems.h"

#include "battle/field/spawn/UnitSpawnPoints.h"
#include "battle/units/components/UnitEntityExtensions.h"
#include "foundation/ecs/LookupExtensions.h"
#include "foundation/ecs/SkerrowExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/economy/ConstructionsModel.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::ZombieSpawn {

using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::GlobalVariableFloat;
using Skerrow::Globals::ScriptableGlobal;
using SpawnArgs = Simulation::Events::UnitSpawnRequestedEvent::Args;
using UnitSpawn::GraveyardSpawnPointComponent;

namespace {

// Sets a timer to 0 only when it is not already, so its listeners hear of real changes only.
void Zero(GlobalVariableFloat& timer) {
    if (timer.Value() != 0.0f) timer.SetValue(0.0f);
}

}  // namespace

// ---- AutoSpawnZombiesSystem ----

AutoSpawnZombiesSystem::AutoSpawnZombiesSystem() = default;
AutoSpawnZombiesSystem::AutoSpawnZombiesSystem(Setup setup) : setup_(setup) {}
// Defined here because the header only forward-declares the graveyard component that the owned
// filter is built on.
AutoSpawnZombiesSystem::~AutoSpawnZombiesSystem() = default;

void AutoSpawnZombiesSystem::ReadFields(hm::engine::AssetReader& reader) {
    // Optional, unlike the unit table: without it OnUpdate skips the types that name a required
    // construction, while the others still spawn.
    setup_.constructions = Velloran::Install::ReadOptionalReference<Construction::ConstructionsModel>(reader, "constructions");
    setup_.units = Velloran::Install::ReadReference<Units::UnitsModel>(reader, "units");
    if (setup_.units == nullptr) reader.Fail("units", "needs the unit table model");
    setup_.unitSpawnRequestedEvent =
        &ScriptableGlobal<Simulation::Events::UnitSpawnRequestedEvent>::Read(reader, "unitSpawnRequestedEvent");
    setup_.levelRunning = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "levelRunning");
}

void AutoSpawnZombiesSystem::OnAwake() {
    graveyard_ = std::make_unique<Skerrow::SingletonFilter<GraveyardSpawnPointComponent>>(
        Skerrow::SkerrowExtensions::FilterSingleton<GraveyardSpawnPointComponent>(World()));
}

// A type's remaining time tells its phase: above zero it counts down, at or below zero it asks for
// one zombie a frame until its count is reached. With a time of 10 s and a count of 3, a full
// countdown runs out after 10 s, three successive frames send one zombie each, and the third puts
// the time back to 10 and the number sent back to 0.
void AutoSpawnZombiesSystem::OnUpdate(float deltaTime) {
    if (!setup_.levelRunning->Value()) return;
    for (Units::UnitModel* unit : setup_.units->Values()) {
        const std::int32_t count = unit->AutoSpawnCount();
        if (count == 0) continue;
        const std::string& required = unit->AutoSpawnRequiredConstruction();
        // Tested before any time is taken off, so the countdown stands still while the
        // construction has rank 0 and goes on from the same point later.
        if (!required.empty() && (setup_.constructions == nullptr || setup_.constructions->ConstructionRank(required) == 0))
            continue;
        // With 4 of 10 s left, the progress set below is 1 - 4 / 10 = 0.6.
        const float time = unit->AutoSpawnTime();
        unit->SetRemainingAutoSpawnTime(unit->RemainingAutoSpawnTime() - deltaTime);
        // A zero interval would divide by zero: the countdown is then always over.
        progress_.SetValue(time > 0.0f ? 1.0f - unit->RemainingAutoSpawnTime() / time : 1.0f);
        if (unit->RemainingAutoSpawnTime() > 0.0f) continue;

        // The world origin is the fallback when there is no graveyard or its point object is
        // absent.
        glm::vec3 point(0.0f);
        if (hm::ecs::Entity graveyard = graveyard_->Entity(); !graveyard.IsNull())
            if (const hm::engine::SceneObject* spawn = graveyard.Get<GraveyardSpawnPointComponent>().zombieSpawnPoint.Get())
                point = spawn->GetTransform().Position();
        setup_.unitSpawnRequestedEvent->NextFrame(
            SpawnArgs{.unitType = unit->Key(), .spawnPoint = point, .spawnType = SpawnArgs::SpawnType::Unknown});
        unit->SetRemainingAutoSpawnCount(unit->RemainingAutoSpawnCount() + 1);
        // Compared with >= so that a count lowered while a batch is going out still ends the
        // batch.
        if (unit->RemainingAutoSpawnCount() >= count) {
            unit->SetRemainingAutoSpawnTime(time);
            unit->SetRemainingAutoSpawnCount(0);
        }
    }
}

void AutoSpawnZombiesSystem::Dispose() {
    // Without a unit table there are no countdowns to rewind.
    if (setup_.units == nullptr) return;
    for (Units::UnitModel* unit : setup_.units->Values()) unit->SetRemainingAutoSpawnTime(unit->AutoSpawnTime());
}

// ---- CalcTimeSinceLastZombieSpawnSystem ----

void CalcTimeSinceLastZombieSpawnSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.levelRunning = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "levelRunning");
    setup_.unitSpawnedEvent = &ScriptableGlobal<Simulation::Events::UnitSpawnedEvent>::Read(reader, "unitSpawnedEvent");
    setup_.secondsSinceLastZombieSpawn = &ScriptableGlobal<GlobalVariableFloat>::Read(reader, "secondsSinceLastZombieSpawn");
}

bool CalcTimeSinceLastZombieSpawnSystem::ZombieSpawnedThisFrame() {
    if (!setup_.unitSpawnedEvent->IsPublished()) return false;
    hm::ecs::World& world = World();
    for (const Simulation::Events::UnitSpawnedEvent::Args& spawned : setup_.unitSpawnedEvent->BatchedChanges()) {
        hm::ecs::Entity unit;
        // The event carries only an id, so a unit that is already gone is passed over. One zombie
        // in the batch is enough to restart the clock.
        if (world.TryGetEntity(spawned.entityID, unit) && Simulation::UnitEntityExtensions::IsZombieCategory(unit))
            return true;
    }
    return false;
}

void CalcTimeSinceLastZombieSpawnSystem::OnUpdate(float deltaTime) {
    GlobalVariableFloat& timer = *setup_.secondsSinceLastZombieSpawn;
    if (!setup_.levelRunning->Value() || ZombieSpawnedThisFrame())
        Zero(timer);
    else
        timer.SetValue(timer.Value() + deltaTime);
}

// ---- CalcTimeWhileEnergyIsFullSystem ----

CalcTimeWhileEnergyIsFullSystem::CalcTimeWhileEnergyIsFullSystem() = default;
CalcTimeWhileEnergyIsFullSystem::CalcTimeWhileEnergyIsFullSystem(Setup setup) : setup_(setup) {}
CalcTimeWhileEnergyIsFullSystem::~CalcTimeWhileEnergyIsFullSystem() = default;

void CalcTimeWhileEnergyIsFullSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.currencies = Velloran::Install::ReadReference<Currencies::CurrenciesModel>(reader, "currencies");
    if (setup_.currencies == nullptr) reader.Fail("currencies", "needs the currency table model");
    setup_.levelRunning = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "levelRunning");
    setup_.secondsWhileEnergyIsFull = &ScriptableGlobal<GlobalVariableFloat>::Read(reader, "secondsWhileEnergyIsFull");
    setup_.locationKey = &ScriptableGlobal<Skerrow::Globals::GlobalVariableString>::Read(reader, "locationKey");
}

void CalcTimeWhileEnergyIsFullSystem::OnAwake() {
    locations_ = std::make_unique<Skerrow::LookupFilter<Locations::LocationDefComponent>>(
        Skerrow::LookupExtensions::FilterLookup<Locations::LocationDefComponent>(World()));
}

void CalcTimeWhileEnergyIsFullSystem::OnUpdate(float deltaTime) {
    GlobalVariableFloat& timer = *setup_.secondsWhileEnergyIsFull;
    // Looked up anew each frame, so the timer follows a change of locationKey to the energy of
    // that location.
    const Locations::LocationDefComponent& location = locations_->GetDataRef(setup_.locationKey->Value()).Value();
    const Currencies::CurrencyModel& energy = setup_.currencies->Get(location.energyKey);
    // An amount above the limit also counts as full, such as 23 held with a limit of 20. One frame
    // below it zeroes the timer, so the value measures a single unbroken stretch.
    if (setup_.levelRunning->Value() && energy.Amount() >= energy.Limit())
        timer.SetValue(timer.Value() + deltaTime);
    else
        Zero(timer);
}

}  // namespace BWK::Hollowmere::ECS::Code::ZombieSpawn
