/*
 * Builds a bench whose economy and field systems sit between two timing probes, then drives it
 * with synthetic bursts. The constructor composes the system list, creates the bench from it, adds
 * the scene objects the systems look for, places the units and runs warm-up bursts. Burst queues
 * events straight into the bench's event set, with no fight behind them, and Settle lets the
 * results run out. The globals belong to the frame, and the systems keep pointers to them, so they
 * must outlive the bench.
 */
#include "tests/battle/support/FieldFrame.h"

#include <stdexcept>

#include "battle/field/bones/BoneCollectorSystems.h"
#include "battle/field/bones/BoneComponent.h"
#include "battle/field/bones/BonePileSystems.h"
#include "battle/field/effects/CurrencyEffectComponents.h"
#include "battle/field/effects/SpawnCurrencyEffectSystem.h"
#include "battle/field/spawn/UnitSpawnPoints.h"
#include "battle/field/worldui/WorldUIComponents.h"
#include "battle/units/rules/EconomyReactionSystems.h"
#include "meta/economy/CurrencySystems.h"
#include "meta/models/units/UnitDef.h"
#include "platform/engine/Engine.h"
#include "tests/battle/support/BoneSystems.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {

using namespace Systems::Bones;
using namespace Systems::Units;
using CurrencyEffects::CurrencyEffectsContext;
using Skerrow::Numeric::BigDouble;

// Defined here because the header only declares it; the constructor and destructor, which need the
// full type, are in this file too.
struct FieldFrame::Globals {
    Skerrow::Globals::GlobalVariableInt count{{.name = "BoneCollectorCount", .customKey = "", .defaultValue = kCollectors}};
    Skerrow::Globals::GlobalVariableFloat probability{{.name = "BoneCollectorExtraProbability", .customKey = ""}};
    Skerrow::Globals::GlobalVariableBigDouble capacity{
        {.name = "BoneCollectorCapacity", .customKey = "", .defaultValue = BigDouble(10.0)}};
    Skerrow::Globals::GlobalVariableBool levelCompleted{{.name = "LevelCompleted", .customKey = ""}};
    // Filled by the pop-up system's factory while the bench is being built, and kept here because
    // that system receives a raw pointer to it.
    std::unique_ptr<CurrencyEffectsContext> context;
};

namespace {

// Both kinds of unit share one prefab and the same rewards; only category and behaviour depend on
// side. The health of ten million dwarfs the 5 damage named in each burst event. Blood, brains and
// bones are all set so that every reaction has something to pay.
Units::UnitDef Row(const char* key, const char* side) {
    Units::UnitDef row;
    row.key = key;
    row.category = side;
    row.behaviour = std::string(side) == "zombie" ? "zombie" : "human_defender";
    row.prefab = "units/Zombie";
    row.baseHealth = 1e7f;
    row.hasBlood = true;
    row.baseBrains = 1;
    row.baseBones = 2;
    return row;
}

// Each factory asks for the setup when it runs, since the events it points to belong to the bench
// passed in.
template <class TSystem>
BattleBench::SystemFactory Reaction() {
    return [](BattleBench& bench) { return std::make_shared<TSystem>(BattleBench::Reactions(bench)); };
}

}  // namespace

