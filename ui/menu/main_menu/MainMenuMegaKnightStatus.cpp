/*
 * Draws a marker over the single champion of the default ECS world: a health bar while it lives, a
 * revive button once it carries the dead marker. The state half answers each question with a fresh
 * query of its two filters and keeps no entity between calls. The view half polls those answers in
 * LateUpdate, switches its two roots and projects the champion's position through the camera into
 * the element's box. Awake has to run before that, since it finds the nodes LateUpdate writes to.
 * A click travels from the view to Revive and on to the root flow.
 */
#include "ui/menu/main_menu/MainMenuMegaKnightStatus.h"

#include <algorithm>

#include "battle/field/camera/CameraComponent.h"
#include "battle/field/camera/CameraMovementComponent.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitHealthComponents.h"
#include "battle/units/components/UnitMarkers.h"
#include "foundation/globals/GlobalsExtensions.h"
#include "foundation/numeric/BigString.h"
#include "meta/models/units/UnitModel.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/ui/core/Element.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/app/appflow/AppFlow.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using ECS::Code::Camera::CameraComponent;
using ECS::Code::Camera::CameraMovementComponent;
using ECS::Code::Simulation::Components::HealthComponent;
using ECS::Code::Simulation::Components::TransformComponent;
using ECS::Code::Simulation::Markers::MegaKnightBehaviourMarker;
using ECS::Code::Simulation::Markers::UnitDeadMarker;
using Skerrow::Numeric::BigDouble;

namespace {

constexpr const char* kTag = "MainMenuMegaKnightStatus";

// Exactly one entity of the filter.
bool TryGetSingle(hm::ecs::Filter& filter, hm::ecs::Entity& entity) {
    auto it = filter.begin();
    if (it == filter.end()) return false;
    // The entity is written before a second one is ruled out, so after a false result the caller
    // must not use it.
    entity = *it;
    return ++it == filter.end();
}

}  // namespace

MainMenuMegaKnightStatusState::MainMenuMegaKnightStatusState(const MainMenuInputs& inputs)
    : ViewState(inputs.megaKnightStatusView),
      in_(inputs),
      knight_(&hm::ecs::World::Default().With<MegaKnightBehaviourMarker, TransformComponent>().Build()),
      camera_(&hm::ecs::World::Default().With<CameraComponent, CameraMovementComponent>().Build()) {
    // GetTotalHealth dereferences both pointers without a test, so a missing one is refused here.
    // RegisterMainMenuStates tests the same two before it chooses this state.
    if (!in_.units || !in_.megaKnightHeroKey)
        throw hm::core::ArgumentNullException("MainMenuMegaKnightStatusState needs the unit model and the hero key");
}

bool MainMenuMegaKnightStatusState::TryGetKnight(hm::ecs::Entity& entity) const { return TryGetSingle(*knight_, entity); }
bool MainMenuMegaKnightStatusState::TryGetCamera(hm::ecs::Entity& entity) const { return TryGetSingle(*camera_, entity); }

// Not the opposite of IsDead: with no champion, or with two, both return false and the view hides
// both roots.
bool MainMenuMegaKnightStatusState::IsAlive() const {
    hm::ecs::Entity knight;
    return TryGetKnight(knight) && !knight.Has<UnitDeadMarker>();
}

bool MainMenuMegaKnightStatusState::IsDead() const {
    hm::ecs::Entity knight;
    return TryGetKnight(knight) && knight.Has<UnitDeadMarker>();
}

BigDouble MainMenuMegaKnightStatusState::GetHealth() const {
    hm::ecs::Entity knight;
    // The filter does not demand a HealthComponent, so a champion without one is possible here and
    // reads as 0.
    if (!TryGetKnight(knight) || !knight.Has<HealthComponent>()) return BigDouble(0.0);
    return BigDouble(static_cast<double>(knight.Get<HealthComponent>().health));
}

BigDouble MainMenuMegaKnightStatusState::GetTotalHealth() const {
    // The hero key is read at each call, so a changed key counts from the next read. Whether a
    // champion is on the field plays no part.
    return BigDouble(static_cast<double>(in_.units->Get(in_.megaKnightHeroKey->Value()).Health()));
}

glm::vec3 MainMenuMegaKnightStatusState::GetKnightWorldPosition() const {
    hm::ecs::Entity knight;
    // Without a single champion this is the world origin, and LateUpdate still projects that
    // point; both roots are hidden then.
    return TryGetKnight(knight) ? knight.Get<TransformComponent>().position : glm::vec3(0.0f);
}

const hm::engine::Camera* MainMenuMegaKnightStatusState::GetMainCamera() const {
    hm::ecs::Entity camera;
    return TryGetCamera(camera) ? camera.Get<CameraComponent>().camera.Get() : nullptr;
}

// Maps the camera's orthographic size to 0..1 between its movement limits: with limits 4 and 12,
// size 6 gives (6 - 4) / 8 = 0.25, and size 14 is clamped to 1. Without a camera the result is 0,
// the near end.
float MainMenuMegaKnightStatusState::GetMainCameraZoom01() const {
    hm::ecs::Entity entity;
    if (!TryGetCamera(entity)) return 0.0f;
    const hm::engine::Camera* camera = entity.Get<CameraComponent>().camera.Get();
    if (camera == nullptr) return 0.0f;
    const CameraMovementComponent& settings = entity.Get<CameraMovementComponent>();
    const float range = settings.sizeMax - settings.sizeMin;
    // A range of no width has no inside: the size is at one end or the other.
    if (range <= 0.0f) return camera->OrthographicSize() > settings.sizeMin ? 1.0f : 0.0f;
    return std::clamp((camera->OrthographicSize() - settings.sizeMin) / range, 0.0f, 1.0f);
}

