/*
 * Checks saved games, sign-in and server access, first on the service that keeps its data in a
 * folder and then on the scripted fake. A saved game is opened by name, and the metadata this
 * yields is what reading, committing, setting aside and deleting work on. Much of the file is
 * about what is left after trouble: an interrupted commit, or data that cannot be read and is
 * moved to a ".corrupt" path. The file service answers inside the call, while the fake can hold an
 * answer or leave it out.
 */
#include "platform/sdk/GamesService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/core/Log.h"
#include "tests/support/TempDir.h"

namespace hm::sdk {
namespace {

// Gives each test its own folder. The directory is declared before the service because the
// service's path is built from it.
struct Service : ::testing::Test {
    test::TempDir dir;
    FileGamesService service{dir / "savedgames"};

    // Returns the metadata handed to the callback and checks the status on the way. The lambda
    // writes to locals by reference, which works because this service answers before the call
    // returns; a later answer would write to variables that are gone.
    SavedGameMetadata Open(const std::string& name, SavedGameRequestStatus expected = SavedGameRequestStatus::Success) {
        SavedGameMetadata opened;
        SavedGameRequestStatus status{};
        service.OpenWithAutomaticConflictResolution(name, [&](SavedGameRequestStatus s, const SavedGameMetadata& m) {
            status = s;
            opened = m;
        });
        EXPECT_EQ(status, expected) << name;
        return opened;
    }
    // Relies on the answer coming inside the call in the same way, and is meant for reads expected
    // to succeed.
    std::vector<std::uint8_t> Read(const SavedGameMetadata& game) {
        std::vector<std::uint8_t> bytes;
        service.ReadBinaryData(game, [&](SavedGameRequestStatus s, const std::vector<std::uint8_t>& b) {
            EXPECT_EQ(s, SavedGameRequestStatus::Success);
            bytes = b;
        });
        return bytes;
    }
};

TEST_F(Service, CommitThenReadBackAfterReopening) {
    int signIn = -1;
    service.SignIn([&](int s) { signIn = s; });
    EXPECT_EQ(signIn, kSignInSuccess);
    auto game = Open("autosave");
    EXPECT_TRUE(Read(game).empty()) << "a new saved game has no data";
    SavedGameRequestStatus committed{};
    service.CommitUpdate(game, "Saved game at now", {1, 2, 3},
                         [&](SavedGameRequestStatus s, const SavedGameMetadata&) { committed = s; });
    EXPECT_EQ(committed, SavedGameRequestStatus::Success);

    // A second service on the same folder acts as the next run, so the bytes it reads must have
    // come from disk.
    FileGamesService again(dir / "savedgames");
    SavedGameMetadata reopened;
    again.OpenWithAutomaticConflictResolution("autosave", [&](auto, const SavedGameMetadata& m) { reopened = m; });
    std::vector<std::uint8_t> bytes;
    again.ReadBinaryData(reopened, [&](auto, const std::vector<std::uint8_t>& b) { bytes = b; });
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));

    service.Delete(game);
    EXPECT_FALSE(std::filesystem::exists(service.PathOf("autosave")));
}

TEST_F(Service, NamesThatCouldLeaveTheFolderAreBadInput) {
    // Covers an empty name, path separators of both kinds, a leading dot and a space. A dot or
    // hyphen further inside is fine, as the last check shows.
    for (const char* name : {"", "../escape", "a/b", ".hidden", "x\\y", "sp ace"}) Open(name, SavedGameRequestStatus::BadInputError);
    EXPECT_TRUE(FileGamesService::IsValidName("autosave"));
    EXPECT_TRUE(FileGamesService::IsValidName("slot-2.v1"));
}

TEST_F(Service, AnUnfinishedCommitLeavesTheOldSavedGame) {
    auto game = Open("autosave");
    service.CommitUpdate(game, "", {7}, [](auto, auto&) {});
    // A crash between writing the temporary file and renaming it.
    { std::ofstream(service.PathOf("autosave").string() + ".tmp", std::ios::binary) << "torn"; }
    auto reopened = Open("autosave");
    EXPECT_EQ(Read(reopened), (std::vector<std::uint8_t>{7}));
    // The leftover is removed and not taken for the saved game, which still holds the 7 committed
    // before it.
    EXPECT_FALSE(std::filesystem::exists(service.PathOf("autosave").string() + ".tmp"));
}

