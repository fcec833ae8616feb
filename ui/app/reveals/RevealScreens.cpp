/*
 * Runs two timed reveal popups, one for a set of boss units and one for a single unit, and draws
 * their texts. Each state starts a detached coroutine on initialisation that yields once, sends
 * the camera to the matching units, waits for the show time and then calls the widget's close
 * callback. The views only turn state values into template strings and apply a default style. A
 * separate helper sends the camera back to its starting frame and waits for it to arrive, within a
 * limit.
 */
#include "ui/app/reveals/RevealScreens.h"

#include <algorithm>
#include <exception>

#include "battle/field/camera/CameraMovementSystem.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "foundation/styles/ViewStyleSet.h"
#include "meta/models/units/UnitModel.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/reactive/UntrackedScope.h"
#include "platform/tasks/Scheduler.h"
#include "platform/ui/text/Localization.h"
#include "ui/app/levelend/LevelEndServices.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using ECS::Code::Simulation::Components::TransformComponent;
using ECS::Code::Simulation::Components::UnitComponent;

// Sends the camera to each unit whose type `matches`, in entity order; stops after the first
// when `firstOnly`.
template <class Matches>
void FocusOnUnits(ECS::Code::Camera::CameraMovementSystem* camera, Matches matches, bool firstOnly) {
    // Without a camera the focusing is skipped, but the calling reveal still waits its time and
    // closes.
    if (!camera) return;
    hm::ecs::Filter& units = hm::ecs::World::Default().With<UnitComponent, TransformComponent>().Build();
    for (hm::ecs::Entity entity : units) {
        const UnitComponent& unit = entity.Get<UnitComponent>();
        // A unit whose model is not set has no key to compare, so it is passed over.
        if (!unit.model || !matches(unit.model->Key())) continue;
        camera->FocusOnWorldPointAnimated(entity.Get<TransformComponent>().position);
        if (firstOnly) return;
    }
}

void Close(const std::function<void()>& onClose) {
    // A copy: closing pops the popup and takes its widget with it.
    const std::function<void()> close = onClose;
    if (close) close();
}

}  // namespace

// Starts the return, then checks the camera's state after each yield. The wait ends when the
// camera is no longer in `MoveToTarget` or after `kFramingWaitFrames` yields, so a camera that
// never arrives cannot hold up the caller. With no camera it completes at once.
hm::tasks::Task<> ReturnToLevelFraming(ECS::Code::Camera::CameraMovementSystem* camera, hm::reactive::Lifetime lifetime) {
    if (!camera) co_return;
    camera->ReturnToStartAnimated();
    using State = ECS::Code::Camera::CameraMovementSystem::State;
    for (int frames = 0; camera->GetState() == State::MoveToTarget && frames < kFramingWaitFrames; ++frames)
        co_await hm::tasks::Yield(lifetime);
}

// ---- BossRevealState ----

BossRevealState::BossRevealState(hm::ui::ViewReference view, ECS::Code::Camera::CameraMovementSystem* camera)
    : ViewState(std::move(view)), camera_(camera) {}

// Localises each key and joins the results with single spaces, in the order of the widget's keys.
// The separator goes in only once there is some text, so nothing leads the string, and an empty
// list gives an empty string.
std::string BossRevealState::UnitNames() const {
    std::string names;
    for (const std::string& key : Widget().UnitKeys) {
        if (!names.empty()) names += ' ';
        names += hm::ui::Localization::Localize(kUnitNamePrefix + key);
    }
    return names;
}

void BossRevealState::InitState() {
    try {
        // Keeps the reads of the location row from being tracked as dependencies of whatever
        // reactive code is running around this call.
        hm::reactive::UntrackedScope untracked;
        seconds_ = LocationRow(kMainLocationKey).GetTimeLimitSeconds();
    } catch (const std::exception& error) {
        // A missing time limit costs only the displayed number: `seconds_` keeps the value it had,
        // and the reveal below still starts.
        hm::core::Log::Error("BossReveal", std::string("No time limit to show: ") + error.what());
    }
    Reveal().Forget();
}

