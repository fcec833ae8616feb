/*
 * Checks when cleanup actions tied to a lifetime run, and in what order. A controller ends its
 * lifetime explicitly or on destruction, and the actions registered there then run newest first.
 * The tests record names or counts from inside the actions, so a wrong order, a repeat or a
 * skipped action becomes visible.
 */
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/reactive/Lifetime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hm::reactive {
namespace {

TEST(Lifetime, DisposesRegistrationsNewestFirstAndOnlyOnce) {
    std::vector<std::string> order;
    LifetimeController controller;
    controller.Lifetime().Register([&] { order.push_back("first"); });
    controller.Lifetime().Register([&] { order.push_back("second"); });
    auto removed = controller.Lifetime().Register([&] { order.push_back("removed"); });
    removed.Dispose();
    EXPECT_FALSE(controller.IsDisposed());
    controller.Dispose();
    // The second call must do nothing, otherwise the order would list both names twice.
    controller.Dispose();
    EXPECT_TRUE(controller.Lifetime().IsDisposed());
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
    controller.Lifetime().Register([&] { order.push_back("late"); });
    EXPECT_EQ(order.back(), "late") << "registering on an ended lifetime runs at once";
}

TEST(Lifetime, NestedEndsWithParentOrAlone) {
    std::vector<std::string> order;
    LifetimeController parent;
    parent.Lifetime().Register([&] { order.push_back("parent"); });
    auto child = parent.Lifetime().CreateNested();
    child.Lifetime().Register([&] { order.push_back("child"); });
    auto early = parent.Lifetime().CreateNested();
    early.Lifetime().Register([&] { order.push_back("early"); });
    early.Dispose();
    // The child was created after the parent's own action was registered, so newest first ends the
    // child before that action runs. The early one has already ended and must not run again.
    parent.Dispose();
    EXPECT_TRUE(child.IsDisposed());
    EXPECT_EQ(order, (std::vector<std::string>{"early", "child", "parent"}));
    auto afterEnd = parent.Lifetime().CreateNested();
    EXPECT_TRUE(afterEnd.IsDisposed());
}

TEST(Lifetime, EternalNeverEndsAndKeepsNothing) {
    Lifetime eternal = Lifetime::Eternal();
    int runs = 0;
    auto registration = eternal.Register([&] { ++runs; });
    EXPECT_TRUE(eternal.IsEternal());
    EXPECT_FALSE(eternal.IsDisposed());
    // Since an eternal lifetime never ends, it hands back an inactive registration rather than
    // holding an action that could not run.
    EXPECT_FALSE(registration.IsActive());
    auto nested = eternal.CreateNested();
    EXPECT_FALSE(nested.IsDisposed());
    EXPECT_EQ(runs, 0);
}

TEST(Lifetime, ControllerDestructorAndMoveDispose) {
    int runs = 0;
    {
        LifetimeController controller;
        controller.Lifetime().Register([&] { ++runs; });
        // The move transfers the duty to dispose. Both controllers are destroyed at the closing
        // brace, yet the action runs once, so the emptied source must not trigger it.
        LifetimeController moved = std::move(controller);
        EXPECT_EQ(runs, 0);
    }
    EXPECT_EQ(runs, 1);
}

TEST(Lifetime, ThrowingActionIsLoggedAndTheRestRun) {
    core::ScopedLogCapture capture;
    int runs = 0;
    LifetimeController controller;
    controller.Lifetime().Register([&] { ++runs; });
    // Registered last, this action runs first. The counter reaching 1 therefore proves that the
    // exception was caught and logged without stopping the older action.
    controller.Lifetime().Register([] { throw core::InvalidOperationException("broken"); });
    controller.Dispose();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(capture->Contains(core::LogLevel::Error, "[Lifetime] dispose action failed: broken"));
}

}  // namespace
}  // namespace hm::reactive