TEST_F(Service, AnUnreadableSavedGameIsKeptAsCorruptAndTheNextCommitWritesAFreshOne) {
    namespace fs = std::filesystem;
    // Each row puts something unreadable at the saved game's path and names a fragment of the
    // reason that must be logged.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    } cases[] = {
        {"a folder",
         [](const fs::path& p) {
             fs::create_directories(p);
             std::ofstream(p / "inside") << "kept";
         },
         "Is a directory"},
        // Sparse: the size is there without the bytes, so refusing it before reading is what
        // keeps this test fast.
        {"larger than the bound",
         [](const fs::path& p) {
             std::ofstream(p) << "x";
             // One byte over the limit, the smallest size that must be refused.
             fs::resize_file(p, FileGamesService::kMaxSavedGameBytes + 1);
         },
         "more than the 67108864 allowed"},
    };
    for (const auto& c : cases) {
        core::ScopedLogCapture log;
        const fs::path file = service.PathOf("autosave");
        // The cases share one service and one name, so whatever the previous case left has to go
        // first. remove_all takes files and folders alike and accepts a path that does not exist.
        fs::remove_all(file);
        fs::remove_all(file.string() + ".corrupt");
        // The first case gets here before anything has been opened, so the folder may not exist
        // yet.
        fs::create_directories(file.parent_path());
        c.make(file);
        // Taken before the service touches the path, to show later that the same thing was moved
        // aside. symlink_status looks at the entry itself and does not follow a link.
        const auto kind = fs::symlink_status(file).type();
        // The size of a folder is not portable, so only regular files are measured.
        const auto size = kind == fs::file_type::regular ? fs::file_size(file) : 0;

        // Opening still succeeds; the damage shows only when the data is read.
        auto game = Open("autosave");
        SavedGameRequestStatus status{};
        service.ReadBinaryData(game, [&](SavedGameRequestStatus s, const std::vector<std::uint8_t>&) { status = s; });
        EXPECT_EQ(status, SavedGameRequestStatus::InternalError) << c.name;
        EXPECT_TRUE(log->ContainsFragment(c.reason)) << c.name;
        EXPECT_TRUE(log->ContainsFragment("kept as " + file.string() + ".corrupt")) << c.name;
        // The name must be free again, or the commit below could not write its file there.
        EXPECT_FALSE(fs::exists(file)) << c.name;
        const fs::path aside = file.string() + ".corrupt";
        EXPECT_EQ(fs::symlink_status(aside).type(), kind) << c.name;
        if (kind == fs::file_type::regular) {
            EXPECT_EQ(fs::file_size(aside), size) << c.name;
        }

        // Uses the metadata from before the failed read, which stays usable after the data has
        // been moved away.
        service.CommitUpdate(game, "", {5}, [](auto, auto&) {});
        EXPECT_EQ(Read(Open("autosave")), (std::vector<std::uint8_t>{5})) << c.name;
    }
}

TEST_F(Service, ASetAsideSavedGameReadsAsNoneAndReplacesAnOlderCopy) {
    const auto game = Open("autosave");
    const std::string aside = service.PathOf("autosave").string() + ".corrupt";
    // A folder and not a file, because a file cannot simply be renamed over a folder on POSIX
    // systems; the old copy has to be removed first.
    std::filesystem::create_directories(aside);  // left by an earlier incident
    service.CommitUpdate(game, "", {1, 2}, [](auto, auto&) {});
    service.SetAside(game);
    EXPECT_TRUE(Read(Open("autosave")).empty());
    // Two bytes is the size of the data committed above, so the folder has been replaced by the
    // saved game.
    EXPECT_EQ(std::filesystem::file_size(aside), 2u);
}

TEST_F(Service, ServerSideAccessNeedsASignInAndNamesTheSamePlayerEveryRun) {
    std::vector<std::string> codes;
    auto keep = [&](const std::string& code) { codes.push_back(code); };
    // Asked before signing in, this still answers, with an empty code, which is the first entry in
    // the expected list.
    service.RequestServerSideAccess(false, keep);
    EXPECT_FALSE(service.IsAuthenticated());
    service.SignIn([](int) {});
    EXPECT_TRUE(service.IsAuthenticated());
    service.RequestServerSideAccess(false, keep);
    // A new service on the same folder acts as the next run; after signing in it gets the same
    // code, whichever flag is passed.
    FileGamesService nextRun{dir / "savedgames"};
    nextRun.SignIn([](int) {});
    nextRun.RequestServerSideAccess(true, keep);
    EXPECT_EQ(codes, (std::vector<std::string>{"", FileGamesService::kLocalPlayerAuthCode,
                                               FileGamesService::kLocalPlayerAuthCode}));
}

TEST(FakeGamesService, SignInAuthenticatesAndServerAccessAnswersAsScripted) {
    FakeGamesService fake;
    fake.serverAccess.mode = FakeGamesService::Mode::Held;
    std::vector<std::string> codes;
    // Asked while signed out and held, so the code that arrives later shows which sign-in state is
    // used.
    fake.RequestServerSideAccess(false, [&](const std::string& code) { codes.push_back(code); });
    // A failed sign-in is answered too but must leave the service unauthenticated.
    fake.signIn.signInStatus = kSignInFailed;
    fake.SignIn([](int) {});
    EXPECT_FALSE(fake.IsAuthenticated());
    fake.signIn.signInStatus = kSignInSuccess;
    fake.SignIn([](int) {});
    EXPECT_TRUE(fake.IsAuthenticated());
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(fake.DeliverHeld(), 1);  // answers as the service is when it answers
    EXPECT_EQ(codes, std::vector<std::string>{"fake-auth-code"});
}

TEST(FakeGamesService, HeldAndNeverAnswers) {
    FakeGamesService fake;
    fake.signIn.mode = FakeGamesService::Mode::Held;
    fake.open.mode = FakeGamesService::Mode::Never;
    int signIns = 0;
    bool opened = false;
    fake.SignIn([&](int) { ++signIns; });
    fake.OpenWithAutomaticConflictResolution("autosave", [&](auto, auto&) { opened = true; });
    EXPECT_EQ(signIns, 0);
    // Only the sign-in was held; the open in Never mode leaves nothing to deliver.
    EXPECT_EQ(fake.DeliverHeld(), 1);
    EXPECT_EQ(signIns, 1);
    EXPECT_FALSE(opened);

    // Only the status is scripted here, so the answer still comes inside the call.
    fake.commit.status = SavedGameRequestStatus::TimeoutError;
    SavedGameRequestStatus status{};
    fake.CommitUpdate({"autosave", "", true}, "d", {1}, [&](SavedGameRequestStatus s, auto&) { status = s; });
    EXPECT_EQ(status, SavedGameRequestStatus::TimeoutError);
    // A commit that reports an error must not store its data.
    EXPECT_FALSE(fake.hasStored);
    EXPECT_EQ(ToString(status), "TimeoutError");
}

}  // namespace
}  // namespace hm::sdk
