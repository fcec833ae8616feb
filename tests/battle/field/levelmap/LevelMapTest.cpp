// The level map: which marker stands where (a table over the chapters), and the placed map on the
// battle bench's engine: looks, labels, decorations, the published keys and the one marker that
// takes taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/field/constructions/ConstructionComponents.h"
#include "battle/field/levelmap/ColliderButton.h"
#include "battle/field/levelmap/LevelMapComponents.h"
#include "battle/field/levelmap/LevelMapLayout.h"
#include "battle/field/levelmap/LevelMapSystem.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/pools/SceneObjectPool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/WorldText.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::LevelMap {
namespace {

using Kind = LevelMarkerKind;
using hm::engine::SceneObject;
namespace G = Skerrow::Globals;

// ---- Layout ----

TEST(LevelMapLayout, TenLevelsAChapterWithLevel13Current) {
    // The list holds 13 entries, so index 12 is its last and levels 13 to 19 lie past its end. The
    // plan must answer New for them, which means a missing entry counts as no boss and is not read
    // out of range.
    std::vector<bool> hasBoss(13, false);
    hasBoss[12] = true;
    // ChapterOf(12, 10) gives 12 / 10 = 1, so the plan covers chapter 0 in point set 0 and chapter
    // 1 in set 1. Two sets of ten levels make the twenty markers expected below.
    const std::vector<LevelMarkerPlan> plan = LevelMapLayout::Plan({.levelsPerChapter = 10,
                                                                    .chapterNumber = LevelMapLayout::ChapterOf(12, 10),
                                                                    .maxChapter = 1,
                                                                    .currentLevel = 12,
                                                                    .locationIndex = 12,
                                                                    .hasBoss = &hasBoss,
                                                                    .pointSetCount = 2});
    ASSERT_EQ(plan.size(), 20u);
    // Level, set and point are three views of one number: level 12 stands in set 12 / 10 = 1 on
    // point 12 % 10 = 2.
    for (int b = 0; b < 20; ++b) {
        const LevelMarkerPlan& marker = plan[static_cast<size_t>(b)];
        SCOPED_TRACE(b);
        EXPECT_EQ(marker.level, b);
        EXPECT_EQ(marker.pointSet, b < 10 ? 0 : 1);
        EXPECT_EQ(marker.point, b % 10);
        // The boss look replaces the Current look on the current level, so no marker in this plan
        // is Kind::Current. Tests that search for the current level by its kind would miss it
        // here.
        const Kind expected = b < 12 ? Kind::Completed : b == 12 ? Kind::Boss : Kind::New;
        EXPECT_EQ(marker.kind, expected);
        EXPECT_EQ(marker.tappable, b == 12);  // the boss template still takes the tap
        // Decorations begin with the current level itself, not with the one after it.
        EXPECT_EQ(marker.decorated, b >= 12);
    }
}

TEST(LevelMapLayout, TheFirstChapterSkipsThePreviousChaptersSet) {
    // An empty boss list is valid input: every lookup falls past its end and means no boss.
    const std::vector<bool> noBoss;
    const std::vector<LevelMarkerPlan> plan = LevelMapLayout::Plan(
        {.levelsPerChapter = 10, .chapterNumber = 0, .maxChapter = 0, .currentLevel = 0, .locationIndex = 0,
         .hasBoss = &noBoss, .pointSetCount = 3});
    // One chapter is planned although three point sets are on offer, because maxChapter 0 leaves
    // no later chapter to show.
    ASSERT_EQ(plan.size(), 10u);
    // Set 0 is kept for the chapter before the current one. Chapter 0 has none, so its levels
    // start on set 1 and set 0 stays empty.
    EXPECT_EQ(plan[0].pointSet, 1);
    EXPECT_EQ(plan[0].kind, Kind::Current);
    EXPECT_TRUE(plan[0].tappable);
    for (size_t i = 1; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].kind, Kind::New);
        EXPECT_FALSE(plan[i].tappable);
    }
    // Zero levels a chapter would divide by zero; the answer is chapter 0 instead.
    EXPECT_EQ(LevelMapLayout::ChapterOf(7, 0), 0);
}

