/*
 * Swaps the engine's global ambient light for a component's own settings and puts the earlier
 * light back on disable. OnEnable first secures the light to return to, then applies the override;
 * OnDisable applies the secured settings. The `active` flag ties the two together and also lets
 * instances find each other, so that the remembered light is never one that another active
 * override wrote.
 */
#include "foundation/presentation/CustomEnvironmentLightning.h"

#include "platform/engine/Engine.h"
#include "platform/engine/scene/ComponentReader.h"

namespace Plugins::Vantor {
namespace {

using hm::engine::AmbientMode;

hm::engine::RenderSettings& Render() { return hm::engine::Engine::Instance().GetRenderSettings(); }

// Absent fields keep the struct's defaults: flat mode and all-zero colours. An unknown mode is
// reported through the reader's Fail.
CustomEnvironmentLightning::Settings ReadSettings(const hm::engine::AssetReader& reader) {
    CustomEnvironmentLightning::Settings settings;
    const std::string mode = reader.String("ambientMode", "flat");
    if (mode == "skybox")
        settings.ambientMode = AmbientMode::Skybox;
    else if (mode == "trilight")
        settings.ambientMode = AmbientMode::Trilight;
    else if (mode == "flat")
        settings.ambientMode = AmbientMode::Flat;
    else if (mode == "custom")
        settings.ambientMode = AmbientMode::Custom;
    else
        reader.Fail("ambientMode", "must be \"skybox\", \"trilight\", \"flat\" or \"custom\"");
    settings.ambientColor = reader.Color("ambientColor", settings.ambientColor);
    settings.skyColor = reader.Color("skyColor", settings.skyColor);
    settings.equatorColor = reader.Color("equatorColor", settings.equatorColor);
    settings.groundColor = reader.Color("groundColor", settings.groundColor);
    return settings;
}

}  // namespace

CustomEnvironmentLightning::Settings CustomEnvironmentLightning::Settings::Capture(
    const hm::engine::RenderSettings& render) {
    return Settings{.ambientMode = render.ambientMode,
                    .ambientColor = render.ambientLight,
                    .skyColor = render.ambientSkyColor,
                    .equatorColor = render.ambientEquatorColor,
                    .groundColor = render.ambientGroundColor};
}

// Only the colours that the mode uses are written; skybox and custom change the mode alone, and
// the other colours in `render` stay as they are.
void CustomEnvironmentLightning::Settings::ApplyTo(hm::engine::RenderSettings& render) const {
    render.ambientMode = ambientMode;
    if (ambientMode == AmbientMode::Trilight) {
        render.ambientSkyColor = skyColor;
        render.ambientEquatorColor = equatorColor;
        render.ambientGroundColor = groundColor;
    } else if (ambientMode == AmbientMode::Flat) {
        render.ambientLight = ambientColor;
    }
}

void CustomEnvironmentLightning::Load(hm::engine::ComponentReader& reader) {
    // An absent object leaves the current settings untouched. Loaded default settings last only
    // until the first enable, which overwrites them.
    if (auto settings = reader.OptionalObject("overrideSettings")) overrideSettings = ReadSettings(*settings);
    if (auto settings = reader.OptionalObject("defaultSettings")) defaultSettings = ReadSettings(*settings);
}

void CustomEnvironmentLightning::OnEnable() {
    // Capturing again while active would record the override itself as the light to restore.
    if (!active) {
        active = true;
        const CustomEnvironmentLightning* earlier = nullptr;
        // Any other active override will do, because each one copied its default from an active
        // one or captured it when there was none. If A captured flat light and B then enables, B
        // copies A's flat settings instead of reading A's override from the engine.
        for (const CustomEnvironmentLightning* other :
             hm::engine::Engine::Instance().Scenes().FindObjectsOfType<CustomEnvironmentLightning>()) {
            if (other != this && other->active) {
                earlier = other;
                break;
            }
        }
        defaultSettings = earlier ? earlier->defaultSettings : Settings::Capture(Render());
    }
    overrideSettings.ApplyTo(Render());
}

void CustomEnvironmentLightning::OnDisable() {
    // Without a matching enable the default settings were never captured, so they must not reach
    // the engine.
    if (!active) return;
    active = false;
    defaultSettings.ApplyTo(Render());
}

}  // namespace Plugins::Vantor
