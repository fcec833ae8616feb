/*
 * Checks the order in which the installer starts, awaits and finishes modules, and what a failure
 * at each stage does to the rest. Modules are held at a gate inside Initialize, frames are stepped
 * by hand, and the journal is read after each step to see who has started. Start builds the
 * installer at once and runs initialization up to the first wait, so some expectations hold before
 * a single frame. Gates are opened or failed only after Start, which makes the moment of
 * completion exact.
 */
#include "foundation/install/MainInstaller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/foundation/install/InstallerFixture.h"

namespace Velloran::Install::testing {
namespace {

using hm::core::LogLevel;
using Initializing = InstallerFixture;

// Keeps the order in which the records were logged and drops the other levels, so comparing the
// result also proves that no further error was logged.
std::vector<std::string> Errors(const hm::core::CapturingLogSink& sink) {
    std::vector<std::string> errors;
    for (const auto& r : sink.Records())
        if (r.level == LogLevel::Error) errors.push_back(r.message);
    return errors;
}

TEST_F(Initializing, SequencedStartsEachRootModuleOnlyAfterThePreviousCompleted) {
    TestModule& first = Add("First", 0);
    TestModule& second = Add("Second", 1);
    first.Hold();
    Start({&first, &second}, InitializationMode::Sequenced);
    // First is stuck at its gate. Five frames are far more than the single yield between modules,
    // so Second is held back by the wait itself.
    Steps(5);
    EXPECT_EQ(Seen("init"), (std::vector<std::string>{"First"}));

    first.Open();
    Step();  // the yield after the first module
    EXPECT_EQ(Seen("init"), (std::vector<std::string>{"First", "Second"}));
    RunUntilInitialized();
    EXPECT_TRUE(MainInstaller::Instance().InitializationTask().IsCompletedSuccessfully());
}

TEST_F(Initializing, ParallelStartsEveryRootModuleOneYieldApartBeforeAnyCompletes) {
    TestModule& first = Add("First", 0);
    TestModule& second = Add("Second", 1);
    first.Hold();
    second.Hold();
    Start({&first, &second}, InitializationMode::Parallel);
    // Start alone takes First as far as its gate; Second needs the frame stepped below.
    EXPECT_EQ(Seen("init"), (std::vector<std::string>{"First"}));
    Step();
    EXPECT_EQ(Seen("init"), (std::vector<std::string>{"First", "Second"}));

    // Second finishes ahead of First, and the task must still wait for the one that is held.
    second.Open();
    Steps(3);
    EXPECT_FALSE(MainInstaller::Instance().InitializationTask().IsCompleted()) << "all are awaited together";
    first.Open();
    RunUntilInitialized();
    // The order is that of the modules, not of completion: Second was ready before First.
    EXPECT_EQ(Seen("after"), (std::vector<std::string>{"First", "Second"}));
}

TEST_F(Initializing, DependenciesInitializeSideBySideEvenWhenSequenced) {
    TestModule& left = Add("Left", 0);
    TestModule& right = Add("Right", 0);
    // Top's order of -1 would put it ahead of both, but dependencies come before the module that
    // needs them.
    TestModule& top = Add("Top", -1, {&left, &right});
    left.Hold();
    right.Hold();
    Start({&top}, InitializationMode::Sequenced);
    // No frame has run and neither gate is open, so Right did not wait for Left: the sequenced
    // mode spaces out root modules, not the dependencies of one module.
    EXPECT_EQ(Seen("init"), (std::vector<std::string>{"Left", "Right"}));
    right.Open();
    left.Open();
    // Opening the last gate resumes Top within the call, without a frame in between.
    EXPECT_EQ(Seen("init"), (std::vector<std::string>{"Left", "Right", "Top"}));
}

TEST_F(Initializing, ModuleThatIsNotWaitedForDelaysNothing) {
    TestModule& slow = Add("Slow", 0);
    TestModule& next = Add("Next", 1);
    slow.Hold();
    slow.SetWaitForInitialization(false);
    Start({&slow, &next}, InitializationMode::Sequenced);
    // No yield after a module that is not waited for: the next one starts at once.
    EXPECT_EQ(Seen("init"), (std::vector<std::string>{"Slow", "Next"}));
    RunUntilInitialized();
    EXPECT_TRUE(MainInstaller::Instance().InitializationTask().IsCompletedSuccessfully());
    EXPECT_EQ(Seen("after"), (std::vector<std::string>{"Slow", "Next"}));
    // Slow's gate is never opened, so it never becomes ready, yet it was in the "after" list
    // above. A module that is not waited for can get AfterAllInitialized while its own Initialize
    // is still suspended.
    EXPECT_TRUE(Seen("ready") == std::vector<std::string>{"Next"});
}

TEST_F(Initializing, AfterAllInitializedWaitsOneMillisecondOfRealTime) {
    TestModule& only = Add("Only");
    Start({&only});
    // Only has no gate and is ready by now, so the call is still missing because of the waits that
    // follow, not because of the module.
    EXPECT_TRUE(Seen("after").empty());
    Step();  // the yield after the module
    Step();  // the 1 ms delay: one frame at least
    EXPECT_EQ(Seen("after"), (std::vector<std::string>{"Only"}));
}

TEST_F(Initializing, FailureOfAWaitedModuleFailsTheTaskAndSkipsAfterAll) {
    hm::core::ScopedLogCapture log;
    TestModule& broken = Add("Broken", 0);
    TestModule& next = Add("Next", 1);
    broken.Hold();
    Start({&broken, &next}, InitializationMode::Sequenced);
    // The exception comes out of the co_await inside Broken's Initialize, so its "ready" entry is
    // never written.
    broken.Fail("no network");
    RunUntilInitialized();

    hm::tasks::Task<> task = MainInstaller::Instance().InitializationTask();
    ASSERT_TRUE(task.IsFaulted());
    // Result() rethrows the stored exception, so callers see the module's own failure.
    EXPECT_THROW(task.Result(), hm::core::Exception);
    EXPECT_EQ(Errors(log.Sink()), (std::vector<std::string>{"[Install] 'Broken' initialization failed: no network"}));
    EXPECT_TRUE(Seen("init") == std::vector<std::string>{"Broken"}) << "sequenced: the next never starts";
    EXPECT_TRUE(Seen("after").empty());
    EXPECT_FALSE(log->ContainsFragment("All modules initialized"));
}

TEST_F(Initializing, FailedDependencyFailsEveryWaiterWithOneLogLine) {
    hm::core::ScopedLogCapture log;
    TestModule& base = Add("Base", 0);
    TestModule& a = Add("A", 1, {&base});
    TestModule& b = Add("B", 2, {&base});
    base.Hold();
    Start({&a, &b}, InitializationMode::Parallel);
    // Root modules start one yield apart. This frame lets B begin waiting on Base too, so that the
    // failure meets two waiters.
    Step();
    base.Fail("disk full");
    RunUntilInitialized();
    EXPECT_NE(MainInstaller::Instance().InitializationTask().Exception(), nullptr);
    // Each failed module logs one line with the root cause: Base for itself, A and B because they
    // awaited it. The order among the three is left open.
    EXPECT_THAT(Errors(log.Sink()), ::testing::UnorderedElementsAre("[Install] 'Base' initialization failed: disk full",
                                                                    "[Install] 'A' initialization failed: disk full",
                                                                    "[Install] 'B' initialization failed: disk full"));
    EXPECT_TRUE(Seen("init") == std::vector<std::string>{"Base"}) << "a module whose dependency failed never starts";
}

TEST_F(Initializing, FailureOfAModuleNotWaitedForIsLoggedAndIgnored) {
    hm::core::ScopedLogCapture log;
    TestModule& optional = Add("Optional", 0);
    optional.Hold();
    optional.SetWaitForInitialization(false);
    Start({&optional});
    // The task completes while Optional is still at its gate, so the failure below arrives after
    // initialization is over and must still be logged.
    RunUntilInitialized();
    optional.Fail("no consent");
    EXPECT_TRUE(MainInstaller::Instance().InitializationTask().IsCompletedSuccessfully());
    EXPECT_EQ(Errors(log.Sink()), (std::vector<std::string>{"[Install] 'Optional' initialization failed: no consent"}));
}

TEST_F(Initializing, AfterAllFailureIsLoggedAndTheOthersStillRun) {
    hm::core::ScopedLogCapture log;
    TestModule& a = Add("A", 0);
    TestModule& b = Add("B", 1);
    // The journal entry is written before this callback throws, which is why A is still listed
    // under "after" below.
    a.onAfterAll = [] { throw hm::core::InvalidOperationException("table missing"); };
    Start({&a, &b});
    RunUntilInitialized();
    EXPECT_TRUE(MainInstaller::Instance().InitializationTask().IsCompletedSuccessfully());
    // One failure gives two records: first the exception's message, then the line naming the
    // module and the stage.
    EXPECT_EQ(Errors(log.Sink()),
              (std::vector<std::string>{"table missing", "Module 'A' failed on AfterAllInitialized()"}));
    EXPECT_EQ(Seen("after"), (std::vector<std::string>{"A", "B"}));
}

TEST_F(Initializing, TimingsAreWholeMillisecondsOnTheInstallerStopwatch) {
    hm::core::ScopedLogCapture log;
    TestModule& dep = Add("Dep", 0);
    TestModule& top = Add("Top", 1, {&dep});
    dep.Hold();
    // These 5 seconds pass before the installer exists and must not show up in any timing.
    clock.Advance(5.0);  // the stopwatch starts with the installer
    Start({&top});
    // 0.0125 s is 12.5 ms and is reported as 12. Dep ends at that moment and Top starts and ends
    // in the same instant, as the clock stands still during Open().
    clock.Advance(0.0125);
    dep.Open();
    RunUntilInitialized();

    const auto& stats = MainInstaller::Instance().GetInitializationContext().Stats();
    ASSERT_EQ(stats.size(), 2u);
    // Top's entry comes before that of its dependency, although Dep is the first to start.
    EXPECT_EQ(stats[0].Name, "Top");
    EXPECT_EQ(stats[1].Name, "Dep");
    EXPECT_EQ(stats[1].SelfStartTime, 0.0f);
    EXPECT_EQ(stats[1].SelfEndTime, 12.0f);
    // The 12 ms Top spent waiting for Dep count as its dependency interval; its own work took 0.
    EXPECT_EQ(stats[0].DepsInterval(), 12.0f);
    EXPECT_EQ(stats[0].SelfInterval(), 0.0f);
    EXPECT_TRUE(log->Contains(LogLevel::Info, "[Install] Dep: 12ms. \t0/12/0/0/0/12/"));
    EXPECT_TRUE(log->Contains(LogLevel::Info, "[Install] Top: 0ms. \t0/12/0/12/12/12/"));
    // The manual clock does not move during Start, so installing takes exactly 0 ms.
    EXPECT_TRUE(log->Contains(LogLevel::Info, "[Install] All modules installed in 0 ms (0..0)"));
    EXPECT_TRUE(log->ContainsFragment("[Install] All modules initialized in "));
}

TEST_F(Initializing, PauseAndQuitReachInstalledModulesInInstallOrder) {
    TestModule& base = Add("Base", 5);
    TestModule& top = Add("Top", 0, {&base});
    TestModule& broken = Add("Broken", 1);
    broken.onInstall = [] { throw hm::core::Exception("no"); };
    hm::core::ScopedLogCapture log;
    // Base (order 5) is installed first because Top (order 0) needs it. Broken throws from
    // Install, so it does not count as installed and hears neither pause nor quit.
    MainInstaller& installer = Start({&top, &broken, &base});
    installer.OnApplicationPaused(true);
    installer.OnApplicationQuit();
    EXPECT_EQ(Seen("pause"), (std::vector<std::string>{"Base", "Top"}));
    EXPECT_EQ(Seen("quit"), (std::vector<std::string>{"Base", "Top"}));
}

TEST_F(Initializing, ModuleThatThrowsOnPauseEndsThePass) {
    TestModule& first = Add("First", 0);
    TestModule& second = Add("Second", 1);
    first.onPause = [](bool) { throw hm::core::Exception("busy"); };
    MainInstaller& installer = Start({&first, &second});
    // The exception leaves the installer's call, so Second, later in the order, is never told of
    // the pause.
    EXPECT_THROW(installer.OnApplicationPaused(true), hm::core::Exception);
    EXPECT_EQ(Seen("pause"), (std::vector<std::string>{"First"}));
}

TEST_F(Initializing, WithoutCompositionRootNothingIsInstalledAndTheTaskIsDone) {
    hm::core::ScopedLogCapture log;
    // No root was set, and the installer is still built: it warns, has nothing to wait for, and
    // typed lookups fail with a clear message.
    MainInstaller& installer = MainInstaller::Instance();
    EXPECT_TRUE(
        log->Contains(LogLevel::Warning,
                      "[Install] No ScriptableCompositionRoot found at path 'CompositionRoot' in Resources folder"));
    EXPECT_TRUE(installer.InitializationTask().IsCompletedSuccessfully());
    EXPECT_TRUE(installer.SingletonModules().empty());
    try {
        SingletonScriptableModule<SingletonA>::Instance();
        FAIL() << "expected the not-installed error";
    } catch (const hm::core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Module of type 'SingletonA' not installed");
    }
}

}  // namespace
}  // namespace Velloran::Install::testing
