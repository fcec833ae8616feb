// The started game can build and credit every shipped reward: the modules register a builder for
// every kind of drop definition under assets/drops (a level's chest holds zombie cards) and a
// handler for every leaf. A missing builder fails the level's completion flow when its chest comes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/drops/DropController.h"
#include "foundation/drops/ScriptableDropDefinition.h"
#include "foundation/drops/module/DropSystemModule.h"
#include "platform/engine/Engine.h"
#include "tests/boot/HeadlessGame.h"
#include "tests/support/TempDir.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

TEST(ShippedDropsWiring, TheStartedGameBuildsAndCreditsEveryShippedDrop) {
    hm::test::TempDir data{"hm-drops"};
    Testing::HeadlessGame game{data.Path(), 0.1};
    game.Boot({.consentAnswered = true});
    ASSERT_TRUE(game.RunUntil([&] { return game.BootEnded(); }));
    Velloran::DropSystem::DropController& drops =
        Velloran::DropSystem::Module::DropSystemModule::Instance().DropController();
    int definitions = 0;
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(HM_ASSETS_DIR) / "drops")) {
        const std::string name = "drops/" + file.path().stem().string();
        SCOPED_TRACE(name);
        ++definitions;
        const auto definition = game.engine->GetAssets().Load<Velloran::DropSystem::ScriptableDropDefinition>(name);
        ASSERT_NE(definition, nullptr);
        try {
            if (!drops.HasDrop(definition.get())) continue;  // nothing to give now (a store bag drawn empty)
            drops.CheckDrop(drops.BuildDrop(definition.get()));
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
    EXPECT_GE(definitions, 10);
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Legacy