void MainMenuMegaKnightStatusState::Revive() {
    Analytics::SendClick("main_menu", "revive_mega_knight");
    // The context is touched only while mounted. The click above is already sent by then, so it
    // counts even when no flow is found.
    AppFlowState* flow = IsMounted() ? AppFlowState::Of(Context()) : nullptr;
    if (flow == nullptr) {
        hm::core::Log::Error(kTag, "The champion's revive button is not inside the root flow");
        return;
    }
    flow->ShowMegaKnightRevive();
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets

namespace BWK::Hollowmere::UI::Code::Views {

namespace {

constexpr const char* kDefaultStyle = "Default";

hm::ui::Rect BoxOf(const hm::ui::State& state) {
    // An unmounted state, or a context that is no Element, gives an empty box; LateUpdate's offset
    // then comes out as (0, 0).
    if (!state.IsMounted()) return {};
    const auto* element = dynamic_cast<const hm::ui::Element*>(&state.Context());
    return element ? element->layoutRect : hm::ui::Rect{};
}

}  // namespace

void MainMenuMegaKnightStatusView::Awake() {
    PartView::Awake();
    // The champion's name label stands at the world-UI raise: the bar and the button go above it.
    upOffsetAliveNear = kNameClearOffsetNear;
    upOffsetAliveFar = kNameClearOffsetFar;
    upOffsetDeadNear = kNameClearOffsetNear;
    upOffsetDeadFar = kNameClearOffsetFar;
    contentRect_ = &Node("contentRect");
    aliveRoot_ = &Node("aliveRoot");
    deadRoot_ = &Node("deadRoot");
    healthText_ = &Node("healthText", hm::ui::NodeKind::Text);
    healthSlider_ = &Node("healthSlider", hm::ui::NodeKind::Slider);
    // The state is asked for at the time of the click, not bound now, because the view may have
    // none when the click arrives.
    Node("reviveButton", hm::ui::NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->Revive();
    });
}

// -1 lies outside the bar's 0..1, so the first LateUpdate after activation writes the text and
// slider even for a ratio of 0.
void MainMenuMegaKnightStatusView::OnActivate() { lastHealthPercent_ = -1.0f; }

void MainMenuMegaKnightStatusView::Render(Widgets::MainMenuMegaKnightStatusState&) { ApplyStyle(kDefaultStyle); }

void MainMenuMegaKnightStatusView::LateUpdate(const hm::ui::UiFrame&) {
    Widgets::MainMenuMegaKnightStatusState* state = Current();
    if (state == nullptr) return;
    const bool alive = state->IsAlive();
    const bool dead = state->IsDead();
    SetActive(*aliveRoot_, alive);
    SetActive(*deadRoot_, dead);
    if (alive) {
        const Skerrow::Numeric::BigDouble health = state->GetHealth();
        const Skerrow::Numeric::BigDouble total = state->GetTotalHealth();
        // A maximum of 0 would divide by zero: the bar then shows empty.
        const float totalValue = total.ToFloatUnsafe();
        const float ratio = totalValue > 0.0f ? health.ToFloatUnsafe() / totalValue : 0.0f;
        // The text and slider are rewritten only when the ratio has moved from the last one drawn,
        // so a steady bar builds no strings.
        if (!Skerrow::ApproximatelyEqual(ratio, lastHealthPercent_)) {
            lastHealthPercent_ = ratio;
            healthText_->SetText(Skerrow::Numeric::BigString::ToString(health) + "/" +
                                 Skerrow::Numeric::BigString::ToString(total));
            healthSlider_->SetValue(ratio);
        }
    }
    const hm::engine::Camera* camera = state->GetMainCamera();
    // The roots are already switched by now; without a camera the marker just keeps its last
    // offset.
    if (camera == nullptr) return;
    const float zoom = state->GetMainCameraZoom01();
    // A straight blend from near to far: alive, with 3.4 and 4.2 from Awake, a zoom of 0.5 raises
    // the marker by 3.8. Whatever is not alive takes the dead pair.
    const float raise = alive ? upOffsetAliveNear + (upOffsetAliveFar - upOffsetAliveNear) * zoom
                              : upOffsetDeadNear + (upOffsetDeadFar - upOffsetDeadNear) * zoom;
    const glm::vec3 point =
        camera->WorldToViewportPoint(state->GetKnightWorldPosition() + camera->GetTransform().Up() * raise);
    // The offset counts from the box's centre: in a box of 1000 by 2000, viewport point (0.75,
    // 0.75) gives 750 - 500 = 250 across and 1000 - 1500 = -500 down, that is, up and to the
    // right.
    const hm::ui::Rect box = BoxOf(*state);
    // Viewport rows count from the bottom, layout rows from the top.
    contentRect_->SetOffset({box.width * point.x - box.width * 0.5f, box.height * 0.5f - box.height * point.y});
}

}  // namespace BWK::Hollowmere::UI::Code::Views
