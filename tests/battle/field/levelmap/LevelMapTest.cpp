// The level map: which marker stands where (a table over the chapters), and the placed map on the
// battle bench's engine: looks, labels, decorations, the published keys and the one marker that
// takes taps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/field/levelmap/ColliderButton.h"
#include "battle/field/levelmap/LevelMapComponents.h"
#include "battle/field/levelmap/LevelMapLayout.h"
#include "battle/field/levelmap/LevelMapSystem.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "platform/engine/Engine.h"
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
    std::vector<bool> hasBoss(13, false);
    hasBoss[12] = true;
    const std::vector<LevelMarkerPlan> plan = LevelMapLayout::Plan({.levelsPerChapter = 10,
                                                                    .chapterNumber = LevelMapLayout::ChapterOf(12, 10),
                                                                    .maxChapter = 1,
                                                                    .currentLevel = 12,
                                                                    .locationIndex = 12,
                                                                    .hasBoss = &hasBoss,
                                                                    .pointSetCount = 2});
    ASSERT_EQ(plan.size(), 20u);
    for (int b = 0; b < 20; ++b) {
        const LevelMarkerPlan& marker = plan[static_cast<size_t>(b)];
        SCOPED_TRACE(b);
        EXPECT_EQ(marker.level, b);
        EXPECT_EQ(marker.pointSet, b < 10 ? 0 : 1);
        EXPECT_EQ(marker.point, b % 10);
        const Kind expected = b < 12 ? Kind::Completed : b == 12 ? Kind::Boss : Kind::New;
        EXPECT_EQ(marker.kind, expected);
        EXPECT_EQ(marker.tappable, b == 12);  // the boss template still takes the tap
        EXPECT_EQ(marker.decorated, b >= 12);
    }
}

TEST(LevelMapLayout, TheFirstChapterSkipsThePreviousChaptersSet) {
    const std::vector<bool> noBoss;
    const std::vector<LevelMarkerPlan> plan = LevelMapLayout::Plan(
        {.levelsPerChapter = 10, .chapterNumber = 0, .maxChapter = 0, .currentLevel = 0, .locationIndex = 0,
         .hasBoss = &noBoss, .pointSetCount = 3});
    ASSERT_EQ(plan.size(), 10u);
    EXPECT_EQ(plan[0].pointSet, 1);
    EXPECT_EQ(plan[0].kind, Kind::Current);
    EXPECT_TRUE(plan[0].tappable);
    for (size_t i = 1; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].kind, Kind::New);
        EXPECT_FALSE(plan[i].tappable);
    }
    EXPECT_EQ(LevelMapLayout::ChapterOf(7, 0), 0);
}

TEST(LevelMapLayout, DropDecorationsCycleThroughTheirList) {
    const std::vector<std::string> drops{"a", "b", "c"};
    EXPECT_EQ(LevelMapLayout::DropDecoration(17, drops), "c");
    EXPECT_EQ(LevelMapLayout::DropDecoration(15, drops), "a");
    EXPECT_EQ(LevelMapLayout::DropDecoration(3, {}), "");
}

// ---- The placed map ----

class LevelMapSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        hm::engine::SceneManager& scenes = bench.GetEngine().Scenes();
        hm::ecs::World& world = bench.World();
        Simulation::LevelMapPointsComponent points;
        for (const char* name : {"Previous", "Current"}) {
            SceneObject& set = scenes.CreateObject(name);
            for (int i = 1; i < 10; ++i) {
                SceneObject& point = scenes.CreateObject(std::string(name) + std::to_string(i), &set.GetTransform());
                point.GetTransform().SetLocalPosition({5.0f * static_cast<float>(i), 0.0f, 0.0f});
            }
            points.levelMapPoints.emplace_back(&set.AddComponent<Simulation::LevelMapPoints>());
        }
        world.CreateEntity().Set(std::move(points));

        Locations::LocationDefComponent row{.key = "Location", .currentIndex = &level};
        row.hasBoss = std::vector<bool>(13, false);
        row.hasBoss[12] = true;
        row.newEnemyTypes = std::vector<std::string>(17, "");
        row.newEnemyTypes[13] = "Civilian";
        row.newEnemyTypes[16] = "Civilian,Police,Army,Sniper";  // four enemies, three spots
        row.dropPrefabs = {"levelmap/Decor_Gravestone", "levelmap/Decor_Chest", "levelmap/Decor_Barrel"};
        // The map's rows on the bench's campaign location.
        bench.Economy().location.Set(row);

        context = std::make_unique<LevelMapContext>(LevelMapContext::Names{
            "levelmap/Level_Completed", "levelmap/Level_New", "levelmap/Level_Boss", "levelmap/Level_Current"});
        system = world.AddSystemsGroup(50).Add<LevelMapSystem>(LevelMapSystem::Setup{
            .units = &bench.UnitTypes(),
            .startedLevelMap = &started,
            .locationIndex = &level,
            .levelMapUnitKeys = &unitKeys,
            .levelPlaneKeys = &planeKeys,
            .levelMapStartLevelEvent = &startLevel,
            .levelMapContext = context.get(),
            .chapterNumber = &chapter});
        bench.Step(2);
    }

    SceneObject& Marker(int index) const {
        return system->Root()->GetTransform().GetChild(index).GetSceneObject();
    }
    // The object placed on a marker's spot, or null.
    SceneObject* On(int index, const char* spot) const {
        hm::engine::Transform* found = Marker(index).GetTransform().Find(spot);
        return found && found->ChildCount() > 0 ? &found->GetChild(0).GetSceneObject() : nullptr;
    }
    void Tap(int index) const {
        if (auto* button = Marker(index).GetComponentInChildren<Simulation::ColliderButton>()) {
            button->Press({100, 100, 0}, false);
            button->Release({110, 105, 0}, false);
        }
    }

    // Declared before the bench: its world ends the system, which still writes them.
    G::GlobalVariableInt level{{.name = "LocationIndex", .customKey = "", .defaultValue = 12}};
    G::GlobalVariableBool started{{.name = "StartedLevelMap", .customKey = ""}};
    G::GlobalVariableListInt unitKeys{{.name = "LevelMapUnitKeys", .customKey = ""}};
    G::GlobalVariableListInt planeKeys{{.name = "LevelPlaneKeys", .customKey = ""}};
    G::GlobalVariableInt chapter{{.name = "ChapterNumber", .customKey = ""}};
    LevelMapStartLevelEvent startLevel{"LevelMapStartLevelEvent"};
    std::unique_ptr<LevelMapContext> context;
    BWK::Hollowmere::ECS::Code::Simulation::Testing::BattleBench bench{{.systems = {}}};
    std::shared_ptr<LevelMapSystem> system;
};

