/*
 * Turns global lists of keys and ids into stacks of overlay widgets, and world positions into
 * offsets inside a layer. Each Build reads its lists and returns a fresh stack, while the label,
 * unit-name and auto-spawn states answer questions about position and visibility whenever a view
 * asks. Those answers come from the level map system, from a transform copied when the widget is
 * made, or from an entity filter.
 */
#include "ui/menu/main_menu/WorldLayers.h"

#include <algorithm>

#include "battle/field/camera/CameraComponent.h"
#include "battle/field/levelmap/LevelMapSystem.h"
#include "battle/field/spawn/UnitSpawnPoints.h"
#include "battle/field/autospawn/AutoSpawnSystems.h"
#include "battle/units/components/UnitComponent.h"
#include "meta/models/units/UnitModel.h"
#include "platform/ecs/World.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/ui/layout/Layouts.h"
#include "ui/app/drops/DropWidgets.h"
#include "ui/app/modules/PendingScreens.h"
#include "ui/features/constructions/ConstructionOverlays.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using ECS::Code::Simulation::Components::TransformComponent;
using ECS::Code::Simulation::Components::UnitComponent;

hm::ui::WidgetPtr StackOf(std::vector<hm::ui::WidgetPtr> children) { return std::make_shared<hm::ui::Stack>(std::move(children)); }

// Appends, so successive calls lay the kinds down one after another; a key listed twice gets two
// widgets.
template <class TWidget>
void AddPerKey(std::vector<hm::ui::WidgetPtr>& children, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) children.push_back(std::make_shared<TWidget>(key));
}

}  // namespace

// Offsets count from the box's centre: in a 1000 by 600 box, viewport point (0.75, 0.75) gives x
// 250 and y -150. Every false return comes before SetOffset, so the root keeps its last place.
bool WorldAnchor::Place(hm::ui::ViewNode& root, const hm::ui::Rect& box, glm::vec3 worldPosition, float lift) {
    hm::ecs::Filter& cameras = hm::ecs::World::Default().With<ECS::Code::Camera::CameraComponent>().Build();
    // Exactly one camera must exist; with two there is no telling which view to follow.
    if (cameras.Count() != 1) return false;
    const hm::engine::Camera* camera = cameras.First().Get<ECS::Code::Camera::CameraComponent>().camera.Get();
    if (camera == nullptr || !camera->GetSceneObject().ActiveInHierarchy()) return false;
    // Lifting along the camera's up axis rather than the world's moves the point up the screen
    // however the camera is tilted.
    const glm::vec3 v = camera->WorldToViewportPoint(worldPosition + lift * camera->GetTransform().Up());
    // Viewport rows count from the bottom, layout rows from the top.
    float x = (v.x - 0.5f) * box.width;
    // A building at the window's side keeps its whole label on the screen, not half of it.
    if (v.x >= 0.0f && v.x <= 1.0f && root.Width()) {
        // Half the width left over: a root 200 wide in a box of 1000 may move 400 either way, so
        // an x of 450 becomes 400. A root wider than the box gets 0 and stays centred, and the
        // clamp's bounds stay in order. Points outside the view skip this, so their labels leave
        // the screen instead of sticking to its edge.
        const float room = std::max(0.0f, (box.width - *root.Width()) * 0.5f);
        x = std::clamp(x, -room, room);
    }
    root.SetOffset({x, (0.5f - v.y) * box.height});
    return true;
}

hm::ui::WidgetPtr MainMenuConstructionState::Build(hm::ui::BuildContext&) {
    const std::vector<std::string> keys = in_.constructionKeys->Value();
    std::vector<hm::ui::WidgetPtr> children;
    children.reserve(keys.size() * 4);
    // One pass per kind, not per building: keys a and b give name a, name b, build a, build b and
    // so on.
    AddPerKey<ConstructionNameWidget>(children, keys);
    AddPerKey<ConstructionBuildButtonWidget>(children, keys);
    AddPerKey<ConstructionLockWidget>(children, keys);
    AddPerKey<ConstructionProgressWidget>(children, keys);
    return StackOf(std::move(children));
}

