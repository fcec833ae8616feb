/*
 * Checks components that override the scene's ambient light while enabled and put the earlier
 * light back when disabled. The fixture gives a headless engine a flat scene light, and its helper
 * adds overrides that stay off until a test enables them. The stacking test follows the render
 * settings through two overlapping overrides, whose shared fallback is the light from before the
 * first one. The last test applies settings to a standalone RenderSettings to see which fields a
 * mode writes.
 */
#include "foundation/presentation/CustomEnvironmentLightning.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"

namespace Plugins::Vantor {
namespace {

using hm::engine::AmbientMode;
using Settings = CustomEnvironmentLightning::Settings;

class CustomEnvironmentLightningTest : public ::testing::Test {
protected:
    CustomEnvironmentLightningTest()
        : engine(hm::engine::EngineOptions{}, std::make_unique<hm::engine::HeadlessBackend>()) {
        Render().ambientMode = AmbientMode::Flat;
        Render().ambientLight = kScene;
    }

    hm::engine::RenderSettings& Render() { return engine.GetRenderSettings(); }

    // An override made disabled, then enabled when asked.
    CustomEnvironmentLightning& Override(const char* name, glm::vec4 color) {
        auto component = std::make_unique<CustomEnvironmentLightning>();
        component->overrideSettings = Settings{.ambientMode = AmbientMode::Flat, .ambientColor = color};
        // Disabled before it is added, so that adding it leaves the light alone and the test
        // chooses the order of enabling.
        component->SetEnabled(false);
        auto& added = engine.Scenes().CreateObject(name).AddComponent(std::move(component));
        return static_cast<CustomEnvironmentLightning&>(added);
    }

    // Three different colours, so that a comparison tells whose light is in force.
    static constexpr glm::vec4 kScene{0.3f, 0.3f, 0.3f, 1.0f};
    static constexpr glm::vec4 kMenu{0.1f, 0.1f, 0.2f, 1.0f};
    static constexpr glm::vec4 kChest{1.0f, 0.8f, 0.4f, 1.0f};
    hm::engine::Engine engine;
};

TEST_F(CustomEnvironmentLightningTest, StackedOverridesShareTheLightFromBeforeTheFirst) {
    CustomEnvironmentLightning& menu = Override("Menu", kMenu);
    CustomEnvironmentLightning& chest = Override("Chest", kChest);
    menu.SetEnabled(true);
    EXPECT_EQ(Render().ambientLight, kMenu);
    chest.SetEnabled(true);
    EXPECT_EQ(Render().ambientLight, kChest);
    // Reading the render settings at this point would have given kMenu, and the menu's light would
    // have stayed behind after both were off.
    EXPECT_EQ(chest.defaultSettings.ambientColor, kScene) << "taken from the active override, not captured";

    chest.SetEnabled(false);
    EXPECT_EQ(Render().ambientLight, kScene) << "the second already puts the light from before the first back";
    // Moves the light away from kScene, so that the next check proves that disabling the menu
    // writes it again.
    Render().ambientLight = kMenu;  // whatever is lit now
    menu.SetEnabled(false);
    EXPECT_EQ(Render().ambientLight, kScene);
    EXPECT_FALSE(menu.active);
    EXPECT_FALSE(chest.active);
}

TEST_F(CustomEnvironmentLightningTest, EachModeAppliesItsOwnColours) {
    hm::engine::RenderSettings render;
    const Settings tri{.ambientMode = AmbientMode::Trilight,
                       .ambientColor = kChest,
                       .skyColor = glm::vec4(0.5f, 0.6f, 1.0f, 1.0f),
                       .equatorColor = glm::vec4(0.4f),
                       .groundColor = glm::vec4(0.1f)};
    tri.ApplyTo(render);
    EXPECT_EQ(render.ambientMode, AmbientMode::Trilight);
    EXPECT_EQ(render.ambientSkyColor, tri.skyColor);
    EXPECT_EQ(render.ambientGroundColor, tri.groundColor);
    EXPECT_NE(render.ambientLight, kChest) << "tri-light leaves the flat colour alone";

    // Taken after the tri-light call, so the checks below compare with colours that were really
    // set.
    const hm::engine::RenderSettings before = render;
    // Both colours are kMenu, which differs from the values in place, so a copied colour would
    // show up.
    Settings{.ambientMode = AmbientMode::Skybox, .ambientColor = kMenu, .skyColor = kMenu}.ApplyTo(render);
    EXPECT_EQ(render.ambientMode, AmbientMode::Skybox);
    EXPECT_EQ(render.ambientLight, before.ambientLight);
    EXPECT_EQ(render.ambientSkyColor, before.ambientSkyColor) << "other modes set only the mode";
}

}  // namespace
}  // namespace Plugins::Vantor
