/*
 * Carries changes through the dependency graph in two steps: writes only mark nodes, while reads
 * and passes recompute them. A changed node marks its direct observers Dirty, and PropagateCheck
 * marks those further down Check, meaning a source may have changed. Reads made under a current
 * frame are gathered by ReportRead, and Relink turns them into links held on both sides. Scheduled
 * nodes wait in one global queue, which Runtime::Run works through after the releases, where
 * unobserved nodes may drop their sources. Both queues hold raw pointers, so a node takes itself
 * out before it dies.
 */
#include "platform/reactive/detail/ReactiveNode.h"

#include "platform/core/Log.h"
#include "platform/reactive/Runtime.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

namespace hm::reactive::detail {

// All of the graph's mutable global state; main thread only.
struct Runtime {
    std::vector<ScheduledNode*> pending;  // null slots are nodes that left the queue
    std::vector<Node*> releases;
    std::unordered_map<Node*, std::shared_ptr<Node>> owned;
    std::uint64_t pass = 0;
    bool running = false;

    static void Enqueue(ScheduledNode* node) {
        node->scheduled_ = true;
        node->slot_ = Get().pending.size();
        Get().pending.push_back(node);
    }

    static Runtime& Get() {
        // Never destroyed: nodes held by statics may unlink after main returns.
        static Runtime* runtime = new Runtime;
        return *runtime;
    }

    void Run();
    void Reset();
};

namespace {
// Moves the last element into the gap, so order is not kept. Removing one entry is enough because
// ReportRead drops duplicates.
void EraseOne(std::vector<Node*>& nodes, Node* node) {
    auto it = std::find(nodes.begin(), nodes.end(), node);
    if (it == nodes.end()) return;
    *it = nodes.back();
    nodes.pop_back();
}
}  // namespace

Node::~Node() {
    UnlinkSources();
    UnlinkObservers();
    CancelRelease(this);
}

void Node::ReportRead() {
    TrackingFrame* frame = currentFrame;
    if (frame == nullptr || frame->observer == this) return;
    auto& reads = frame->reads;
    // Repeated reads in a loop often hit the newest entry, which spares the full search.
    if (!reads.empty() && reads.back() == this) return;
    if (std::find(reads.begin(), reads.end(), this) != reads.end()) return;
    reads.push_back(this);
}

void Node::NotifyChanged() {
    // MarkDirty never edits this list, so indices stay valid.
    for (size_t i = 0; i < observers_.size(); ++i) observers_[i]->MarkDirty();
}

void Node::MarkDirty() {
    if (state_ == NodeState::Dirty) return;
    bool wasClean = state_ == NodeState::Clean;
    state_ = NodeState::Dirty;
    // A node in Check has already told its observers, so turning it Dirty is silent.
    if (wasClean) OnStale();
}

void Node::MarkCheck() {
    if (state_ != NodeState::Clean) return;
    state_ = NodeState::Check;
    OnStale();
}

void Node::PropagateCheck() {
    for (size_t i = 0; i < observers_.size(); ++i) observers_[i]->MarkCheck();
}

void Node::Relink(std::vector<Node*>& reads) {
    // With sources A, B and new reads B, C, A loses this observer, C gains it and B is untouched,
    // so B is not queued for release.
    for (Node* source : sources_) {
        if (std::find(reads.begin(), reads.end(), source) == reads.end()) source->RemoveObserver(this);
    }
    for (Node* source : reads) {
        if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
            source->observers_.push_back(this);
            // It has an observer again, so a queued release no longer applies.
            CancelRelease(source);
        }
    }
    sources_.swap(reads);
}

void Node::RemoveObserver(Node* observer) {
    EraseOne(observers_, observer);
    if (observers_.empty()) QueueRelease(this);
}

void Node::UnlinkSources() {
    for (Node* source : sources_) source->RemoveObserver(this);
    sources_.clear();
}

void Node::UnlinkObservers() {
    auto observers = std::move(observers_);
    observers_.clear();
    for (Node* observer : observers) {
        // Unlinked before marking, so the observer no longer points at a node that may be being
        // destroyed.
        EraseOne(observer->sources_, this);
        observer->MarkDirty();
    }
}

ScheduledNode::~ScheduledNode() { Unschedule(); }

