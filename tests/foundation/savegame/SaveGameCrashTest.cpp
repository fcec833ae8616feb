// A process killed at any moment of a save leaves a saved game that loads: either the state of
// the last completed save or of the one in progress, never a torn blob, never an older state.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "platform/core/Log.h"
#include "platform/sdk/GamesService.h"
#include "foundation/savegame/GameSaver.h"
#include "tests/support/TempDir.h"

namespace Brindlewick::Modules::SaveGame {
namespace {

constexpr int kKills = 200;

// Derives the text from the counter, so a blob mixing two saves shows up. For 1 and 27 the letter
// is the same 'b', but the number at the end still differs.
std::string Payload(int n) { return std::string(3000, static_cast<char>('a' + n % 26)) + std::to_string(n); }

// Body of the child process: saves without end until killed, and reports each number through the
// pipe only once its save is logged as done.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, int reportFd) {
    hm::core::CapturingLogSink sink;
    hm::core::Log::AddSink(&sink);
    hm::sdk::FileGamesService service(folder);
    MemoryPlayerPrefs prefs;
    GameSaver::Configure({&service, &prefs, {}});
    GameSaver::Load();
    int start = 0;
    // Goes on from the state on disk, so numbers keep rising across kills and an older state can
    // be recognised.
    if (GameSaver::HasKey("counter")) start = std::stoi(GameSaver::GetString("counter"));
    for (int n = start + 1;; ++n) {
        GameSaver::SetString("counter", std::to_string(n));
        GameSaver::SetString("payload", Payload(n));
        // Without this, the message from an earlier save would pass for this one.
        sink.Clear();
        GameSaver::Save();
        if (sink.Contains("PLAY SERVICES: Saved")) {
            // A write this small to a pipe is atomic, so the parent never reads half a number.
            // _exit skips the exit handlers and buffers inherited from the test process.
            if (write(reportFd, &n, sizeof n) != sizeof n) _exit(3);
        }
    }
}

TEST(SaveGameCrash, KilledDuringSavesAlwaysLoadsACompletedOrTheNextState) {
    hm::test::TempDir dir;
    const auto folder = dir / "savedgames";
    std::mt19937 random(12345);
    int lastCompleted = 0;
    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveForever(folder, fds[1]);
        }
        // The parent must drop its copy of the write end; otherwise reading would never reach the
        // end once the child is dead.
        close(fds[1]);
        // Let it complete a few saves, then kill it somewhere inside the next one.
        const int wanted = static_cast<int>(random() % 4) + 1;
        int seen = 0, value = 0;
        while (seen < wanted && read(fds[0], &value, sizeof value) == sizeof value) {
            lastCompleted = value;
            ++seen;
        }
        // volatile keeps the compiler from removing the loop, whose random length varies the point
        // of the kill.
        volatile unsigned busy = 0;
        for (unsigned spin = random() % 200000; spin > 0; --spin) busy = busy + spin;
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is gone, the rest of the pipe is read too: saves reported between the
        // last read and the kill count as completed.
        waitpid(child, &status, 0);
        while (read(fds[0], &value, sizeof value) == sizeof value) lastCompleted = value;
        close(fds[0]);

        hm::core::ScopedLogCapture quiet;
        hm::sdk::FileGamesService service(folder);
        MemoryPlayerPrefs prefs;
        GameSaver::Configure({&service, &prefs, {}});
        GameSaver::Load();
        ASSERT_FALSE(GameSaver::IsLocalGateway()) << "round " << round << ": the saved game did not read";
        ASSERT_TRUE(GameSaver::HasKey("counter")) << "round " << round;
        const int counter = std::stoi(GameSaver::GetString("counter"));
        // One ahead is allowed because the kill can fall after the commit but before its report.
        EXPECT_TRUE(counter == lastCompleted || counter == lastCompleted + 1)
            << "round " << round << ": loaded " << counter << " after completing " << lastCompleted;
        EXPECT_EQ(GameSaver::GetString("payload"), Payload(counter)) << "round " << round;
        // The loaded state becomes the baseline, as the next child continues from it.
        lastCompleted = counter;
        // Must come before service and prefs go out of scope, since GameSaver points to both.
        GameSaver::Reset();
    }
}

}  // namespace
}  // namespace Brindlewick::Modules::SaveGame
