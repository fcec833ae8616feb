/*
 * Presses OK on an alert that was given no OK action, and checks that the click event goes out
 * while the popup and its route stay where they are.
 */
#include "ui/app/alerts/AlertState.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/ui/app/flow/FlowFixture.h"
#include "ui/app/alerts/AlertView.h"

namespace BWK::Hollowmere::UI::Code::Widgets::Alerts {
namespace {

constexpr const char* kAlert = Views::Alerts::AlertView::kTemplateName;

using AlertStateTest = Testing::FlowFixture;

// Nobody gave the alert an OK action: the press is still counted, and the alert stays.
TEST_F(AlertStateTest, AnAlertWithoutAnOkActionSendsItsClickAndStaysOpen) {
    auto alert = std::make_shared<AlertWidget>("Force_Update");
    Root().Push(hm::ui::PlainRoute({"alert_force_update", hm::ui::ModalType::Popup},
                                   [alert](hm::ui::BuildContext&) { return alert; }))
        .Forget();
    Frame();
    ASSERT_TRUE(screen.Click(kAlert, "okButton"));
    // A few frames give a wrongly started close time to show; checked right after the click, the
    // alert would be there either way.
    Frames(3);
    EXPECT_TRUE(screen.Shows(kAlert));
    // The whole list is compared, so a stray close event would fail here too.
    EXPECT_EQ(UiEvents(), (std::vector<std::string>{"navigation alert_Force_Update/open", "click alert_Force_Update/ok"}));
    EXPECT_EQ(Root().RouteNames().back(), "alert_force_update");
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets::Alerts
