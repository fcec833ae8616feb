#pragma once
// The standard popups every flow pushes, each on the navigator it is given (usually the flow's
// own `FlowNavigator()`). Every push returns a task that completes when the pushed route is popped
// (canceled when the navigator goes first):
//
//   operation                         route                  kind        fade in / out (s)  result
//   PushDropUnlockingFlow             "drop_unlocking_flow"  full screen 0.2 / 0.2           -
//   PushProcessing(factory)           "processing"           popup       0.1 / 0.15         the factory's result
//   PushOkAlert(style, ...)           "alert_" + style       popup       0.1 / 0.1          true after OK, false after close
//                                     in lower case
//   PushReturnLater                   alert_return_later     as PushOkAlert ("Return_Later")
//   PushAdNotAvailable                alert_ad_not_available as PushOkAlert ("Ad_Not_Available")
//   PushNoEnoughGems                  alert_not_enough_gems  as PushOkAlert ("Not_Enough_Gems", closeable);
//                                     after OK the root flow shows the store at its gems first
//   PushNotEnoughGemsWithOffers(n)    "not_enough_gems"      popup       0.1 / 0.1          -
//   PushMaxBuilders                   "max_building"         popup       0.1 / 0.1          true: finish chosen, false: closed
//
// Each page's callback pops its own route, never another one: a route that has already gone (a
// flow popped from outside, say) is left alone, and the route of a popup that others were pushed
// on top of leaves from under them.
//
// Processing: the popup stays at least 0.15 s and until the factory's task has ended. When that
// task fails, the popup closes all the same and the push ends with the same failure (a
// cancellation stays a cancellation), so a flow awaiting it fails, is logged and closes
// (FlowState.h) unless it catches the failure to tell the player.
//
// A null navigator throws hm::core::ArgumentNullException("navigator").

#include <functional>
#include <optional>
#include <string>

#include "foundation/numeric/BigDouble.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Task.h"
#include "platform/ui/navigation/Navigator.h"

namespace BWK::Hollowmere::UI::Code {

class NavigatorExtensions {
public:
    static constexpr float kProcessingTimeout = 0.15f;  // seconds of real time the popup stays at least

    static hm::tasks::Task<> PushDropUnlockingFlow(hm::ui::NavigatorState* navigator);

    static hm::tasks::Task<> PushProcessing(hm::ui::NavigatorState* navigator,
                                            std::function<hm::tasks::Task<>()> taskFactory);
    template <class T>
    static hm::tasks::Task<T> PushProcessing(hm::ui::NavigatorState* navigator,
                                             std::function<hm::tasks::Task<T>()> taskFactory);

    // `message`: none shows the empty text. `overlay` wraps the alert in a transparent overlay.
    static hm::tasks::Task<bool> PushOkAlert(hm::ui::NavigatorState* navigator, std::string style, bool closeable,
                                             std::optional<std::string> message, bool overlay);
    static hm::tasks::Task<bool> PushReturnLater(hm::ui::NavigatorState* navigator);
    static hm::tasks::Task<bool> PushAdNotAvailable(hm::ui::NavigatorState* navigator);
    static hm::tasks::Task<> PushNoEnoughGems(hm::ui::NavigatorState* navigator);
    static hm::tasks::Task<> PushNotEnoughGemsWithOffers(hm::ui::NavigatorState* navigator,
                                                         Skerrow::Numeric::BigDouble requiredGemAmount);
    static hm::tasks::Task<bool> PushMaxBuilders(hm::ui::NavigatorState* navigator);

    // "alert_" + the style in lower case.
    static std::string AlertRouteName(const std::string& style);

private:
    // Pushes the "processing" popup running `work`; the task completes when it is popped.
    static hm::tasks::Task<std::any> PushProcessingRoute(hm::ui::NavigatorState& navigator,
                                                         std::function<hm::tasks::Task<>()> work);
    template <class T>
    static hm::tasks::Task<> RunInto(std::function<hm::tasks::Task<T>()> factory, hm::tasks::CompletionSource<T> result);
    template <class T>
    static hm::tasks::Task<T> AfterPop(hm::tasks::Task<std::any> popped, hm::tasks::CompletionSource<T> result);
};

//-------------------------------------------------------------------------------------------------
template <class T>
hm::tasks::Task<> NavigatorExtensions::RunInto(std::function<hm::tasks::Task<T>()> factory,
                                               hm::tasks::CompletionSource<T> result) {
    try {
        hm::tasks::Task<T> task = factory();
        if constexpr (std::is_void_v<T>) {
            co_await task;
            result.TrySetResult();
        } else {
            T value = co_await task;
            result.TrySetResult(std::move(value));
        }
    } catch (...) {
        result.TrySetException(std::current_exception());
    }
}

template <class T>
hm::tasks::Task<T> NavigatorExtensions::AfterPop(hm::tasks::Task<std::any> popped, hm::tasks::CompletionSource<T> result) {
    co_await popped;
    hm::tasks::Task<T> value = result.Task();
    if constexpr (std::is_void_v<T>) {
        co_await value;
    } else {
        co_return co_await value;
    }
}

template <class T>
hm::tasks::Task<T> NavigatorExtensions::PushProcessing(hm::ui::NavigatorState* navigator,
                                                       std::function<hm::tasks::Task<T>()> taskFactory) {
    if (!navigator) throw hm::core::ArgumentNullException("navigator");
    if (!taskFactory) throw hm::core::ArgumentNullException("taskFactory");
    hm::tasks::CompletionSource<T> result;
    std::function<hm::tasks::Task<>()> work = [taskFactory, result] { return RunInto<T>(taskFactory, result); };
    return AfterPop<T>(PushProcessingRoute(*navigator, std::move(work)), result);
}

}  // namespace BWK::Hollowmere::UI::Code