TEST(LevelMapLayout, DropDecorationsCycleThroughTheirList) {
    const std::vector<std::string> drops{"a", "b", "c"};
    // The level index is taken modulo the list length: 17 % 3 = 2 picks "c" and 15 % 3 = 0 picks
    // "a". An empty list has no valid modulo and yields an empty string.
    EXPECT_EQ(LevelMapLayout::DropDecoration(17, drops), "c");
    EXPECT_EQ(LevelMapLayout::DropDecoration(15, drops), "a");
    EXPECT_EQ(LevelMapLayout::DropDecoration(3, {}), "");
}

// ---- The placed map ----

class LevelMapSystemTest : public ::testing::Test {
protected:
    // The points entity and the location row are in place before the system is added and stepped.
    // A test that needs other input must set it before this method runs, as the construction
    // fixture does in its constructor.
    void SetUp() override {
        hm::engine::SceneManager& scenes = bench.GetEngine().Scenes();
        hm::ecs::World& world = bench.World();
        Simulation::LevelMapPointsComponent points;
        for (const char* name : {"Previous", "Current"}) {
            SceneObject& set = scenes.CreateObject(name);
            // Nine children and the set's own transform make ten transforms a set, as many as the
            // markers of one chapter.
            for (int i = 1; i < 10; ++i) {
                SceneObject& point = scenes.CreateObject(std::string(name) + std::to_string(i), &set.GetTransform());
                // The children stand at x = 5, 10 and so on up to 45, five units apart, while the
                // set itself stays at its own origin.
                point.GetTransform().SetLocalPosition({5.0f * static_cast<float>(i), 0.0f, 0.0f});
            }
            points.levelMapPoints.emplace_back(&set.AddComponent<Simulation::LevelMapPoints>());
        }
        // The points are moved into the entity, so the local variable must not be used after this
        // line.
        world.CreateEntity().Set(std::move(points));

        // The row holds the address of the fixture's level variable, the same one given to the
        // system as locationIndex, so both read one current level.
        Locations::LocationDefComponent row{.key = "Location", .currentIndex = &level};
        row.hasBoss = std::vector<bool>(13, false);
        row.hasBoss[12] = true;
        // The entries end at index 16. Levels 12, 14 and 15 have an empty entry and levels 17 to
        // 19 have none at all; both cases must lead to a drop decoration.
        row.newEnemyTypes = std::vector<std::string>(17, "");
        row.newEnemyTypes[13] = "Civilian";
        row.newEnemyTypes[16] = "Civilian,Police,Army,Sniper";  // four enemies, three spots
        row.dropPrefabs = {"levelmap/Decor_Gravestone", "levelmap/Decor_Chest", "levelmap/Decor_Barrel"};
        // The map's rows on the bench's campaign location.
        bench.Economy().location.Set(row);

        // The names are matched by position: completed, new, boss, current. Swapping two of them
        // still compiles and shows up only as wrong marker looks.
        context = std::make_unique<LevelMapContext>(LevelMapContext::Names{
            "levelmap/Level_Completed", "levelmap/Level_New", "levelmap/Level_Boss", "levelmap/Level_Current"});
        // The setup takes plain pointers to fixture members, and the fixture keeps the ownership,
        // the context's included. These members must therefore outlive the system.
        system = world.AddSystemsGroup(50).Add<LevelMapSystem>(LevelMapSystem::Setup{
            .constructions = &catalogue,
            .units = &bench.UnitTypes(),
            .startedLevelMap = &started,
            .locationIndex = &level,
            .levelMapUnitKeys = &unitKeys,
            .levelPlaneKeys = &planeKeys,
            .levelMapStartLevelEvent = &startLevel,
            .levelMapContext = context.get(),
            .chapterNumber = &chapter});
        // The tests look at the map only after these two steps, so what they check has to stand by
        // then.
        bench.Step(2);
    }

