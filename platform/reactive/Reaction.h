#pragma once
// Side effects that follow reactive values.
//
//   Reaction::Create(lifetime, [this] { label = Format(gems.Value()); }, "GemsLabel");
//   Reaction::Create(lifetime, [this] { return selected.Value(); },
//                    [this](const std::string& key) { Open(key); }, "SelectedConstruction");
//
// The first form runs its effect at creation, recording what it reads, and again at the next
// Recompute() after any of that changed. The second form tracks only `data`; `effect` runs
// untracked at creation with the first value and at Recompute() whenever `data` gives a new
// value. Re-runs happen only at Recompute(), at most once per call. The reaction lives until its
// lifetime ends or Dispose(); the returned handle is optional. An exception from a re-run is
// logged as "[Reactive] '<name>' failed: <message>"; from the first run it reaches the creator.

#include "platform/reactive/Lifetime.h"
#include "platform/reactive/UntrackedScope.h"
#include "platform/reactive/detail/Equality.h"
#include "platform/reactive/detail/ReactiveNode.h"

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace hm::reactive {

namespace detail {
class ReactionNode final : public ScheduledNode, public std::enable_shared_from_this<ReactionNode> {
public:
    ReactionNode(std::function<void()> body, std::string debugName)
        : ScheduledNode(std::move(debugName)), body_(std::move(body)) {}
    ~ReactionNode() override { registration_.Dispose(); }

    void Run();
    void Execute() override;
    void Dispose();
    bool disposed_ = false;
    LifetimeRegistration registration_;

private:
    std::function<void()> body_;
    bool running_ = false;
};
}  // namespace detail

class Reaction {
public:
    Reaction() = default;

    static Reaction Create(Lifetime lifetime, std::function<void()> effect, std::string debugName = {});

    template <class Data, class Effect>
        requires std::invocable<Data&> &&
                 std::invocable<Effect&, const std::decay_t<std::invoke_result_t<Data&>>&>
    static Reaction Create(Lifetime lifetime, Data data, Effect effect, std::string debugName = {}) {
        using T = std::decay_t<std::invoke_result_t<Data&>>;
        auto last = std::make_shared<std::optional<T>>();
        return Create(
            std::move(lifetime),
            [data = std::move(data), effect = std::move(effect), last]() mutable {
                T next = data();
                if (*last && SameValue(**last, next)) return;
                *last = std::move(next);
                UntrackedScope untracked;
                effect(**last);
            },
            std::move(debugName));
    }

    bool IsDisposed() const;
    void Dispose();

private:
    explicit Reaction(std::weak_ptr<detail::ReactionNode> node) : node_(std::move(node)) {}
    std::weak_ptr<detail::ReactionNode> node_;

    template <class U>
    static bool SameValue(const U& a, const U& b) {
        return detail::SameValue(a, b);
    }
};

}  // namespace hm::reactive
