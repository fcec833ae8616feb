/*
 * Connects the overlay widget to its view and to the world camera. Header and page become child
 * states, while transparency and opacity are computed values read from the widget and the route's
 * animation. A reaction created at initialisation turns those reads into a single yes or no, and
 * that answer creates or destroys the entity that keeps the camera off.
 */
#include "ui/app/overlay/OverlayState.h"

#include <memory>
#include <string>

#include "platform/ecs/World.h"
#include "platform/reactive/Reaction.h"
#include "platform/ui/layout/Layouts.h"
#include "ui/menu/header/MainMenuHeaderPanelWidget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using ECS::Code::Camera::CameraDisableMarker;

constexpr const char* kDebugPrefix = "BWK.Hollowmere.UI.Code.Widgets.OverlayState::";

}  // namespace

OverlayState::OverlayState(hm::ui::ViewReference view)
    : ViewState(std::move(view)),
      header_(CreateChild([](hm::ui::BuildContext&) { return std::make_shared<MainMenuHeaderPanelWidget>(); })),
      child_(CreateChild([this](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
          const hm::ui::WidgetPtr& page = Widget().Child;
          return page ? page : std::make_shared<hm::ui::Empty>();
      })),
      transparent_(Lifetime(), [this] { return Widget().Transparent; }, std::string(kDebugPrefix) + "Transparent"),
      opacity_(Lifetime(), [this] { return Widget().OpacityController->Value(); }, std::string(kDebugPrefix) + "Opacity") {}

void OverlayState::InitState() {
    hm::reactive::Reaction::Create(
        Lifetime(),
        [this] {
            // Leaving `Completed` already makes this false, so the camera is back before the
            // backdrop starts to thin out.
            return !Transparent() && Widget().OpacityController->Status() == hm::ui::AnimationStatus::Completed;
        },
        [this](const bool& disable) { DisableCamera(disable); }, std::string(kDebugPrefix) + "DisableCamera");
}

// The entity belongs to the world and would outlive this state, leaving the camera off.
void OverlayState::Dispose() { DisableCamera(false); }

void OverlayState::DisableCamera(bool disable) {
    if (disable) {
        // A second request keeps the first entity; overwriting the handle would leave that one
        // with nobody to destroy it.
        if (disableCameraEntity_.IsAlive()) return;
        disableCameraEntity_ = hm::ecs::World::Default().CreateEntity();
        disableCameraEntity_.Add<CameraDisableMarker>();
        return;
    }
    if (disableCameraEntity_.IsAlive()) disableCameraEntity_.Destroy();
    disableCameraEntity_ = {};
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
