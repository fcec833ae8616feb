// The game started the way a player starts it (app::Run, headless, answering the consent screen
// with the script of bench/boot) on a copy of a finished first run whose data folder was then
// damaged: it must reach the main menu, end with exit code 0 and keep what could be kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Run.h"
#include "foundation/savegame/SaveGameUtils.h"
#include "platform/core/Log.h"
#include "platform/engine/prefs/Preferences.h"
#include "platform/sdk/AnalyticsRecorder.h"
#include "platform/sdk/GamesService.h"
#include "tests/support/PublisherWebServer.h"
#include "tests/support/TempDir.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

namespace fs = std::filesystem;
using Brindlewick::Modules::SaveGame::SavedGameDictionary;
using Brindlewick::Modules::SaveGame::SaveGameUtils;

// A variable of the player's progress; the first run leaves it at 0, the fixture makes it 7.
const std::string kProgressKey = "SKERROW__GLOBALS_VARIABLES_rewarded_ad_count";

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Public: the table's lambdas work on the fixture through a reference.
class DamagedDataFolder : public ::testing::Test {
public:
    struct Result {
        int code = -1;
        std::string out, err;
        std::vector<hm::core::LogRecord> errors;
    };

    fs::path Prefs() const { return data / "prefs.sqlite"; }
    fs::path SavedGame() const { return data / "savedgames" / "autosave.savedgame"; }
    fs::path Analytics() const { return data / hm::sdk::kAnalyticsFileName; }

    Result Play() {
        hm::test::WritePublisherHostsOverride(data, publisherServices.Url());
        hm::app::Options options;
        options.headless = true;
        options.frames = 400;
        options.dataDir = data.string();
        options.inputFile = (fs::path(HM_ASSETS_DIR).parent_path() / "bench" / "boot" / "consent_answers.txt").string();
        hm::core::ScopedLogCapture log(hm::core::LogLevel::Error);
        std::ostringstream out, err;
        Result result;
        result.code = hm::app::Run(options, out, err);
        result.out = out.str();
        result.err = err.str();
        result.errors = log->Records();
        return result;
    }

    size_t MenusShown() const {
        size_t shown = 0;
        for (const hm::sdk::AnalyticsRecord& record : hm::sdk::ReadAnalyticsLog(Analytics()).records)
            if (record.name == "preload" && record.args.value("step", "") == "menu_shown") ++shown;
        return shown;
    }

