// The battle's sounds through the sound manager, heard by the headless engine's audio device
// (which records every clip it is asked to play), and the vibrations it asks for.
// An event a test raises between frames is delivered at the end of the next frame and read in
// the one after: hence Step(2).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "battle/field/sound/SoundAsset.h"
#include "battle/field/sound/SoundManager.h"
#include "battle/field/sound/SoundSystems.h"
#include "battle/field/sound/Vibrator.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ModuleRegistry.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "meta/progression/RankUpEvent.h"
#include "platform/core/Random.h"
#include "platform/ecs/SystemsGroup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/SilentAudioDevice.h"
#include "tests/battle/support/FeatureUnitsKit.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using namespace Sound;
using Scripts::SoundManager;
using Scripts::Vibrator;
using SpawnType = Events::UnitSpawnRequestedEventArgs::SpawnType;

// Vibrations as the platform would receive them.
class RecordingVibrator final : public Vibrator::Device {
public:
    // Counted apart from the vibrations, so a test can tell that the device was not even started
    // when nothing was to vibrate.
    int initializations = 0;
    std::vector<int> vibrations;  // milliseconds
    void Initialize() override { ++initializations; }
    void Vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }
};

// A bench with a sound manager, the shipped sound assets and the six sound systems in a group
// right after the bench's own.
class SoundBench {
public:
    // The order matters: both asset types are registered before the asset set is created, the set
    // needs the bench's engine, and the systems need the sounds loaded from the set.
    SoundBench() {
        Velloran::Install::ModuleRegistry::Register<Scripts::SingleSoundAsset>("SingleSoundAsset");
        Velloran::Install::ModuleRegistry::Register<Scripts::ArraySoundAsset>("ArraySoundAsset");
        bench = std::make_unique<BattleBench>(BattleBench::Options{.systems = BattleBench::CoreSystems()});
        assets = Velloran::Install::ScriptableAssetSet::Create(bench->GetEngine().GetAssets());
        manager = &bench->GetEngine().Scenes().CreateObject("Sound Manager").AddComponent<SoundManager>();
        // The manager gets the addresses of the two flags, so a test can switch them after
        // construction with SetValue.
        manager->SetSettings(&soundEnabled, &vibrationEnabled);
        Vibrator::SetDevice(&vibrator);

        UnitEventSet& e = bench->EventSet();
        // Shared by the attack, damage and kill systems. They take the whole asset set, where the
        // other three systems each get one sound chosen here.
        const UnitSoundSetup units{.unitAttackedEvent = &e.attacked,
                                   .unitDamageRequestedEvent = &e.damageRequested,
                                   .unitKilledEvent = &e.killed,
                                   .assets = assets.get()};
        hm::ecs::SystemsGroup& group = bench->World().AddSystemsGroup(BattleBench::kBattleGroupOrder + 1);
        group.Add(std::make_shared<PlaySoundOnRankUpSystem>(
            PlaySoundOnRankUpSystem::Setup{.soundContainer = Sound("sounds/Rank_Up"), .rankUpEvent = &rankUp}));
        group.Add(std::make_shared<PlaySoundOnZombieSpawnSystem>(
            PlaySoundOnZombieSpawnSystem::Setup{.soundContainer = Sound("sounds/Zombie_Spawn"), .unitSpawnedEvent = &e.spawned}));
        // Listens to the same spawned event as the system above, so one spawn can play both
        // sounds. The spawn type decides whether the rise is heard.
        group.Add(std::make_shared<PlaySoundOnZombieRiseSystem>(
            PlaySoundOnZombieRiseSystem::Setup{.soundContainer = Sound("sounds/Zombie_Rise"), .unitSpawnedEvent = &e.spawned}));
        group.Add(std::make_shared<PlaySoundOnUnitAttackSystem>(units));
        group.Add(std::make_shared<PlaySoundOnUnitDamagedSystem>(units));
        group.Add(std::make_shared<PlaySoundOnUnitKilledSystem>(units));
    }
    // The device is held statically and points at a member of this object. The destructor body
    // runs before the members go, so the pointer is dropped in time.
    ~SoundBench() { Vibrator::ResetForTests(); }

    // The pointer is borrowed: the shared pointer from TryLoad ends with this statement, so the
    // result is good only as long as the set keeps the asset.
    const Scripts::SoundAsset* Sound(const std::string& name) { return assets->TryLoad<Scripts::SoundAsset>(name).get(); }
    // The clips played so far.
    std::vector<std::string> Played() const {
        std::vector<std::string> clips;
        // The cast is not checked. It holds because the bench runs the headless engine; with
        // another kind of device the behaviour would be undefined.
        const auto& device = static_cast<const hm::engine::SilentAudioDevice&>(bench->GetEngine().AudioDevice());
        // The history is never cleared here, so the result covers everything since construction.
        // Tests compare with an earlier size or add up the earlier clips.
        for (const auto& played : device.History()) clips.push_back(played.clip);
        return clips;
    }

