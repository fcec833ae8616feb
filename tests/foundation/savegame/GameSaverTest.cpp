/*
 * Follows a saved game through whole runs against a fake cloud service, in-memory preferences and
 * a clock moved by hand. Loading signs in, opens and reads the cloud save; a failure or a silent
 * service at any of these steps puts the local preferences in charge for that run. With the cloud
 * in charge, writes are mirrored to the preferences, and the run time and sync mark kept there
 * decide at the next load which side wins. GameSaver is static: Configure starts a new run and
 * must come before Load, and the objects it is given must outlive their use.
 */
#include "foundation/savegame/GameSaver.h"

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "foundation/savegame/PlayServicesSaveGame.h"
#include "foundation/savegame/SaveGameUtils.h"
#include "foundation/savegame/SavedDataEraser.h"

namespace Brindlewick::Modules::SaveGame {
namespace {

using hm::core::LogLevel;
using hm::sdk::FakeGamesService;
using hm::sdk::SavedGameRequestStatus;

// With the clock fixed, stamped run times can be compared exactly.
constexpr std::int64_t kNow = 1'800'000'000;
const std::string kRunKey = SaveGameUtils::KEY_LAST_RUN;

struct Saver : ::testing::Test {
    FakeGamesService cloud;
    MemoryPlayerPrefs prefs;
    hm::core::ManualClock clock{0.0, hm::core::FromUnixSeconds(kNow)};
    // Declared after clock because it is built from it; members are initialised in declaration
    // order.
    hm::core::ScopedClocks clocks{clock};
    hm::core::ScopedLogCapture log;
    int quits = 0;

    void SetUp() override { GameSaver::Configure({&cloud, &prefs, [this] { ++quits; }}); }
    void TearDown() override { GameSaver::Reset(); }

