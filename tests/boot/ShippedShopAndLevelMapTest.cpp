// The shipped currency shop and level map come up with the game: the shop's rows are entities
// with their badges computed, and the city's level map shows the first chapter with level 1
// current and tappable, its constructions as named pictures beside the city's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/field/camera/CameraComponent.h"
#include "battle/field/constructions/ConstructionComponents.h"
#include "battle/field/levelmap/ColliderButton.h"
#include "battle/field/levelmap/LevelMapSystem.h"
#include "boot/BootLoader.h"
#include "foundation/install/MainInstallerPreload.h"
#include "meta/economy/ConstructionsModel.h"
#include "meta/economy/store/CurrenciesStoreItemDefComponent.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/render/WorldText.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"
#include "platform/ui/layout/Geometry.h"
#include "tests/boot/HeadlessGame.h"
#include "tests/support/TempDir.h"
#include "ui/features/constructions/ConstructionOverlays.h"
#include "ui/menu/main_menu/WorldLayers.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

using hm::core::LogLevel;

TEST(ShippedShopAndLevelMap, LoadAtStartUpWithoutError) {
    hm::test::TempDir data{"hm-shopmap"};
    // Declared before the game, so the capture covers the whole boot and is still in place while
    // the game is torn down.
    hm::core::ScopedLogCapture log{LogLevel::Debug};
    Testing::HeadlessGame game{data.Path(), 0.1};
    game.Boot({.consentAnswered = true});
    ASSERT_TRUE(game.RunUntil([&] { return game.BootEnded(); }));
    for (int i = 0; i < 30; ++i) game.Frame();

    // Gathers the messages instead of counting them, so a failure prints what went wrong.
    std::string errors;
    for (const auto& record : log->Records())
        if (record.level == LogLevel::Error) errors += record.message + "\n";
    EXPECT_TRUE(errors.empty()) << errors;

    std::vector<std::string> items;
    for (hm::ecs::Entity entity :
         hm::ecs::World::Default().With<ECS::Code::CurrenciesStore::CurrenciesStoreItemDefComponent>().Build())
        items.push_back(entity.Get<ECS::Code::CurrenciesStore::CurrenciesStoreItemDefComponent>().key);
    // The vectors are compared in order, so a row that is added, missing, repeated or moved fails
    // the test, not just a wrong key.
    EXPECT_EQ(items, (std::vector<std::string>{"Wood_Chest", "Wood_Chest_Free", "Key_Wood_Chest_Video",
                                               "Key_Wood_Chest_Pack", "Gems_Handful"}));

    hm::engine::SceneObject* root =
        game.engine->Scenes().Find(ECS::Code::LevelMap::LevelMapSystem::kRuntimeRootName);
    ASSERT_NE(root, nullptr);
    // An assertion rather than an expectation, because the fixed child indices up to 9 below rely
    // on it.
    ASSERT_EQ(root->GetTransform().ChildCount(), 10);  // chapter 1 of a new player: levels 1 to 10
    // Children stand in level order from index 0: child 0 is level 1, child 4 is level 5 and child
    // 9 is level 10.
    hm::engine::SceneObject& first = root->GetTransform().GetChild(0).GetSceneObject();
    EXPECT_EQ(first.Name(), "Level_Current");
    EXPECT_NE(first.GetComponentInChildren<ECS::Code::Simulation::ColliderButton>(), nullptr);
    ASSERT_NE(first.GetComponentInChildren<hm::engine::WorldText>(), nullptr);
    EXPECT_EQ(first.GetComponentInChildren<hm::engine::WorldText>()->Text(), "LEVEL 1");
    EXPECT_EQ(root->GetTransform().GetChild(4).GetSceneObject().Name(), "Level_New");
    EXPECT_EQ(root->GetTransform().GetChild(9).GetSceneObject().Name(), "Level_Boss") << "the Iron Warden's level";
    // Starts at 1 because child 0 is the current level, the one marker that must have a button.
    // The search covers each marker's children too, so a button hidden deeper in a later level is
    // also caught.
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(root->GetTransform().GetChild(i).GetSceneObject().GetComponentInChildren<ECS::Code::Simulation::ColliderButton>(),
                  nullptr)
            << "marker " << i;
}

// The English texts of the shipped localization, by key.
std::map<std::string, std::string> EnglishTexts() {
    // A file that cannot be opened or parsed makes the parser throw, which fails the calling test
    // instead of leaving it with an empty table.
    const nlohmann::json table = nlohmann::json::parse(std::ifstream(std::string(HM_ASSETS_DIR) + "/tables/Localization.json"));
    std::map<std::string, std::string> texts;
    // A row without an English text is kept as an empty string, and if a key occurs twice the
    // later row wins.
    for (const auto& row : table["items"]) texts[row["key"].get<std::string>()] = row.value("english", "");
    return texts;
}

