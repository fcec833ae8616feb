#pragma once
// The champion's status marker, a world-anchored layer of the main menu's background: over the
// champion on the field, alive, a health bar with "health/maximum"; fallen, a revive button that
// opens the revive flow. Its height above the champion follows the camera's zoom.
//
// The state reads the default world through two filters: the champion (MegaKnightBehaviourMarker
// and TransformComponent) and the camera (CameraComponent and CameraMovementComponent). Two or
// more champions count as none, as do two cameras. The total health is the hero's unit model's
// boosted Health: a hero key that is no unit key throws from the unit lookup when it is read.
//
// The view (template "MainMenuMegaKnightStatusView") has the nodes "contentRect", "aliveRoot",
// "deadRoot", "reviveButton", "healthText" and "healthSlider"; the raise above the champion
// (world units, along the camera's up axis) goes from the near value at the camera's smallest
// size to the far value at its largest (kDefaultUpOffset unless set; this game's marker sits
// above the champion's name label).

#include <glm/vec3.hpp>

#include "foundation/numeric/BigDouble.h"
#include "platform/ecs/Filter.h"
#include "platform/ui/views/ViewState.h"
#include "ui/menu/main_menu/MainMenuInputs.h"
#include "ui/menu/main_menu/MainMenuViews.h"
#include "ui/menu/main_menu/MainMenuWidgets.h"

namespace hm::engine {
class Camera;
}

namespace BWK::Hollowmere::UI::Code::Widgets {

class IMainMenuMegaKnightStatusState {
public:
    virtual ~IMainMenuMegaKnightStatusState() = default;
    virtual bool IsAlive() const = 0;
    virtual bool IsDead() const = 0;
    virtual Skerrow::Numeric::BigDouble GetHealth() const = 0;
    virtual Skerrow::Numeric::BigDouble GetTotalHealth() const = 0;
    virtual glm::vec3 GetKnightWorldPosition() const = 0;
    virtual const hm::engine::Camera* GetMainCamera() const = 0;
    virtual float GetMainCameraZoom01() const = 0;
    virtual void Revive() = 0;
};

class MainMenuMegaKnightStatusState final : public hm::ui::ViewState<MainMenuMegaKnightStatusWidget>,
                                            public IMainMenuMegaKnightStatusState {
public:
    // Needs the unit model, the hero key and the view (MainMenuInputs::Require does not check them).
    explicit MainMenuMegaKnightStatusState(const MainMenuInputs& inputs);

    bool IsAlive() const override;
    bool IsDead() const override;
    Skerrow::Numeric::BigDouble GetHealth() const override;
    Skerrow::Numeric::BigDouble GetTotalHealth() const override;
    glm::vec3 GetKnightWorldPosition() const override;
    const hm::engine::Camera* GetMainCamera() const override;
    float GetMainCameraZoom01() const override;
    // The click ("main_menu", "revive_mega_knight"), then the root flow's revive.
    void Revive() override;

private:
    bool TryGetKnight(hm::ecs::Entity& entity) const;
    bool TryGetCamera(hm::ecs::Entity& entity) const;

    MainMenuInputs in_;
    hm::ecs::Filter* knight_ = nullptr;
    hm::ecs::Filter* camera_ = nullptr;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets

namespace BWK::Hollowmere::UI::Code::Views {

class MainMenuMegaKnightStatusView final : public PartOf<Widgets::MainMenuMegaKnightStatusState> {
public:
    static constexpr const char* kTemplateName = "MainMenuMegaKnightStatusView";
    static constexpr float kDefaultUpOffset = 2.5f;  // world units
    // This game's template: clear of the unit name label (at 2.5), more so when zoomed out.
    static constexpr float kNameClearOffsetNear = 3.4f, kNameClearOffsetFar = 4.2f;

    float upOffsetAliveNear = kDefaultUpOffset, upOffsetAliveFar = kDefaultUpOffset;
    float upOffsetDeadNear = kDefaultUpOffset, upOffsetDeadFar = kDefaultUpOffset;

protected:
    void Awake() override;
    void OnActivate() override;
    void Render(Widgets::MainMenuMegaKnightStatusState& state) override;
    void LateUpdate(const hm::ui::UiFrame& frame) override;

private:
    hm::ui::ViewNode* contentRect_ = nullptr;
    hm::ui::ViewNode* aliveRoot_ = nullptr;
    hm::ui::ViewNode* deadRoot_ = nullptr;
    hm::ui::ViewNode* healthText_ = nullptr;
    hm::ui::ViewNode* healthSlider_ = nullptr;
    float lastHealthPercent_ = -1.0f;
};

}  // namespace BWK::Hollowmere::UI::Code::Views