    std::string SavedProgress() const {
        const std::string bytes = ReadAll(SavedGame());
        const SavedGameDictionary saved =
            SaveGameUtils::ParseByteArray(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        const std::string* value = saved.Find(kProgressKey);
        return value ? *value : "(none)";
    }
    std::string MirroredProgress() const { return hm::engine::Preferences(Prefs()).GetString(kProgressKey, "(none)"); }

    // A first run to the menu, then some progress, saved in the saved game and its local mirror
    // as the game writes them; each case starts from a copy of it.
    void FinishFirstRun() {
        const Result first = Play();
        ASSERT_EQ(first.code, 0) << first.err;
        ASSERT_EQ(MenusShown(), 1u);
        {
            hm::engine::Preferences prefs(Prefs());
            prefs.SetString(kProgressKey, "7");
            prefs.Save();
        }
        const std::string bytes = ReadAll(SavedGame());
        SavedGameDictionary saved =
            SaveGameUtils::ParseByteArray(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        saved.Set(kProgressKey, "7");
        const std::vector<std::uint8_t> blob = SaveGameUtils::DataToByteArray(saved);
        Write(SavedGame(), std::string(blob.begin(), blob.end()));
    }

    hm::test::TempDir dir{"hm-damaged"};
    fs::path data = dir / "data";
    hm::test::PublisherWebServer publisherServices;  // the publisher's web services, on loopback
};

TEST_F(DamagedDataFolder, EachDamageBootsToTheMenuAndKeepsWhatCouldBeKept) {
    const struct Case {
        const char* name;
        bool savedGame;  // the saved game is damaged (else the preferences or the analytics file)
        std::function<void(DamagedDataFolder&)> damage;
        const char* logged;  // in the errors the run reports
        size_t errors;       // how many: the damage is reported once, not at every use
        // After the run; `before` is what the damaged file held.
        std::function<void(DamagedDataFolder&, const std::string& before)> kept;
    } cases[] = {
        {"preferences of random bytes, with journal files", false,
         [](DamagedDataFolder& t) {
             Write(t.Prefs(), RandomBytes(4096, 1));
             Write(t.Prefs().string() + "-wal", "old log");
             Write(t.Prefs().string() + "-shm", "old index");
         },
         "file is not a database; kept as", 1,
         [](DamagedDataFolder& t, const std::string& before) {
             EXPECT_EQ(ReadAll(t.Prefs().string() + ".corrupt"), before);
             EXPECT_EQ(ReadAll(t.Prefs().string() + ".corrupt-wal"), "old log");
             // The index is rebuilt by whoever opens the database; only its place is kept.
             EXPECT_TRUE(fs::exists(t.Prefs().string() + ".corrupt-shm"));
             EXPECT_FALSE(fs::exists(t.Prefs().string() + "-wal") && ReadAll(t.Prefs().string() + "-wal") == "old log");
             // The saved game is the truth now, and the fresh mirror takes it over.
             EXPECT_EQ(t.SavedProgress(), "7");
             EXPECT_EQ(t.MirroredProgress(), "7");
         }},
        {"truncated preferences", false,
         [](DamagedDataFolder& t) { fs::resize_file(t.Prefs(), fs::file_size(t.Prefs()) / 3); },
         "database disk image is malformed; kept as", 1,
         [](DamagedDataFolder& t, const std::string& before) {
             EXPECT_EQ(ReadAll(t.Prefs().string() + ".corrupt"), before);
             EXPECT_EQ(t.SavedProgress(), "7");
             EXPECT_EQ(t.MirroredProgress(), "7");
         }},
        {"preferences that are a folder", false,
         [](DamagedDataFolder& t) {
             fs::remove(t.Prefs());
             fs::create_directories(t.Prefs());
             Write(t.Prefs() / "note", "mine");
         },
         "unable to open database file; kept as", 1,
         [](DamagedDataFolder& t, const std::string&) {
             EXPECT_EQ(ReadAll(t.Prefs().string() + ".corrupt/note"), "mine");
             EXPECT_EQ(t.SavedProgress(), "7");
             EXPECT_EQ(t.MirroredProgress(), "7");
         }},
        {"an analytics file that is a folder", false,
         [](DamagedDataFolder& t) {
             fs::remove(t.Analytics());
             fs::create_directories(t.Analytics());
         },
         "for analytics: Is a directory; this run records no analytics", 1,
         [](DamagedDataFolder& t, const std::string&) {
             EXPECT_TRUE(fs::is_directory(t.Analytics()));
             EXPECT_EQ(t.SavedProgress(), "7");
             EXPECT_EQ(t.MirroredProgress(), "7");
         }},
        {"an analytics file that cannot be created", false,
         [](DamagedDataFolder& t) {
             fs::remove(t.Analytics());
             fs::create_symlink(t.dir / "gone" / "analytics.jsonl", t.Analytics());
         },
         "for analytics: No such file or directory; this run records no analytics", 1,
         [](DamagedDataFolder& t, const std::string&) {
             EXPECT_FALSE(fs::exists(t.dir / "gone"));
             EXPECT_EQ(t.SavedProgress(), "7");
         }},
        {"a saved game that is a folder", true,
         [](DamagedDataFolder& t) {
             fs::remove(t.SavedGame());
             fs::create_directories(t.SavedGame());
             Write(t.SavedGame() / "note", "mine");
         },
         "Is a directory (kept as", 1,
         [](DamagedDataFolder& t, const std::string&) {
             EXPECT_EQ(ReadAll(t.SavedGame().string() + ".corrupt/note"), "mine");
             EXPECT_EQ(t.MirroredProgress(), "7");
         }},
        {"a saved game of random bytes", true, [](DamagedDataFolder& t) { Write(t.SavedGame(), RandomBytes(1000, 2)); },
         "kept as", 2,
         [](DamagedDataFolder& t, const std::string& before) {
             EXPECT_EQ(ReadAll(t.SavedGame().string() + ".corrupt"), before);
             EXPECT_EQ(t.MirroredProgress(), "7");
         }},
        // Sparse, so the test does not write it: read whole it would cost seconds and memory.
        {"a saved game above the size bound", true,
         [](DamagedDataFolder& t) {
             fs::resize_file(t.SavedGame(), hm::sdk::FileGamesService::kMaxSavedGameBytes + 1);
         },
         "more than the 67108864 allowed (kept as", 1,
         [](DamagedDataFolder& t, const std::string&) {
             EXPECT_EQ(fs::file_size(t.SavedGame().string() + ".corrupt"),
                       hm::sdk::FileGamesService::kMaxSavedGameBytes + 1);
             EXPECT_EQ(t.MirroredProgress(), "7");
         }},
    };
    FinishFirstRun();
    ASSERT_FALSE(HasFatalFailure());
    const fs::path firstRun = dir / "first-run";
    fs::rename(data, firstRun);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        fs::copy(firstRun, data, fs::copy_options::recursive);
        c.damage(*this);
        const fs::path damaged = c.savedGame ? SavedGame() : Prefs();
        const std::string before =
            fs::is_regular_file(damaged) && fs::file_size(damaged) < (1u << 20) ? ReadAll(damaged) : "";
        const size_t menusBefore = MenusShown();

        const Result run = Play();
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.out.find("ran 400 frames headless"), std::string::npos) << run.out;
        std::string errors;
        for (const hm::core::LogRecord& record : run.errors) errors += record.message + "\n";
        EXPECT_EQ(run.errors.size(), c.errors) << errors;
        EXPECT_NE(errors.find(c.logged), std::string::npos) << errors;
        if (!fs::is_directory(Analytics()) && !fs::is_symlink(Analytics())) {
            EXPECT_EQ(MenusShown(), menusBefore + 1) << "the boot reached the main menu";
        }
        c.kept(*this, before);

        if (c.savedGame) {
            // The run kept the progress in the mirror; the next one writes a fresh saved game.
            const Result next = Play();
            EXPECT_EQ(next.code, 0) << next.err;
            EXPECT_TRUE(next.errors.empty()) << next.errors.front().message;
            EXPECT_EQ(SavedProgress(), "7");
        }
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Legacy