hm::tasks::Task<> BossRevealState::Reveal() {
    // A local copy lives in the coroutine's frame, so the matcher can hold it by reference after
    // the yield without going back to the widget.
    const std::vector<std::string> keys = Widget().UnitKeys;
    co_await hm::tasks::Yield(Lifetime());
    // Every unit whose type is in the list gets a focus call, in one pass without waiting between
    // them. A key with no unit in the world simply matches nothing.
    FocusOnUnits(
        camera_, [&keys](const std::string& type) { return std::find(keys.begin(), keys.end(), type) != keys.end(); },
        /*firstOnly=*/false);
    // This wait and the yield above are bound to the state's lifetime, because the code after them
    // uses the state's own members and widget.
    co_await hm::tasks::Delay(kShowSeconds, Lifetime());
    Close(Widget().OnClose);
}

// ---- UnitRevealState ----

UnitRevealState::UnitRevealState(hm::ui::ViewReference view, ECS::Code::Camera::CameraMovementSystem* camera)
    : ViewState(std::move(view)), camera_(camera) {}

void UnitRevealState::InitState() { Reveal().Forget(); }

// Follows the same steps as the boss reveal, but matches one key and stops at the first unit
// found, so further units of that type do not move the camera again.
hm::tasks::Task<> UnitRevealState::Reveal() {
    const std::string key = Widget().UnitKey;
    co_await hm::tasks::Yield(Lifetime());
    FocusOnUnits(camera_, [&key](const std::string& type) { return type == key; }, /*firstOnly=*/true);
    co_await hm::tasks::Delay(kShowSeconds, Lifetime());
    Close(Widget().OnClose);
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets

namespace BWK::Hollowmere::UI::Code::Views {
namespace {

constexpr const char* kStyleSlot = "style";
constexpr const char* kDefaultStyle = "Default";
constexpr std::int32_t kSecondsPerMinute = 60;

std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> StylesOf(hm::ui::ViewNode& root) {
    auto styles = std::make_unique<Velloran::StyleComponents::ViewStyleSet>(root);
    styles->Get(kStyleSlot);  // a template without it is refused here, not at the first render
    return styles;
}

}  // namespace

// Formats seconds as minutes and two-digit seconds: 125 gives 125 / 60 = 2 and a rest of 5, so
// "2:05". Minutes are neither padded nor turned into hours, so 3600 gives "60:00".
std::string MinutesText(std::int32_t seconds) {
    const std::int32_t rest = seconds % kSecondsPerMinute;
    std::string text = std::to_string(seconds / kSecondsPerMinute) + ":";
    // Only a single-digit rest needs the extra zero; 60 seconds thus reads "1:00" and 75 reads
    // "1:15".
    if (rest >= 0 && rest < 10) text += '0';
    return text + std::to_string(rest);
}

BossRevealView::BossRevealView() = default;
BossRevealView::~BossRevealView() = default;

void BossRevealView::Awake() { styles_ = StylesOf(Root()); }

void BossRevealView::Render(Widgets::IBossRevealState& state) {
    // Despite its name, this template string receives the joined, localised names, not a key.
    Context().TrySetString("unit_key", state.UnitNames());
    Context().TrySetString("minutes", MinutesText(state.Seconds()));
    styles_->Get(kStyleSlot).Apply(kDefaultStyle, false);
}

UnitRevealView::UnitRevealView() = default;
UnitRevealView::~UnitRevealView() = default;

void UnitRevealView::Awake() { styles_ = StylesOf(Root()); }

void UnitRevealView::Render(Widgets::IUnitRevealState& state) {
    Context().TrySetString("unit_key", state.UnitKey());
    styles_->Get(kStyleSlot).Apply(kDefaultStyle, false);
}

}  // namespace BWK::Hollowmere::UI::Code::Views
