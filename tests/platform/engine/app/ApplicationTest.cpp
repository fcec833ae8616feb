/*
 * Checks that Application reports pause, focus and quitting through signals only when something
 * changes, and that links and quit requests are recorded. No engine is needed: the tests call the
 * setters directly and read the results back.
 */
#include "platform/engine/app/Application.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace hm::engine {
namespace {

TEST(Application, EventsFireOnChangesOnlyAndQuittingOnce) {
    Application app(ApplicationFacts{.version = "1.2.3"});
    std::vector<std::string> seen;
    auto paused = app.Paused.Connect([&](bool p) { seen.push_back(p ? "pause" : "resume"); });
    auto focus = app.FocusChanged.Connect([&](bool f) { seen.push_back(f ? "focus" : "blur"); });
    auto quit = app.Quitting.Connect([&] { seen.push_back("quit"); });
    // Seven calls follow but only four lines are expected, as the repeated focus, pause and
    // quitting calls stay silent.
    app.SetFocused(true);  // already focused
    app.SetPaused(true);
    app.SetPaused(true);
    app.SetFocused(false);
    app.SetPaused(false);
    app.NotifyQuitting();
    app.NotifyQuitting();
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "blur", "resume", "quit"}));
    EXPECT_EQ(app.Version(), "1.2.3");
    EXPECT_FALSE(app.IsMobilePlatform());
}

TEST(Application, OpenUrlLogsTheAddressAndQuitIsARequest) {
    core::ScopedLogCapture capture;
    Application app(ApplicationFacts{});
    app.OpenURL("https://example.org/hollowmere");
    EXPECT_TRUE(capture->Contains("[Application] Open URL: https://example.org/hollowmere"));
    EXPECT_EQ(app.OpenedUrls(), std::vector<std::string>{"https://example.org/hollowmere"});
    std::vector<std::string> browser;
    // Once an opener is set it receives the address; before that, the call was only seen in the
    // log and in OpenedUrls.
    app.SetUrlOpener([&](const std::string& url) { browser.push_back(url); });
    app.OpenURL("https://example.org/terms");
    EXPECT_EQ(browser, std::vector<std::string>{"https://example.org/terms"});
    EXPECT_FALSE(app.QuitRequested());
    // Quit raises a flag for the owner to read and does not end anything itself.
    app.Quit();
    EXPECT_TRUE(app.QuitRequested());
}

}  // namespace
}  // namespace hm::engine
