/*
 * Runs a body under tracking and reruns it when a tracked source has really changed. Create owns
 * the node, ties it to the lifetime and runs it once; later runs come through Execute, until
 * Dispose gives up the owning reference.
 */
#include "platform/reactive/Reaction.h"

namespace hm::reactive {

namespace detail {

void ReactionNode::Run() {
    // MarkDirty ignores a node that is already Dirty, so the state is reset before the body can
    // change a source.
    state_ = NodeState::Clean;
    running_ = true;
    try {
        Track([this] { body_(); });
    } catch (...) {
        running_ = false;
        if (disposed_) body_ = nullptr;
        throw;
    }
    running_ = false;
    if (disposed_) {
        // Disposed from inside its own body.
        UnlinkSources();
        body_ = nullptr;
    }
}

void ReactionNode::Execute() {
    if (disposed_) return;
    if (!ResolveStale()) return;
    auto keep = shared_from_this();  // the body may end the reaction's lifetime
    Run();
}

void ReactionNode::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    Unschedule();
    UnlinkSources();
    // A running body must not be destroyed under itself; Run clears it afterwards.
    if (!running_) body_ = nullptr;
    registration_ = {};
    Disown(this);  // may destroy this node
}

}  // namespace detail

Reaction Reaction::Create(Lifetime lifetime, std::function<void()> effect, std::string debugName) {
    auto node = std::make_shared<detail::ReactionNode>(std::move(effect), std::move(debugName));
    if (lifetime.IsDisposed()) return Reaction(node);
    // Handles are weak, so this reference keeps the reaction alive.
    detail::Own(node);
    std::weak_ptr<detail::ReactionNode> weak = node;
    node->registration_ = lifetime.Register([weak] {
        if (auto reaction = weak.lock()) reaction->Dispose();
    });
    try {
        node->Run();
    } catch (...) {
        node->Dispose();
        throw;
    }
    return Reaction(node);
}

bool Reaction::IsDisposed() const {
    auto node = node_.lock();
    return node == nullptr || node->disposed_;
}

void Reaction::Dispose() {
    if (auto node = node_.lock()) node->Dispose();
}

}  // namespace hm::reactive
