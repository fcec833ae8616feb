#pragma once
// Two flows that each show one alert on their own navigator, over the 60 % black background:
//
// ForceUpdateFlow ("force_update", pushed by the main loop when this build is too old): the
// alert "Force_Update" with only its OK control; OK runs the success callback (the root flow's
// is the forced update's: the store page, then the app quits). The route is never popped, so
// without a callback OK only closes the alert and the background stays over the main menu.
//
// LoginAlertFlow ("login_alert", the leaderboard's button without a sign-in): the alert
// "Leaderboard_Login" with the message naming the games service; the flow ends after OK.

#include <functional>
#include <memory>

#include "platform/tasks/Task.h"
#include "platform/ui/core/StateProvider.h"
#include "ui/app/flow/FlowState.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class ForceUpdateFlow final : public StatefulFlowWidget {
public:
    explicit ForceUpdateFlow(std::function<void()> successCallback = {}) : SuccessCallback(std::move(successCallback)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<ForceUpdateFlow>(); }

    std::function<void()> SuccessCallback;  // may be empty
};

class ForceUpdateFlowState final : public FlowState<ForceUpdateFlow> {
public:
    static constexpr const char* kAlertStyle = "Force_Update";

    hm::ui::Color BackgroundColor() const override;
    // The callback to run; the widget's own `SuccessCallback` when none is given.
    ForceUpdateFlowState& WithSuccessCallback(std::function<void()> callback);

protected:
    hm::tasks::Task<> Run() override;

private:
    std::function<void()> successCallback_;
};

class LoginAlertFlow final : public StatefulFlowWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<LoginAlertFlow>(); }
};

class LoginAlertFlowState final : public FlowState<LoginAlertFlow> {
public:
    static constexpr const char* kAlertStyle = "Leaderboard_Login";
    static constexpr const char* kMessage = "the games service";

    hm::ui::Color BackgroundColor() const override;

protected:
    hm::tasks::Task<> Run() override;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
