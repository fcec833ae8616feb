/*
 * Checks the command line parser and the choice of the data folder. ParseOptions takes the
 * arguments as strings and returns the options together with an error text, empty on success, so a
 * bad argument is reported without an exception. The folder functions are tested through
 * environment variables and a temporary folder, and PrepareDataDirectory does throw.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/DataDirectory.h"
#include "platform/core/Exceptions.h"
#include "tests/support/TempDir.h"

namespace hm::app {
namespace {

TEST(Options, ReadsEveryOption) {
    const ParseResult r = ParseOptions({"--headless", "--frames", "120", "--data-dir", "/tmp/x", "--input",
                                        "consent.txt", "--screenshot", "last.png", "--frame-stats"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.inputFile, "consent.txt");
    EXPECT_EQ(r.options.screenshot, "last.png");
    EXPECT_TRUE(r.options.frameStats);
    EXPECT_FALSE(ParseOptions({}).options.frameStats);
    // An option left out is nullopt, not an empty string.
    EXPECT_EQ(ParseOptions({}).options.inputFile, std::nullopt);
    EXPECT_EQ(ParseOptions({}).options.screenshot, std::nullopt);
}

TEST(Options, ErrorsNameTheProblem) {
    const struct {
        std::vector<std::string> args;
        // The screenshot rule spans two options: --frames 0 is refused here for the picture's
        // sake, since there would be no last frame to take it from.
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames takes a whole number of frames, not 'ten'"},
        {{"--frames", "-1"}, "--frames takes a whole number of frames, not '-1'"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--input"}, "--input needs a value"},
        {{"--input", ""}, "--input needs a file"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot", "", "--frames", "5"}, "--screenshot needs a file"},
        {{"--screenshot", "x.png"}, "--screenshot needs --frames N (1 or more): the picture is of the last frame"},
        {{"--frames", "0", "--screenshot", "x.png"},
         "--screenshot needs --frames N (1 or more): the picture is of the last frame"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseOptions(c.args).error, c.error);
}

TEST(DataDirectory, ExplicitFolderWinsThenEnvironment) {
    setenv("HOLLOWMERE_DATA_DIR", "/from/env", 1);
    EXPECT_EQ(core::ResolveDataDirectory(std::string("/explicit")), "/explicit");
    EXPECT_EQ(core::ResolveDataDirectory(std::nullopt), "/from/env");
    // Removed first, so the next result can come only from XDG_DATA_HOME. There hollowmere is
    // appended, while the program's own variable is used as it stands.
    unsetenv("HOLLOWMERE_DATA_DIR");
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(core::ResolveDataDirectory(std::nullopt), "/xdg/hollowmere");
    // The environment belongs to the whole process, so nothing is left set for later tests.
    unsetenv("XDG_DATA_HOME");
}

TEST(DataDirectory, CreatesMissingFoldersAndRejectsAFile) {
    test::TempDir dir;
    // Neither a nor b exists yet, so parents are created too.
    EXPECT_NO_THROW(core::PrepareDataDirectory(dir / "a/b"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b"));
    { std::ofstream(dir / "file") << "x"; }
    try {
        core::PrepareDataDirectory(dir / "file");
        FAIL() << "a file is no data directory";
    } catch (const core::InvalidOperationException& e) {
        EXPECT_NE(std::string(e.what()).find("file"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace hm::app
