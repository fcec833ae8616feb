/*
 * Checks that preferences kept in an SQLite file survive a reopen, that changes reach the file at
 * a save, and that a file which cannot be opened is either reported or moved aside. Most tests
 * prove persistence by destroying one Preferences object and opening another on the same path. The
 * last test forks a writer, kills it with SIGKILL and inspects what is left on disk, so it needs a
 * POSIX system.
 */
#include "platform/engine/prefs/Preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "tests/support/TempDir.h"

namespace hm::engine {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    // Must match the name the engine uses inside its data folder, because the shutdown test reads
    // the engine's values back through this path.
    std::filesystem::path File() const { return dir.Path() / "prefs.sqlite"; }
    test::TempDir dir;
};

TEST_F(PreferencesTest, SavedValuesComeBackAfterReopening) {
    {
        // The block destroys this object before the file is opened again below, so the later reads
        // can only be answered from disk.
        Preferences prefs(File());
        prefs.SetString("name", "Mirela");
        prefs.SetInt("count", -7);
        prefs.SetFloat("volume", 0.3f);
        // An empty string is a stored value, not an absent key. GetString returns "" in both
        // cases, so the check after reopening uses HasKey.
        prefs.SetString("empty", "");
        prefs.SetInt("gone", 1);
        EXPECT_TRUE(prefs.HasKey("name"));
        EXPECT_TRUE(prefs.HasUnsavedChanges());
        prefs.Save();
        EXPECT_FALSE(prefs.HasUnsavedChanges());
        prefs.DeleteKey("gone");
        prefs.SetInt("unsaved", 5);  // never saved: lost with the object
        Preferences other(File());   // a second reader sees the first save only
        EXPECT_EQ(other.GetInt("gone", -1), 1);
        EXPECT_FALSE(other.HasKey("unsaved"));
        // A key set and deleted between two saves must leave no trace, while the pending deletion
        // of "gone" goes out with the next Save.
        prefs.DeleteKey("unsaved");
        prefs.Save();
    }
    Preferences prefs(File());
    EXPECT_EQ(prefs.GetString("name"), "Mirela");
    EXPECT_EQ(prefs.GetInt("count"), -7);
    // Compared exactly: 0.3 has no exact binary form, yet the very same float must come back.
    EXPECT_EQ(prefs.GetFloat("volume"), 0.3f);
    EXPECT_TRUE(prefs.HasKey("empty"));
    EXPECT_FALSE(prefs.HasKey("gone"));
    EXPECT_FALSE(prefs.HasKey("unsaved"));
}

TEST_F(PreferencesTest, MissingKeysAndOtherTypesGiveTheFallback) {
    Preferences prefs(File());
    prefs.SetInt("number", 3);
    // Getters do not convert between types: the stored int 3 is read neither as "3" nor as 3.0, so
    // the fallbacks come back.
    EXPECT_EQ(prefs.GetString("number", "fallback"), "fallback");
    EXPECT_EQ(prefs.GetFloat("number", 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetInt("missing", 9), 9);
    EXPECT_EQ(prefs.GetString("missing"), "");
    prefs.SetString("number", "three");  // a set replaces the type
    EXPECT_EQ(prefs.GetString("number"), "three");
    EXPECT_EQ(prefs.GetInt("number", 0), 0);
}

TEST_F(PreferencesTest, DeleteAllClearsTheDatabaseAtTheNextSave) {
    {
        Preferences prefs(File());
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.Save();
        prefs.DeleteAll();
        // Set after DeleteAll and before the save, so the clearing has to be applied first;
        // otherwise "c" would vanish along with "a" and "b".
        prefs.SetInt("c", 3);
        prefs.Save();
    }
    Preferences prefs(File());
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_EQ(prefs.GetInt("c"), 3);
}

TEST_F(PreferencesTest, AFileThatIsNoDatabaseIsAnErrorNamingIt) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened as a database.
    std::ofstream(File()) << "this is not a database, it is a text file long enough to have a header";
    try {
        Preferences prefs(File());
        FAIL() << "opened";
    } catch (const core::InvalidOperationException& e) {
        EXPECT_NE(std::string(e.what()).find(File().string()), std::string::npos) << e.what();
    }
}

