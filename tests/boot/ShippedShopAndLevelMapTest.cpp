// The shipped currency shop and level map come up with the game: the shop's rows are entities
// with their badges computed, and the city's level map shows the first chapter with level 1
// current and tappable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/field/levelmap/ColliderButton.h"
#include "battle/field/levelmap/LevelMapSystem.h"
#include "boot/BootLoader.h"
#include "meta/economy/store/CurrenciesStoreItemDefComponent.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/WorldText.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"
#include "tests/boot/HeadlessGame.h"
#include "tests/support/TempDir.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

using hm::core::LogLevel;

TEST(ShippedShopAndLevelMap, LoadAtStartUpWithoutError) {
    hm::test::TempDir data{"hm-shopmap"};
    hm::core::ScopedLogCapture log{LogLevel::Debug};
    Testing::HeadlessGame game{data.Path(), 0.1};
    game.Boot({.consentAnswered = true});
    ASSERT_TRUE(game.RunUntil([&] { return game.BootEnded(); }));
    for (int i = 0; i < 30; ++i) game.Frame();

    std::string errors;
    for (const auto& record : log->Records())
        if (record.level == LogLevel::Error) errors += record.message + "\n";
    EXPECT_TRUE(errors.empty()) << errors;

    std::vector<std::string> items;
    for (hm::ecs::Entity entity :
         hm::ecs::World::Default().With<ECS::Code::CurrenciesStore::CurrenciesStoreItemDefComponent>().Build())
        items.push_back(entity.Get<ECS::Code::CurrenciesStore::CurrenciesStoreItemDefComponent>().key);
    EXPECT_EQ(items, (std::vector<std::string>{"Wood_Chest", "Wood_Chest_Free", "Key_Wood_Chest_Video",
                                               "Key_Wood_Chest_Pack", "Gems_Handful"}));

    hm::engine::SceneObject* root =
        game.engine->Scenes().Find(ECS::Code::LevelMap::LevelMapSystem::kRuntimeRootName);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetTransform().ChildCount(), 10);  // chapter 1 of a new player: levels 1 to 10
    hm::engine::SceneObject& first = root->GetTransform().GetChild(0).GetSceneObject();
    EXPECT_EQ(first.Name(), "Level_Current");
    EXPECT_NE(first.GetComponentInChildren<ECS::Code::Simulation::ColliderButton>(), nullptr);
    ASSERT_NE(first.GetComponentInChildren<hm::engine::WorldText>(), nullptr);
    EXPECT_EQ(first.GetComponentInChildren<hm::engine::WorldText>()->Text(), "LEVEL 1");
    EXPECT_EQ(root->GetTransform().GetChild(4).GetSceneObject().Name(), "Level_New");
    EXPECT_EQ(root->GetTransform().GetChild(9).GetSceneObject().Name(), "Level_Boss") << "the Iron Warden's level";
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(root->GetTransform().GetChild(i).GetSceneObject().GetComponentInChildren<ECS::Code::Simulation::ColliderButton>(),
                  nullptr)
            << "marker " << i;
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Legacy