hm::ui::WidgetPtr MainMenuDropState::Build(hm::ui::BuildContext&) {
    std::vector<hm::ui::WidgetPtr> children;
    // The id is also the widget's key, which ties a pickup to its drop rather than to its place in
    // the list.
    for (const std::string& id : in_.dropGuids->Value()) children.push_back(hm::ui::Keyed<DropWidget>(id, id));
    for (const std::string& id : in_.locationDropGuids->Value()) children.push_back(hm::ui::Keyed<LocationDropWidget>(id, id));
    return StackOf(std::move(children));
}

hm::ui::WidgetPtr MainMenuLevelMapState::Build(hm::ui::BuildContext&) {
    std::vector<hm::ui::WidgetPtr> children;
    for (const std::int32_t hash : in_.levelMapHashList->Value()) children.push_back(std::make_shared<LevelMapLabelWidget>(hash));
    return StackOf(std::move(children));
}

hm::ui::WidgetPtr MainMenuUnitNameState::Build(hm::ui::BuildContext&) {
    std::vector<hm::ui::WidgetPtr> children;
    // Each rebuild constructs the name widgets anew, and with that searches the units and copies
    // their transforms again.
    AddPerKey<UnitNameWidget>(children, in_.unitKeyList->Value());
    return StackOf(std::move(children));
}

const std::string& LevelMapLabelState::Key() const { return levelMap_.GetKey(Widget().Hash); }
glm::vec3 LevelMapLabelState::WorldPosition() const { return levelMap_.GetPosition(Widget().Hash); }
// Ignores the hash, so all labels show and hide together.
bool LevelMapLabelState::Visible() const { return levelMap_.StartedLevelMap(); }
bool LevelMapLabelState::IsEnemy() const { return levelMap_.IsEnemy(Widget().Hash); }
bool LevelMapLabelState::IsConstruction() const { return levelMap_.IsConstruction(Widget().Hash); }

UnitNameWidget::UnitNameWidget(std::string key) : Key(std::move(key)) {
    // The member TransformComponent hides the type of that name inside this class, hence the full
    // qualification. Units without a model are skipped; if none matches, the member keeps its
    // default value.
    hm::ecs::Filter& units = hm::ecs::World::Default().With<UnitComponent, ECS::Code::Simulation::Components::TransformComponent>().Build();
    for (hm::ecs::Entity unit : units) {
        const UnitComponent& component = unit.Get<UnitComponent>();
        if (component.model != nullptr && component.model->Key() == Key) {
            TransformComponent = unit.Get<ECS::Code::Simulation::Components::TransformComponent>();
            return;
        }
    }
}

glm::vec3 UnitNameState::WorldPosition() const {
    // Only the component is a copy; the position is read from the body it refers to on each call.
    const hm::engine::Rigidbody* body = Widget().TransformComponent.bodyInternal.Get();
    return body ? body->Position() : glm::vec3(0.0f);
}

MainMenuAutoSpawnState::MainMenuAutoSpawnState(const MainMenuInputs& inputs)
    : in_(inputs),
      graveyards_(&hm::ecs::World::Default().With<ECS::Code::UnitSpawn::GraveyardSpawnPointComponent>().Build()) {}

bool MainMenuAutoSpawnState::Active() const {
    // Both values are read before they are combined, so a caller that tracks its reads depends on
    // both even while the level is not running.
    const bool running = in_.levelRunning->Value();
    const bool dog = in_.canAutoSpawnDog && in_.canAutoSpawnDog->Value();
    return running && dog;
}

float MainMenuAutoSpawnState::Progress() const { return in_.autoSpawnSystem->Progress(); }

glm::vec3 MainMenuAutoSpawnState::Position() const {
    // Tested on each call, since the filter is kept from construction while graveyards may come
    // and go. With several, only the first counts.
    if (graveyards_->IsEmpty()) return glm::vec3(0.0f);
    const hm::ecs::Entity first = graveyards_->First();
    if (!first.Has<ECS::Code::UnitSpawn::GraveyardSpawnPointComponent>()) return glm::vec3(0.0f);
    const hm::engine::SceneObject* point = first.Get<ECS::Code::UnitSpawn::GraveyardSpawnPointComponent>().zombieSpawnPoint.Get();
    return point ? point->GetTransform().Position() : glm::vec3(0.0f);
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
