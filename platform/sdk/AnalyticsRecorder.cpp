#include "platform/sdk/AnalyticsRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace hm::sdk {
namespace {

// A line longer than this is not one of ours; the reader stops it from filling memory.
constexpr size_t kMaxLineBytes = 1 << 20;

bool WriteAll(int fd, std::string_view bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// Whether the file ends inside a line: the last write of an earlier run was cut short.
bool EndsInsideLine(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    char last = '\n';
    in.get(last);
    return last != '\n';
}

}  // namespace

AnalyticsRecorder::AnalyticsRecorder(std::filesystem::path file) : file_(std::move(file)) {
    const bool torn = EndsInsideLine(file_);
    fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        throw core::InvalidOperationException("Cannot open " + file_.string() +
                                              " for analytics: " + std::strerror(errno));
    if (torn) {
        core::Log::Warning("Analytics", file_.string() + " ended inside a line; the torn line is left as it is");
        if (!WriteAll(fd_, "\n"))
            throw core::InvalidOperationException("Cannot write " + file_.string() + ": " + std::strerror(errno));
    }
}

AnalyticsRecorder::~AnalyticsRecorder() {
    if (fd_ >= 0) ::close(fd_);
}

std::string ToJsonLine(const AnalyticsRecord& record) {
    EventArgs line = EventArgs::object();
    line["service"] = record.service;
    line["name"] = record.name;
    line["args"] = record.args;
    // Names and values can come from outside (display names, store texts); invalid UTF-8 must
    // not make the record throw away the event.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsRecorder::Send(const AnalyticsRecord& record) {
    RequireObject(record.args, "args");
    // One write per line: with O_APPEND a crash leaves whole lines and at most one torn one.
    const std::string line = ToJsonLine(record) + '\n';
    if (!WriteAll(fd_, line))
        throw core::InvalidOperationException("Cannot write " + file_.string() + ": " + std::strerror(errno));
}

bool ParseAnalyticsLine(std::string_view line, AnalyticsRecord& record, std::string& problem) {
    const auto json = EventArgs::parse(line.begin(), line.end(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        problem = "not valid JSON";
        return false;
    }
    if (!json.is_object()) {
        problem = "not a JSON object";
        return false;
    }
    const auto service = json.find("service");
    const auto name = json.find("name");
    const auto args = json.find("args");
    if (service == json.end() || !service->is_string()) {
        problem = "no text \"service\"";
        return false;
    }
    if (name == json.end() || !name->is_string()) {
        problem = "no text \"name\"";
        return false;
    }
    if (args == json.end() || !args->is_object()) {
        problem = "no object \"args\"";
        return false;
    }
    record = AnalyticsRecord{service->get<std::string>(), name->get<std::string>(), *args};
    return true;
}

AnalyticsLog ReadAnalyticsLog(const std::filesystem::path& file) {
    AnalyticsLog log;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return log;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log.problems.push_back("cannot open " + file.string());
        return log;
    }
    std::string line;
    size_t number = 0;
    char c = 0;
    bool overlong = false;
    auto finish = [&](bool terminated) {
        ++number;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (overlong) {
            log.problems.push_back(where + "longer than " + std::to_string(kMaxLineBytes) + " bytes");
        } else if (!line.empty()) {
            AnalyticsRecord record;
            std::string problem;
            if (ParseAnalyticsLine(line, record, problem))
                log.records.push_back(std::move(record));
            else
                log.problems.push_back(where + (terminated ? problem : "torn (no line break): " + problem));
        }
        line.clear();
        overlong = false;
    };
    while (in.get(c)) {
        if (c == '\n') {
            finish(true);
        } else if (line.size() < kMaxLineBytes) {
            line.push_back(c);
        } else {
            overlong = true;
        }
    }
    if (!line.empty() || overlong) finish(false);
    return log;
}

}  // namespace hm::sdk
