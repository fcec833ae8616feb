#pragma once
// The views of the drop markers and the location drop window.
//
//   DropView (template "DropView")                 button "dropButton" takes the drop (no
//                                                  throttle); style slot "style": "Default" for
//                                                  a reward behind an advert, "Event" otherwise
//   LocationDropView (template "LocationDropView") button "dropButton" clicks; node "root" shown
//                                                  while the marker is visible; host
//                                                  "dropViewPanel" shows the preview card; style
//                                                  slot "style" at "Default"
//   LocationDropWindowView (template               button "buttonClose" closes (throttled 0.5 s of
//     "LocationDropWindowView")                    game time); host "viewPanel" shows the card;
//                                                  style slot "style" at "Default"
//
// The markers are anchored in the world: each view sits at its own place (offset zero) and, when
// it is given a state, takes the drop's world position as its anchor, which the world-anchored
// layer places on screen (`AnchorPosition`).

#include <memory>

#include <glm/vec3.hpp>

#include "platform/ui/views/View.h"
#include "ui/app/drops/DropState.h"
#include "ui/app/drops/LocationDropState.h"
#include "ui/app/navigation/ClickThrottledExtension.h"

namespace Velloran::StyleComponents {
class ViewStyleSet;
}

namespace BWK::Hollowmere::UI::Code::Views {

// The world point a marker view stands over.
class WorldAnchoredView {
public:
    const glm::vec3& AnchorPosition() const { return anchor_; }

protected:
    glm::vec3 anchor_{0.0f};
};

class DropView final : public hm::ui::ViewOf<Widgets::IDropState>, public WorldAnchoredView {
public:
    static constexpr const char* kTemplateName = "DropView";
    DropView();
    ~DropView() override;

protected:
    void Awake() override;
    void OnActivate() override;
    void Render(Widgets::IDropState& state) override;

private:
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

class LocationDropView final : public hm::ui::ViewOf<Widgets::ILocationDropState>, public WorldAnchoredView {
public:
    static constexpr const char* kTemplateName = "LocationDropView";
    LocationDropView();
    ~LocationDropView() override;

protected:
    void Awake() override;
    void OnActivate() override;
    void Render(Widgets::ILocationDropState& state) override;

private:
    hm::ui::ViewNode* root_ = nullptr;
    hm::ui::ViewNode* panel_ = nullptr;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

class LocationDropWindowView final : public hm::ui::ViewOf<Widgets::ILocationDropWindowState> {
public:
    static constexpr const char* kTemplateName = "LocationDropWindowView";
    static constexpr float kCloseThrottleSeconds = 0.5f;
    LocationDropWindowView();
    ~LocationDropWindowView() override;

protected:
    void Awake() override;
    void Render(Widgets::ILocationDropWindowState& state) override;

private:
    hm::ui::ViewNode* panel_ = nullptr;
    ClickThrottle closeThrottle_;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

}  // namespace BWK::Hollowmere::UI::Code::Views