    // Markers are addressed by their child order under the root. Child index and level index agree
    // here because the map shows chapters 0 and 1 and so starts at level 0; child 12 carries the
    // label "LEVEL 13".
    SceneObject& Marker(int index) const {
        return system->Root()->GetTransform().GetChild(index).GetSceneObject();
    }
    // The object placed on a marker's spot, or null.
    SceneObject* On(int index, const char* spot) const {
        // Null comes back both for a spot the marker lacks and for a spot with nothing on it. An
        // expectation of null does not tell the two apart.
        hm::engine::Transform* found = Marker(index).GetTransform().Find(spot);
        return found && found->ChildCount() > 0 ? &found->GetChild(0).GetSceneObject() : nullptr;
    }
    // Press and release lie 10 and 5 units apart, close enough to count as a tap. A marker without
    // a button is passed over silently, so a loop over all markers is allowed.
    void Tap(int index) const {
        if (auto* button = Marker(index).GetComponentInChildren<Simulation::ColliderButton>()) {
            button->Press({100, 100, 0}, false);
            button->Release({110, 105, 0}, false);
        }
    }

    // Constructions in table order; none unless a test's fixture lists them.
    struct Catalogue final : Currencies::IConstructionCatalogue {
        std::vector<Currencies::ConstructionCatalogueEntry> entries;
        // The list is handed out as a copy, so changing entries later affects the next call and
        // not a list already fetched.
        std::vector<Currencies::ConstructionCatalogueEntry> CatalogueEntries() const override { return entries; }
        bool HasConstruction(std::string_view key) const override {
            return std::ranges::any_of(entries, [key](const auto& entry) { return entry.key == key; });
        }
    } catalogue;
    // Declared before the bench: its world ends the system, which still writes them.
    G::GlobalVariableInt level{{.name = "LocationIndex", .customKey = "", .defaultValue = 12}};
    G::GlobalVariableBool started{{.name = "StartedLevelMap", .customKey = ""}};
    G::GlobalVariableListInt unitKeys{{.name = "LevelMapUnitKeys", .customKey = ""}};
    G::GlobalVariableListInt planeKeys{{.name = "LevelPlaneKeys", .customKey = ""}};
    G::GlobalVariableInt chapter{{.name = "ChapterNumber", .customKey = ""}};
    LevelMapStartLevelEvent startLevel{"LevelMapStartLevelEvent"};
    std::unique_ptr<LevelMapContext> context;
    // Members are destroyed in reverse order: the fixture's system pointer first, then the bench
    // with its world, and only then the context, the event and the variables. Moving the bench
    // above them would leave the ending system with dangling pointers.
    BWK::Hollowmere::ECS::Code::Simulation::Testing::BattleBench bench{{.systems = {}}};
    std::shared_ptr<LevelMapSystem> system;
};

TEST_F(LevelMapSystemTest, TheSecondChapterStandsWithItsLooksLabelsAndKeys) {
    // Level index 12 with ten levels a chapter gives chapter 1, counted from zero; hence the
    // second chapter in the test's name.
    EXPECT_EQ(chapter.Value(), 1);
    ASSERT_NE(system->Root(), nullptr);
    // Asserted rather than expected, because the loop below reaches for children 0 to 19 by index.
    ASSERT_EQ(system->Root()->GetTransform().ChildCount(), 20);
    for (int b = 0; b < 20; ++b) {
        const std::string expected = b < 12 ? "Level_Completed" : b == 12 ? "Level_Boss" : "Level_New";
        EXPECT_EQ(Marker(b).Name(), expected) << b;
        const auto* label = Marker(b).GetComponentInChildren<hm::engine::WorldText>();
        ASSERT_NE(label, nullptr);
        // Labels count from one while level indices count from zero.
        EXPECT_EQ(label->Text(), "LEVEL " + std::to_string(b + 1));
    }
    std::vector<int> levels;
    for (int b = 0; b < 20; ++b) levels.push_back(b);
    // The published plane keys are the level indices 0 to 19 themselves, in marker order.
    EXPECT_EQ(planeKeys.Value(), levels);
    EXPECT_EQ(system->CurrentLevelTransform(), Marker(12).GetTransform().Position());
}

