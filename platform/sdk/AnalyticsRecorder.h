#pragma once
// The local analytics back end: every record becomes one line of "analytics.jsonl" in the data
// directory, {"service": "...", "name": "...", "args": {...}}, arguments in the order given.
//
// Each line is handed to the operating system with one write as soon as it is recorded, so a
// crash of the game loses at most the line being written. A file whose last line was torn by
// such a crash gets a line break first, so the next record starts a line of its own; the reader
// reports the torn line and goes on. Main thread only, like the rest of the game.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdk/AnalyticsTransport.h"

namespace hm::sdk {

inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

class AnalyticsRecorder final : public IAnalyticsTransport {
public:
    // Opens (creating when missing) the file for appending. Throws InvalidOperationException
    // naming the file and the reason when it cannot be opened.
    explicit AnalyticsRecorder(std::filesystem::path file);
    ~AnalyticsRecorder() override;
    AnalyticsRecorder(const AnalyticsRecorder&) = delete;
    AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

    // Throws InvalidOperationException when the line cannot be written. Text that is not valid
    // UTF-8 is written with replacement characters rather than dropped.
    void Send(const AnalyticsRecord& record) override;
    // The local back end answers at once.
    void Answer(std::function<void()> answer) override { answer(); }

    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    int fd_ = -1;
};

// Sends nowhere and answers at once: what the services record into when the analytics file
// cannot be opened, so that one failure is not reported again at every event.
class DiscardAnalyticsTransport final : public IAnalyticsTransport {
public:
    void Send(const AnalyticsRecord&) override {}
    void Answer(std::function<void()> answer) override { answer(); }
};

// One record as one line (without the line break).
std::string ToJsonLine(const AnalyticsRecord& record);

struct AnalyticsLog {
    std::vector<AnalyticsRecord> records;
    std::vector<std::string> problems;  // "line N: ..." for every line that is not a record
};

// Reads an analytics file; lines that are not records are skipped and reported. A missing file
// reads as empty; an unreadable one gives one problem.
AnalyticsLog ReadAnalyticsLog(const std::filesystem::path& file);

// Parses one line; false with `problem` filled when it is not a record.
bool ParseAnalyticsLine(std::string_view line, AnalyticsRecord& record, std::string& problem);

}  // namespace hm::sdk
