/*
 * Builds and runs a seeded battle that holds its size, and reduces its course to one comparable
 * hash. The constructor fixes the order: the system list is assembled first, then the bench, the
 * filters, the walls, one step for the grid, the units and last the pools. After that, each frame
 * of Step runs the bench once and lets Refill request replacements for the units missing on each
 * side. Probes slipped in among the systems do the work inside a frame: one folds the frame's
 * events into a running hash and the counters, and optional ones lift health or time the systems.
 * Layout and refills draw on one generator state, so the number and order of draws are part of
 * what a seed means.
 */
#include "tests/battle/support/ScaleBattle.h"

#include <cxxabi.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include "battle/field/lifetime/LifetimeSystem.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitHealthComponents.h"
#include "battle/units/components/UnitMarkers.h"
#include "battle/units/grid/QuadrantSystem.h"
#include "foundation/pools/SceneObjectPool.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/models/units/UnitDef.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameLoop.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {

using namespace Components;

namespace {

// The town: houses of kHouseSize on a kHousePitch lattice, their centres at x = 10 ... 60 and
// z = -60 ... 60, so they fill whole grid cells with five-unit streets between them.
constexpr float kHouseSize = 5.0f;  // world units
constexpr float kHousePitch = 10.0f;
constexpr int kHouseColumns = 6;
constexpr int kHouseRows = 13;
constexpr float kHouseHeight = 4.0f;
// Kept free along both walls of a five-unit street, which leaves a strip 3.8 units wide for
// starting points.
constexpr float kStreetMargin = 0.6f;  // no unit starts closer than this to a wall

// Where each side starts and where its reinforcements come from (x, z ranges).
constexpr glm::vec2 kHordeMin{-60.0f, -70.0f}, kHordeMax{-5.0f, 70.0f};
// This range covers the houses as well as the streets, so StreetPoint has to reject draws here.
constexpr glm::vec2 kTownMin{2.0f, -70.0f}, kTownMax{70.0f, 70.0f};
constexpr glm::vec2 kGraveyardMin{-72.0f, -70.0f}, kGraveyardMax{-62.0f, 70.0f};
// The last house column is centred at x = 60 and blocks points up to 60 + 2.5 + 0.6 = 63.1, so a
// draw from x = 64 on is accepted at the first try.
constexpr glm::vec2 kTownEdgeMin{64.0f, -70.0f}, kTownEdgeMax{72.0f, 70.0f};

constexpr int kPlaceBatch = 1000;  // units placed per two frames at the start

// Five melee zombies to three that shoot; three shooting humans to five that do not.
const char* const kZombieKinds[] = {"Zombie",        "Scale_Spitter",  "Zombie_Toxic",  "Zombie",
                                    "Scale_Spitter", "Zombie_Vampire", "Scale_Spitter", "Zombie"};
const char* const kHumanKinds[] = {"Police",     "Football", "Army",   "Torchbearer",
                                   "Shotgunner", "Football", "Police", "Torchbearer"};
// Request picks an index below this for either side and asserts at compile time that both tables
// have this length.
constexpr size_t kKinds = 8;

// A zombie that spits from a distance: the horde's ranged unit (the shipped zombies all bite).
Units::UnitDef SpitterRow() {
    // The constructor hands this row to the bench as an extra one. Its key must stay equal to the
    // name in kZombieKinds, since units are requested and looked up by that name.
    Units::UnitDef row;
    row.key = "Scale_Spitter";
    row.category = "zombie";
    row.behaviour = "zombie";
    row.prefab = "units/Zombie_Toxic";
    row.attackType = Units::AttackType::Range;
    row.baseHealth = 35.0f;
    row.baseSpeed = 1.8f;
    row.visionRange = 10.0f;
    row.baseAttackRange = 6.0f;
    row.baseAttackSpeed = 1.2f;
    row.attackSpeedFirst = 0.5f;
    row.baseDamage = 5.0f;
    row.bulletSpeed = 20.0f;
    row.bulletAttackEffectPrefab = "effects/Bullet";
    row.deathSpeed = 2.0f;
    row.baseBones = 1;
    row.spawnAnimationDuration = 0.8f;
    row.spawnAnimation = "Spawn";
    row.idleAnimation = "Idle";
    row.walkAnimation = "Walk";
    row.attackAnimation = "Attack";
    row.dieAnimation = "Die";
    row.stunAnimation = "Stun";
    return row;
}

// The point is on the ground plane, so p.y holds the world z. A house blocks 2.5 + 0.6 = 3.1 units
// either way from its centre: (13, 0) is 3 from the column at x = 10 and on the row at z = 0, so
// it is inside, while (14, 0) is 4 from that column and 6 from the next, so it is in the street.
bool InHouse(glm::vec2 p) {
    for (int c = 0; c < kHouseColumns; ++c) {
        const float x = kHousePitch * static_cast<float>(c + 1);
        if (std::abs(p.x - x) >= kHouseSize * 0.5f + kStreetMargin) continue;
        for (int r = 0; r < kHouseRows; ++r) {
            const float z = kHousePitch * static_cast<float>(r - kHouseRows / 2);
            if (std::abs(p.y - z) < kHouseSize * 0.5f + kStreetMargin) return true;
        }
    }
    return false;
}

// FNV-1a over 64-bit words.
void Mix(std::uint64_t& hash, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xffu;
        hash *= 1099511628211ull;
    }
}
void Mix(std::uint64_t& hash, float value) {
    Mix(hash, static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value)));
}
void Mix(std::uint64_t& hash, EntityID id) { Mix(hash, id.Value()); }
void Mix(std::uint64_t& hash, const std::string& text) {
    // The step through unsigned char keeps a negative char from being sign-extended into the upper
    // bytes, so the hash is the same whether char is signed or not.
    for (const char c : text) Mix(hash, static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
}

constexpr std::uint64_t kHashBasis = 14695981039346656037ull;

// Turns a type name such as A::B::MoveSystem into MoveSystem. The demangler returns a malloc'ed
// buffer that the caller must free; on failure it returns null, the mangled name is used and
// freeing null does nothing.
std::string ShortName(const hm::ecs::Initializer& system) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(system).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(system).name();
    std::free(demangled);
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

ScaleBattle::ScaleBattle(Options options) : options_(options), random_(options.seed) {
    // Halving rounds down, so a single unit would leave the zombie side with none.
    if (options_.units < 2) throw std::invalid_argument("[ScaleBattle] needs at least one unit a side");
    // Systems() also fills times_ and probes_. Those are declared after bench_, so the bench is
    // made here in the body, where all members already exist.
    bench_ = std::make_unique<BattleBench>(
        BattleBench::Options{.seed = options_.seed, .systems = Systems(), .extraUnitRows = {SpitterRow()}});
    hm::ecs::World& world = bench_->World();
    zombies_ = &world.With<UnitComponent, Markers::ZombieCategoryMarker>().Build();
    humans_ = &world.With<UnitComponent, Markers::HumanCategoryMarker>().Build();
    units_ = &world.With<UnitComponent, TransformComponent, HealthComponent>().Build();
    if (options_.timeSystems) {
        // Name each probe's entry after the system that runs right before it.
        const auto& systems = bench_->SystemsContext().systems;
        const auto isProbe = [this](const hm::ecs::Initializer* system) {
            return std::any_of(probes_.begin(), probes_.end(), [system](const auto& p) { return p.get() == system; });
        };
        // With systems P0 A P1 B P2, P0 only starts the clock, P1 names entry 0 after A and P2
        // names entry 1 after B. This needs the bench to keep the order of the factories. A system
        // of another phase is marked as not update, because the gap between its neighbouring
        // probes does not contain its work.
        size_t probe = 0;
        for (size_t i = 0; i < systems.size(); ++i) {
            if (!isProbe(systems[i].get())) continue;
            if (probe > 0) {
                times_[probe - 1].name = ShortName(*systems[i - 1]);
                times_[probe - 1].update = systems[i - 1]->Phase() == hm::ecs::SystemPhase::Update;
            }
            ++probe;
        }
        TimePhases();
    }
    // The centres use the same formula as InHouse, from (10, -60) for c = 0, r = 0, so the two
    // must change together or units start inside walls.
    for (int c = 0; c < kHouseColumns; ++c)
        for (int r = 0; r < kHouseRows; ++r)
            bench_->AddWall(
                {kHousePitch * static_cast<float>(c + 1), 0.0f, kHousePitch * static_cast<float>(r - kHouseRows / 2)},
                {kHouseSize, kHouseHeight, kHouseSize});
    // The grid samples the walls as it starts; from then on it answers the spawns, as in the game.
    bench_->Step(1);
    bench_->Field().AnswerWith(&bench_->System<Systems::QuadrantSystem>());
    requests_.reserve(static_cast<size_t>(options_.units));
    Place();
    PrewarmPools();
}

// Members are destroyed in reverse order of declaration, so the hook connections and the probe
// list go before the bench whose loop and systems they refer to.
ScaleBattle::~ScaleBattle() = default;

// The insertions build on each other: the lift goes in at index 1 before the lifetime system is
// put in front, so it ends up at index 2. Timing wraps the finished list, so the lift and hash
// probes get time entries of their own.
std::vector<BattleBench::SystemFactory> ScaleBattle::Systems() {
    std::vector<BattleBench::SystemFactory> systems = BattleBench::UnitSystems();
    if (options_.health > 0.0f) {
        // Right after the spawns, before any heal is held to the row's maximum.
        auto lift = std::make_shared<FrameProbe>();
        // Capturing this is sound because the object stays where it was built: the unique_ptr
        // member rules out copying and the declared destructor leaves no implicit move.
        lift->onUpdate = [this] { LiftMaxHealth(); };
        systems.insert(systems.begin() + 1, [lift](BattleBench&) { return lift; });
    }
    // As in a battle scene, effects run out and go back to their pools.
    systems.insert(systems.begin(), [](BattleBench&) { return std::make_shared<Lifetime::LifetimeSystem>(); });
    // The event hash reads every batch once, after the last update system.
    auto hashProbe = std::make_shared<FrameProbe>();
    hashProbe->onUpdate = [this] { HashEvents(); };
    // The last two factories stay behind the hash probe, so the list must hold at least two at
    // this point.
    systems.insert(systems.end() - 2, [hashProbe](BattleBench&) { return hashProbe; });
    if (!options_.timeSystems) return systems;

    std::vector<BattleBench::SystemFactory> timed;
    // Each probe adds the time since the previous probe to its entry and then restarts the shared
    // stamp, so an entry measures just the system between two probes. Entry -1 belongs to the
    // leading probe, which only sets the stamp and so keeps the time between frames out of the
    // first system's share.
    const auto probe = [this](int entry) {
        auto made = std::make_shared<FrameProbe>();
        made->onUpdate = [this, entry] {
            const Clock::time_point now = Clock::now();
            if (entry >= 0)
                times_[static_cast<size_t>(entry)].seconds += std::chrono::duration<double>(now - lastProbe_).count();
            lastProbe_ = now;
        };
        probes_.push_back(made);
        return [made](BattleBench&) { return made; };
    };
    timed.push_back(probe(-1));
    for (const BattleBench::SystemFactory& factory : systems) {
        timed.push_back(factory);
        // The index is taken before the entry is appended, so the probe after a system points at
        // the entry pushed on the next line.
        timed.push_back(probe(static_cast<int>(times_.size())));
        times_.push_back({});
    }
    return timed;
}

// Puts a start hook and an end hook around each segment. All segments share phaseStarted_, so they
// must not overlap within a phase.
void ScaleBattle::TimePhases() {
    using hm::engine::FramePhase;
    using hm::engine::HookOrder;
    struct Segment {
        FramePhase phase;
        int from, to;  // hook order keys around the engine's own hooks
        const char* name;
    };
    constexpr int kFirst = INT_MIN;
    const Segment segments[] = {
        {FramePhase::Update, kFirst, HookOrder::kSceneObjects + 1, "scene_objects_update"},
        {FramePhase::FixedUpdate, kFirst, HookOrder::kSceneObjects + 1, "scene_objects_fixed"},
        {FramePhase::FixedUpdate, HookOrder::kSceneObjects + 1, HookOrder::kPhysicsStep - 1, "fixed_systems"},
        {FramePhase::FixedUpdate, HookOrder::kPhysicsStep - 1, HookOrder::kPhysicsStep + 1, "physics_step"},
        {FramePhase::LateUpdate, kFirst, HookOrder::kAnimators + 1, "animators"},
        {FramePhase::LateUpdate, HookOrder::kAnimators + 1, HookOrder::kSceneObjects + 1, "scene_objects_late"},
        {FramePhase::LateUpdate, HookOrder::kSceneObjects + 1, INT_MAX, "late_systems"},
        {FramePhase::EndOfFrame, kFirst, HookOrder::kDestroyObjects - 1, "frame_end_delivery"},
    };
    hm::engine::FrameLoop& loop = bench_->GetEngine().Loop();
    // Where one segment ends at the key at which the next begins, the end hook is registered
    // first. If the start hook ran before it, the shared stamp would be reset and the earlier
    // segment would measure almost nothing.
    for (const Segment& segment : segments) {
        const size_t entry = phases_.size();
        phases_.push_back({.name = segment.name});
        phaseHooks_.push_back(loop.AddHook(segment.phase, segment.from, "probe", [this] { phaseStarted_ = Clock::now(); }));
        // The hook captures an index and not a pointer, because phases_ may reallocate while later
        // segments are appended.
        phaseHooks_.push_back(loop.AddHook(segment.phase, segment.to, "probe", [this, entry] {
            phases_[entry].seconds += std::chrono::duration<double>(Clock::now() - phaseStarted_).count();
        }));
    }
}

// Only the seconds are cleared; the names and the entry positions stay, since the probes and hooks
// address entries by index.
void ScaleBattle::ResetTimes() {
    for (SystemTime& time : times_) time.seconds = 0.0;
    for (SystemTime& time : phases_) time.seconds = 0.0;
}

float ScaleBattle::Uniform() {
    // A 64-bit LCG (Knuth's MMIX constants): the top 24 bits as a float in [0, 1).
    random_ = random_ * 6364136223846793005ull + 1442695040888963407ull;
    // A float holds 24 significant bits, so the division is exact and the largest result, 16777215
    // / 16777216, stays below 1.
    return static_cast<float>(random_ >> 40) / 16777216.0f;
}

// Draws until a point lies outside the houses, so the number of draws varies and a rectangle
// wholly inside houses would never return.
glm::vec2 ScaleBattle::StreetPoint(glm::vec2 min, glm::vec2 max) {
    for (;;) {
        // Braces evaluate their initializers from left to right, so x is drawn before z with every
        // compiler. Parentheses would leave that order open and could change the layout for a
        // seed.
        const glm::vec2 p{min.x + (max.x - min.x) * Uniform(), min.y + (max.y - min.y) * Uniform()};
        if (!InHouse(p)) return p;
    }
}

BattleBench::SpawnArgs ScaleBattle::Request(bool zombie, glm::vec2 min, glm::vec2 max) {
    static_assert(std::size(kZombieKinds) == kKinds && std::size(kHumanKinds) == kKinds);
    // A draw of 0.4 gives 3.2 and so index 3, a Zombie or a Torchbearer. The kind is drawn before
    // the point; swapping the two would change every battle.
    const size_t kind = static_cast<size_t>(Uniform() * static_cast<float>(kKinds)) % kKinds;
    const glm::vec2 p = StreetPoint(min, max);
    BattleBench::SpawnArgs args{.unitType = zombie ? kZombieKinds[kind] : kHumanKinds[kind], .spawnPoint = {p.x, 0.0f, p.y}};
    if (options_.health > 0.0f) args.healthOverride = options_.health;
    return args;
}

void ScaleBattle::Place() {
    const int zombies = options_.units / 2;
    const int humans = options_.units - zombies;
    // With 2,500 units the batches are 1,000, 1,000 and 500. The first 1,250 indices are zombies,
    // so the second batch holds both sides. With an odd total the humans get the extra unit.
    for (int placed = 0; placed < options_.units; placed += kPlaceBatch) {
        requests_.clear();
        for (int i = placed; i < std::min(options_.units, placed + kPlaceBatch); ++i)
            requests_.push_back(i < zombies ? Request(true, kHordeMin, kHordeMax) : Request(false, kTownMin, kTownMax));
        bench_->PlaceMany(requests_);
    }
    if (Zombies() + Humans() != static_cast<size_t>(zombies + humans))
        throw std::runtime_error("[ScaleBattle] not every unit spawned");
}

void ScaleBattle::PrewarmPools() {
    // Beyond the units standing: the fallen still lying there while their replacements rise, and
    // the effects of a fight this size at its busiest (bullets in flight most of all).
    const size_t units = std::max<size_t>(16, static_cast<size_t>(options_.units) / 25);
    const size_t effects = std::max<size_t>(16, static_cast<size_t>(options_.units) / 25);
    const size_t bullets = std::max<size_t>(32, static_cast<size_t>(options_.units) / 10);
    hm::engine::Assets& assets = bench_->GetEngine().GetAssets();
    std::set<std::string> done;
    const auto fill = [&](const std::string& name, size_t idle) {
        // The first fill of a name decides its count. The spitter and the toxic zombie share a
        // prefab, which is filled once, and a prefab used both as bullet and effect within a row
        // gets the larger bullet count because bullets come first.
        if (name.empty() || !done.insert(name).second) return;
        Velloran::Pools::SceneObjectPool::Prewarm(assets.Load<hm::engine::SceneTemplate>(name), idle);
    };
    for (const char* const* kinds : {kZombieKinds, kHumanKinds})
        for (size_t k = 0; k < kKinds; ++k) {
            const Units::UnitDef& row = bench_->UnitTypes().Get(kinds[k]).Def();
            fill(row.prefab, units);
            fill(row.bulletAttackEffectPrefab, bullets);
            for (const std::string* effect :
                 {&row.spawnEffectPrefab, &row.damageEffectPrefab, &row.critDamageEffectPrefab, &row.specialEffectPrefab,
                  &row.attackEffectPrefab, &row.splashAttackEffectPrefab, &row.deathEffectPrefab, &row.destroyEffectPrefab,
                  &row.disableEffectPrefab, &row.resurrectEffectPrefab, &row.dodgeEffectPrefab, &row.featureEffectPrefab,
                  &row.shieldEffectPrefab})
                fill(*effect, effects);
        }
}

void ScaleBattle::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // One frame at a time, so that losses are counted and requested after each frame and not
        // only at the end of the run.
        bench_->Step(1);
        Refill();
    }
}

