#pragma once
// Frame timings for `--frame-stats`: frames are added as they end, with their real duration and
// where the time went; once a period of real time (a second) has passed, one line goes out:
//
//   frames 1201-1260: 60.0 fps; frame 16.7 ms median, 21.0 ms slowest; busy 9.1 ms (world 1.2,
//   ui 0.8, present 4.0); 512 figures, 530 units
//
// "busy" is the frame less the wait for the target frame rate; world, ui and present are its
// drawing parts (the rest is the game's own frame); figures are the units drawn in the period's
// last frame, units those living in the battle then (as `countUnits` tells; left out without it). All but fps and the slowest frame are medians over the period. `Finish` writes the
// last, shorter period and then the medians of every period's figures.

#include <functional>
#include <ostream>
#include <utility>
#include <vector>

namespace hm::app {

struct FrameSample {
    double seconds = 0.0;         // real time from this frame's start to the next one's
    double waitedSeconds = 0.0;   // of it, waiting for the target frame rate
    double worldSeconds = 0.0;    // drawing the world
    double uiSeconds = 0.0;       // drawing the screens
    double presentSeconds = 0.0;  // handing the frame to the graphics driver
    int figures = 0;
};

class FrameStats {
public:
    static constexpr double kPeriodSeconds = 1.0;

    explicit FrameStats(std::ostream& out, std::function<int()> countUnits = {},
                        double periodSeconds = kPeriodSeconds)
        : out_(out), countUnits_(std::move(countUnits)), periodSeconds_(periodSeconds) {}

    // `frame` counts from 1.
    void Add(long long frame, const FrameSample& sample);
    void Finish();

private:
    struct Period {
        double fps = 0.0;
        double busyMs = 0.0;
    };
    void Report();

    std::ostream& out_;
    std::function<int()> countUnits_;
    double periodSeconds_;
    long long firstFrame_ = 0;
    long long lastFrame_ = 0;
    double elapsed_ = 0.0;  // seconds in the running period
    std::vector<FrameSample> samples_;
    std::vector<Period> periods_;
};

}  // namespace hm::app
