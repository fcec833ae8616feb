#pragma once
// The scene-side objects of a unit's view template, set up in the template asset and only read
// by code. Spawning requires UnitControl on every unit template and copies the references of the
// others into the unit's components.
//
// The engine has no canvas, slider, image or text-label objects yet: where the status view names
// one, it holds the scene object that stands for it (a canvas is switched off by deactivating it).
//
// Asset fields (object paths from the template's root, "" for the root itself):
//   UnitControl        "renderer" (required), "unitStatusControl", "unitReloadingBar", "extraUnitFeature"
//   UnitStatusControl  "statusCanvas", "statusSlider", "shieldSlider", "stackingBuffSlide",
//                      "buffImages" (paths below this component's own object)
//   UnitReloadingBar   "progressCanvas", "progressImage"
//   ExtraUnitFeature   "value", "canvas"
//   AttackEffectPoint  "point"

#include <string>
#include <vector>

#include "platform/engine/render/Renderer.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

using SceneObjectRef = hm::engine::Ref<hm::engine::SceneObject>;

class UnitStatusControl final : public hm::engine::Component {
public:
    hm::engine::SceneObject* StatusCanvas() const { return statusCanvas_.Get(); }
    hm::engine::SceneObject* StatusSlider() const { return statusSlider_.Get(); }
    hm::engine::SceneObject* ShieldSlider() const { return shieldSlider_.Get(); }
    hm::engine::SceneObject* StackingBuffSlider() const { return stackingBuffSlide_.Get(); }
    const std::vector<SceneObjectRef>& BuffImages() const { return buffImages_; }

    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void Awake() override;

private:
    SceneObjectRef statusCanvas_, statusSlider_, shieldSlider_, stackingBuffSlide_;
    std::vector<std::string> buffImagePaths_;
    std::vector<SceneObjectRef> buffImages_;
};

namespace Components {

class UnitReloadingBar final : public hm::engine::Component {
public:
    hm::engine::SceneObject* ProgressCanvas() const { return progressCanvas_.Get(); }
    hm::engine::SceneObject* ProgressImage() const { return progressImage_.Get(); }

    void Load(hm::engine::ComponentReader& reader) override;

private:
    SceneObjectRef progressCanvas_, progressImage_;
};

}  // namespace Components

class ExtraUnitFeature final : public hm::engine::Component {
public:
    hm::engine::SceneObject* Value() const { return value_.Get(); }
    hm::engine::SceneObject* Canvas() const { return canvas_.Get(); }

    void Load(hm::engine::ComponentReader& reader) override;

private:
    SceneObjectRef value_, canvas_;
};

class AttackEffectPoint final : public hm::engine::Component {
public:
    hm::engine::SceneObject* Point() const { return point_.Get(); }

    void Load(hm::engine::ComponentReader& reader) override;

private:
    SceneObjectRef point_;
};

class UnitControl final : public hm::engine::Component {
public:
    hm::engine::Renderer* Renderer() const { return renderer_.Get(); }
    Simulation::UnitStatusControl* UnitStatusControl() const { return unitStatusControl_.Get(); }
    Components::UnitReloadingBar* UnitReloadingBar() const { return unitReloadingBar_.Get(); }
    Simulation::ExtraUnitFeature* ExtraUnitFeature() const { return extraUnitFeature_.Get(); }

    // Fails the template when "renderer" is missing: every unit is drawn.
    void Load(hm::engine::ComponentReader& reader) override;

private:
    hm::engine::Ref<hm::engine::Renderer> renderer_;
    hm::engine::Ref<Simulation::UnitStatusControl> unitStatusControl_;
    hm::engine::Ref<Components::UnitReloadingBar> unitReloadingBar_;
    hm::engine::Ref<Simulation::ExtraUnitFeature> extraUnitFeature_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
