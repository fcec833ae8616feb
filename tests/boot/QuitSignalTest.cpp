// The game binary run headless with no frame limit, as from a terminal, then stopped by the
// signals a terminal or the system sends: each one ends the run through the ordinary shutdown,
// which saves the game, and the exit code is 0. The test waits on the game's own files and on
// its output pipe, each with a bound, never on the clock.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/savegame/SaveGameUtils.h"
#include "platform/engine/prefs/Preferences.h"
#include "publisher/SDK.h"
#include "tests/support/PublisherWebServer.h"
#include "tests/support/TempDir.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Generous for a sanitizer build on a busy machine; a healthy run needs a few seconds.
constexpr auto kBound = std::chrono::seconds(120);

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

class QuitSignal : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        fs::create_directories(data);
        hm::test::WritePublisherHostsOverride(data, publisherServices.Url());
        // A player who answered the consent screen before: the run goes straight to the menu.
        hm::engine::Preferences prefs(data / "prefs.sqlite");
        for (const char* key : {Quenmark::SDK::kDataConsentKey, Quenmark::SDK::kAge13OrAboveConsentKey,
                                Quenmark::SDK::kAdTargetingConsentKey})
            prefs.SetInt(key, 1);
        prefs.Save();
    }
    void TearDown() override {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        if (watch_ >= 0) close(watch_);
    }

    // Starts the game with standard output and error on one pipe.
    void Start() {
        watch_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(watch_, 0);
        ASSERT_GE(inotify_add_watch(watch_, data.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO), 0);
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        const std::string dir = data.string();
        std::vector<const char*> argv{HM_GAME_BINARY, "--headless", "--data-dir", dir.c_str(), nullptr};
        child_ = fork();
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            dup2(fds[1], STDERR_FILENO);
            execv(argv[0], const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
    }

    // Reads what the game wrote so far; false once the pipe is closed (the game is gone).
    bool Drain() {
        std::array<char, 4096> buffer{};
        for (;;) {
            const ssize_t n = read(out_, buffer.data(), buffer.size());
            if (n > 0) {
                output_.append(buffer.data(), static_cast<size_t>(n));
                continue;
            }
            return n < 0;  // 0: end of file
        }
    }

    // Waits until the boot has shown the main menu, watching the data folder for writes.
    bool WaitForMenu(Clock::time_point deadline) {
        fcntl(out_, F_SETFL, O_NONBLOCK);
        for (;;) {
            if (ReadAll(data / "analytics.jsonl").find("\"menu_shown\"") != std::string::npos) return true;
            std::array<pollfd, 2> fds{pollfd{watch_, POLLIN, 0}, pollfd{out_, POLLIN, 0}};
            if (poll(fds.data(), fds.size(), MillisecondsLeft(deadline)) <= 0) return false;
            if (fds[0].revents & POLLIN) {
                std::array<char, 4096> events{};
                while (read(watch_, events.data(), events.size()) > 0) {
                }
            }
            if (fds[1].revents && !Drain()) return false;
        }
    }

    // Waits for the game to close its output and end; its wait status, or nothing at the bound.
    std::optional<int> WaitForExit(Clock::time_point deadline) {
        for (;;) {
            pollfd fd{out_, POLLIN, 0};
            if (poll(&fd, 1, MillisecondsLeft(deadline)) <= 0) return std::nullopt;
            if (!Drain()) break;
        }
        int status = 0;
        if (waitpid(child_, &status, 0) != child_) return std::nullopt;
        child_ = -1;
        return status;
    }

    hm::test::TempDir dir{"hm-signal"};
    fs::path data = dir / "data";
    hm::test::PublisherWebServer publisherServices;  // the publisher's web services, on loopback
    std::string output_;
    pid_t child_ = -1;

private:
    int out_ = -1;
    int watch_ = -1;
};

TEST_P(QuitSignal, SavesAndEndsTheRunWithExitCodeZero) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    const Clock::time_point deadline = Clock::now() + kBound;
    ASSERT_TRUE(WaitForMenu(deadline)) << "no main menu in time; the game wrote:\n" << output_;

    ASSERT_EQ(kill(child_, GetParam()), 0);
    const std::optional<int> status = WaitForExit(deadline);
    ASSERT_TRUE(status.has_value()) << "the game did not end in time; it wrote:\n" << output_;
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
    EXPECT_EQ(WEXITSTATUS(*status), 0) << output_;
    EXPECT_NE(output_.find("frames headless"), std::string::npos) << output_;

    // The shutdown's save: the saved game and its mirror hold the run time stamped then.
    const std::string bytes = ReadAll(data / "savedgames" / "autosave.savedgame");
    ASSERT_FALSE(bytes.empty()) << "no saved game was written";
    using Brindlewick::Modules::SaveGame::SaveGameUtils;
    const auto saved =
        SaveGameUtils::ParseByteArray(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    const std::string* runTime = saved.Find(SaveGameUtils::KEY_LAST_RUN);
    ASSERT_NE(runTime, nullptr);
    EXPECT_EQ(hm::engine::Preferences(data / "prefs.sqlite").GetString(SaveGameUtils::KEY_LAST_RUN), *runTime);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, ::testing::Values(SIGHUP, SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) -> std::string {
                             switch (info.param) {
                                 case SIGHUP: return "Hangup";
                                 case SIGTERM: return "Terminate";
                                 default: return "Interrupt";
                             }
                         });

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Legacy
