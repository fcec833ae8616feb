// The leaderboard's sign-in alert, pushed as the root flow pushes it ("login_alert").
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/ui/app/flow/FlowFixture.h"
#include "ui/app/alerts/AlertFlows.h"
#include "ui/app/alerts/AlertState.h"
#include "ui/app/navigation/OwnRoute.h"
#include "ui/app/navigation/Routes.h"
#include "ui/app/navigation/UITransitions.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

class LoginAlertFlowTest : public ::BWK::Hollowmere::UI::Code::Testing::FlowFixture {};

TEST_F(LoginAlertFlowTest, ShowsOnlyOkWithTheGamesServiceAndGoesAwayWholeAfterIt) {
    // The provider must be registered before the push, because the route names only the widget
    // type and the state is made from this factory.
    hm::ui::StateProvider::Register<LoginAlertFlow>([] { return std::make_unique<LoginAlertFlowState>(); });
    Root().Push(OwnFlowFadeRoute<LoginAlertFlow>({"login_alert", hm::ui::ModalType::Popup}, 0.2f, 0.2f)).Forget();
    // 0.3 s runs past the route's 0.2 s fade, so the checks below see the alert settled.
    RunFor(0.3);
    ASSERT_EQ(Root().RouteNames(), (std::vector<std::string>{"home", "login_alert"}));
    const std::optional<hm::ui::RecordedView> alert = screen.FindView("AlertView");
    ASSERT_TRUE(alert);
    EXPECT_FALSE(alert->Node("closeButton")->shown);
    // The recorded view carries its state by base pointer; the cast proves that this alert's state
    // drives it and gives access to the message.
    const auto* state = dynamic_cast<const Alerts::AlertState*>(alert->state);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->Message(), LoginAlertFlowState::kMessage);
    EXPECT_TRUE(ShowsFill(UITransitions::DefaultBgColor));
    ASSERT_TRUE(screen.Click("AlertView", "okButton"));
    RunFor(0.5);
    // "Whole" means the route, the view and the background go together: OK on the inner alert must
    // also pop the flow that opened it.
    EXPECT_EQ(Root().RouteNames(), std::vector<std::string>{"home"});
    EXPECT_FALSE(screen.Shows("AlertView"));
    EXPECT_EQ(UiEvents(), (std::vector<std::string>{"navigation alert_Leaderboard_Login/open", "click alert_Leaderboard_Login/ok",
                                                "navigation alert_Leaderboard_Login/close"}));
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