TEST_F(PreferencesTest, TheEngineKeepsThemInTheDataFolderAndSavesAtShutdown) {
    {
        EngineOptions options;
        options.application.persistentDataPath = dir.Path();
        Engine engine(std::move(options), std::make_unique<HeadlessBackend>());
        // No Save follows; destroying the engine at the end of the block has to write the value.
        engine.Prefs().SetString("hwm.lastRunTime", "1700000000");
    }
    Preferences prefs(File());
    EXPECT_EQ(prefs.GetString("hwm.lastRunTime"), "1700000000");
    // Without a data folder they live in memory for the run.
    Engine bare(EngineOptions{}, std::make_unique<HeadlessBackend>());
    bare.Prefs().SetInt("runs", 1);
    // Saving without a file must neither throw nor lose the value.
    bare.Prefs().Save();
    EXPECT_EQ(bare.Prefs().GetInt("runs"), 1);
    EXPECT_EQ(bare.Prefs().File(), Preferences::kInMemory);
}

// Reads in binary mode so that bytes compare unchanged. A file that cannot be opened gives an
// empty string, which then fails the comparison with the expected contents.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(PreferencesTest, ADamagedDatabaseIsMovedAsideAndTheRunStartsWithFreshPreferences) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        std::function<void(const fs::path&)> damage;
        // A fragment of SQLite's own error message, which the log entry has to carry.
        const char* reason;
    } cases[] = {
        {"random bytes",
         [](const fs::path& f) {
             std::mt19937 random(7);
             std::string junk(4096, '\0');
             for (char& c : junk) c = static_cast<char>(random());
             std::ofstream(f, std::ios::binary) << junk;
         },
         "file is not a database"},
        {"truncated",
         [](const fs::path& f) {
             {
                 // The inner block closes the database before it is cut. The values alone take 200
                 // x 100 = 20000 bytes, so the file spans several pages, and the remaining half
                 // still starts with a valid header.
                 Preferences full(f);
                 for (int i = 0; i < 200; ++i) full.SetString("key" + std::to_string(i), std::string(100, 'v'));
                 full.Save();
             }
             fs::resize_file(f, fs::file_size(f) / 2);
         },
         "database disk image is malformed"},
        {"a folder",
         [](const fs::path& f) {
             fs::create_directories(f);
             std::ofstream(f / "inside") << "kept";
         },
         "unable to open database file"},
    };
    for (const auto& c : cases) {
        // Clears the ".corrupt" files of the previous case, which would otherwise satisfy or
        // disturb the checks of this one.
        fs::remove_all(dir.Path());
        fs::create_directories(dir.Path());
        c.damage(File());
        // Journal files of the damaged database, which must not be replayed into the fresh one.
        std::ofstream(File().string() + "-wal") << "old log";
        std::ofstream(File().string() + "-shm") << "old index";
        // Recorded before recovery, since afterwards a fresh database file stands at this path. A
        // folder has no bytes to compare, so its case looks at the file inside it instead.
        const bool folder = fs::is_directory(File());
        const std::string bytes = folder ? "" : ReadAll(File());

        core::ScopedLogCapture log;
        {
            std::unique_ptr<Preferences> prefs = Preferences::OpenOrRecover(File());
            EXPECT_EQ(prefs->File(), File()) << c.name;
            EXPECT_FALSE(prefs->HasKey("key0")) << c.name;
            prefs->SetInt("fresh", 1);
            prefs->Save();
        }
        // One error for each recovery, however many files had to be moved.
        EXPECT_EQ(log->Count(core::LogLevel::Error), 1u) << c.name;
        EXPECT_TRUE(log->ContainsFragment(c.reason)) << c.name;
        EXPECT_TRUE(log->ContainsFragment("kept as '" + File().string() + ".corrupt', starting with fresh preferences"))
            << c.name;
        EXPECT_EQ(Preferences(File()).GetInt("fresh"), 1) << c.name;
        const fs::path aside = File().string() + ".corrupt";
        EXPECT_EQ(folder ? ReadAll(aside / "inside") : ReadAll(aside), folder ? "kept" : bytes) << c.name;
        EXPECT_EQ(ReadAll(aside.string() + "-wal"), "old log") << c.name;
        // The shared-memory index is rebuilt by any reader; only its place is kept.
        EXPECT_TRUE(std::filesystem::exists(aside.string() + "-shm")) << c.name;
    }
}

