/*
 * Runs the unit presentation systems on a battle bench and checks what they show: colour overlay,
 * scale, health, shield and stack bars, drops and the list of names. The tests place units, change
 * components or buff lists by hand, and raise events with NextFrame, which a later step reads;
 * hence the two steps before a result is checked. Results come from renderers, scene objects,
 * components and the bench's Presentation() values. Game time advances through Step, 1/60 s at a
 * time, so flash and bar durations are counted in steps.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/units/components/UnitHealthComponents.h"
#include "battle/units/components/UnitLifeComponents.h"
#include "battle/units/components/UnitViewComponents.h"
#include "battle/units/presentation/UnitPresentationSystems.h"
#include "battle/units/presentation/UnitStatusSystems.h"
#include "foundation/drops/DropBuilder.h"
#include "meta/economy/HardCurrencyDropDefinition.h"
#include "platform/core/Guid.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/WorldBar.h"
#include "tests/battle/units/buffs/BuffTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using namespace Systems::Units;
using Code::Units::Components::UnitStatusComponent;
using Components::UnitActiveStatusComponent;

constexpr glm::vec4 kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1};

// The core systems with the presentation systems before the grid's late step.
std::vector<BattleBench::SystemFactory> PresentationOnly(PresentationSettings settings = {}) {
    std::vector<BattleBench::SystemFactory> systems = BattleBench::CoreSystems();
    const auto presentation = BattleBench::PresentationSystems(std::move(settings));
    // The place counts from the end, so the last two core systems stay behind the presentation
    // ones. A system appended to CoreSystems() would shift it.
    systems.insert(systems.end() - 2, presentation.begin(), presentation.end());
    return systems;
}

// Throws when the world has no entity for the id, so the test fails there instead of working on an
// empty handle.
hm::ecs::Entity EntityOf(BattleBench& bench, EntityID id) {
    hm::ecs::Entity entity;
    if (!bench.World().TryGetEntity(id, entity)) throw std::runtime_error("no such unit");
    return entity;
}

// Reads the value the renderer holds, so a colour that is computed but not handed over would be
// caught.
glm::vec4 Overlay(BattleBench& bench, EntityID id) {
    return bench.Get<UnitComponent>(id).renderer->PropertyBlock().GetVector(UnitColorSystem::OverlayDataProp);
}

void ExpectNear(glm::vec4 actual, glm::vec4 expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "component " << i;
}

// Puts the buff on the unit as the buff bookkeeping would, and raises its added event.
void GiveBuff(BattleBench& bench, EntityID id, const std::string& key) {
    bench.Get<UnitComponent>(id).buffs.push_back({.buffKey = key});
    bench.EventSet().buffAdded.NextFrame({.buffKey = key, .unitEntityID = id});
}

void ClearBuffs(BattleBench& bench, EntityID id) {
    // The removals are raised first, since the keys come from the list being cleared. By the time
    // the events are read, the list is already empty.
    for (const auto& buff : bench.Get<UnitComponent>(id).buffs)
        bench.EventSet().buffRemoved.NextFrame({.buffKey = buff.buffKey, .unitEntityID = id});
    bench.Get<UnitComponent>(id).buffs.clear();
}

TEST(UnitColorSystem, BuffColoursAverageInOrderAndTheDamageFlashLastsItsTime) {
    // Red is listed twice; the results below hold red, not green, for it, so the first entry
    // counts.
    BattleBench bench({.systems = PresentationOnly({.colorBuffs = {{"Red", kRed}, {"Blue", kBlue}, {"Green", kGreen}, {"Red", kGreen}}})});
    const EntityID zombie = bench.Place("Zombie", {0, 0, 0});
    bench.Step();
    ExpectNear(Overlay(bench, zombie), {1, 1, 1, 0});  // cleared on its first frame

    GiveBuff(bench, zombie, "Red");
    GiveBuff(bench, zombie, "Blue");
    GiveBuff(bench, zombie, "Unlisted");  // no entry: no change
    bench.Step(2);
    ExpectNear(bench.System<UnitColorSystem>().BuffColor(EntityOf(bench, zombie)), {0.5f, 0, 0.5f, 1});
    // The overlay values here fit rgb + 0.5 with w 0: (0.5, 0, 0.5) becomes (1, 0.5, 1).
    ExpectNear(Overlay(bench, zombie), {1, 0.5f, 1, 0});

    GiveBuff(bench, zombie, "Green");
    bench.Step(2);
    // A further colour is averaged with the result so far, not given an equal share: ((red + blue)
    // / 2 + green) / 2 = (0.25, 0.5, 0.25). The order of the buffs therefore matters.
    ExpectNear(bench.System<UnitColorSystem>().BuffColor(EntityOf(bench, zombie)), {0.25f, 0.5f, 0.25f, 1});

    // A hit flashes for 0.15 s of game time, then the buff colour is back.
    bench.EventSet().damaged.NextFrame({.targetEntityID = zombie, .damage = 0});
    // Damage 0 is enough for a flash. It replaces the buff colour with red, (1, 0, 0) + 0.5,
    // rather than averaging with it.
    bench.Step(2);
    ExpectNear(Overlay(bench, zombie), {1.5f, 0.5f, 0.5f, 0});
    bench.Step(8);  // 8 / 60 s after the hit was read
    ExpectNear(Overlay(bench, zombie), {1.5f, 0.5f, 0.5f, 0});
    // 8 / 60 = 0.133 s lies before the end of the flash and 10 / 60 = 0.167 s after it; the step
    // at 0.15 s itself, where rounding would decide, is not checked.
    bench.Step(2);  // 10 / 60 s
    ExpectNear(Overlay(bench, zombie), UnitColorSystem::OverlayData({0.25f, 0.5f, 0.25f, 1}));

    ClearBuffs(bench, zombie);
    bench.Step(2);
    ExpectNear(Overlay(bench, zombie), {1, 1, 1, 0});
}

TEST(UnitScaleSystem, EntriesAddUpAndARemovalKeepsWhatRemains) {
    BattleBench bench({.systems = PresentationOnly({.scaleBuffs = {{"Grow", {0.5f, 0.5f, 0.5f}}, {"Big", {0.5f, 0.5f, 0.5f}}}})});
    const EntityID zombie = bench.Place("Zombie", {0, 0, 0});
    GiveBuff(bench, zombie, "Grow");
    GiveBuff(bench, zombie, "Big");
    bench.Step(2);
    const auto scale = [&] { return bench.Get<TransformComponent>(zombie).sceneObject->GetTransform().LocalScale(); };
    // 1 + 0.5 + 0.5 = 2; multiplied factors would give 1.5 * 1.5 = 2.25.
    EXPECT_EQ(scale(), glm::vec3(2.0f));
    // Takes off Big, the last one given, and so must match the key of the event below.
    bench.Get<UnitComponent>(zombie).buffs.pop_back();
    bench.EventSet().buffRemoved.NextFrame({.buffKey = "Big", .unitEntityID = zombie});
    bench.Step(2);
    EXPECT_EQ(scale(), glm::vec3(1.5f)) << "the scaling buff that stays keeps its share";
    bench.Get<UnitComponent>(zombie).buffs.clear();
    bench.EventSet().buffRemoved.NextFrame({.buffKey = "Grow", .unitEntityID = zombie});
    bench.Step(2);
    EXPECT_EQ(scale(), glm::vec3(1.0f));
}

float BarValue(const Code::Units::Components::SceneObjectRef& object) {
    return object->GetComponent<hm::engine::WorldBar>()->Value();
}

TEST(UnitStatusSystem, AHitShowsHealthAndShieldBarsForTwoSeconds) {
    BattleBench bench({.systems = PresentationOnly()});
    const EntityID zombie = bench.Place("Zombie", {0, 0, 0});
    // This reference is done with before the shield is added, which may move the components.
    HealthComponent& health = bench.Get<HealthComponent>(zombie);
    health.health = 30;
    health.maxHealth = 120;
    EntityOf(bench, zombie).Set(ShieldComponent{.shieldStrength = 60});
    // Components move as others are added: read it afresh each time.
    const auto status = [&]() -> const UnitStatusComponent& { return bench.Get<UnitStatusComponent>(zombie); };
    bench.Step();
    EXPECT_FALSE(status().canvas->ActiveSelf());

    bench.EventSet().damageRequested.NextFrame({.targetEntityID = zombie, .damage = 0});
    bench.EventSet().healed.NextFrame({.targetEntityID = zombie, .heal = 0});  // a heal of 0: nothing
    bench.Step(2);
    EXPECT_TRUE(status().canvas->ActiveSelf());
    EXPECT_TRUE(status().healthSlider->ActiveSelf());
    EXPECT_TRUE(status().shieldSlider->ActiveSelf());
    EXPECT_FLOAT_EQ(BarValue(status().healthSlider), 0.25f);
    // Not shield over maximum health, which would be 60 / 120 = 0.5; the health bar is 30 / 120.
    EXPECT_FLOAT_EQ(BarValue(status().shieldSlider), 0.25f);

    // 110 steps are 1.83 s and the 12 after them make 2.03 s, one check on each side of the 2 s
    // limit.
    bench.Step(110);
    EXPECT_TRUE(status().canvas->ActiveSelf()) << "still within 2 s";
    bench.Step(12);
    EXPECT_FALSE(status().canvas->ActiveSelf());
    EXPECT_FALSE(status().healthSlider->ActiveSelf());
    EXPECT_FALSE(status().shieldSlider->ActiveSelf());
    EXPECT_EQ(bench.TryGet<UnitActiveStatusComponent>(zombie), nullptr);

    // A hit on a dead unit switches its canvas off instead.
    status().canvas->SetActive(true);
    // The canvas was switched on by hand, otherwise it would be hidden already and the check would
    // prove nothing. The marker alone makes the unit dead here; no kill is raised.
    EntityOf(bench, zombie).Add<Markers::UnitDeadMarker>();
    bench.EventSet().damageRequested.NextFrame({.targetEntityID = zombie, .damage = 5});
    bench.Step(2);
    EXPECT_FALSE(status().canvas->ActiveSelf());
    EXPECT_EQ(bench.TryGet<UnitActiveStatusComponent>(zombie), nullptr);
}

TEST(UnitStackingBuffStatusSystem, TheBarShowsStacksOverTheMostAndHidesAtNone) {
    Units::UnitBuffDef stacking = BuffRow("Test_Stack");
    stacking.enableStacking = true;
    stacking.maxStacking = 5;
    // Both keys are listed as bar buffs, but they differ in their rows: Test_Stack turns stacking
    // on and sets the maximum of 5 that the bar divides by.
    BattleBench bench({.systems = PresentationOnly({.stackingBuffs = {{"Test_Stack"}, {"Test_Single"}}}),
                       .extraBuffRows = {stacking, BuffRow("Test_Single")}});
    const EntityID zombie = bench.Place("Zombie", {0, 0, 0});
    // Components move as others are added: read it afresh each time.
    const auto status = [&]() -> const UnitStatusComponent& { return bench.Get<UnitStatusComponent>(zombie); };
    // Each call adds its own entry with the same key, and the bar counts entries: 3 / 5 = 0.6.
    for (int i = 0; i < 3; ++i) GiveBuff(bench, zombie, "Test_Stack");
    bench.Step(2);
    EXPECT_TRUE(status().stackingBuffSlider->ActiveSelf());
    EXPECT_FLOAT_EQ(BarValue(status().stackingBuffSlider), 0.6f);
    // Stacks alone open the canvas; no hit was raised.
    EXPECT_TRUE(status().canvas->ActiveSelf());

    ClearBuffs(bench, zombie);
    bench.Step(2);
    EXPECT_FALSE(status().stackingBuffSlider->ActiveSelf()) << "hidden when the last entry goes";
    GiveBuff(bench, zombie, "Test_Single");
    bench.Step(2);
    EXPECT_FLOAT_EQ(BarValue(status().stackingBuffSlider), 1.0f) << "a buff that does not stack counts one";

    ClearBuffs(bench, zombie);
    bench.Step(2);
    EXPECT_FALSE(status().stackingBuffSlider->ActiveSelf());
}

// Gives 5 gems for any gem definition, or nothing while `empty`.
class GemsBuilder final : public Velloran::DropSystem::DropBuilder<Currencies::HardCurrencyDropDefinition> {
public:
    // Read at each HasDrop call, so a test can change it after the builder is registered.
    bool empty = false;

protected:
    bool HasDrop(const Currencies::HardCurrencyDropDefinition&) override { return !empty; }
    Velloran::DropSystem::Drop Build(const Currencies::HardCurrencyDropDefinition&) override {
        return Velloran::DropSystem::Drop::Int("hard_currency", "Gems", 5);
    }
};

struct DropBench {
    DropBench() {
        Units::UnitDef dropper = CombatRow("Test_Dropper", "human");
        dropper.dropBuilder = "drops/Gems_5";
        dropper.watchAdForDrops = true;
        bench = std::make_unique<BattleBench>(
            BattleBench::Options{.systems = PresentationOnly(), .extraUnitRows = {CombatRow("Test_Plain", "human"), dropper}});
        // Member initialisers run before the constructor body, so gems exists here although it is
        // declared further down.
        bench->Presentation().drops.RegisterBuilder(gems);
    }
    std::shared_ptr<GemsBuilder> gems = std::make_shared<GemsBuilder>();
    std::unique_ptr<BattleBench> bench;
};

TEST(UnitDropOnDeadSystem, OnlyAKillWhoseRowNamesADropLeavesOneAndOpenedDropsGo) {
    DropBench kit;
    BattleBench& bench = *kit.bench;
    const EntityID plain = bench.Place("Test_Plain", {0, 0, 0});
    const EntityID dropper = bench.Place("Test_Dropper", {3, 0, 0});
    const glm::vec3 where = bench.Get<TransformComponent>(dropper).position;
    // The kills are raised directly, with no damage before them, and both for the same frame: the
    // unit whose row sets no dropBuilder must neither leave a drop nor stop the other's.
    bench.EventSet().killed.NextFrame({.targetEntityID = plain});
    bench.EventSet().killed.NextFrame({.targetEntityID = dropper});
    bench.Step(2);

    const std::vector<std::string> guids = bench.Presentation().dropGuids.Value();
    ASSERT_EQ(guids.size(), 1u);
    EXPECT_TRUE(hm::core::IsGuidText(guids[0]));
    // The filter is kept by reference and counted again at the end, after the drop has gone.
    hm::ecs::Filter& drops = bench.World().With<Components::DropComponent>().Build();
    ASSERT_EQ(drops.Count(), 1u);
    hm::ecs::Entity drop;
    for (hm::ecs::Entity entity : drops) drop = entity;
    const Components::DropComponent& component = drop.Get<Components::DropComponent>();
    // The same guid on the entity and in the published list ties the two together; once the drop
    // is opened, both must go.
    EXPECT_EQ(component.guid, guids[0]);
    EXPECT_EQ(component.worldPosition, where);
    EXPECT_EQ(component.drop.IntAmount(), 5);
    EXPECT_TRUE(component.watchAd);
    EXPECT_EQ(component.dropName, "drops/Gems_5");

    drop.Add<Markers::OpenedDropMarker>();
    bench.Step(2);
    EXPECT_TRUE(bench.Presentation().dropGuids.Value().empty());
    EXPECT_EQ(drops.Count(), 0u);
}

TEST(UnitDropOnDeadSystem, ADefinitionWithNothingToGiveIsLoggedAndTheKillGoesOn) {
    DropBench kit;
    BattleBench& bench = *kit.bench;
    // Set after the bench is built; the registered builder is this same object.
    kit.gems->empty = true;
    const EntityID dropper = bench.Place("Test_Dropper", {3, 0, 0});
    bench.EventSet().killed.NextFrame({.targetEntityID = dropper});
    EXPECT_NO_THROW(bench.Step(2));
    EXPECT_TRUE(bench.Presentation().dropGuids.Value().empty());
    EXPECT_EQ(bench.World().With<Components::DropComponent>().Build().Count(), 0u);
}

TEST(UnitNameSystem, ListsANamedUnitOncePerUnitOnTheField) {
    Units::UnitDef named = CombatRow("Test_Named", "human");
    named.showName = true;
    BattleBench bench({.extraUnitRows = {named}});
    // The zombie is here to be left out: the expected list has no key for it.
    const std::vector<EntityID> ids = bench.PlaceMany({{.unitType = "Test_Named", .spawnPoint = {0, 0, 0}},
                                                       {.unitType = "Test_Named", .spawnPoint = {4, 0, 0}},
                                                       {.unitType = "Zombie", .spawnPoint = {0, 0, 6}}});
    ASSERT_EQ(ids.size(), 3u);
    bench.Step();
    EXPECT_EQ(bench.Presentation().unitKeys.Value(), (std::vector<std::string>{"Test_Named", "Test_Named"}));
    bench.EventSet().destroyRequested.NextFrame({.entityID = ids[0]});
    bench.Step(2);
    EXPECT_FALSE(bench.IsAlive(ids[0]));
    // The two units share a key; removing one must take a single entry, not every equal one.
    EXPECT_EQ(bench.Presentation().unitKeys.Value(), (std::vector<std::string>{"Test_Named"}));
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