bool ScheduledNode::ResolveStale() {
    // Say this node reads c = a / 10 in integers: a going from 12 to 15 leaves it in Check, c
    // recomputes to 1 again, and it returns to Clean without running.
    if (state_ == NodeState::Check) {
        try {
            for (size_t i = 0; i < sources_.size() && state_ == NodeState::Check; ++i) sources_[i]->Actualize();
        } catch (const std::exception&) {
            // Let the body run: it reads the failing source again and reports the error itself.
            state_ = NodeState::Dirty;
        }
        if (state_ == NodeState::Check) state_ = NodeState::Clean;
    }
    return state_ == NodeState::Dirty;
}

void ScheduledNode::Schedule() {
    if (!scheduled_) Runtime::Enqueue(this);
}

void ScheduledNode::Unschedule() {
    if (!scheduled_) return;
    scheduled_ = false;
    auto& pending = Runtime::Get().pending;
    // Cleared rather than erased, because the slot_ of other nodes and the loop in Run depend on
    // positions.
    if (slot_ < pending.size() && pending[slot_] == this) pending[slot_] = nullptr;
}

void QueueRelease(Node* node) {
    if (node->releaseSlot_ != Node::kNoSlot) return;
    auto& releases = Runtime::Get().releases;
    node->releaseSlot_ = releases.size();
    releases.push_back(node);
}

void CancelRelease(Node* node) {
    if (node->releaseSlot_ == Node::kNoSlot) return;
    Runtime::Get().releases[node->releaseSlot_] = nullptr;
    node->releaseSlot_ = Node::kNoSlot;
}

void Own(std::shared_ptr<Node> node) {
    Node* key = node.get();
    Runtime::Get().owned.emplace(key, std::move(node));
}

void Disown(Node* node) {
    auto& owned = Runtime::Get().owned;
    auto it = owned.find(node);
    if (it == owned.end()) return;
    auto keep = std::move(it->second);  // destroy after the map is consistent again
    owned.erase(it);
}

void Runtime::Run() {
    if (running) return;  // called from inside a reaction: the running pass covers it
    running = true;
    TrackingFrame* savedFrame = currentFrame;
    // A caller's tracking frame must not record reads made by this pass.
    currentFrame = nullptr;
    ++pass;
    // Releasing may queue further releases (a source losing its last observer).
    for (size_t i = 0; i < releases.size(); ++i) {
        Node* node = releases[i];
        if (node == nullptr) continue;
        releases[i] = nullptr;
        // Reset before the call so the node can be queued again.
        node->releaseSlot_ = Node::kNoSlot;
        node->ReleaseIfUnobserved();
    }
    releases.clear();
    // Nodes that already ran in this pass stay queued for the next one.
    for (size_t i = 0; i < pending.size(); ++i) {
        ScheduledNode* node = pending[i];
        if (node == nullptr || node->lastPass_ == pass) continue;
        pending[i] = nullptr;
        node->scheduled_ = false;
        node->lastPass_ = pass;
        try {
            node->Execute();
        } catch (const std::exception& error) {
            hm::core::Log::Error("Reactive", "'" + node->DebugName() + "' failed: " + error.what());
        } catch (...) {
            hm::core::Log::Error("Reactive", "'" + node->DebugName() + "' failed with an unknown exception");
        }
    }
    // If A is scheduled again while B runs, the queue [A, B] becomes [null, null, A]; A is skipped
    // by its pass number and moves to slot 0 here.
    size_t kept = 0;
    for (ScheduledNode* node : pending) {
        if (node == nullptr) continue;
        node->slot_ = kept;
        pending[kept++] = node;
    }
    pending.resize(kept);
    currentFrame = savedFrame;
    running = false;
}

void Runtime::Reset() {
    for (auto* node : pending) {
        // Nodes that outlive the reset must be able to enqueue again.
        if (node != nullptr) node->scheduled_ = false;
    }
    pending.clear();
    auto reactions = std::move(owned);
    owned.clear();
    reactions.clear();
    // Releases come last, since destroying reactions unlinks their sources and may queue more.
    for (auto* node : releases) {
        if (node != nullptr) node->releaseSlot_ = Node::kNoSlot;
    }
    releases.clear();
    currentFrame = nullptr;
    running = false;
}

}  // namespace hm::reactive::detail

namespace hm::reactive {

void Recompute() { detail::Runtime::Get().Run(); }

size_t PendingCount() {
    const auto& pending = detail::Runtime::Get().pending;
    return static_cast<size_t>(std::count_if(pending.begin(), pending.end(), [](auto* n) { return n != nullptr; }));
}

void ResetForTests() { detail::Runtime::Get().Reset(); }

}  // namespace hm::reactive