TEST_F(PreferencesTest, WithNoPlaceForADatabaseThePreferencesLiveInMemory) {
    core::ScopedLogCapture log;
    const auto nowhere = dir.Path() / "missing" / "prefs.sqlite";
    // SQLite creates a missing file but not a missing folder, so opening fails with nothing there
    // to move aside.
    std::unique_ptr<Preferences> prefs = Preferences::OpenOrRecover(nowhere);
    EXPECT_EQ(prefs->File(), Preferences::kInMemory);
    prefs->SetInt("runs", 1);
    prefs->Save();
    EXPECT_TRUE(log->ContainsFragment("'" + nowhere.string() + "'")) << "names the file";
    EXPECT_TRUE(log->ContainsFragment("kept in memory for this run"));
    EXPECT_FALSE(std::filesystem::exists(nowhere.string() + ".corrupt"));
}

// ---- a writer killed at random moments

std::string IntegrityCheck(const std::filesystem::path& file) {
    // Asks SQLite directly, so the verdict does not depend on the class under test. "cannot open"
    // is also the result when the statement cannot be prepared or gives no row.
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // Finalizing frees the column text, which is why it was copied into a string first.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// Save i writes slot i % 20, so the last 20 saves can each be checked separately.
constexpr int kSlots = 20;

// Writes save after save, each one changing several keys, and reports every save that returned.
[[noreturn]] void WriteForever(const std::filesystem::path& file, int reportFd) {
    try {
        Preferences prefs(file);
        // Continues from what the previous writer left; in a new file the counter reads 0 and the
        // first save is number 1.
        for (int i = prefs.GetInt("counter") + 1;; ++i) {
            prefs.SetInt("counter", i);
            prefs.SetInt("slot" + std::to_string(i % kSlots), i);
            prefs.SetString("text", "value " + std::to_string(i));
            prefs.SetFloat("half", static_cast<float>(i) * 0.5f);
            prefs.Save();
            // Reported only after Save has returned, so a number in the pipe stands for a finished
            // save.
            if (write(reportFd, &i, sizeof i) != sizeof i) _exit(3);
        }
    } catch (...) {
        // The forked child must not return into the test runner; _exit also skips the exit
        // handlers inherited from the parent.
        _exit(2);
    }
}

TEST_F(PreferencesTest, AWriterKilledAtAnyMomentLeavesEveryCommittedValue) {
    std::mt19937 random(20240611);  // a fixed seed: varied kill points, the same on every run
    int lastCommitted = 0;
    // The rounds share one file, so each writer starts on a database whose last writer was killed.
    for (int round = 0; round < 50; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteForever(File(), fds[1]);
        }
        // With the parent's write end closed, a child that dies early makes read return 0 instead
        // of blocking for good.
        close(fds[1]);
        // Let a random number of saves complete, then kill mid-way through the following ones.
        const int saves = std::uniform_int_distribution<int>(1, 12)(random);
        for (int n = 0; n < saves; ++n) {
            int committed = 0;
            ASSERT_EQ(read(fds[0], &committed, sizeof committed), static_cast<ssize_t>(sizeof committed));
            lastCommitted = committed;
        }
        // Being volatile, it keeps the compiler from removing the delay loop.
        volatile int sink = 0;
        for (int spin = std::uniform_int_distribution<int>(0, 200000)(random); spin > 0; --spin) sink = spin;
        (void)sink;
        kill(child, SIGKILL);
        int status = 0;
        // Waiting ensures the child is gone, and its file locks with it, before the database is
        // examined.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        close(fds[0]);

        ASSERT_EQ(IntegrityCheck(File()), "ok") << "round " << round;
        Preferences prefs(File());
        const int counter = prefs.GetInt("counter");
        // Saves after the last report may have landed too, but nothing reported may be missing,
        // and each save is all or nothing.
        ASSERT_GE(counter, lastCommitted) << "round " << round;
        EXPECT_EQ(prefs.GetString("text"), "value " + std::to_string(counter));
        EXPECT_EQ(prefs.GetFloat("half"), static_cast<float>(counter) * 0.5f);
        // With counter 45 this checks saves 26 to 45; with counter 7 it starts at 1, as there was
        // no save 0.
        for (int i = std::max(1, counter - kSlots + 1); i <= counter; ++i)
            ASSERT_EQ(prefs.GetInt("slot" + std::to_string(i % kSlots)), i) << "round " << round;
        lastCommitted = counter;
    }
}

}  // namespace
}  // namespace hm::engine
