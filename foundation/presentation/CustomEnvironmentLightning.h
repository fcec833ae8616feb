#pragma once
// Overrides the scene's ambient light while enabled (a darker menu scene, a glowing chest
// room). The first override enabled remembers the light from before it; overrides enabled while
// another one is active share that remembered light, so disabling any of them puts back the
// light from before the first. Writes the engine's RenderSettings, which light the world's
// drawing.
// Asset fields: "overrideSettings" and "defaultSettings", each { "ambientMode" ("skybox",
// "trilight", "flat", "custom"; default "flat"), "ambientColor", "skyColor", "equatorColor",
// "groundColor" }.

#include <glm/glm.hpp>

#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/scene/Component.h"

namespace Plugins::Vantor {

class CustomEnvironmentLightning : public hm::engine::Component {
public:
    struct Settings {
        hm::engine::AmbientMode ambientMode = hm::engine::AmbientMode::Flat;
        glm::vec4 ambientColor{0.0f};
        glm::vec4 skyColor{0.0f};
        glm::vec4 equatorColor{0.0f};
        glm::vec4 groundColor{0.0f};

        // The mode and the four colours of the render settings.
        static Settings Capture(const hm::engine::RenderSettings& render);
        // The mode; in tri-light mode also sky, equator and ground; in flat mode the ambient colour.
        void ApplyTo(hm::engine::RenderSettings& render) const;
    };

    Settings overrideSettings;
    Settings defaultSettings;
    bool active = false;

    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Plugins::Vantor
