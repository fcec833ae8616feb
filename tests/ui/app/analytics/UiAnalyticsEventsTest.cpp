/*
 * Checks the shape of the navigation and click events, and what happens when one cannot be sent.
 * Events are built directly and their nested arguments are flattened to text by the two Tree
 * helpers, so one string comparison covers keys, values, order and nesting. The last test goes
 * through SendClick instead, with no modules installed, and reads the outcome from the captured
 * log.
 */
#include "ui/app/analytics/UiAnalyticsEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "services/analytics/AnalyticsArg.h"

namespace BWK::Hollowmere::UI::Code::Analytics {
namespace {

using Brindlewick::Modules::Analytics::AnalyticsArg;
using Brindlewick::Modules::Analytics::AnalyticsArgArray;
using Brindlewick::Modules::Analytics::MakeArgs;

// The argument tree as "key=value{children}" text.
std::string Tree(const AnalyticsArg& arg) {
    std::string text = arg.Key() + "=" + arg.Value();
    // A leaf stops here without braces. With children, each one is followed by a comma, the last
    // included: route "store" holding action "open" gives "route=store{action=open,}".
    if (!arg.InnerArgs()) return text;
    text += "{";
    for (const AnalyticsArg& child : arg) text += Tree(child) + ",";
    return text + "}";
}
// Ends each top-level argument with ";", which keeps siblings at the top apart from children. The
// array is dereferenced unchecked, so it must not be null.
std::string Tree(const AnalyticsArgArray& args) {
    std::string text;
    for (const AnalyticsArg& arg : *args) text += Tree(arg) + ";";
    return text;
}

TEST(UiAnalyticsEvents, NavigationPutsTheActionUnderTheRouteAndTheExtrasUnderTheAction) {
    // The value 7 is neither Open nor Close and must come out as "unknown". In the last case the
    // extras hang under the action, not beside it, and the number 2 is printed as text.
    const struct {
        AnalyticsNavigationEventAction action;
        AnalyticsArgArray extra;
        const char* tree;
    } cases[] = {
        {AnalyticsNavigationEventAction::Open, nullptr, "route=store{action=open,};"},
        {AnalyticsNavigationEventAction::Close, nullptr, "route=store{action=close,};"},
        {static_cast<AnalyticsNavigationEventAction>(7), nullptr, "route=store{action=unknown,};"},
        {AnalyticsNavigationEventAction::Open, MakeArgs({AnalyticsArg("item", "starter"), AnalyticsArg("slot", 2)}),
         "route=store{action=open{item=starter,slot=2,},};"},
    };
    for (const auto& c : cases) {
        const AnalyticsNavigationEvent event("store", c.action, c.extra);
        EXPECT_EQ(event.Name(), "navigation");
        EXPECT_EQ(Tree(event.Args()), c.tree);
    }
}

// Each part falls back on its own, so a missing placement does not hide a known button, nor the
// other way round.
TEST(UiAnalyticsEvents, ClickSaysUnknownForAMissingPlacementOrButton) {
    EXPECT_EQ(Tree(AnalyticsClickEvent("main_menu", "play").Args()), "placement=main_menu{button=play,};");
    EXPECT_EQ(Tree(AnalyticsClickEvent(std::nullopt, "play").Args()), "placement=unknown{button=play,};");
    EXPECT_EQ(Tree(AnalyticsClickEvent("main_menu", std::nullopt).Args()), "placement=main_menu{button=unknown,};");
    EXPECT_EQ(AnalyticsClickEvent(std::nullopt, std::nullopt).Name(), "click");
}

// Without an analytics module the screen goes on: the event is logged as not sent.
TEST(UiAnalyticsEvents, AnEventTheHubCannotTakeIsLoggedNotThrown) {
    // The capture has to start before the click, or the error would be written before anyone
    // listens.
    hm::core::ScopedLogCapture log;
    EXPECT_NO_THROW(SendClick("settings", "toggle_music"));
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "[Analytics] 'click' not sent: no modules are installed"));
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Analytics
