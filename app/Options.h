#pragma once
// The command line of `hollowmere`.

#include <optional>
#include <string>
#include <vector>

namespace hm::app {

struct Options {
    bool headless = false;             // forced by --headless; also chosen when no display exists
    std::optional<long long> frames;   // stop after this many frames
    std::optional<std::string> dataDir;
    std::optional<std::string> inputFile;  // scripted input (InputScript.h), read before the run
    std::optional<std::string> screenshot;  // a PNG of the last frame (needs `frames`)
    bool frameStats = false;  // a line of frame timings every second of real time (FrameStats.h)
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace hm::app