    Skerrow::Globals::GlobalVariableBool soundEnabled{{.name = "SoundEnabled", .customKey = "", .defaultValue = true}};
    Skerrow::Globals::GlobalVariableBool vibrationEnabled{{.name = "VibrationEnabled", .customKey = "", .defaultValue = true}};
    Progression::RankUpEvent rankUp{"RankUpEvent"};
    RecordingVibrator vibrator;
    // Declared before the bench, so it is destroyed after it: the systems that hold pointers to
    // the sounds go first.
    std::shared_ptr<Velloran::Install::ScriptableAssetSet> assets;
    std::unique_ptr<BattleBench> bench;
    // Not owned: the component belongs to its scene object in the bench's engine.
    SoundManager* manager = nullptr;
};

// Counts the clips that start with the prefix; rfind with position 0 can match only at the very
// start. A prefix such as hit_ takes in hit_1, hit_2 and hit_3, so the count does not depend on
// which clip the random picked.
size_t Count(const std::vector<std::string>& clips, const std::string& prefix) {
    size_t n = 0;
    for (const std::string& clip : clips) n += clip.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

TEST(SoundSystems, EachSystemPlaysItsSoundOnItsEvent) {
    SoundBench s;
    BattleBench& bench = *s.bench;
    // Ten zombies in one batch: one spawn groan.
    std::vector<Events::UnitSpawnRequestedEvent::Args> requests;
    for (int i = 0; i < 10; ++i) requests.push_back({.unitType = "Zombie", .spawnPoint = {static_cast<float>(i), 0, 0}});
    // Placed in one call so that the ten spawns fall into the same batch; that is what the single
    // groan below checks.
    const std::vector<EntityID> zombies = bench.PlaceMany(requests);
    const EntityID civilian = bench.Place("Civilian", {0, 0, 8});
    ASSERT_EQ(zombies.size(), 10u);
    EXPECT_EQ(Count(s.Played(), "sounds/clips/zombie_spawn"), 1u);
    EXPECT_EQ(Count(s.Played(), "sounds/clips/zombie_rise"), 0u);  // none rose from a civilian

    // A civilian rising as a zombie: the rise and the spawn sound, once each.
    bench.EventSet().spawned.NextFrame({.entityID = zombies[0], .spawnType = SpawnType::DeadCivilian});
    // The second rise in the same frame must add no clip: both the rise and the spawn system play
    // once however many units spawned.
    bench.EventSet().spawned.NextFrame({.entityID = zombies[1], .spawnType = SpawnType::DeadCivilian});
    s.rankUp.NextFrame({.rankNameKey = "Rank_2"});
    // Two ranks in one frame still give one clip, unlike the three attacks below, which are heard
    // one by one.
    s.rankUp.NextFrame({.rankNameKey = "Rank_3"});
    for (int i = 0; i < 3; ++i) bench.EventSet().attacked.NextFrame({.attackerEntityID = zombies[0], .targetEntityID = civilian});
    bench.EventSet().damageRequested.NextFrame({.attackerEntityID = zombies[0], .targetEntityID = civilian, .damage = 1.0f});
    // The civilian is still in the world when this is raised, so its hit and its death can both be
    // looked up and heard.
    bench.EventSet().killed.NextFrame({.targetEntityID = civilian, .attackerEntityID = zombies[0]});
    bench.Step(2);
    const std::vector<std::string> played = s.Played();
    EXPECT_EQ(Count(played, "sounds/clips/zombie_rise"), 1u);
    // Two in total, because the list is cumulative: one groan from the batch of ten and one from
    // the two risen zombies.
    EXPECT_EQ(Count(played, "sounds/clips/zombie_spawn"), 2u);
    EXPECT_EQ(Count(played, "sounds/clips/rank_up"), 1u);         // once a frame
    EXPECT_EQ(Count(played, "sounds/clips/zombie_attack_"), 3u);  // once an attack
    EXPECT_EQ(Count(played, "sounds/clips/hit_"), 1u);
    EXPECT_EQ(Count(played, "sounds/clips/human_die"), 1u);
}

TEST(SoundSystems, AUnitAlreadyRemovedPlaysNothing) {
    SoundBench s;
    BattleBench& bench = *s.bench;
    const EntityID civilian = bench.Place("Civilian", {0, 0, 0});
    // Taken after placing the civilian, so a sound played by then does not count against the
    // events below.
    const size_t before = s.Played().size();
    // Removed before the events are raised, so the systems meet an id whose unit is gone. They
    // have to skip it rather than read its components.
    bench.Remove(civilian);
    bench.EventSet().killed.NextFrame({.targetEntityID = civilian, .attackerEntityID = civilian});
    bench.EventSet().damageRequested.NextFrame({.targetEntityID = civilian, .damage = 1.0f});
    bench.Step(2);
    EXPECT_EQ(s.Played().size(), before);
}

// One row of settings and what must come of them: how many clips are played, and the length of
// each vibration. An empty list means that the vibrator must stay untouched.
struct VibrationCase {
    bool sound, vibration;
    const char* asset;
    size_t clips;
    std::vector<int> vibrations;  // milliseconds
    // GoogleTest finds this by argument-dependent lookup and prints a readable case on failure
    // instead of the raw bytes of the struct.
    friend void PrintTo(const VibrationCase& c, std::ostream* out) {
        *out << c.asset << (c.sound ? " sound on" : " sound off") << (c.vibration ? ", vibration on" : ", vibration off");
    }
};

class SoundManagerTest : public ::testing::TestWithParam<VibrationCase> {};

TEST_P(SoundManagerTest, PlaysWhenSoundIsOnAndVibratesWhenVibrationIsOn) {
    const VibrationCase& c = GetParam();
    SoundBench s;
    // Set after the manager was given the flags, so the test also shows that they are read when a
    // sound is played, not when the manager is set up.
    s.soundEnabled.SetValue(c.sound);
    s.vibrationEnabled.SetValue(c.vibration);
    const size_t before = s.Played().size();
    s.manager->PlayOneShotSound(*s.Sound(c.asset));
    // The sizes are unsigned; the difference cannot wrap, as the history only grows.
    EXPECT_EQ(s.Played().size() - before, c.clips);
    EXPECT_EQ(s.vibrator.vibrations, c.vibrations);
    // The vibrator starts only for a vibration that is let through.
    EXPECT_EQ(s.vibrator.initializations, c.vibrations.empty() ? 0 : 1);
}

// The first row shows that muting sound does not mute vibration, the third shows the reverse. In
// the last row vibration is allowed but the asset asks for none, so the vibrator is not even
// started.
INSTANTIATE_TEST_SUITE_P(Settings, SoundManagerTest,
                         ::testing::Values(VibrationCase{false, true, "sounds/Zombie_Spawn", 0, {20}},   // Tap
                                           VibrationCase{true, true, "sounds/Explosion", 1, {200}},     // Explosion
                                           VibrationCase{true, false, "sounds/Zombie_Spawn", 1, {}},
                                           VibrationCase{true, true, "sounds/Hit", 1, {}}));            // None

TEST(SoundManager, AnArraySoundPlaysEachClipAsTheRandomPicks) {
    SoundBench s;
    // The second list is the scripted integer picks, one used per play. As indices from 0, the
    // picks 0, 1, 2, 1 give hit_1, hit_2, hit_3, hit_2.
    hm::core::ScriptedRandom random({}, {0, 1, 2, 1});
    // Installed after the bench is built, so nothing in the setup can use up a scripted pick, and
    // in force until the end of the test.
    hm::core::ScopedRng scoped(random);
    const Scripts::SoundAsset& hit = *s.Sound("sounds/Hit");
    for (int i = 0; i < 4; ++i) s.manager->PlayOneShotSound(hit);
    const std::vector<std::string> played = s.Played();
    // Compares just the four newest clips, so anything played before them does not matter.
    const std::vector<std::string> last(played.end() - 4, played.end());
    EXPECT_EQ(last, (std::vector<std::string>{"sounds/clips/hit_1", "sounds/clips/hit_2", "sounds/clips/hit_3",
                                              "sounds/clips/hit_2"}));
}

TEST(SoundManager, TheNewestManagerWins) {
    SoundBench s;
    SoundManager* second = &s.bench->GetEngine().Scenes().CreateObject("Second").AddComponent<SoundManager>();
    // The new manager takes over as soon as it is added, before any frame has run.
    EXPECT_EQ(SoundManager::Instance(), second);
    s.bench->Step();  // the older one's object goes at the end of the frame
    // Checked again because the older manager is torn down during that step, and its end must not
    // clear or replace the instance.
    EXPECT_EQ(SoundManager::Instance(), second);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
