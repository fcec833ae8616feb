/*
 * Exercises a saved list of pending drops through its life: changes with notifications, rejected
 * removals, a restart and a partly broken save. The fixture gives each test an in-memory
 * preference store and resets the static globals, scheduler and saver around every run, so the
 * store is what carries data from one run to the next. Notifications are delivered when a test
 * calls the frame end, while direct reads and computed values see a change at once.
 */
#include <gtest/gtest.h>

#include "foundation/drops/DropController.h"
#include "foundation/drops/GlobalVariableListPendingDrop.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "foundation/savegame/GameSaver.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/reactive/Computed.h"
#include "platform/reactive/Runtime.h"
#include "platform/tasks/Scheduler.h"
#include "tests/foundation/drops/DropTestKit.h"

namespace Velloran::DropSystem {
namespace {

using Brindlewick::Modules::SaveGame::GameSaver;
using Brindlewick::Modules::SaveGame::MemoryPlayerPrefs;
using Skerrow::Globals::GlobalsSaveControl;
using Skerrow::Globals::GlobalsUpdater;
using Testing::OpenedDrop;
using Testing::RecordingHandler;

// The ending matches the customKey given in MakeList. If the two drift apart, the broken-entry
// test would plant its text where the list does not look.
const std::string kKey = "SKERROW__GLOBALS_VARIABLES_pending_drops";

// A run over a local saved game held in memory, which outlives the run (a restart is a new run).
struct GlobalVariableListPendingDropTest : ::testing::Test {
    // StartRun and EndRun leave this store alone, which is what lets a restarted run find what the
    // previous one saved.
    MemoryPlayerPrefs prefs;

    void SetUp() override { StartRun(); }
    void TearDown() override { EndRun(); }
    // The static services are reset before the saver is configured and loaded, so a list made
    // afterwards reads from this store and not from state of an earlier test. Text planted in
    // prefs after this call is still seen by a list created later.
    void StartRun() {
        GlobalsUpdater::Reset();
        GlobalsSaveControl::Reset();
        hm::tasks::Scheduler::ResetForTests();
        GameSaver::Configure({nullptr, &prefs, {}});
        GameSaver::Load();
    }
    // Also called in the middle of a test to act as a shutdown. TearDown then runs it again for
    // the second run, so each start is paired with an end.
    void EndRun() {
        GlobalsSaveControl::Reset();
        hm::tasks::Scheduler::ResetForTests();
        GlobalsUpdater::Reset();
        GameSaver::Reset();
    }
    static std::unique_ptr<GlobalVariableListPendingDrop> MakeList() {
        return std::make_unique<GlobalVariableListPendingDrop>(GlobalVariableListPendingDrop::Setup{
            .name = "PendingDrops", .customKey = "pending_drops", .autoSave = true});
    }
};

TEST_F(GlobalVariableListPendingDropTest, EveryAddAndRemoveIsANewValueWithItsOwnNotification) {
    auto pending = MakeList();
    std::vector<size_t> sizes;
    auto subscription = pending->Subscribe([&](const std::vector<PendingDrop>& list) { sizes.push_back(list.size()); });
    // Reading the count before the first Add makes it compute 0 once. The later 2 therefore proves
    // that the cached result was invalidated, not merely computed late.
    hm::reactive::Computed<size_t> count(hm::reactive::Lifetime(), [&] { return pending->Value().size(); });
    EXPECT_EQ(count.Value(), 0u);

    pending->Add(Drop::Int("hard_currency", "Gems", 5), DropSourceType::InGame, "unit_drop", std::nullopt);
    // A frame end follows each change so that the sizes arrive one by one.
    GlobalsUpdater::ProcessFrameEnd();
    pending->Add(Drop::Int("zombie_card", "Walker", 2), DropSourceType::Iap, "store", "pack");
    EXPECT_EQ(count.Value(), 2u) << "reactive readers see the change at once";
    GlobalsUpdater::ProcessFrameEnd();
    pending->RemoveAt(0);
    GlobalsUpdater::ProcessFrameEnd();

    // The initial empty list is not reported: the sizes are those after the first Add, the second
    // Add and the removal.
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 2, 1}));
    ASSERT_EQ(pending->Value().size(), 1u);
    EXPECT_EQ(pending->Value()[0].drop, Drop::Int("zombie_card", "Walker", 2));
    EXPECT_EQ(pending->Value()[0].dropSourceKey, "pack");
    subscription.Dispose();
}

