// Global variables exposed in the debug console, bound both ways.
#include "foundation/console/QuillonConsoleModule.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "platform/core/DebugConsole.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::Scripts::Console {
namespace {

using hm::core::DebugConsole;
namespace G = Skerrow::Globals;

// Resets three pieces of static state (the globals' updater, their save control and the debug
// console) on both sides of each test, since values and variables left by one test would otherwise
// be seen by the next. GoogleTest runs SetUp after the members below are constructed and TearDown
// before they are destroyed.
class QuillonConsoleModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        G::GlobalsUpdater::Reset();
        G::GlobalsSaveControl::Reset();
        DebugConsole::ResetForTests();
    }
    void TearDown() override {
        DebugConsole::ResetForTests();
        G::GlobalsSaveControl::Reset();
        G::GlobalsUpdater::Reset();
    }
    // Stands in for the end of a game frame, the point at which a changed global runs its
    // subscribers' callbacks.
    static void FrameEnd() { G::GlobalsUpdater::ProcessFrameEnd(); }

    G::GlobalVariableBool ignoreTimeFail{{.name = "globals/IgnoreTimeFail", .customKey = ""}};
    G::GlobalVariableString zombieType{{.name = "globals/ZombieType", .customKey = "", .defaultValue = "Zombie"}};
    G::GlobalVariableFloat multiplier{{.name = "globals/Multiplier", .customKey = "", .defaultValue = 1.5f}};
    G::GlobalVariableInt seconds{{.name = "globals/CurrentSecondsToLevelFail", .customKey = "", .defaultValue = 60}};
    // Holds the addresses of the four globals, so it is declared after them and destroyed before
    // them. Constructing it exposes nothing yet: console variables appear once a test calls
    // AfterAllInitialized, which leaves room to prepare the console first.
    QuillonConsoleModule module{{.exposedBooleans = {&ignoreTimeFail},
                                 .exposedStrings = {&zombieType},
                                 .exposedFloats = {&multiplier},
                                 .exposedInts = {&seconds}}};
};

TEST_F(QuillonConsoleModuleTest, EachGlobalBecomesAnUnstoredVariableNamedAfterItsAssetInTypeOrder) {
    module.AfterAllInitialized();
    std::vector<std::string> names, texts;
    for (DebugConsole::Variable* variable : DebugConsole::Variables()) {
        names.push_back(variable->Name());
        texts.push_back(variable->Text());
        EXPECT_FALSE(variable->Stored()) << variable->Name();
    }
    // The folder is dropped from the name, so "globals/ZombieType" shows as "ZombieType". The
    // order is booleans, strings, floats, then ints.
    EXPECT_EQ(names, (std::vector<std::string>{"IgnoreTimeFail", "ZombieType", "Multiplier", "CurrentSecondsToLevelFail"}));
    EXPECT_EQ(texts, (std::vector<std::string>{"false", "Zombie", "1.5", "60"}));
}

TEST_F(QuillonConsoleModuleTest, AnIntChangesOnceEachWayWithoutAnEcho) {
    module.AfterAllInitialized();
    auto& console = *DebugConsole::FindIntVariable("CurrentSecondsToLevelFail");
    int consoleChanges = 0, globalCallbacks = 0;
    hm::core::Connection counting = console.OnChanged([&](const int&) { ++consoleChanges; });
    auto subscription = seconds.Subscribe([&](const std::int32_t&) { ++globalCallbacks; });

    // The console writes to the global at once, while the global's own callback waits for the
    // frame's end. Two frames are run so that a value bounced back to the console in the first
    // would show up as an extra change in the second.
    console.SetValue(30);  // the tester types 30
    EXPECT_EQ(seconds.Value(), 30);
    FrameEnd();
    FrameEnd();
    EXPECT_EQ(consoleChanges, 1);
    EXPECT_EQ(globalCallbacks, 1);

    seconds.SetValue(29);  // the game counts down
    EXPECT_EQ(console.Value(), 30) << "the global's callback comes at the frame's end";
    FrameEnd();
    FrameEnd();
    EXPECT_EQ(console.Value(), 29);
    EXPECT_EQ(consoleChanges, 2);
    EXPECT_EQ(globalCallbacks, 2);
    // The callback captures a local counter by reference, and the global outlives this test body,
    // so the subscription ends before the counter does.
    subscription.Dispose();
}

TEST_F(QuillonConsoleModuleTest, FloatsCompareApproximatelySoANearValueIsNoChange) {
    module.AfterAllInitialized();
    auto& console = *dynamic_cast<DebugConsole::FloatConsoleVariable*>(DebugConsole::FindVariable("Multiplier"));
    // As a float this is about 1.50000012, a different value from 1.5f. The exact comparison below
    // therefore fails if the binding copies it to the console.
    multiplier.SetValue(1.5000001f);
    FrameEnd();
    EXPECT_EQ(console.Value(), 1.5f) << "within a millionth: left as it is";
    console.SetValue(2.0f);
    EXPECT_EQ(multiplier.Value(), 2.0f);
    EXPECT_TRUE(QuillonConsoleModule::Approximately(0.0f, 1e-7f));
    EXPECT_FALSE(QuillonConsoleModule::Approximately(0.0f, 1e-5f));
}

TEST_F(QuillonConsoleModuleTest, ARerunBindsItsOwnGlobalAndTheEndedModuleNoLonger) {
    G::GlobalVariableInt earlierSeconds{{.name = "globals/CurrentSecondsToLevelFail", .customKey = "", .defaultValue = 10}};
    {
        // Binds a console variable of the same name to a global holding 10, then goes out of
        // scope. The fixture's own module is never started in this test, so only the rerun binds
        // the global holding 60.
        QuillonConsoleModule earlier{{.exposedInts = {&earlierSeconds}}};
        earlier.AfterAllInitialized();
    }  // that run's installer is gone; its console variable stays
    QuillonConsoleModule rerun{{.exposedInts = {&seconds}}};
    rerun.AfterAllInitialized();
    auto& console = *DebugConsole::FindIntVariable("CurrentSecondsToLevelFail");
    EXPECT_EQ(console.Value(), 60) << "the new run's value";
    console.SetValue(7);
    EXPECT_EQ(seconds.Value(), 7);
    // Still 10 after the console was set to 7, so the ended module's binding no longer writes to
    // its global.
    EXPECT_EQ(earlierSeconds.Value(), 10);
}

TEST_F(QuillonConsoleModuleTest, WithoutAConsoleItLogsAndExposesNothing) {
    DebugConsole::SetPresentForTests(false);
    hm::core::ScopedLogCapture log;
    module.AfterAllInitialized();
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Info, "[QuillonConsoleModule] No QuillonConsole found"));
    EXPECT_TRUE(DebugConsole::Variables().empty());
}

TEST_F(QuillonConsoleModuleTest, ANameHeldByAnotherTypeIsLoggedAndTheRestExposed) {
    // Takes the name as a boolean before the module tries to expose a string under it. Ints are
    // exposed after strings, so finding the int variable afterwards shows that the clash did not
    // stop the remaining ones.
    DebugConsole::BoolVariable("ZombieType", true);
    hm::core::ScopedLogCapture log;
    module.AfterAllInitialized();
    EXPECT_TRUE(log->ContainsFragment("Cannot expose 'globals/ZombieType'"));
    EXPECT_NE(DebugConsole::FindIntVariable("CurrentSecondsToLevelFail"), nullptr);
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Console