TEST_F(LevelMapSystemTest, TheSecondChapterStandsWithItsLooksLabelsAndKeys) {
    EXPECT_EQ(chapter.Value(), 1);
    ASSERT_NE(system->Root(), nullptr);
    ASSERT_EQ(system->Root()->GetTransform().ChildCount(), 20);
    for (int b = 0; b < 20; ++b) {
        const std::string expected = b < 12 ? "Level_Completed" : b == 12 ? "Level_Boss" : "Level_New";
        EXPECT_EQ(Marker(b).Name(), expected) << b;
        const auto* label = Marker(b).GetComponentInChildren<hm::engine::WorldText>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Text(), "LEVEL " + std::to_string(b + 1));
    }
    std::vector<int> levels;
    for (int b = 0; b < 20; ++b) levels.push_back(b);
    EXPECT_EQ(planeKeys.Value(), levels);
    EXPECT_EQ(system->CurrentLevelTransform(), Marker(12).GetTransform().Position());
}

TEST_F(LevelMapSystemTest, UpcomingLevelsShowTheirEnemiesOrACyclingDrop) {
    EXPECT_EQ(On(11, "Drop"), nullptr) << "completed levels stay bare";
    ASSERT_NE(On(13, "Enemy"), nullptr);
    EXPECT_EQ(On(13, "Enemy")->Name(), "Civilian");
    ASSERT_NE(On(16, "Enemy 3"), nullptr);  // three spots for four keys: the fourth is left out
    EXPECT_EQ(On(16, "Enemy 1")->Name(), "Civilian");
    EXPECT_EQ(On(16, "Enemy 2")->Name(), "Police");
    EXPECT_EQ(On(16, "Enemy 3")->Name(), "Army");
    EXPECT_EQ(On(16, "Drop"), nullptr);
    for (int b : {12, 14, 15, 17, 18, 19}) {
        ASSERT_NE(On(b, "Drop"), nullptr) << b;
        const std::vector<std::string> names{"Decor_Gravestone", "Decor_Chest", "Decor_Barrel"};
        EXPECT_EQ(On(b, "Drop")->Name(), names[static_cast<size_t>(b % 3)]) << b;
    }
    ASSERT_EQ(unitKeys.Value().size(), 4u);  // the labelled decorations: the enemies
    for (int id : unitKeys.Value()) EXPECT_TRUE(system->IsEnemy(id));
    EXPECT_EQ(system->GetKey(unitKeys.Value()[0]), "Civilian");
    EXPECT_THROW(system->GetKey(-1), hm::core::InvalidOperationException);
}

TEST_F(LevelMapSystemTest, OnlyTheCurrentMarkerRaisesTheStartEventOncePerTap) {
    for (int b = 0; b < 20; ++b) Tap(b);
    EXPECT_FALSE(startLevel.IsPublished());
    bench.Step();
    ASSERT_TRUE(startLevel.IsPublished());
    ASSERT_EQ(startLevel.BatchedChanges().size(), 1u);
    EXPECT_EQ(startLevel.BatchedChanges()[0].level, 12);

    // A drag is no tap.
    auto* button = Marker(12).GetComponentInChildren<Simulation::ColliderButton>();
    button->Press({100, 100, 0}, false);
    button->Release({140, 100, 0}, false);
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
    EXPECT_EQ(system->Root()->GetTransform().ChildCount(), 20);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::LevelMap