FieldFrame::FieldFrame() : globals_(std::make_unique<Globals>()) {
    Globals& g = *globals_;
    std::vector<BattleBench::SystemFactory> systems = BattleBench::CoreSystems();
    std::vector<BattleBench::SystemFactory> field{
        Reaction<AddBloodOnHumanDamagedSystem>(),
        Reaction<AddBrainsOnHumanKillSystem>(),
        Reaction<SpawnBoneOnUnitDestroySystem>(),
        [](BattleBench& b) {
            return std::make_shared<Currencies::CurrencyAddSystem>(b.Economy().currencies, &b.Economy().currencyAdd);
        },
        [&g](BattleBench& b) {
            // The icon paths follow from the currency keys, for example "Blood" gives
            // "icons/Blood". The counters made further down use the same three keys.
            CurrencyEffects::CurrencyDictionary icons;
            for (const char* type : {"Blood", "Brains", "Bones"}) icons.emplace(type, std::string("icons/") + type);
            // Built inside the factory because the effect prefab comes from the bench's own
            // assets, which do not exist before the bench does.
            g.context = std::make_unique<CurrencyEffectsContext>(CurrencyEffectsContext::Setup{
                .currencyEffectPrefab = b.GetEngine().GetAssets().Load<hm::engine::SceneTemplate>("effects/CurrencyEffect"),
                .currencies = std::move(icons)});
            return std::make_shared<CurrencyEffects::SpawnCurrencyEffectSystem>(CurrencyEffects::SpawnCurrencyEffectSystem::Setup{
                .currencies = b.Economy().currencies, .currencyAddEvent = &b.Economy().currencyAdd, .context = g.context.get()});
        },
    };
    // The piles and collectors go right after the currency system, before the pop-ups.
    const std::vector<BattleBench::SystemFactory> bones = BoneSystems(
        {.count = &g.count, .probability = &g.probability, .capacity = &g.capacity, .levelCompleted = &g.levelCompleted});
    // Index 4 is the place behind the three reactions and the currency system, and currently holds
    // the pop-up system. A system added before it in the list above must move this number as well.
    field.insert(field.begin() + 4, bones.begin(), bones.end());
    // After the grid's update, before its late step and the body update, between the probes.
    auto start = start_;
    // The factories hold their own shared copies of the probes, while the callbacks write to this
    // frame through this.
    auto end = end_;
    start_->onUpdate = [this] { started_ = Clock::now(); };
    end_->onUpdate = [this] { fieldSeconds_ += std::chrono::duration<double>(Clock::now() - started_).count(); };
    // Each insert lands directly before the last two core systems, so three inserts in a row give
    // start, field, end. Swapping them would move systems out of the measured span.
    systems.insert(systems.end() - 2, [start](BattleBench&) { return start; });
    systems.insert(systems.end() - 2, field.begin(), field.end());
    systems.insert(systems.end() - 2, [end](BattleBench&) { return end; });
    bench_ = std::make_unique<BattleBench>(BattleBench::Options{
        .systems = std::move(systems), .extraUnitRows = {Row("Field_Human", "human"), Row("Field_Zombie", "zombie")}});

    hm::engine::SceneManager& scenes = bench_->GetEngine().Scenes();
    // One object serves as spawn point for zombies, collectors and mega knights, behind the zombie
    // at z = -8.
    hm::engine::SceneObject& home = scenes.CreateObject("Graveyard");
    home.GetTransform().SetPosition({0.0f, 0.0f, -12.0f});
    bench_->World().CreateEntity().Set(UnitSpawn::GraveyardSpawnPointComponent{
        .zombieSpawnPoint = &home, .boneCollectorSpawnPoint = &home, .megaKnightSpawnPoint = &home});
    canvas_ = &scenes.CreateObject("World UI");
    canvas_->AddComponent<hm::engine::RectTransform>().SetSizeDelta({1280.0f, 800.0f});
    canvas_->AddComponent<WorldUI::WorldUIParentProvider>();
    // One target per currency, keyed like the icons, gives each pop-up a counter to fly to.
    for (const char* key : {"Blood", "Brains", "Bones"}) {
        hm::engine::SceneObject& counter = scenes.CreateObject(std::string("Counter ") + key);
        counter.AddComponent<hm::engine::RectTransform>();
        counter.AddComponent<CurrencyEffects::CurrencyEffectTargetProvider>(key);
    }

    // The zombie is requested first, which is what lets front() below name it.
    std::vector<BattleBench::SpawnArgs> requests{{.unitType = "Field_Zombie", .spawnPoint = {0.0f, 0.0f, -8.0f}}};
    // Rows of 20 humans, 1.5 apart: i = 0 stands at x = -15, z = 0, i = 19 at x = 13.5, and i = 20
    // starts the next row at x = -15, z = 1.5. The last, i = 99, is at x = 13.5, z = 6.
    for (int i = 0; i < kHumans; ++i)
        requests.push_back({.unitType = "Field_Human",
                            .spawnPoint = {static_cast<float>(i % 20) * 1.5f - 15.0f, 0.0f, static_cast<float>(i / 20) * 1.5f},
                            .rotation = glm::quat(1, 0, 0, 0)});
    const std::vector<EntityID> ids = bench_->PlaceMany(requests);
    // A partial placement would shrink the burst and falsify the measurement, so it stops the
    // set-up.
    if (ids.size() != requests.size()) throw std::runtime_error("[FieldFrame] not every unit spawned");
    zombie_ = ids.front();
    humans_.assign(ids.begin() + 1, ids.end());
    // Pools, batches and component storage at their burst size.
    for (int i = 0; i < 3; ++i) {
        // Each round takes 3 + 150 frames, so the warm-up runs 459 frames in all.
        Burst();
        Settle();
    }
    // The probes have been adding time during the warm-up; clearing the sum makes measurements
    // start from zero.
    ResetTime();
}

FieldFrame::~FieldFrame() {
    // The canvas's entity lives in the bench's world: the canvas goes first.
    bench_->GetEngine().Scenes().DestroyImmediate(*canvas_);
    // Done explicitly while every member is still alive, since the systems point to the globals
    // and the probes call back into this frame.
    bench_.reset();
}

void FieldFrame::Burst() {
    UnitEventSet& events = bench_->EventSet();
    // Three events per human make 300 a burst. All name the same zombie as attacker, and all are
    // queued before the first step, so they arrive in the same frame.
    for (const EntityID human : humans_) {
        events.damaged.NextFrame({.targetEntityID = human, .attackerEntityID = zombie_, .damage = 5.0f});
        events.killed.NextFrame({.targetEntityID = human, .attackerEntityID = zombie_});
        events.destroyRequested.NextFrame({.entityID = human});
    }
    // The frame the events are delivered in, the reactions' frame, then the piles' and the
    // pop-ups' frame.
    bench_->Step(3);
}

void FieldFrame::Settle() { bench_->Step(kQuietFrames); }

size_t FieldFrame::Piles() { return bench_->World().With<Components::BoneComponent>().Build().Count(); }

// Requires both components, so other world-UI entities without a currency effect are not counted.
size_t FieldFrame::StandingLabels() {
    return bench_->World().With<CurrencyEffects::CurrencyEffectComponent, WorldUI::WorldUIComponent>().Build().Count();
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
