/*
 * Checks when global and saved variables change, notify, load and save, against an in-memory store
 * and a frame loop stepped by hand. A write is visible to readers at once, but subscribers hear of
 * it at frame end. Loading the saved game is a separate step that each test places itself, because
 * variables behave differently before and after it. Saves go through a shared static control that
 * delays and merges requests, so static state is reset on both sides of a test.
 */
#include <gtest/gtest.h>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsExtensions.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/globals/InlineVariable.h"
#include "foundation/globals/SavedVariables.h"
#include "foundation/savegame/GameSaver.h"
#include "platform/core/Log.h"
#include "platform/reactive/Computed.h"
#include "platform/reactive/Runtime.h"
#include "platform/tasks/Scheduler.h"

namespace Skerrow::Globals {
namespace {

using Brindlewick::Modules::SaveGame::GameSaver;
using Brindlewick::Modules::SaveGame::MemoryPlayerPrefs;
using hm::core::LogLevel;

const std::string kPrefix = "SKERROW__GLOBALS_VARIABLES_";

// A run with the local saved-game store, loaded, and a frame loop driven by hand.
struct Globals : ::testing::Test {
    MemoryPlayerPrefs prefs;
    hm::core::ScopedLogCapture log;
    std::int64_t frame = 0;

    // Configures the store without loading it, so a test can fill prefs first or act before the
    // load.
    void SetUp() override {
        GlobalsUpdater::Reset();
        GlobalsSaveControl::Reset();
        hm::tasks::Scheduler::ResetForTests();
        GameSaver::Configure({nullptr, &prefs, {}});
    }
    void TearDown() override {
        GlobalsSaveControl::Reset();
        hm::tasks::Scheduler::ResetForTests();
        GlobalsUpdater::Reset();
        GameSaver::Reset();
    }
    void LoadSave() { GameSaver::Load(); }
    // One frame: scheduled tasks, then frame-end delivery.
    void Frame(float dt = 1.0f / 60.0f) {
        ++frame;
        // Only dt varies between calls; the value after it stays at 1/60, so a test can stop
        // scaled time while frames go on.
        hm::tasks::Scheduler::Update({frame, dt, 1.0f / 60.0f, 0, 0});
        GlobalsUpdater::ProcessFrameEnd();
        hm::reactive::Recompute();
    }
};

TEST_F(Globals, EqualWritesChangeNothingAndAWriteBackGivesOneCallbackWithTheFinalValue) {
    LoadSave();
    GlobalVariableInt gems({.name = "Gems", .customKey = "gems", .defaultValue = 10});
    int recomputes = 0;
    hm::reactive::Computed<int> doubled(hm::reactive::Lifetime(), [&] {
        ++recomputes;
        return gems.Value() * 2;
    });
    EXPECT_EQ(doubled.Value(), 20);
    std::vector<int> calls;
    gems.Subscribe([&](const int& v) { calls.push_back(v); });

    // Writing 10 over 10 leaves the cached 20 in place, so the compute function has still run only
    // once.
    gems.SetValue(10);
    EXPECT_EQ(doubled.Value(), 20);
    EXPECT_EQ(recomputes, 1) << "an equal write invalidates nothing";
    Frame();
    EXPECT_TRUE(calls.empty());

    // The value goes 10, 11, 10 within one frame. The subscriber still gets a call although the
    // value ends where it began, because the write to 11 marked a change and delivery reads the
    // value only at frame end.
    gems.SetValue(11);
    EXPECT_EQ(doubled.Value(), 22) << "readers see the new value in the same frame";
    gems.SetValue(10);
    Frame();
    EXPECT_EQ(calls, (std::vector<int>{10})) << "one callback, with the value at frame end";
    Frame();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(Globals, ACallbackThatChangesItsOwnVariableIsDeliveredNextFrame) {
    LoadSave();
    GlobalVariableInt n({.name = "N", .customKey = "n"});
    std::vector<int> calls;
    // Each delivery writes the next value: 1 in the first frame sets 2, 2 in the second sets 3,
    // and 3 fails the test v < 3, which ends the chain. Delivering such writes in the same frame
    // would let a callback that keeps writing loop without end.
    n.Subscribe([&](const int& v) {
        calls.push_back(v);
        if (v < 3) n.SetValue(v + 1);
    });
    n.SetValue(1);
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST_F(Globals, ListsChangeOnlyWhenADifferentListIsSetOrModifyValueIsUsed) {
    LoadSave();
    GlobalVariableListInt ids({.name = "Ids", .customKey = "ids", .defaultValue = {1, 2}});
    int calls = 0;
    ids.Subscribe([&](const std::vector<std::int32_t>&) { ++calls; });
    ids.SetValue({1, 2});
    Frame();
    EXPECT_EQ(calls, 0);
    ids.SetValue({1, 2, 3});
    Frame();
    EXPECT_EQ(calls, 1);
    // An edit in place leaves no old list to compare with, so using ModifyValue is itself what
    // notifies.
    ids.ModifyValue([](std::vector<std::int32_t>& v) { v.push_back(4); });
    Frame();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ids.Value(), (std::vector<std::int32_t>{1, 2, 3, 4}));
}

TEST_F(Globals, AutoSavedVariablesLoadFromTheStoreAndWriteAtEverySave) {
    // The store is filled before the load, and under the full key: the prefix followed by the
    // variable's customKey.
    prefs.values[kPrefix + "gold"] = "42";
    LoadSave();
    GlobalVariableInt gold({.name = "Gold", .customKey = "gold", .defaultValue = 0, .autoSave = true});
    GlobalVariableInt unused({.name = "Unused", .customKey = "unused", .defaultValue = 7, .autoSave = true});
    GlobalVariableInt scratch({.name = "Scratch", .customKey = "scratch", .defaultValue = 1});
    EXPECT_EQ(gold.Value(), 42);
    gold.SetValue(43);
    scratch.SetValue(2);
    GlobalsSaveControl::SaveNow();
    EXPECT_EQ(prefs.values[kPrefix + "gold"], "43");
    EXPECT_EQ(prefs.values[kPrefix + "unused"], "7") << "never used, still written with its default";
    EXPECT_FALSE(prefs.HasKey(kPrefix + "scratch")) << "not auto-saved";
}

// The early read logs one error naming the variable and settles it on its default. From then on
// the variable is cut off from the store: the later write of 1 is not saved, so the stored 500 is
// not replaced by a value that never took it into account.
TEST_F(Globals, AReadBeforeTheSavedGameLoadedKeepsTheDefaultAndNeverOverwritesTheStore) {
    prefs.values[kPrefix + "gold"] = "500";
    GlobalVariableInt gold({.name = "Gold", .customKey = "gold", .defaultValue = 0, .autoSave = true});
    EXPECT_EQ(gold.Value(), 0);
    EXPECT_TRUE(log.Sink().ContainsFragment("'Gold'"));
    EXPECT_EQ(log.Sink().Count(LogLevel::Error), 1u);
    LoadSave();
    gold.SetValue(1);
    GlobalsSaveControl::SaveNow();
    EXPECT_EQ(prefs.values[kPrefix + "gold"], "500") << "the stored progress survives";
}

TEST_F(Globals, UnreadableStoredTextFallsBackToTheDefault) {
    // The leading 12 is not accepted on its own: text that does not parse as a whole gives the
    // default 5, and the log names the full key.
    prefs.values[kPrefix + "gold"] = "12abc";
    LoadSave();
    GlobalVariableInt gold({.name = "Gold", .customKey = "gold", .defaultValue = 5, .autoSave = true});
    EXPECT_EQ(gold.Value(), 5);
    EXPECT_TRUE(log.Sink().ContainsFragment(kPrefix + "gold"));
}

TEST_F(Globals, SaveRequestsWithinASecondGiveOneSaveAndWaitOutTimeScaleZero) {
    LoadSave();
    int saves = 0;
    GlobalsSaveControl::SaveRequested().Subscribe([&] { ++saves; });
    GlobalsSaveControl::Save();
    Frame(0.5f);
    // A request made while one is pending joins it and does not restart the wait. The first
    // request comes at 0 s and this one at 0.5 s, yet the save comes at 1.0 s; a restarted wait
    // would end at 1.5 s.
    GlobalsSaveControl::Save();
    EXPECT_TRUE(GlobalsSaveControl::Busy());
    Frame(0.5f);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(GlobalsSaveControl::Busy());
    Frame(0.5f);
    EXPECT_EQ(saves, 1);

    GlobalsSaveControl::Save();
    // The wait counts dt, so these frames add nothing to it. Counted at the fixed 1/60 instead,
    // 100 frames would be about 1.67 s and the save would already have happened.
    for (int i = 0; i < 100; ++i) Frame(0.0f);  // an advert holds the time scale at 0
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(GlobalsSaveControl::Busy());
    Frame(1.0f);
    EXPECT_EQ(saves, 2);
}

TEST_F(Globals, ARequestBeforeTheLoadIsDroppedAndSaveNowWritesAtOnce) {
    int saves = 0;
    GlobalsSaveControl::SaveRequested().Subscribe([&] { ++saves; });
    // Neither request is kept for later. After the load, 120 frames at 1/60 make 2 s, twice the
    // usual wait, and still no save arrives.
    GlobalsSaveControl::Save();
    GlobalsSaveControl::SaveNow();
    EXPECT_FALSE(GlobalsSaveControl::Busy());
    LoadSave();
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(saves, 0);
    GlobalsSaveControl::SaveNow();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(prefs.saves, 1) << "committed to disk without waiting for a frame";
}

TEST_F(Globals, AFailingSaveHandlerDoesNotStopTheOthersOrTheCommit) {
    LoadSave();
    // This handler is subscribed before gold exists, and its exception is caught and logged, so
    // gold is still written and the store is still committed once.
    GlobalsSaveControl::SaveRequested().Subscribe([] { throw std::runtime_error("handler broke"); });
    GlobalVariableInt gold({.name = "Gold", .customKey = "gold", .defaultValue = 3, .autoSave = true});
    GlobalsSaveControl::SaveNow();
    EXPECT_EQ(prefs.values[kPrefix + "gold"], "3");
    EXPECT_EQ(prefs.saves, 1);
    EXPECT_TRUE(log.Sink().Contains(LogLevel::Error, "[GlobalsSaveControl] handler broke"));
}

// Unlike an auto-saved global variable, a saved variable takes part in saving only once it has
// been used. Reading count is enough to get its default 3 written, while untouched leaves no key
// behind.
TEST_F(Globals, SavedVariablesLoadAtFirstUseAndAreWrittenEvenWhenOnlyRead) {
    prefs.values[kPrefix + "revealed"] = "True";
    LoadSave();
    SavedVariableBool revealed("revealed", false);
    SavedVariableInt count("count", 3);
    SavedVariableInt untouched("untouched", 9);
    EXPECT_TRUE(revealed.Value());
    EXPECT_EQ(count.Value(), 3);
    GlobalsSaveControl::SaveNow();
    EXPECT_EQ(prefs.values[kPrefix + "revealed"], "True");
    EXPECT_EQ(prefs.values[kPrefix + "count"], "3");
    EXPECT_FALSE(prefs.HasKey(kPrefix + "untouched")) << "never used, never written";
}

TEST_F(Globals, SetIfChangedUsesTheKindsTolerance) {
    LoadSave();
    GlobalVariableFloat speed({.name = "Speed", .customKey = "speed", .defaultValue = 100.0f});
    int calls = 0;
    speed.Subscribe([&](const float&) { ++calls; });
    // The step of 0.00005 on 100 is a different float but within the tolerance, so SetIfChanged
    // skips it. SetValue compares without that tolerance, which is why the same number counts as a
    // change below.
    SetIfChanged(speed, 100.00005f);
    Frame();
    EXPECT_EQ(calls, 0);
    speed.SetValue(100.00005f);
    Frame();
    EXPECT_EQ(calls, 1);

    SavedVariableFloat ratio("ratio", 1.0f);
    SetIfChanged(ratio, 1.0000005f);
    EXPECT_EQ(ratio.Value(), 1.0f);
    // A difference of 0.01 is outside the tolerance and is stored, unlike the 0.0000005 tried
    // before it.
    SetIfChanged(ratio, 1.01f);
    EXPECT_EQ(ratio.Value(), 1.01f);
}

TEST_F(Globals, VariablePropertyFollowsItsSelector) {
    LoadSave();
    GlobalVariableString selector({.name = "Variant", .customKey = "variant", .defaultValue = "B"});
    // The first argument is the fallback, returned when no pair matches the selector, as with C
    // below. Pairs are tried in order, so B gives 2 and the pair with 3 is not reached.
    VariableProperty<int> property(0, &selector, {{"A", 1}, {"B", 2}, {"B", 3}});
    // Reading the property inside a computed value also tracks the selector, so changing the
    // selector is enough to refresh the result.
    hm::reactive::Computed<int> seen(hm::reactive::Lifetime(), [&] { return property.Value(); });
    EXPECT_EQ(seen.Value(), 2) << "the first B wins";
    selector.SetValue("C");
    EXPECT_EQ(seen.Value(), 0);
    selector.SetValue("");
    EXPECT_EQ(seen.Value(), 0);
    selector.SetValue("A");
    EXPECT_EQ(seen.Value(), 1);
}

TEST_F(Globals, AnInlineVariableWrittenBeforeItWasReadStartsFromTheWrite) {
    InlineVariable<std::string> label("default");
    // The default must not be applied on the first read if a write came earlier, or the written
    // text would be lost.
    label.SetValue("written");
    EXPECT_EQ(label.Value(), "written");
}

}  // namespace
}  // namespace Skerrow::Globals