TEST_F(LevelMapSystemTest, UpcomingLevelsShowTheirEnemiesOrACyclingDrop) {
    EXPECT_EQ(On(11, "Drop"), nullptr) << "completed levels stay bare";
    // A single enemy key stands on the plain "Enemy" spot; several keys use the numbered spots, as
    // level index 16 shows below.
    ASSERT_NE(On(13, "Enemy"), nullptr);
    EXPECT_EQ(On(13, "Enemy")->Name(), "Civilian");
    ASSERT_NE(On(16, "Enemy 3"), nullptr);  // three spots for four keys: the fourth is left out
    EXPECT_EQ(On(16, "Enemy 1")->Name(), "Civilian");
    EXPECT_EQ(On(16, "Enemy 2")->Name(), "Police");
    EXPECT_EQ(On(16, "Enemy 3")->Name(), "Army");
    // Enemies take the place of the drop: a marker gets one sort of decoration, not both.
    EXPECT_EQ(On(16, "Drop"), nullptr);
    // These are the upcoming levels without enemies. The drop follows the level index modulo 3: 12
    // gives 0, the gravestone, while 14 and 17 give 2, the barrel.
    for (int b : {12, 14, 15, 17, 18, 19}) {
        ASSERT_NE(On(b, "Drop"), nullptr) << b;
        const std::vector<std::string> names{"Decor_Gravestone", "Decor_Chest", "Decor_Barrel"};
        EXPECT_EQ(On(b, "Drop")->Name(), names[static_cast<size_t>(b % 3)]) << b;
    }
    // One enemy on level index 13 and three on 16 make four. The six drops standing on the map get
    // no key.
    ASSERT_EQ(unitKeys.Value().size(), 4u);  // the labelled decorations: the enemies
    for (int id : unitKeys.Value()) EXPECT_TRUE(system->IsEnemy(id));
    // Keys are published in placing order, lowest level first, so the first one belongs to the
    // enemy of level index 13.
    EXPECT_EQ(system->GetKey(unitKeys.Value()[0]), "Civilian");
    // An id that was never given out throws instead of returning an empty key.
    EXPECT_THROW(system->GetKey(-1), hm::core::InvalidOperationException);
}

TEST_F(LevelMapSystemTest, OnlyTheCurrentMarkerRaisesTheStartEventOncePerTap) {
    // All twenty markers are tapped before the world steps, so one step must sort out the single
    // tap that counts.
    for (int b = 0; b < 20; ++b) Tap(b);
    // A tap is not published at once; the event appears with the next step.
    EXPECT_FALSE(startLevel.IsPublished());
    bench.Step();
    ASSERT_TRUE(startLevel.IsPublished());
    // A single change in the batch shows that the other nineteen taps left no trace.
    ASSERT_EQ(startLevel.BatchedChanges().size(), 1u);
    EXPECT_EQ(startLevel.BatchedChanges()[0].level, 12);

    // A drag is no tap.
    auto* button = Marker(12).GetComponentInChildren<Simulation::ColliderButton>();
    button->Press({100, 100, 0}, false);
    // The pointer moved 40 units between press and release, against 10 and 5 in Tap, and that
    // makes it a drag.
    button->Release({140, 100, 0}, false);
    // This step also ends the earlier publication, so the check below covers both: the old event
    // is gone and the drag added none.
    bench.Step();
    EXPECT_FALSE(startLevel.IsPublished());
}

TEST_F(LevelMapSystemTest, OpeningAndClosingTheMapOnlyFlipsItsFlag) {
    system->StartLevelMap();
    EXPECT_TRUE(system->StartedLevelMap());
    system->StartLevel();
    EXPECT_FALSE(system->StartedLevelMap());
    system->StartLevelMap();
    system->GoToCity();
    EXPECT_FALSE(system->StartedLevelMap());
    // The twenty markers outlive opening, starting a level and leaving for the city; none of these
    // calls builds or clears the map.
    EXPECT_EQ(system->Root()->GetTransform().ChildCount(), 20);
}