void ScaleBattle::Refill() {
    const size_t target[2] = {static_cast<size_t>(options_.units / 2),
                              static_cast<size_t>(options_.units - options_.units / 2)};
    const size_t standing[2] = {Zombies(), Humans()};
    for (int side = 0; side < 2; ++side) {
        // Units requested by the previous refill count as present, so a gap is not requested
        // twice. With a target of 1,000 and 990 standing, 10 are requested; if the next count is
        // still 990, 990 + 10 leaves nothing missing.
        const size_t have = standing[side] + requestedLastFrame_[side];
        // Raised units can push a side above its target, and the unsigned subtraction would then
        // wrap to a huge number, hence the comparison.
        const size_t missing = have < target[side] ? target[side] - have : 0;
        for (size_t i = 0; i < missing; ++i)
            bench_->Request(side == 0 ? Request(true, kGraveyardMin, kGraveyardMax)
                                      : Request(false, kTownEdgeMin, kTownEdgeMax));
        requestedLastFrame_[side] = missing;
    }
}

// Runs over every unit each frame, so refills are covered too. The maximum is only ever raised: a
// row with more than options_.health keeps its own.
void ScaleBattle::LiftMaxHealth() {
    for (hm::ecs::Filter* side : {zombies_, humans_}) {
        if (!side) continue;
        for (hm::ecs::Entity unit : *side) {
            HealthComponent& health = unit.Get<HealthComponent>();
            health.maxHealth = std::max(health.maxHealth, options_.health);
        }
    }
}

