/*
 * Gathers frame samples until their durations add up to a period, then writes one line about them
 * and keeps that period's fps and busy median. Add starts the report by itself. Finish belongs
 * after the last frame, as it reports the unfinished period and then takes medians over the kept
 * ones.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace hm::app {
namespace {

constexpr double kMs = 1000.0;

// The middle value (the upper one of an even count); 0 for none.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    // Puts only the middle value in its sorted place: of 4 values that is index 2, the third
    // smallest.
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Copies one number per sample, since finding a median reorders its input and samples_ must stay
// in frame order for `back()` in Report.
template <class Get>
double Median(const std::vector<FrameSample>& samples, Get get) {
    std::vector<double> values;
    values.reserve(samples.size());
    for (const FrameSample& s : samples) values.push_back(get(s));
    return Median(std::move(values));
}

double Busy(const FrameSample& s) { return std::max(0.0, s.seconds - s.waitedSeconds); }

}  // namespace

void FrameStats::Add(long long frame, const FrameSample& sample) {
    if (samples_.empty()) firstFrame_ = frame;
    lastFrame_ = frame;
    samples_.push_back(sample);
    elapsed_ += sample.seconds;
    if (elapsed_ >= periodSeconds_) Report();
}

void FrameStats::Report() {
    // elapsed_ is the divisor below, so samples that add up to no time stay stored instead of
    // being reported.
    if (samples_.empty() || elapsed_ <= 0.0) return;
    // Frames over total time, not a mean of rates: frames of 10 ms and 30 ms give 2 / 0.04 = 50
    // fps.
    const double fps = static_cast<double>(samples_.size()) / elapsed_;
    double slowest = 0.0;
    for (const FrameSample& s : samples_) slowest = std::max(slowest, s.seconds);
    const double busy = Median(samples_, Busy) * kMs;
    char line[256];
    std::snprintf(line, sizeof line,
                  "frames %lld-%lld: %.1f fps; frame %.1f ms median, %.1f ms slowest; busy %.1f ms (world %.1f, "
                  "ui %.1f, present %.1f); %d figures",
                  firstFrame_, lastFrame_, fps, Median(samples_, [](const FrameSample& s) { return s.seconds; }) * kMs,
                  slowest * kMs, busy, Median(samples_, [](const FrameSample& s) { return s.worldSeconds; }) * kMs,
                  Median(samples_, [](const FrameSample& s) { return s.uiSeconds; }) * kMs,
                  Median(samples_, [](const FrameSample& s) { return s.presentSeconds; }) * kMs,
                  samples_.back().figures);
    out_ << line;
    if (countUnits_) out_ << ", " << countUnits_() << " units";
    out_ << "\n";
    periods_.push_back({fps, busy});
    samples_.clear();
    elapsed_ = 0.0;
}

void FrameStats::Finish() {
    Report();
    // Also reached by a second Finish without new frames, which then writes nothing.
    if (periods_.empty()) return;
    std::vector<double> fps, busy;
    for (const Period& p : periods_) {
        fps.push_back(p.fps);
        busy.push_back(p.busyMs);
    }
    char line[160];
    std::snprintf(line, sizeof line, "frame stats over %zu periods: %.1f fps median, busy %.1f ms median\n",
                  periods_.size(), Median(std::move(fps)), Median(std::move(busy)));
    out_ << line;
    periods_.clear();
}

}  // namespace hm::app
