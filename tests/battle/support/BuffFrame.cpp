/*
 * Builds two repeatable buff workloads and times one system in each. A constructor wraps the
 * measured system in two probes, creates the bench, fills it with units, runs 60 warm-up frames
 * and clears the clock, so callers start from a settled state. After that each frame adds the time
 * between the probes to a running total, and the request counts are read from the bench's event
 * batches.
 */
#include "tests/battle/support/BuffFrame.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "battle/units/buffs/BuffReactionSystems.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitHealthComponents.h"
#include "battle/units/components/UnitMarkers.h"
#include "battle/units/grid/QuadrantSystem.h"
#include "meta/models/units/UnitBuffDef.h"
#include "meta/models/units/UnitBuffModel.h"
#include "meta/models/units/UnitDef.h"
#include "meta/models/units/UnitsModel.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {

namespace {

using Components::HealthComponent;
using Components::UnitBuff;
using Components::UnitComponent;

// An expiration time that no finite clock reaches, so the buffs stay on for the whole run.
constexpr float kForever = std::numeric_limits<float>::infinity();

// Poison and heal supply the ticks: at 500 ms and 250 ms a unit raises 2 + 4 = 6 requests a
// second, or 60,000 for 10,000 units. Haste has no damage or heal and only adds to the walk over
// the buffs. The keys are repeated in the BuffFrame constructor and must match.
std::vector<Units::UnitBuffDef> BuffRows() {
    Units::UnitBuffDef poison{.key = "Bench_Poison",
                              .attackType = Units::AttackType::Poison,
                              .baseDamagePerSecond = 2,
                              .baseDamageFrequency = 500,
                              .baseUnitSpeedPercent = -10};
    Units::UnitBuffDef heal{.key = "Bench_Heal", .baseHealPerSecond = 1, .baseHealFrequency = 250};
    Units::UnitBuffDef haste{.key = "Bench_Haste", .baseUnitSpeedPercent = 20, .isInfinity = true};
    return {poison, heal, haste};
}

Units::UnitDef AuraRow(float frequency) {
    Units::UnitDef row;
    row.key = "Bench_Aura";
    row.category = "zombie";
    row.behaviour = "zombie";
    row.prefab = "units/Zombie";
    row.baseHealth = 100;
    row.attackType = Units::AttackType::Melee;
    row.buffAssociate = "Bench_Tag";
    row.baseBuffAssociateDuration = 2;
    row.baseBuffAssociateRadius = 3;
    row.baseBuffAssociateFrequency = frequency;
    return row;
}

}  // namespace

// Inserts start probe, measured system and end probe at index `at`, so nothing else runs between
// them; with an empty list and `at` 0 the result is just those three. The factories hand out the
// shared probes this object holds, and the callbacks capture `this`, so the frame object must stay
// at its address while the bench steps.
std::vector<BattleBench::SystemFactory> TimedFrame::Timed(std::vector<BattleBench::SystemFactory> systems,
                                                          std::ptrdiff_t at, BattleBench::SystemFactory measured) {
    auto start = start_;
    auto end = end_;
    start_->onUpdate = [this] { started_ = Clock::now(); };
    end_->onUpdate = [this] { seconds_ += std::chrono::duration<double>(Clock::now() - started_).count(); };
    systems.insert(systems.begin() + at,
                   {[start](BattleBench&) { return start; }, std::move(measured), [end](BattleBench&) { return end; }});
    return systems;
}

// ---- BuffFrame ----

