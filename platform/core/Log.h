#pragma once
// The engine log: leveled messages, tagged "[Tag] message", written to every registered sink.
//
// After start-up the game lets errors through only (`SetErrorsOnly(true)`); tests install a
// `CapturingLogSink` (usually through `ScopedLogCapture`) and assert on exact messages.
// Logging is main-thread only, like the rest of the game; a sink must not log.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hm::core {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

std::string_view LogLevelName(LogLevel level);

struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string message;  // already tagged, e.g. "[Install] ..."
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogRecord& record) = 0;
};

// Writes "Level: message" lines to standard error.
class StderrLogSink final : public LogSink {
public:
    void Write(const LogRecord& record) override;
};

// Keeps every record it is given; for tests.
class CapturingLogSink final : public LogSink {
public:
    void Write(const LogRecord& record) override { records_.push_back(record); }
    const std::vector<LogRecord>& Records() const { return records_; }
    // Whether some record at `level` (or any level when omitted) has exactly `message`.
    bool Contains(std::string_view message) const;
    bool Contains(LogLevel level, std::string_view message) const;
    // Whether some record contains `fragment` anywhere in its message.
    bool ContainsFragment(std::string_view fragment) const;
    size_t Count(LogLevel level) const;
    void Clear() { records_.clear(); }

private:
    std::vector<LogRecord> records_;
};

class Log {
public:
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    // "[tag] message"
    static void Debug(std::string_view tag, std::string_view message) { Write(LogLevel::Debug, Tagged(tag, message)); }
    static void Info(std::string_view tag, std::string_view message) { Write(LogLevel::Info, Tagged(tag, message)); }
    static void Warning(std::string_view tag, std::string_view message) { Write(LogLevel::Warning, Tagged(tag, message)); }
    static void Error(std::string_view tag, std::string_view message) { Write(LogLevel::Error, Tagged(tag, message)); }
    // An exception caught at a boundary: logged as an error with its what().
    static void Exception(const std::exception& error);

    static void Write(LogLevel level, std::string_view message);
    static std::string Tagged(std::string_view tag, std::string_view message);

    // Messages below this level are dropped before they reach any sink.
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
    static void SetErrorsOnly(bool errorsOnly) { SetMinimumLevel(errorsOnly ? LogLevel::Error : LogLevel::Debug); }
    static bool IsEnabled(LogLevel level) { return level >= MinimumLevel(); }

    // Sinks are not owned; remove a sink before destroying it. With no sink the default
    // standard-error sink is used.
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // Back to the start-up state: default sink only, every level passes.
    static void Reset();
};

// Captures every message for the scope and stops other sinks from seeing them; restores the
// previous sinks and level on destruction.
class ScopedLogCapture {
public:
    explicit ScopedLogCapture(LogLevel minimum = LogLevel::Debug);
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    CapturingLogSink& Sink() { return sink_; }
    const CapturingLogSink* operator->() const { return &sink_; }

private:
    CapturingLogSink sink_;
    std::vector<LogSink*> savedSinks_;
    LogLevel savedLevel_;
};

}  // namespace hm::core
