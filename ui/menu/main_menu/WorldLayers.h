#pragma once
// The main menu's world-anchored layers (its background panel): construction overlays, map-drop
// pickups, level-map labels and unit names, each a list rebuilt from a global list variable,
// and the auto-spawn ring over the graveyard.
//
//   layer                       list(s)                          children of its stack, in order
//   MainMenuConstructionState   constructionKeys                 per key a name label; then per key a
//                                                                build button; a lock; a progress bar
//   MainMenuDropState           dropGuids, locationDropGuids     DropWidget(id), then LocationDropWidget(id),
//                                                                each keyed by its id
//   MainMenuLevelMapState       levelMapHashList                 LevelMapLabelWidget(id)
//   MainMenuUnitNameState       unitKeyList                      UnitNameWidget(key)
//
// A world-anchored view places its root over the screen point of its world position lifted by
// `WorldAnchor::kUpOffset` along the camera's up axis (the world-UI placement rule), every frame,
// inside the box its element got (the whole layer). Without a camera it stays where it was. The
// level map's labels take no lift: their position is already raised over their decoration.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "battle/units/components/TransformComponent.h"
#include "platform/ecs/Filter.h"
#include "platform/ui/core/State.h"
#include "platform/ui/views/ViewNode.h"
#include "platform/ui/views/ViewState.h"
#include "ui/menu/main_menu/MainMenuInputs.h"
#include "ui/menu/main_menu/MainMenuWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

// Screen placement of a world point for the HUD's world-anchored views.
class WorldAnchor {
public:
    static constexpr float kUpOffset = 2.5f;  // world units along the camera's up axis
    // Moves `root` (inside `box`, layout units) over `worldPosition` lifted by `lift` world units
    // along the camera's up axis; false without a camera. While the point is in view across, the
    // root is kept whole inside the box's width.
    static bool Place(hm::ui::ViewNode& root, const hm::ui::Rect& box, glm::vec3 worldPosition, float lift = kUpOffset);
};

// A layer whose stack is built again whenever a list it reads changes.
class MainMenuConstructionState final : public hm::ui::StateOf<MainMenuConstructionWidget> {
public:
    explicit MainMenuConstructionState(const MainMenuInputs& inputs) : in_(inputs) {}
    hm::ui::WidgetPtr Build(hm::ui::BuildContext& context) override;

private:
    MainMenuInputs in_;
};

class MainMenuDropState final : public hm::ui::StateOf<MainMenuDropWidget> {
public:
    explicit MainMenuDropState(const MainMenuInputs& inputs) : in_(inputs) {}
    hm::ui::WidgetPtr Build(hm::ui::BuildContext& context) override;

private:
    MainMenuInputs in_;
};

class MainMenuLevelMapState final : public hm::ui::StateOf<MainMenuLevelMapWidget> {
public:
    explicit MainMenuLevelMapState(const MainMenuInputs& inputs) : in_(inputs) {}
    hm::ui::WidgetPtr Build(hm::ui::BuildContext& context) override;

private:
    MainMenuInputs in_;
};

class MainMenuUnitNameState final : public hm::ui::StateOf<MainMenuUnitNameWidget> {
public:
    explicit MainMenuUnitNameState(const MainMenuInputs& inputs) : in_(inputs) {}
    hm::ui::WidgetPtr Build(hm::ui::BuildContext& context) override;

private:
    MainMenuInputs in_;
};

class LevelMapLabelState final : public hm::ui::ViewState<LevelMapLabelWidget> {
public:
    LevelMapLabelState(hm::ui::ViewReference view, ECS::Code::LevelMap::LevelMapSystem& levelMap)
        : ViewState(std::move(view)), levelMap_(levelMap) {}

    const std::string& Key() const;
    glm::vec3 WorldPosition() const;
    bool Visible() const;
    bool IsEnemy() const;
    bool IsConstruction() const;

private:
    ECS::Code::LevelMap::LevelMapSystem& levelMap_;
};

// Copies, when made, the transform of the first unit of the default world whose type is `key`.
class UnitNameWidget final : public RegisteredWidget<UnitNameWidget> {
public:
    explicit UnitNameWidget(std::string key);
    std::string Key;
    ECS::Code::Simulation::Components::TransformComponent TransformComponent{};
};

class UnitNameState final : public hm::ui::ViewState<UnitNameWidget> {
public:
    using ViewState::ViewState;
    const std::string& Key() const { return Widget().Key; }
    // The copied unit's body position; the world origin when it has none.
    glm::vec3 WorldPosition() const;
};

class MainMenuAutoSpawnState final : public hm::ui::StateOf<MainMenuAutoSpawnWidget> {
public:
    explicit MainMenuAutoSpawnState(const MainMenuInputs& inputs);
    bool Active() const;
    float Progress() const;
    // The graveyard's zombie spawn point; the world origin without one.
    glm::vec3 Position() const;

private:
    MainMenuInputs in_;
    hm::ecs::Filter* graveyards_ = nullptr;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