BuffFrame::BuffFrame(int units) {
    // The buff bookkeeping is the first of the buff systems.
    bench_ = std::make_unique<BattleBench>(
        BattleBench::Options{.systems = Timed({}, 0, BattleBench::BuffSystems().front()), .extraBuffRows = BuffRows()});
    Units::UnitsModel& types = bench_->UnitTypes();
    Units::UnitModel* model = &types.Get("Zombie");
    std::int32_t rows[kBuffsPerUnit] = {};
    const char* keys[kBuffsPerUnit] = {"Bench_Poison", "Bench_Heal", "Bench_Haste"};
    // Buffs are stored by row index as well as by key, so the index is looked up from the loaded
    // models. A key without a match would leave index 0, which is another row's index or a wrong
    // one.
    for (int b = 0; b < kBuffsPerUnit; ++b) {
        for (const Units::UnitBuffModel* buff : bench_->BuffTypes().Values())
            if (buff->Key() == keys[b]) rows[b] = buff->Index();
    }
    hm::ecs::World& world = bench_->World();
    for (int i = 0; i < units; ++i) {
        hm::ecs::Entity entity = world.CreateEntity();
        UnitComponent unit{.model = model};
        // Start times spread over half a second, so the ticks fall evenly on the frames.
        const float started = -0.5f * static_cast<float>(i % 30) / 30.0f;
        // The buffs are written straight into the unit record rather than requested through the
        // event, so expiry and tick times can be chosen freely.
        for (int b = 0; b < kBuffsPerUnit; ++b)
            unit.buffs.push_back(UnitBuff{.buffKey = keys[b],
                                          .buffIndex = rows[b],
                                          .expirationTime = kForever,
                                          .lastDamageTime = started,
                                          .lastHealTime = started});
        entity.Set(std::move(unit));
        entity.Set(HealthComponent{.health = 1e6f, .maxHealth = 1e6f});
        entity.Set(Markers::UnitWithBuffsMarker{});
        units_.push_back(entity.ID());
    }
    // The event batches have their steady sizes.
    for (int i = 0; i < 60; ++i) Frame();
    // Drops the time of the 60 warm-up frames, so Seconds() covers only the caller's own.
    ResetTime();
}

size_t BuffFrame::TicksLastFrame() {
    return bench_->EventSet().damageRequested.BatchedChanges().size() +
           bench_->EventSet().healRequested.BatchedChanges().size();
}

// ---- AssociateFrame ----

AssociateFrame::AssociateFrame(int units, float frequency) {
    // The factory asks the bench for its quadrant system while it runs, which is why it is
    // inserted at kAfterGrid.
    const auto reaction = [](BattleBench& bench) {
        return std::make_shared<Systems::Units::AddBuffAssociateSystem>(
            Systems::Units::BuffReactionSetup{.addBuffRequestedEvent = &bench.EventSet().addBuffRequested,
                                              .quadrantSystem = &bench.System<Systems::QuadrantSystem>()});
    };
    bench_ = std::make_unique<BattleBench>(
        BattleBench::Options{.systems = Timed(BattleBench::CoreSystems(), BattleBench::kAfterGrid, reaction),
                             .extraUnitRows = {AuraRow(frequency)}});
    std::vector<BattleBench::SpawnArgs> requests;
    constexpr int perRow = 40;
    // Fills rows of 40 at a spacing of 1.5: unit 41 is column 1, row 1, and lands at (-28.5, 0,
    // -28.5).
    for (int i = 0; i < units; ++i)
        requests.push_back({.unitType = "Bench_Aura",
                            .spawnPoint = {static_cast<float>(i % perRow) * 1.5f - 30.0f, 0.0f,
                                           static_cast<float>(i / perRow) * 1.5f - 30.0f},
                            .rotation = glm::quat(1, 0, 0, 0)});
    units_ = bench_->PlaceMany(requests);
    // A partial spawn would quietly measure a smaller load, so it stops here.
    if (units_.size() != requests.size()) throw std::runtime_error("[AssociateFrame] not every unit spawned");
    // Timers spread over the period, so each frame has its share of hand-outs.
    for (size_t i = 0; i < units_.size(); ++i)
        bench_->Get<UnitComponent>(units_[i]).buffAssociateTime = frequency * static_cast<float>(i % 60) / 60.0f;
    for (int i = 0; i < 60; ++i) Frame();
    ResetTime();
}

size_t AssociateFrame::RequestsLastFrame() { return bench_->EventSet().addBuffRequested.BatchedChanges().size(); }

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
