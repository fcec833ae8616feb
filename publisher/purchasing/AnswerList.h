#pragma once
// The subscriber list of a purchasing notification whose handlers answer (a core signal's
// handlers cannot): handlers by token, called in the order they were added; the last handler to
// answer wins.
//
//   AnswerList<bool(const PurchaseEventArgs&, IAPValidationResult)> validated;
//   const auto token = validated.Add([](const PurchaseEventArgs&, IAPValidationResult) { return false; });
//   std::optional<bool> answer = validated.Invoke(args, IAPValidationResult::Passed);   // none: no handler
//   validated.Remove(token);
//
// Handlers may add and remove during a call: the call runs the handlers that were there when it
// began and are still there. A handler that throws is logged ("[<tag>] ...") and gives no
// answer; the rest still run, since the store must never see the game's exceptions. Main
// thread only.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace Quenmark {

template <class Signature>
class AnswerList;

template <class R, class... Args>
class AnswerList<R(Args...)> {
public:
    using Handler = std::function<R(Args...)>;
    using Token = std::uint64_t;

    explicit AnswerList(std::string tag = "Purchaser") : tag_(std::move(tag)) {}

    // A null handler is not added (its token removes nothing).
    Token Add(Handler handler) {
        const Token token = ++lastToken_;
        if (handler) entries_.push_back({token, std::move(handler)});
        return token;
    }
    bool Remove(Token token) {
        return std::erase_if(entries_, [token](const Entry& entry) { return entry.token == token; }) != 0;
    }
    bool Empty() const { return entries_.empty(); }
    size_t Count() const { return entries_.size(); }

    std::optional<R> Invoke(Args... args) {
        const std::vector<Entry> running = entries_;
        std::optional<R> answer;
        for (const Entry& entry : running) {
            if (!Contains(entry.token)) continue;
            try {
                answer = entry.handler(args...);
            } catch (const std::exception& error) {
                hm::core::Log::Error(tag_, std::string("A purchasing handler failed: ") + error.what());
            }
        }
        return answer;
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };

    bool Contains(Token token) const {
        for (const Entry& entry : entries_)
            if (entry.token == token) return true;
        return false;
    }

    std::string tag_;
    Token lastToken_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace Quenmark
