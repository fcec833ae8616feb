#pragma once
// How a fake outside service answers a call, shared by the fakes of this folder: at once (inside
// the call), held until the test calls `DeliverHeld()`, never, or from another thread, as a real
// service's callback may arrive. Callers of a real service must post an answer that comes from
// another thread to the main thread (see MainThreadQueue); tests check that they do.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hm::sdk {

enum class AnswerMode { Immediate, Held, Never, OtherThread };

class ScriptedAnswers {
public:
    ScriptedAnswers() = default;
    ScriptedAnswers(const ScriptedAnswers&) = delete;
    ScriptedAnswers& operator=(const ScriptedAnswers&) = delete;
    // Waits for the answers still running on other threads.
    ~ScriptedAnswers();

    // Runs, keeps or drops `answer` according to `mode`. An `OtherThread` answer starts on a new
    // thread at once; `JoinThreads()` waits until every such answer has run.
    void Answer(AnswerMode mode, std::function<void()> answer);

    // Runs the answers held so far, in order; answers held while they run wait for the next call.
    // Returns how many ran.
    int DeliverHeld();
    size_t HeldCount() const;

    // Blocks until every answer started on another thread has finished (a join, not a sleep).
    void JoinThreads();

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> held_;
    std::vector<std::thread> threads_;
};

}  // namespace hm::sdk