// The map of level 13 with the constructions that unlock on it: the Crypt at level 15 (index 14)
// is shown, the Bone Pit unlocking there too is not (the first in table order wins), nor are a
// built one (level 18) or one the city does not show (level 19); a construction outranks the
// new enemies of its level (level 14, index 13).
class LevelMapConstructionTest : public LevelMapSystemTest {
protected:
    // The catalogue is filled in the constructor because the test framework runs SetUp after it,
    // and SetUp already builds the map. Filling it after the base SetUp would come too late for
    // the first choice of decorations.
    LevelMapConstructionTest() {
        catalogue.entries = {
            {.key = "Crypt", .baseVisible = true, .requiredLevel = 15, .constructionPrefab = "constructions/Crypt"},
            {.key = "Bone_Pit", .baseVisible = true, .requiredLevel = 15, .constructionPrefab = "constructions/Bone_Pit"},
            {.key = "Ossuary", .baseVisible = true, .rank = 1, .requiredLevel = 18, .constructionPrefab = "constructions/Ossuary"},
            {.key = "Bell_Tower", .requiredLevel = 19, .constructionPrefab = "constructions/Bell_Tower"},
            {.key = "Blood_Bank", .baseVisible = true, .requiredLevel = 14, .constructionPrefab = "constructions/Blood_Bank"},
        };
    }
};

TEST_F(LevelMapConstructionTest, ANeverBuiltVisibleConstructionStandsOnItsLevelAsAPictureOnly) {
    ASSERT_NE(On(14, "Construction"), nullptr);
    SceneObject& crypt = *On(14, "Construction");
    EXPECT_EQ(crypt.Name(), "Crypt");
    EXPECT_EQ(On(14, "Drop"), nullptr);
    // The placed copy lacks the provider, the button and the collider of a working building, so
    // the marker's own button remains the only thing to tap there.
    EXPECT_EQ(crypt.GetComponentInChildren<Construction::ConstructionProvider>(true), nullptr);
    EXPECT_EQ(crypt.GetComponentInChildren<Simulation::ColliderButton>(true), nullptr);
    EXPECT_EQ(crypt.GetComponentInChildren<hm::engine::BoxCollider>(true), nullptr);
    EXPECT_TRUE(hm::ecs::World::Default().With<Construction::ConstructionComponent>().Build().IsEmpty())
        << "a decoration the city would count as one of its constructions";
    // Its size is the marker spot's: the city's building scaled to the marker.
    const hm::engine::Transform& spot = *Marker(14).GetTransform().Find("Construction");
    // With a local scale of one, the copy's size in the world comes wholly from the spot it hangs
    // under.
    EXPECT_EQ(crypt.GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(crypt.GetTransform().LossyScale(), spot.LossyScale());

    // Required levels count from one, so level 14 is index 13. That level also lists a Civilian,
    // which has to give way.
    ASSERT_NE(On(13, "Construction"), nullptr);
    EXPECT_EQ(On(13, "Construction")->Name(), "Blood_Bank");
    EXPECT_EQ(On(13, "Enemy"), nullptr);
    // Indices 17 and 18 belong to the built Ossuary and the hidden Bell_Tower. A rejected
    // construction leaves its marker to the usual drop, as the two checks below show.
    for (int b : {12, 15, 16, 17, 18, 19}) EXPECT_EQ(On(b, "Construction"), nullptr) << b;
    ASSERT_NE(On(17, "Drop"), nullptr);
    ASSERT_NE(On(18, "Drop"), nullptr);

    // Labelled in placing order: the two constructions, then the enemies of level index 16.
    const std::vector<int> ids = unitKeys.Value();
    // Two constructions and the three enemies of index 16 make five; the Civilian of index 13 was
    // displaced and has no key.
    ASSERT_EQ(ids.size(), 5u);
    // The order follows the levels and not the catalogue: Blood_Bank is last in the table but
    // stands on index 13, before the Crypt on 14.
    EXPECT_EQ(system->GetKey(ids[0]), "Blood_Bank");
    EXPECT_EQ(system->GetKey(ids[1]), "Crypt");
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(system->IsConstruction(ids[static_cast<size_t>(i)]));
        EXPECT_FALSE(system->IsEnemy(ids[static_cast<size_t>(i)]));
    }
    // The position reported for an id is that of the placed object raised by kUp, not the object's
    // own.
    EXPECT_EQ(system->GetPosition(ids[1]), crypt.GetTransform().Position() + LevelMapSystem::kUp);
}

