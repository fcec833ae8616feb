/*
 * Reads a unit view's scene references from the fields of its template asset. Each `Load` keeps
 * what its component names, and the accessors hand it out later. Only the buff icons take a second
 * step: `Load` stores their paths and `Awake` turns them into object references, so `Load` must
 * have run by then.
 */
#include "battle/units/components/UnitControl.h"

#include "platform/core/Log.h"
#include "platform/engine/scene/ComponentReader.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {
namespace {

// Captures `target` by reference; if the reader does not call back, `target` keeps what it held.
void ReadObject(hm::engine::ComponentReader& reader, std::string_view key, SceneObjectRef& target) {
    reader.ObjectRef(key, [&target](hm::engine::SceneObject& object) { target = &object; });
}

}  // namespace

void UnitStatusControl::Load(hm::engine::ComponentReader& reader) {
    ReadObject(reader, "statusCanvas", statusCanvas_);
    ReadObject(reader, "statusSlider", statusSlider_);
    ReadObject(reader, "shieldSlider", shieldSlider_);
    ReadObject(reader, "stackingBuffSlide", stackingBuffSlide_);
    buffImagePaths_ = reader.Strings("buffImages");
}

void UnitStatusControl::Awake() {
    // Reference fields name one object each; the icons are a list, found below this object.
    buffImages_.clear();
    // A path that finds nothing is logged and skipped, so `buffImages_` can be shorter than the
    // path list and later icons move up: with the second of three missing, index 1 holds the
    // third.
    for (const std::string& path : buffImagePaths_) {
        hm::engine::Transform* found = GetTransform().Find(path);
        if (!found) {
            hm::core::Log::Error("UnitStatusControl", "No buff image at '" + path + "' below '" +
                                                          GetSceneObject().Path() + "'");
            continue;
        }
        buffImages_.emplace_back(&found->GetSceneObject());
    }
}

void Components::UnitReloadingBar::Load(hm::engine::ComponentReader& reader) {
    ReadObject(reader, "progressCanvas", progressCanvas_);
    ReadObject(reader, "progressImage", progressImage_);
}

void ExtraUnitFeature::Load(hm::engine::ComponentReader& reader) {
    ReadObject(reader, "value", value_);
    ReadObject(reader, "canvas", canvas_);
}

void AttackEffectPoint::Load(hm::engine::ComponentReader& reader) { ReadObject(reader, "point", point_); }

void UnitControl::Load(hm::engine::ComponentReader& reader) {
    if (!reader.Has("renderer")) reader.Fail("renderer", "every unit template names its renderer");
    reader.ComponentRef("renderer", renderer_);
    reader.ComponentRef("unitStatusControl", unitStatusControl_);
    reader.ComponentRef("unitReloadingBar", unitReloadingBar_);
    reader.ComponentRef("extraUnitFeature", extraUnitFeature_);
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
