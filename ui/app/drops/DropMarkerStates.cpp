/*
 * Backs the two drop markers and the window that a location marker opens. Both marker states copy
 * their drop entity once, in `InitState`, and work from that copy afterwards, so an unknown id
 * shows up as an empty optional that the other methods must allow for. The unit marker credits
 * nothing itself and hands its drop to the root flow. The location marker credits its drop as soon
 * as it starts; a click on it only hides the marker and asks for the window.
 */
#include <functional>
#include <memory>
#include <string>

#include "foundation/globals/GlobalsSaveControl.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/reactive/UntrackedScope.h"
#include "ui/app/drops/CardWidget.h"
#include "ui/app/drops/DropState.h"
#include "ui/app/drops/IDropFlowHost.h"
#include "ui/app/drops/LocationDropState.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using Velloran::DropSystem::DropSourceType;

namespace {

// Put before the variable's own name, which gives
// "BWK.Hollowmere.UI.Code.Widgets.LocationDropState::Visible".
constexpr const char* kDebugPrefix = "BWK.Hollowmere.UI.Code.Widgets.LocationDropState::";

// The root flow above a marker; a marker outside it cannot open anything.
IDropFlowHost& RequireHost(const hm::ui::State& state, const char* what) {
    // `what` completes the message: "show it" gives "No root flow above the drop marker to show
    // it".
    IDropFlowHost* host = state.Context().FindAncestorState<IDropFlowHost>();
    if (!host) throw hm::core::InvalidOperationException(std::string("No root flow above the drop marker to ") + what);
    return *host;
}

}  // namespace

// ---- DropState ----

DropState::DropState(hm::ui::ViewReference view, Skerrow::Globals::GlobalVariableBool& autoWatchAd,
                     IDropEntities& dropEntities)
    : ViewState(std::move(view)), autoWatchAd_(autoWatchAd), dropEntities_(dropEntities) {}

// The lookup must come before the autoplay test, because `TakeDrop` works on `drop_` and would
// only log a warning while it is empty. The reads are untracked, so a later change of the flag
// does not take the drop.
void DropState::InitState() {
    hm::reactive::UntrackedScope untracked;
    drop_ = dropEntities_.FindUnitDrop(Widget().DropGuid);
    if (autoWatchAd_.Value()) TakeDrop();
}

void DropState::TakeDrop() {
    hm::reactive::UntrackedScope untracked;
    if (!drop_) {
        hm::core::Log::Warning("DropState", "No unit drop '" + Widget().DropGuid + "' to take");
        return;
    }
    RequireHost(*this, "take it").ShowUnitDrop(drop_->watchAd, drop_->drop, Widget().DropGuid);
}

// Without an entity the marker sits at the world origin.
glm::vec3 DropState::WorldPosition() const { return drop_ ? drop_->worldPosition : glm::vec3(0.0f); }

// `&&` binds tighter than `?:`, so the advert style needs both an entity and its `watchAd`; a
// missing entity gets the free style.
std::string DropState::Style() const { return drop_ && drop_->watchAd ? kAdvertStyle : kFreeStyle; }

// ---- LocationDropState ----

LocationDropState::LocationDropState(hm::ui::ViewReference view, IDropEntities& dropEntities,
                                     LocationDropCredits& credits, Velloran::DropSystem::DropController& dropController)
    : ViewState(std::move(view)),
      dropEntities_(dropEntities),
      credits_(credits),
      dropController_(dropController),
      visible_(std::string(kDebugPrefix) + "Visible", false),
      card_(CreateChild([this](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
          // `drop_` is read when the builder runs, not when it is created. It is empty until
          // `InitState` fills it and stays empty for an unknown id, and then there is no card.
          if (!drop_) return nullptr;
          return std::make_shared<LocationCardWidget>(drop_->drop);
      })) {}

// The marker becomes visible before the two early returns, so it also shows when its drop is
// missing or was credited earlier.
void LocationDropState::InitState() {
    hm::reactive::UntrackedScope untracked;
    drop_ = dropEntities_.FindLocationDrop(Widget().DropGuid);
    visible_.SetValue(true);
    if (!drop_) {
        hm::core::Log::Warning("LocationDropState", "No location drop '" + Widget().DropGuid + "' to credit");
        return;
    }
    // A marker is made again whenever the drop layer is: the reward must still pay only once.
    if (credits_.IsCredited(drop_->guid)) return;
    // The guid is marked only after `OpenDrop` returns: if that throws, the drop stays uncredited
    // and the next marker with this id tries again. The save comes last so that it holds both the
    // reward and the mark.
    dropController_.OpenDrop(drop_->drop, DropSourceType::InGame, std::string(kSourceName), drop_->drop.ItemKey());
    credits_.MarkCredited(drop_->guid);
    Skerrow::Globals::GlobalsSaveControl::Save();
}

// Nothing is credited here, as `InitState` has done that. Hiding comes first and so happens even
// when there is no drop to show.
void LocationDropState::Click() {
    visible_.SetValue(false);
    hm::reactive::UntrackedScope untracked;
    if (!drop_) return;
    RequireHost(*this, "show it").ShowLocationDropWindow(drop_->drop);
}

glm::vec3 LocationDropState::WorldPosition() const { return drop_ ? drop_->worldPosition : glm::vec3(0.0f); }

// ---- LocationDropWindowState ----

LocationDropWindowState::LocationDropWindowState(hm::ui::ViewReference view)
    : ViewState(std::move(view)),
      card_(CreateChild([this](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
          return std::make_shared<CardWidget>(Widget().Drop);
      })) {}

void LocationDropWindowState::Close() {
    // A copy: closing pops the window and may take the widget with it.
    const std::function<void()> close = Widget().Close;
    // Calling an empty `std::function` throws, so a window without a callback is left alone.
    if (close) close();
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