// The decorations are chosen once: a construction built since still stands on the rebuilt map.
TEST_F(LevelMapConstructionTest, ARebuiltMapKeepsTheConstructionsItChoseFirst) {
    // With rank 1 the Crypt counts as built and would fail a fresh choice, leaving index 14 to
    // Bone_Pit. Finding the Crypt after the rebuild therefore proves that the first choice was
    // kept.
    catalogue.entries[0].rank = 1;
    system->UpdateLevelMap(true);
    // The keys are emptied within the call itself, while the rebuilt map is only looked at after
    // further steps. Readers of the keys must cope with an empty list in between.
    EXPECT_TRUE(unitKeys.Value().empty());
    bench.Step(60);
    ASSERT_EQ(system->Root()->GetTransform().ChildCount(), 20);
    ASSERT_NE(On(14, "Construction"), nullptr);
    EXPECT_EQ(On(14, "Construction")->Name(), "Crypt");
    EXPECT_EQ(unitKeys.Value().size(), 5u);
}

// Every shipped construction, placed on each marker's construction spot as the map places it,
// stays inside the marker's slab: a city-size building on markers five units apart would hide
// its neighbours.
TEST_F(LevelMapSystemTest, EveryShippedConstructionFitsOnEveryMarker) {
    // Parsing throws when the file cannot be opened, so a wrong path fails the test instead of
    // checking no rows.
    const nlohmann::json table = nlohmann::json::parse(std::ifstream(std::string(HM_ASSETS_DIR) + "/tables/Constructions.json"));
    hm::engine::Assets& assets = bench.GetEngine().GetAssets();
    // The completed look is left out because completed levels carry no decoration.
    for (const char* look : {"levelmap/Level_New", "levelmap/Level_Current", "levelmap/Level_Boss"}) {
        // The marker stands at the origin without rotation, so world positions below can be
        // compared directly with distances from its centre.
        SceneObject& marker = Velloran::Pools::SceneObjectPool::Instantiate(assets.Load<hm::engine::SceneTemplate>(look),
                                                                            glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Half the slab's size is the distance from its centre to its edges.
        const glm::vec2 slab = marker.GetComponent<hm::engine::Renderer>()->Size() * 0.5f;
        const auto* provider = marker.GetComponent<Simulation::LevelProvider>();
        ASSERT_NE(provider, nullptr) << look;
        SceneObject* spot = provider->Level().constructionTransform.Get();
        ASSERT_NE(spot, nullptr) << look;
        for (const auto& row : table["items"]) {
            const std::string prefab = row.value("constructionPrefab", "");
            if (prefab.empty()) continue;
            SCOPED_TRACE(std::string(look) + " " + prefab);
            SceneObject& building = Velloran::Pools::SceneObjectPool::Instantiate(
                assets.Load<hm::engine::SceneTemplate>(prefab), spot->GetTransform().Position(),
                spot->GetTransform().Rotation(), &spot->GetTransform());
            // The scale is set to one after placing, as on the real map, so that the spot's scale
            // alone sizes the building.
            building.GetTransform().SetLocalScale(glm::vec3(1.0f));
            for (const auto* part : building.GetComponentsInChildren<hm::engine::Renderer>(true)) {
                const hm::engine::Transform& t = part->GetTransform();
                // A part's flat size lies in the ground plane: its second component is measured
                // along world z. A part of size 2 by 4 at scale 0.5 has half sizes of 0.5 and 1.
                const glm::vec2 half = part->Size() * glm::vec2(t.LossyScale().x, t.LossyScale().z) * 0.5f;
                // The slab is centred on the origin, so the absolute position plus the half size
                // checks both opposite edges at once. A part at x = -0.6 with half size 0.5 needs
                // a slab reaching 1.1.
                EXPECT_LE(std::abs(t.Position().x) + half.x, slab.x) << part->GetSceneObject().Name();
                EXPECT_LE(std::abs(t.Position().z) + half.y, slab.y) << part->GetSceneObject().Name();
            }
            // Removed at once, so that the spot is empty again before the next building is placed
            // on it.
            bench.GetEngine().Scenes().DestroyImmediate(building);
        }
        bench.GetEngine().Scenes().DestroyImmediate(marker);
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::LevelMap