size_t ScaleBattle::Zombies() { return zombies_->Count(); }

size_t ScaleBattle::Humans() { return humans_->Count(); }

// The order of the batches here and of the entries within them is part of the hash, so reordering
// the loops changes any pinned value. It must run once a frame, or events would be hashed and
// counted twice.
void ScaleBattle::HashEvents() {
    UnitEventSet& e = bench_->EventSet();
    std::uint64_t& h = eventHash_;
    // Zero means that nothing has been hashed yet; later frames continue from the stored value.
    if (h == 0) h = kHashBasis;
    for (const auto& a : e.spawned.BatchedChanges()) {
        Mix(h, a.entityID);
        Mix(h, static_cast<std::uint64_t>(a.spawnType));
    }
    for (const auto& a : e.attacked.BatchedChanges()) {
        Mix(h, a.attackerEntityID);
        Mix(h, a.targetEntityID);
        // Packs three fields into one word: splash in bit 0, crit in bit 1 and the type from bit 2
        // up. Type 1 with a crit and no splash gives 4 + 2 = 6.
        Mix(h, static_cast<std::uint64_t>(a.attackType) << 2 | static_cast<std::uint64_t>(a.crit) << 1 | a.splash);
    }
    for (const auto& a : e.bulletAttacked.BatchedChanges()) Mix(h, a.attackerEntityID);
    for (const auto& a : e.dodged.BatchedChanges()) {
        Mix(h, a.attackerEntityID);
        Mix(h, a.targetEntityID);
    }
    for (const auto& a : e.damageRequested.BatchedChanges()) {
        Mix(h, a.attackerEntityID);
        Mix(h, a.targetEntityID);
        Mix(h, a.damage);
    }
    for (const auto& a : e.damaged.BatchedChanges()) {
        Mix(h, a.targetEntityID);
        Mix(h, a.attackerEntityID);
        Mix(h, a.damage);
    }
    for (const auto& a : e.killed.BatchedChanges()) {
        Mix(h, a.targetEntityID);
        Mix(h, a.attackerEntityID);
    }
    for (const auto& a : e.destroyRequested.BatchedChanges()) Mix(h, a.entityID);
    for (const auto& a : e.healed.BatchedChanges()) {
        Mix(h, a.targetEntityID);
        Mix(h, a.heal);
    }
    for (const auto& a : e.buffAdded.BatchedChanges()) {
        Mix(h, a.unitEntityID);
        Mix(h, a.buffKey);
    }
    for (const auto& a : e.buffRemoved.BatchedChanges()) {
        Mix(h, a.unitEntityID);
        Mix(h, a.buffKey);
    }
    attacks_ += static_cast<long long>(e.attacked.BatchedChanges().size() + e.bulletAttacked.BatchedChanges().size());
    damages_ += static_cast<long long>(e.damaged.BatchedChanges().size());
    kills_ += static_cast<long long>(e.killed.BatchedChanges().size());
}

std::uint64_t ScaleBattle::Hash() {
    std::uint64_t h = kHashBasis;
    // Brings in the history, so two battles that end in the same state after different events
    // still differ.
    Mix(h, eventHash_);
    for (hm::ecs::Entity unit : *units_) {
        Mix(h, unit.ID());
        const glm::vec3 p = unit.Get<TransformComponent>().position;
        Mix(h, p.x);
        Mix(h, p.y);
        Mix(h, p.z);
        const HealthComponent& health = unit.Get<HealthComponent>();
        Mix(h, health.health);
        Mix(h, health.maxHealth);
    }
    for (const auto* currency : bench_->Economy().currencies->Values()) {
        Mix(h, currency->Type());
        // Takes the amount's exact bits, so a rounding difference in a currency shows even where
        // the printed value would look equal.
        Mix(h, std::bit_cast<std::uint64_t>(currency->Amount().numerator));
        Mix(h, static_cast<std::uint64_t>(currency->Amount().exponent));
    }
    return h;
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
