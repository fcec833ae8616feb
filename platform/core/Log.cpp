/*
 * Filters messages by one minimum level and hands those that pass to the registered sinks, or to
 * standard error while none is registered. Log and ScopedLogCapture work on the same process-wide
 * LogState. A capture swaps the sink list and level when built and puts them back when destroyed,
 * so nested captures must end in reverse order.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace hm::core {
namespace {

struct LogState {
    std::vector<LogSink*> sinks;
    LogLevel minimum = LogLevel::Debug;
    StderrLogSink fallback;
};

// Built on first use, so logging from another file's static initializer finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "Debug";
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Unknown";
}

void StderrLogSink::Write(const LogRecord& record) {
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(LogLevelName(record.level).size()),
                 LogLevelName(record.level).data(), record.message.c_str());
}

bool CapturingLogSink::Contains(std::string_view message) const {
    return std::any_of(records_.begin(), records_.end(), [&](const LogRecord& r) { return r.message == message; });
}

bool CapturingLogSink::Contains(LogLevel level, std::string_view message) const {
    return std::any_of(records_.begin(), records_.end(),
                       [&](const LogRecord& r) { return r.level == level && r.message == message; });
}

bool CapturingLogSink::ContainsFragment(std::string_view fragment) const {
    return std::any_of(records_.begin(), records_.end(),
                       [&](const LogRecord& r) { return r.message.find(fragment) != std::string::npos; });
}

size_t CapturingLogSink::Count(LogLevel level) const {
    return static_cast<size_t>(
        std::count_if(records_.begin(), records_.end(), [&](const LogRecord& r) { return r.level == level; }));
}

void Log::Exception(const std::exception& error) { Write(LogLevel::Error, error.what()); }

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // Tested before the record is built, so a dropped message is not copied here; a tagged one has
    // already been joined by then.
    if (level < state.minimum) return;
    LogRecord record{level, std::string(message)};
    if (state.sinks.empty()) {
        state.fallback.Write(record);
        return;
    }
    // A copy, so a sink may remove itself while being written to.
    const std::vector<LogSink*> sinks = state.sinks;
    // A sink that another sink removes during this loop still gets this record, so it must stay
    // alive until the loop ends.
    for (LogSink* sink : sinks) sink->Write(record);
}

std::string Log::Tagged(std::string_view tag, std::string_view message) {
    std::string text;
    text.reserve(tag.size() + message.size() + 3);
    text += '[';
    text += tag;
    text += "] ";
    text += message;
    return text;
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }
LogLevel Log::MinimumLevel() { return State().minimum; }

void Log::AddSink(LogSink* sink) {
    auto& sinks = State().sinks;
    // Null and repeated sinks are ignored, so a sink added twice still gets each record once.
    if (sink && std::find(sinks.begin(), sinks.end(), sink) == sinks.end()) sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::Reset() {
    State().sinks.clear();
    State().minimum = LogLevel::Debug;
}

// The initializers save the old sinks and level before the body overwrites them.
ScopedLogCapture::ScopedLogCapture(LogLevel minimum)
    : savedSinks_(State().sinks), savedLevel_(State().minimum) {
    State().sinks = {&sink_};
    State().minimum = minimum;
}

ScopedLogCapture::~ScopedLogCapture() {
    // Replaces the whole list, so sinks added or removed during the capture do not carry over.
    State().sinks = savedSinks_;
    State().minimum = savedLevel_;
}

}  // namespace hm::core