// Each construction never built stands on the level that unlocks it as a picture only: the city
// counts none of them, so every city building keeps its overlays (a keyless one made them fail),
// and the map's labels read the names of the constructions and enemies, not their keys.
TEST(ShippedShopAndLevelMap, TheMapsConstructionsAreNamedPicturesBesideTheCitysOwn) {
    hm::test::TempDir data{"hm-mapdeco"};
    hm::core::ScopedLogCapture log{LogLevel::Debug};
    Testing::HeadlessGame game{data.Path(), 0.1};
    game.Boot({.consentAnswered = true});
    ASSERT_TRUE(game.RunUntil([&] { return game.BootEnded(); }));
    for (int i = 0; i < 30; ++i) game.Frame();
    const std::map<std::string, std::string> english = EnglishTexts();
    const auto nameOf = [&](const std::string& key) {
        const auto found = english.find(key);
        return found == english.end() ? std::string("<no text " + key + ">") : found->second;
    };

    std::vector<std::string> cityNames;
    for (hm::ecs::Entity entity : hm::ecs::World::Default().With<ECS::Code::Construction::ConstructionComponent>().Build()) {
        const std::string& key = entity.Get<ECS::Code::Construction::ConstructionComponent>().constructionType;
        EXPECT_FALSE(key.empty()) << "a city construction without a key";
        cityNames.push_back(nameOf("CONSTRUCTION_" + key));
    }
    ASSERT_FALSE(cityNames.empty());
    std::vector<std::string> overlays;
    // Views are picked by the type of their state, so no template name is needed here. Hidden ones
    // are left out, which means a building whose overlay exists but is not shown still fails the
    // comparison.
    for (const hm::ui::RecordedView& view : game.screen->Views())
        if (dynamic_cast<const UI::Code::Widgets::ConstructionNameState*>(view.state) && view.shown)
            overlays.push_back(view.Node("constructionNameText")->plainText);
    // Entities and views come in unrelated orders, so both lists are sorted first. Repeats survive
    // the sort, so two buildings with the same name still need two overlays.
    std::ranges::sort(cityNames);
    std::ranges::sort(overlays);
    EXPECT_EQ(overlays, cityNames);

    // The first chapter's levels and what unlocks on each, the first in table order winning.
    auto constructions = Velloran::Install::MainInstallerPreload::AssetSet().TryLoad<ECS::Code::Construction::ConstructionsModel>(
        "models/Constructions");
    ASSERT_NE(constructions, nullptr);
    // Keyed by level, so walking the map gives the keys in ascending level order whatever the
    // table's order. With entries A at level 3, B at level 3 and C at level 1, B is dropped and
    // the expected list is C, A.
    std::map<int, std::string> unlocking;
    for (const auto& entry : constructions->CatalogueEntries())
        if (entry.baseVisible && entry.rank == 0 && entry.requiredLevel >= 1 && entry.requiredLevel <= 10)
            unlocking.try_emplace(entry.requiredLevel, entry.key);
    ASSERT_FALSE(unlocking.empty()) << "no construction unlocks in the first chapter";
    std::vector<std::string> expected;
    for (const auto& [level, key] : unlocking) expected.push_back(key);

    // The labels are read only after the map has been opened from the menu and some frames have
    // run.
    ASSERT_TRUE(game.screen->Click("MainMenuView", "levelMapButton"));
    for (int i = 0; i < 10; ++i) game.Frame();
    std::vector<std::string> labelled;
    int enemies = 0;
    for (const hm::ui::RecordedView& view : game.screen->Views()) {
        const auto* label = dynamic_cast<const UI::Code::Widgets::LevelMapLabelState*>(view.state);
        if (label == nullptr || !view.shown) continue;
        const std::string text = view.Node("labelText")->plainText;
        // Construction labels are collected by key for the comparison below, while all other shown
        // labels must be enemies. The two kinds take their names from differently prefixed text
        // keys.
        if (label->IsConstruction()) {
            labelled.push_back(label->Key());
            EXPECT_EQ(text, nameOf("CONSTRUCTION_" + label->Key()));
        } else {
            ++enemies;
            EXPECT_TRUE(label->IsEnemy()) << label->Key();
            EXPECT_EQ(text, nameOf("UNIT_" + label->Key()));
        }
    }
    // Neither list is sorted here, so the labels must also appear among the views in level order.
    EXPECT_EQ(labelled, expected);
    EXPECT_GT(enemies, 0) << "the levels without a construction show their new enemies";

    std::string errors;
    for (const auto& record : log->Records())
        if (record.level == LogLevel::Error) errors += record.message + "\n";
    EXPECT_TRUE(errors.empty()) << errors;
}

