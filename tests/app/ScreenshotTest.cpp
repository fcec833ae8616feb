// The game binary writing a picture of its last frame, as a developer runs it: in a window under a
// virtual display (xvfb-run), and headless drawn off-screen. A picture counts when it is a PNG
// with the city and the screen's texts on it: many colours, not one flat fill.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The consent screen answered, the menu over the city; the installer starts one root module a
// frame, so every module the root lists moves the menu a frame later.
constexpr int kFrames = 240;
constexpr size_t kMinColours = 16;  // a flat or empty frame has one or two

struct Outcome {
    int code = -1;
    std::string output;
};

// Runs a shell command; its exit code and what it printed on both streams.
Outcome Shell(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) outcome.output += buffer.data();
    const int status = pclose(pipe);
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

struct Picture {
    int width = 0;
    int height = 0;
    size_t colours = 0;
};

Picture Load(const fs::path& file) {
    Picture picture;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.string().c_str(), &picture.width, &picture.height, &channels, 3);
    if (!pixels) return picture;
    std::set<unsigned> colours;
    for (int i = 0; i < picture.width * picture.height; ++i) {
        const unsigned char* p = pixels + static_cast<ptrdiff_t>(i) * 3;
        colours.insert(unsigned{p[0]} << 16 | unsigned{p[1]} << 8 | p[2]);
    }
    stbi_image_free(pixels);
    picture.colours = colours.size();
    return picture;
}

class ScreenshotTest : public ::testing::Test {
protected:
    ScreenshotTest() {
        std::ofstream answers(script);
        for (int frame = 60; frame < 73; ++frame) answers << "frame " << frame << ": click agePlusButton\n";
        answers << "frame 80: click policyToggle\nframe 85: click continueButton\n";
    }

    // The game with these options. Its leak check is off: Mesa's OpenGL driver leaves about 7 KB
    // behind when SDL shuts down (a bare SDL program that opens and closes a context does too);
    // every other test keeps the check.
    Outcome Game(const std::string& prefix, const std::string& options) const {
        return Shell(prefix + "env ASAN_OPTIONS=detect_leaks=0 " + Quote(HM_GAME_BINARY) + " --data-dir " +
                     Quote(dir / "data") + " --input " + Quote(script) + " " + options);
    }

    hm::test::TempDir dir{"hm-shot"};
    fs::path script = dir / "consent.txt";
    fs::path picture = dir / "last.png";
};

TEST_F(ScreenshotTest, AWindowUnderAVirtualDisplayWritesItsLastFrame) {
    if (Shell("command -v xvfb-run").code != 0)
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs the xvfb package)";
    const Outcome run = Game("xvfb-run -a -s '-screen 0 1280x800x24' ",
                             "--frames " + std::to_string(kFrames) + " --screenshot " + Quote(picture));
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("wrote the last frame to"), std::string::npos) << run.output;
    const Picture shot = Load(picture);
    EXPECT_GT(shot.width, 0);
    EXPECT_GT(shot.height, 0);
    EXPECT_GE(shot.colours, kMinColours) << "the picture is nearly blank";
}

TEST_F(ScreenshotTest, AHeadlessRunDrawsOffScreenAndSaysWhenTheFileCannotBeWritten) {
    const Outcome run = Game("", "--headless --frames " + std::to_string(kFrames) + " --screenshot " + Quote(picture));
    if (run.code == 1 && run.output.find("cannot draw off-screen") != std::string::npos)
        GTEST_SKIP() << "no off-screen OpenGL here: " << run.output;
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("ran " + std::to_string(kFrames) + " frames headless"), std::string::npos) << run.output;
    const Picture shot = Load(picture);
    // The size plain headless runs lay out for, so an input script taps the same points in both.
    EXPECT_EQ(shot.width, 540);
    EXPECT_EQ(shot.height, 960);
    EXPECT_GE(shot.colours, kMinColours) << "the picture is nearly blank";

    const fs::path nowhere = dir / "missing" / "last.png";
    const Outcome failed = Game("", "--headless --frames 3 --screenshot " + Quote(nowhere));
    EXPECT_EQ(failed.code, 1) << failed.output;
    EXPECT_NE(failed.output.find("no screenshot: cannot write " + nowhere.string()), std::string::npos)
        << failed.output;
    EXPECT_FALSE(fs::exists(nowhere));
}

}  // namespace
