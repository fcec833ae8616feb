#pragma once
// The analytics transport for tests: keeps every record in memory, in order, and is scripted to
// fail (every `Send` throws InvalidOperationException with `failure`) and to answer at once,
// later (`DeliverHeld`), never, or from another thread (see ScriptedAnswers).
//
// Records may be read while answers run on other threads only after `JoinThreads()`.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/AnalyticsTransport.h"
#include "platform/sdk/ScriptedAnswers.h"

namespace hm::sdk {

class FakeAnalyticsTransport final : public IAnalyticsTransport {
public:
    std::optional<std::string> failure;  // when set, every Send throws with this message
    AnswerMode answerMode = AnswerMode::Immediate;

    void Send(const AnalyticsRecord& record) override;
    void Answer(std::function<void()> answer) override { answers_.Answer(answerMode, std::move(answer)); }

    const std::vector<AnalyticsRecord>& Records() const { return records_; }
    // The names of the records of one service, in order; handy in assertions.
    std::vector<std::string> Names(std::string_view service) const;
    void Clear() { records_.clear(); }

    int DeliverHeld() { return answers_.DeliverHeld(); }
    size_t HeldCount() const { return answers_.HeldCount(); }
    void JoinThreads() { answers_.JoinThreads(); }

private:
    std::vector<AnalyticsRecord> records_;
    ScriptedAnswers answers_;
};

}  // namespace hm::sdk