TEST_F(GlobalVariableListPendingDropTest, RemovingOutsideTheListFailsAndChangesNothing) {
    auto pending = MakeList();
    pending->Add(Drop::Int("hard_currency", "Gems", 5), DropSourceType::InGame, "unit_drop", std::nullopt);
    GlobalsUpdater::ProcessFrameEnd();
    // The Add was already flushed by the frame end above, so this counter can only grow through
    // the failed removals.
    int calls = 0;
    auto subscription = pending->Subscribe([&](const std::vector<PendingDrop>&) { ++calls; });
    // With one element the sole valid index is 0. The value 1 equals the size and tests the upper
    // edge, -1 the lower one.
    for (int index : {-1, 1, 7}) {
        EXPECT_EQ(Testing::MessageOf<hm::core::ArgumentOutOfRangeException>([&] { pending->RemoveAt(index); }),
                  "index");
    }
    GlobalsUpdater::ProcessFrameEnd();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(pending->Value().size(), 1u);
    subscription.Dispose();
}

TEST_F(GlobalVariableListPendingDropTest, APendingLootBoxSurvivesARestartAndOpensTheSameLeaves) {
    const Drop a = Drop::BigDouble("currency", "bones", 1500);
    const Drop b = Drop::Int("hard_currency", "Gems", 30);
    // The leaves in depth-first order are a, b, a. The repeated a shows that equal drops are
    // neither merged nor lost on the way.
    const Drop chest =
        Drop::LootBox("chest", "gold", std::vector<Drop>{a, Drop::LootBox("list", "list", std::vector<Drop>{b, a})});
    {
        auto pending = MakeList();
        pending->Add(chest, DropSourceType::Ads, "store", "free_chest");
        pending->Add(b, DropSourceType::InGame, "level_completion_chest", std::nullopt);
        // No frame end is run in this block, so the save is requested explicitly before the list
        // and the run go away.
        GlobalsSaveControl::SaveNow();
    }
    EndRun();
    StartRun();

    auto pending = MakeList();
    ASSERT_EQ(pending->Value().size(), 2u);
    EXPECT_FALSE(pending->Value()[1].dropSourceKey.has_value()) << "a null key is still null after the reload";

    DropController controller;
    std::vector<OpenedDrop> opened;
    controller.RegisterHandler(std::make_shared<RecordingHandler>("currency", opened));
    controller.RegisterHandler(std::make_shared<RecordingHandler>("hard_currency", opened));
    // One call opens the whole tree: the handlers are registered by item type for the leaves
    // alone, and none is needed for the chest or the inner list.
    controller.OpenDrop(pending->Value()[0]);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].drop, a);
    EXPECT_EQ(opened[1].drop, b);
    EXPECT_EQ(opened[2].drop, a);
    // Each leaf must carry the source of the pending drop that held it, since the leaves store no
    // source themselves.
    for (const OpenedDrop& o : opened) {
        EXPECT_EQ(o.sourceType, DropSourceType::Ads);
        EXPECT_EQ(o.sourceName, "store");
        EXPECT_EQ(o.sourceKey, "free_chest");
    }
}

TEST_F(GlobalVariableListPendingDropTest, ABrokenSavedEntryDoesNotStopTheStartOrCostTheOtherRewards) {
    // The middle entry has source type 9, outside 0 to 2. Its neighbours are valid, so the two
    // survivors move together and Walker ends at index 1.
    prefs.values[kKey] =
        R"({"list":[{"dropSourceType":0,"dropSourceName":"unit_drop","dropSourceKey":null,"drop":{"itemType":"hard_currency","itemKey":"Gems","amountType":0,"intAmount":50}},)"
        R"({"dropSourceType":9,"dropSourceName":"store","drop":{"itemType":"chest"}},)"
        R"({"dropSourceType":2,"dropSourceName":"store","dropSourceKey":"pack","drop":{"itemType":"zombie_card","itemKey":"Walker","amountType":0,"intAmount":1}}]})";
    // Capture starts before the list is made, because the saved text is read from then on. The
    // index 1 in the expected message is the zero-based position in the saved text.
    hm::core::ScopedLogCapture log;
    auto pending = MakeList();
    ASSERT_EQ(pending->Value().size(), 2u);
    EXPECT_EQ(pending->Value()[0].drop, Drop::Int("hard_currency", "Gems", 50));
    EXPECT_EQ(pending->Value()[1].drop, Drop::Int("zombie_card", "Walker", 1));
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error,
                              "[GlobalVariableListPendingDrop] Skipped pending drop 1 of 'PendingDrops': "
                              "dropSourceType: expected 0, 1 or 2"));
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 1u);
}

}  // namespace
}  // namespace Velloran::DropSystem