// Each label reads as its own building's or enemy's: on the map as the player sees it, it stands
// over its decoration and nearer to it than to any other marker.
TEST(ShippedShopAndLevelMap, EachMapLabelStandsOverItsOwnDecoration) {
    hm::test::TempDir data{"hm-maplabels"};
    Testing::HeadlessGame game{data.Path(), 0.1};
    game.Boot({.consentAnswered = true});
    ASSERT_TRUE(game.RunUntil([&] { return game.BootEnded(); }));
    for (int i = 0; i < 30; ++i) game.Frame();
    ASSERT_TRUE(game.screen->Click("MainMenuView", "levelMapButton"));
    for (int i = 0; i < 120; ++i) game.Frame();  // the camera has flown to the current level

    hm::ecs::Filter& cameras = hm::ecs::World::Default().With<ECS::Code::Camera::CameraComponent>().Build();
    // Exactly one camera must exist, since the first one found is used for every projection below.
    ASSERT_EQ(cameras.Count(), 1u);
    const hm::engine::Camera* camera = cameras.First().Get<ECS::Code::Camera::CameraComponent>().camera.Get();
    ASSERT_NE(camera, nullptr);
    hm::engine::SceneObject* root = game.engine->Scenes().Find(ECS::Code::LevelMap::LevelMapSystem::kRuntimeRootName);
    ASSERT_NE(root, nullptr);

    struct Point {
        float x, y;  // layout units on the design canvas, rows from the top
        bool inView;
    };
    // Viewport coordinates run from 0 to 1 with y growing upwards, while layout rows grow
    // downwards, hence the flip: a point at y 0.75 lands a quarter of the way down the canvas.
    // Points exactly on an edge count as in view, and points outside still get coordinates beyond
    // the canvas, so they can be measured as well.
    const auto onCanvas = [&](glm::vec3 world) {
        const glm::vec3 v = camera->WorldToViewportPoint(world);
        return Point{v.x * hm::ui::kReferenceWidth, (1.0f - v.y) * hm::ui::kReferenceHeight,
                     v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f};
    };
    const auto distance = [](Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); };
    // Positions of all the level markers, including those whose level has no label, since a label
    // must not read as theirs either.
    std::vector<glm::vec3> markers;
    for (int i = 0; i < root->GetTransform().ChildCount(); ++i)
        markers.push_back(root->GetTransform().GetChild(i).GetSceneObject().GetTransform().Position());

    int labels = 0, inView = 0;
    for (const hm::ui::RecordedView& view : game.screen->Views()) {
        const auto* label = dynamic_cast<const UI::Code::Widgets::LevelMapLabelState*>(view.state);
        if (label == nullptr || !view.shown) continue;
        // The label's world position is raised by kUp over what it names, so taking that off again
        // gives the decoration's own position.
        const glm::vec3 decoration = label->WorldPosition() - ECS::Code::LevelMap::LevelMapSystem::kUp;
        const Point own = onCanvas(decoration);
        ++labels;
        inView += own.inView;
        const hm::ui::Rect& box = view.Node("levelMapLabel")->rect;
        // The flag is only filler here, as the distance uses x and y alone. A box at x 100 with
        // width 60 has its centre at 130.
        const Point centre{box.x + box.width * 0.5f, box.y + box.height * 0.5f, true};
        const float toOwn = distance(centre, own);
        // Rows count from the top, so the smaller y is the higher one on the screen.
        EXPECT_LT(centre.y, own.y) << label->Key() << ": above its decoration";
        // The skip below measures on the ground plane in world units and ignores height. A marker
        // 1.2 away on both x and z is about 1.7 off and is skipped as the label's own, while one
        // 1.5 away on both is about 2.1 off and is compared. Without the skip, a label could fail
        // against the very marker its decoration stands on.
        for (const glm::vec3& marker : markers) {
            // The decoration stands on its own marker's slab.
            if (std::hypot(marker.x - decoration.x, marker.z - decoration.z) < 2.0f) continue;
            // Both distances are taken on the canvas, not in the world, because perspective
            // decides which marker a label seems to belong to. The comparison is strict, so a tie
            // fails.
            EXPECT_LT(toOwn, distance(centre, onCanvas(marker)))
                << label->Key() << " at (" << centre.x << ", " << centre.y << ") reads as the marker at world ("
                << marker.x << ", " << marker.z << "), not its own decoration at (" << own.x << ", " << own.y << ")";
        }
    }
    EXPECT_GE(inView, 3) << "the first levels' labels are on the screen";
    // The strict comparison needs at least one label outside the view, which proves that the loop
    // also measured labels that are not on the screen.
    EXPECT_GT(labels, inView) << "the chapter's later labels, off the screen, are placed by the same rule";
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Legacy