    void PutCloud(std::initializer_list<std::pair<const char*, const char*>> pairs) {
        SavedGameDictionary d;
        for (auto& [k, v] : pairs) d.Set(k, v);
        // Goes through the real encoder, so loading also exercises the parser.
        cloud.stored = SaveGameUtils::DataToByteArray(d);
        cloud.hasStored = true;
    }
    // True only if the load finished without a Poll, which holds while the fake answers at once. A
    // load that fell back to the local gateway counts as success too, so tests that care check the
    // gateway as well.
    bool Load() {
        const auto loaded = GameSaver::Load();
        return loaded.IsCompleted() && loaded.Task().Result();
    }
    SavedGameDictionary CloudData() const { return SaveGameUtils::ParseByteArray(cloud.stored); }
    // The reference cast throws std::bad_cast when the local gateway is in charge, so a test
    // cannot inspect the wrong one unnoticed.
    const PlayServicesSaveGame& CloudGateway() { return dynamic_cast<const PlayServicesSaveGame&>(GameSaver::Gateway()); }
};

// Runs the rule that decides whether local data replaces the cloud's. No cloud save means migrate.
// Otherwise the device must have synced before, both run times must be present, and the local one
// must be strictly greater. Text that is not a number loses on either side: "soon" does not beat
// 100, while 5 beats "x".
TEST_F(Saver, MigrateDecision) {
    const struct {
        const char* name;
        bool cloudData;
        const char* cloudRun;  // nullptr: key absent
        const char* localRun;
        bool synced;
        bool migrate;
        const char* message;
    } cases[] = {
        {"no cloud save", false, nullptr, nullptr, false, true, "PLAY SERVICES: No saved game was found"},
        {"local newer", true, "100", "200", true, true, "PLAY SERVICES: Local save is more recent"},
        {"local older", true, "200", "100", true, false, nullptr},
        {"equal", true, "200", "200", true, false, nullptr},
        {"cloud has no run time", true, nullptr, "200", true, false, nullptr},
        {"local not a number", true, "100", "soon", true, false, nullptr},
        {"cloud not a number", true, "x", "5", true, true, "PLAY SERVICES: Local save is more recent"},
        {"local never met the cloud", true, "100", "200", false, false, nullptr},
    };
    for (const auto& c : cases) {
        // Configure starts a fresh run for each row; preferences, cloud and log are emptied too,
        // so no earlier row can decide this one.
        GameSaver::Configure({&cloud, &prefs, {}});
        prefs.values.clear();
        cloud.hasStored = false;
        log.Sink().Clear();
        if (c.cloudData) {
            SavedGameDictionary d;
            d.Set("k", "cloud");
            if (c.cloudRun) d.Set(kRunKey, c.cloudRun);
            cloud.stored = SaveGameUtils::DataToByteArray(d);
            cloud.hasStored = true;
        }
        if (c.localRun) prefs.values[kRunKey] = c.localRun;
        // Without this mark a newer local run time is ignored, as the last row shows with 200
        // against 100.
        if (c.synced) prefs.values[PlayServicesSaveGame::KEY_CLOUD_SYNCED] = "1";
        ASSERT_TRUE(Load()) << c.name;
        EXPECT_EQ(CloudGateway().MigrateFromPlayerPrefs(), c.migrate) << c.name;
        if (c.message) {
            EXPECT_TRUE(log.Sink().Contains(c.message)) << c.name;
        }
        EXPECT_TRUE(GameSaver::ReadyToSave()) << c.name;
        EXPECT_FALSE(GameSaver::IsLocalGateway()) << c.name;
        // The decision has to be made before this stamp is written. The stamp is far greater than
        // every run time in the table, so comparing after it would make the "local older" row
        // migrate.
        EXPECT_EQ(prefs.values[kRunKey], std::to_string(kNow)) << c.name << ": the load stamps the run time";
    }
}

TEST_F(Saver, MigratingReadsComeFromPreferencesAndAMissingKeyIsStoredEmpty) {
    prefs.values["a"] = "local";
    ASSERT_TRUE(Load());  // no cloud save: migrating
    EXPECT_TRUE(GameSaver::HasKey("a"));
    EXPECT_EQ(GameSaver::GetString("a"), "local");
    EXPECT_FALSE(GameSaver::HasKey("missing"));
    // Reading an absent key is not free of effects: it leaves an empty entry in the saved data,
    // and the next save uploads it.
    EXPECT_EQ(GameSaver::GetString("missing"), "");
    ASSERT_NE(CloudGateway().SavedData().Find("missing"), nullptr);
    EXPECT_EQ(*CloudGateway().SavedData().Find("missing"), "");
    GameSaver::Save();
    const SavedGameDictionary uploaded = CloudData();
    EXPECT_EQ(*uploaded.Find("a"), "local");
    EXPECT_EQ(*uploaded.Find("missing"), "");
    EXPECT_EQ(*uploaded.Find(kRunKey), std::to_string(kNow));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(cloud.lastDescription.rfind("Saved game at ", 0), 0u) << cloud.lastDescription;
    EXPECT_TRUE(log.Sink().Contains("PLAY SERVICES: Saved"));
}

TEST_F(Saver, CloudReadsAndWritesMirrorEveryKeyLocally) {
    PutCloud({{"gold", "5"}, {kRunKey.c_str(), "1"}});
    ASSERT_TRUE(Load());
    EXPECT_EQ(GameSaver::GetString("gold"), "5");
    GameSaver::SetString("gold", "6");
    // The mirror is updated by the write itself, with no save in between.
    EXPECT_EQ(prefs.values["gold"], "6");
    GameSaver::DeleteKey("gold");
    EXPECT_FALSE(GameSaver::HasKey("gold"));
    EXPECT_FALSE(prefs.HasKey("gold"));
    // Earlier calls may have flushed already, so only the difference is checked.
    const int flushes = prefs.saves;
    GameSaver::Save();
    EXPECT_EQ(prefs.saves, flushes + 1) << "a cloud save also writes the local mirror to disk";
}

// Breaks one step of the load per row and expects the same outcome each time: the load still
// reports success, the preferences answer reads, and saving leaves the cloud untouched. Two rows
// make the read throw because two separate log messages are expected from it.
TEST_F(Saver, FailuresFallBackToTheLocalGatewayForTheRun) {
    using Mode = FakeGamesService::Mode;
    const struct {
        const char* message;
        std::function<void(FakeGamesService&)> breakIt;
        bool setAside = false;  // unreadable data is kept out of the way of the next commit
    } cases[] = {
        {"PLAY SERVICES: Error on authentication", [](FakeGamesService& c) { c.signIn.signInStatus = hm::sdk::kSignInFailed; }},
        {"PLAY SERVICES: Error opening saved game", [](FakeGamesService& c) { c.open.status = SavedGameRequestStatus::InternalError; }},
        {"PLAY SERVICES: Error reading data", [](FakeGamesService& c) { c.read.status = SavedGameRequestStatus::TimeoutError; }},
        {"PLAY SERVICES: Error reading data",  // corrupt bytes
         [](FakeGamesService& c) {
             // The service works here and the bytes themselves are bad. This is the only row that
             // expects a set-aside, since a failed read says nothing about the stored data.
             c.stored = {0, 1, 2, 3};
             c.hasStored = true;
         },
         true},
        {"PLAY SERVICES: Error reading data", [](FakeGamesService& c) { c.read.mode = Mode::Throws; }},
        {"ReadBinaryData failed", [](FakeGamesService& c) { c.read.mode = Mode::Throws; }},
        {"SignIn failed", [](FakeGamesService& c) { c.signIn.mode = Mode::Throws; }},
    };
    for (const auto& c : cases) {
        // A new service per row starts its commit and set-aside counters at zero.
        FakeGamesService broken;
        c.breakIt(broken);
        MemoryPlayerPrefs local;
        local.values["gold"] = "7";
        GameSaver::Configure({&broken, &local, {}});
        log.Sink().Clear();
        const auto loaded = GameSaver::Load();
        EXPECT_TRUE(loaded.IsCompleted() && loaded.Task().Result()) << c.message;
        EXPECT_TRUE(GameSaver::ReadyToSave()) << c.message;
        EXPECT_TRUE(log.Sink().ContainsFragment(c.message)) << c.message;
        EXPECT_TRUE(GameSaver::IsLocalGateway()) << c.message;
        EXPECT_EQ(GameSaver::GetString("gold"), "7") << c.message;
        EXPECT_EQ(broken.setAsides, c.setAside ? 1 : 0) << c.message;
        const int flushes = local.saves;
        GameSaver::Save();
        EXPECT_EQ(local.saves, flushes + 1) << c.message;
        // After a fallback the cloud may hold progress that this run never saw, so a save must not
        // commit over it.
        EXPECT_EQ(broken.commits, 0) << c.message;
    }
}

TEST_F(Saver, AnUnreadableSavedGameIsSetAsideAndTheNextRunSavesTheMirrorAfresh) {
    cloud.stored = {0, 1, 2, 3};
    cloud.hasStored = true;
    prefs.values["gold"] = "7";
    prefs.values[PlayServicesSaveGame::KEY_CLOUD_SYNCED] = "1";
    ASSERT_TRUE(Load());
    EXPECT_TRUE(GameSaver::IsLocalGateway());
    EXPECT_EQ(cloud.setAside, (std::vector<std::uint8_t>{0, 1, 2, 3}));
    // Goes to the preferences alone, since the local gateway is in charge for the rest of this
    // run.
    GameSaver::SetString("gold", "8");
    GameSaver::Save();

    // The next run finds no saved game: the mirror is the truth and the first save writes it.
    GameSaver::Configure({&cloud, &prefs, {}});
    ASSERT_TRUE(Load());
    EXPECT_FALSE(GameSaver::IsLocalGateway());
    EXPECT_EQ(GameSaver::GetString("gold"), "8");
    GameSaver::Save();
    // Counts over both runs, so it also proves that the save in the first run never reached the
    // cloud.
    EXPECT_EQ(cloud.commits, 1);
    EXPECT_EQ(*CloudData().Find("gold"), "8");
    // Still one: the second run found no saved game and had nothing to move away.
    EXPECT_EQ(cloud.setAsides, 1);
}

TEST_F(Saver, AFailedCommitKeepsTheCloudGatewayAndTriesAgainNextTime) {
    ASSERT_TRUE(Load());
    // Broken only after the load, so the cloud gateway is already in charge when the commit fails.
    cloud.commit.status = SavedGameRequestStatus::TimeoutError;
    GameSaver::SetString("gold", "9");
    GameSaver::Save();
    EXPECT_TRUE(log.Sink().Contains(LogLevel::Warning, "PLAY SERVICES: Error saving - TimeoutError"));
    EXPECT_FALSE(GameSaver::IsLocalGateway());
    EXPECT_EQ(prefs.values["gold"], "9");
    cloud.commit.status = SavedGameRequestStatus::Success;
    // No value is set again in between; the retry works because the gateway still holds the data
    // that failed to upload.
    GameSaver::Save();
    EXPECT_EQ(*CloudData().Find("gold"), "9");
}

TEST_F(Saver, AFailedSaveOpenSwitchesToLocal) {
    ASSERT_TRUE(Load());
    // Harsher than a failed commit: when the saved game cannot even be opened for saving, the run
    // goes over to the local gateway.
    cloud.open.status = SavedGameRequestStatus::AuthenticationError;
    GameSaver::Save();
    EXPECT_TRUE(log.Sink().Contains(LogLevel::Warning, "PLAY SERVICES: Error opening saved game"));
    EXPECT_TRUE(GameSaver::IsLocalGateway());
}

TEST_F(Saver, AServiceThatNeverAnswersTimesOutIntoTheLocalGateway) {
    // Pointers to members select which of the three steps stays silent, so one body covers
    // sign-in, opening and reading.
    for (auto mode : {&FakeGamesService::signIn, &FakeGamesService::open, &FakeGamesService::read}) {
        FakeGamesService silent;
        (silent.*mode).mode = FakeGamesService::Mode::Never;
        GameSaver::Configure({&silent, &prefs, {}});
        const auto loaded = GameSaver::Load();
        // Stops half a second short, where the load must still be waiting. The next half second
        // lands exactly on the limit, which already counts as timed out. Time moves only by hand,
        // and Poll is what notices it.
        clock.Advance(PlayServicesSaveGame::kAnswerTimeoutSeconds - 0.5);
        GameSaver::Poll();
        EXPECT_FALSE(loaded.IsCompleted());
        clock.Advance(0.5);
        GameSaver::Poll();
        EXPECT_TRUE(loaded.IsCompleted() && loaded.Task().Result());
        EXPECT_TRUE(GameSaver::IsLocalGateway());
    }
}

TEST_F(Saver, ALateAnswerAfterTheTimeOutChangesNothing) {
    // Held keeps the answer back until DeliverHeld, so it can arrive after the local gateway has
    // taken over.
    cloud.signIn.mode = FakeGamesService::Mode::Held;
    const auto loaded = GameSaver::Load();
    clock.Advance(PlayServicesSaveGame::kAnswerTimeoutSeconds);
    GameSaver::Poll();
    EXPECT_TRUE(loaded.IsCompleted());
    cloud.DeliverHeld();  // completing twice would throw
    EXPECT_TRUE(GameSaver::IsLocalGateway());
}

// Guards the reason for the sync mark. The offline run is stamped a day later than the cloud save,
// so comparing run times alone would replace 100000 with 10. As this device has never met the
// cloud, the cloud wins whatever the times say.
TEST_F(Saver, AFirstOfflineRunOnANewDeviceNeverReplacesTheCloudProgress) {
    // The pairs hold bare pointers; the temporary string behind the run time lives until the call
    // ends, which is long enough because the values are stored within it.
    PutCloud({{"SKERROW__GLOBALS_VARIABLES_gold", "100000"}, {kRunKey.c_str(), std::to_string(kNow - 86400).c_str()}});
    // Run 1, offline: the local gateway stamps a run time newer than the cloud's.
    cloud.signIn.signInStatus = hm::sdk::kSignInFailed;
    ASSERT_TRUE(Load());
    GameSaver::SetString("SKERROW__GLOBALS_VARIABLES_gold", "10");
    GameSaver::Save();
    ASSERT_GT(std::stoll(prefs.values[kRunKey]), kNow - 86400);
    // Run 2, online.
    clock.Advance(60);
    cloud.signIn.signInStatus = hm::sdk::kSignInSuccess;
    GameSaver::Configure({&cloud, &prefs, {}});
    ASSERT_TRUE(Load());
    EXPECT_FALSE(CloudGateway().MigrateFromPlayerPrefs());
    EXPECT_EQ(GameSaver::GetString("SKERROW__GLOBALS_VARIABLES_gold"), "100000");
    GameSaver::Save();
    EXPECT_EQ(*CloudData().Find("SKERROW__GLOBALS_VARIABLES_gold"), "100000");
    // Run 3, online again: this device has met the cloud, so the ordinary rule applies again.
    clock.Advance(60);
    GameSaver::Configure({&cloud, &prefs, {}});
    ASSERT_TRUE(Load());
    EXPECT_EQ(GameSaver::GetString("SKERROW__GLOBALS_VARIABLES_gold"), "100000");
}

TEST_F(Saver, DeleteSavedDataClearsBothSidesAndQuits) {
    PutCloud({{"gold", "5"}});
    ASSERT_TRUE(Load());
    GameSaver::DeleteSavedData();
    EXPECT_TRUE(prefs.values.empty());
    // This erase also calls the quit callback itself, unlike SavedDataEraser, which leaves that to
    // its caller.
    EXPECT_FALSE(cloud.hasStored);
    EXPECT_EQ(quits, 1);
}

// An erase must succeed on the cloud side before the preferences are touched. Deletion is
// confirmed by reading the saved game back, so a failed read-back is reported as a failed deletion
// and the local values stay.
TEST_F(Saver, AnEraseThatFailsLosesNothingSaysWhatFailedAndDoesNotQuit) {
    struct Case {
        const char* name;
        SavedGameRequestStatus open;     // the cloud's answer to the erase's opening
        SavedGameRequestStatus readBack; // and to reading back what the deletion left
        const char* error;               // nullptr: erased
    } const cases[] = {
        {"erased", SavedGameRequestStatus::Success, SavedGameRequestStatus::Success, nullptr},
        {"the cloud cannot be reached", SavedGameRequestStatus::TimeoutError, SavedGameRequestStatus::Success,
         "could not be opened"},
        {"the deletion cannot be confirmed", SavedGameRequestStatus::Success, SavedGameRequestStatus::InternalError,
         "could not be deleted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the failure set by the previous row, which would otherwise break this row's load
        // instead of its erase.
        cloud.open = {};
        cloud.read = {};
        prefs.values.clear();
        PutCloud({{"gold", "5"}});
        GameSaver::Configure({&cloud, &prefs, [this] { ++quits; }});
        quits = 0;
        ASSERT_TRUE(Load());
        GameSaver::SetString("SKERROW__GLOBALS_VARIABLES_gold", "5");
        GameSaver::Save();
        // Set after the load and the save, so the erase is the first to meet the failure.
        cloud.open.status = c.open;
        cloud.read.status = c.readBack;
        // Collecting the answers shows that the callback ran exactly once and before
        // DeleteSavedData returned. An empty string means erased.
        std::vector<std::string> answers;
        SavedDataEraser::DeleteSavedData([&](const std::string& error) { answers.push_back(error); });
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(quits, 0) << "the caller decides when to quit";
        if (!c.error) {
            EXPECT_EQ(answers[0], "");
            EXPECT_TRUE(prefs.values.empty());
            EXPECT_FALSE(cloud.hasStored);
            EXPECT_FALSE(GameSaver::ReadyToSave()) << "the erased progress must not be written back";
        } else {
            EXPECT_NE(answers[0].find(c.error), std::string::npos) << answers[0];
            // Unlike the index operator, at() throws for a missing key instead of creating it, so
            // a lost value cannot go unnoticed.
            EXPECT_EQ(prefs.values.at("SKERROW__GLOBALS_VARIABLES_gold"), "5");
            EXPECT_EQ(GameSaver::GetString("SKERROW__GLOBALS_VARIABLES_gold"), "5");
            EXPECT_TRUE(GameSaver::ReadyToSave());
        }
    }
    // The debug erase quits only once the data is gone; a failure is logged instead.
    cloud.open.status = SavedGameRequestStatus::TimeoutError;
    // The last row failed, so its progress is still loaded; with opening broken, this erase has to
    // log the reason and return without quitting.
    GameSaver::DeleteSavedData();
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(log->ContainsFragment("[GameSaver] The saved game was not erased: the saved game could not be opened"));
}

TEST_F(Saver, TheLocalGatewayErasesThePreferences) {
    // With no cloud service given, the load settles on the local gateway.
    GameSaver::Configure({nullptr, &prefs, [this] { ++quits; }});
    ASSERT_TRUE(Load());
    GameSaver::SetString("SKERROW__GLOBALS_VARIABLES_gold", "5");
    std::vector<std::string> answers;
    SavedDataEraser::DeleteSavedData([&](const std::string& error) { answers.push_back(error); });
    EXPECT_EQ(answers, std::vector<std::string>{""});
    EXPECT_TRUE(prefs.values.empty());
    // Same rule as for the cloud: after an erase nothing may be saved, or the old progress would
    // come back.
    EXPECT_FALSE(GameSaver::ReadyToSave());
    EXPECT_EQ(quits, 0);
}

}  // namespace
}  // namespace Brindlewick::Modules::SaveGame
