/*
 * Routes a scripted answer to the caller's own stack, a queue, a new thread or nowhere. The mutex
 * guards just the queue and the thread list and is not held while an answer runs or a thread is
 * joined, so an answer can itself call `Answer` without deadlock.
 */
#include "platform/sdk/ScriptedAnswers.h"

namespace hm::sdk {

ScriptedAnswers::~ScriptedAnswers() { JoinThreads(); }

void ScriptedAnswers::Answer(AnswerMode mode, std::function<void()> answer) {
    switch (mode) {
        case AnswerMode::Immediate:
            answer();
            break;
        case AnswerMode::Held: {
            std::lock_guard lock(mutex_);
            held_.push_back(std::move(answer));
            break;
        }
        case AnswerMode::Never:
            break;
        case AnswerMode::OtherThread: {
            std::thread thread(std::move(answer));
            std::lock_guard lock(mutex_);
            threads_.push_back(std::move(thread));
            break;
        }
    }
}

int ScriptedAnswers::DeliverHeld() {
    std::deque<std::function<void()>> now;
    {
        std::lock_guard lock(mutex_);
        now.swap(held_);
    }
    for (auto& answer : now) answer();
    // `now` belongs to this call alone, so its size still counts what ran even when those answers
    // queued more.
    return static_cast<int>(now.size());
}

size_t ScriptedAnswers::HeldCount() const {
    std::lock_guard lock(mutex_);
    return held_.size();
}

void ScriptedAnswers::JoinThreads() {
    // An answer may start further answers on other threads; join until none is left.
    for (;;) {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            threads.swap(threads_);
        }
        if (threads.empty()) return;
        for (auto& thread : threads) thread.join();
    }
}

}  // namespace hm::sdk
