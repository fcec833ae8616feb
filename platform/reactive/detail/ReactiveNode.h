#pragma once
// Internals of the reactive graph; include Atom.h, Computed.h or Reaction.h instead.
//
// Every atom, computed value and reaction is a node. Sources keep raw pointers to their
// observers and observers to their sources; a node unlinks itself on both sides when it is
// destroyed, so no edge outlives either end. A write marks direct observers Dirty and everything
// further down Check; a read of a Check node first brings its sources up to date and recomputes
// only if one of them really changed (so a diamond recomputes once, and an equal result stops
// the wave). Reactions and waits are queued and run at `Recompute()`.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hm::reactive::detail {

enum class NodeState : std::uint8_t { Clean, Check, Dirty };

class Node;

// The computation currently recording what it reads; null outside computations and inside
// untracked scopes.
struct TrackingFrame {
    Node* observer = nullptr;
    std::vector<Node*> reads;
};
inline TrackingFrame* currentFrame = nullptr;

// Read lists waiting for the next computation. A recompute takes one, and the node's old source
// list comes back in its place (the two are swapped), so a steady recompute allocates nothing.
inline std::vector<std::vector<Node*>> spareReads;

class Node {
public:
    explicit Node(std::string debugName) : debugName_(std::move(debugName)) {}
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& DebugName() const { return debugName_; }
    NodeState State() const { return state_; }
    size_t ObserverCount() const { return observers_.size(); }
    size_t SourceCount() const { return sources_.size(); }

    // Records this node as a source of the running computation.
    void ReportRead();
    // This node's value changed: direct observers must recompute.
    void NotifyChanged();
    // Brings a Check or Dirty node up to date; no-op for atoms.
    virtual void Actualize() {}
    // Queued by QueueRelease(): drop the sources if still unobserved and Dirty.
    virtual void ReleaseIfUnobserved() {}

    void MarkDirty();
    void MarkCheck();

protected:
    // Called when the node leaves Clean: computeds pass Check on, reactions get queued.
    virtual void OnStale() {}
    // Runs `body` recording its reads, then makes those reads this node's sources.
    template <class F>
    void Track(F&& body);
    void Relink(std::vector<Node*>& reads);
    void UnlinkSources();
    void UnlinkObservers();
    void PropagateCheck();

    std::vector<Node*> observers_;
    std::vector<Node*> sources_;
    NodeState state_ = NodeState::Clean;
    std::string debugName_;

private:
    friend struct Runtime;
    friend void QueueRelease(Node* node);
    friend void CancelRelease(Node* node);
    void RemoveObserver(Node* observer);
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    size_t releaseSlot_ = kNoSlot;  // place in the runtime's release list
};

template <class F>
void Node::Track(F&& body) {
    TrackingFrame frame{this, {}};
    if (!spareReads.empty()) {
        frame.reads.swap(spareReads.back());
        spareReads.pop_back();
    }
    frame.reads.reserve(sources_.size());
    TrackingFrame* saved = currentFrame;
    currentFrame = &frame;
    auto relink = [&] {
        currentFrame = saved;
        Relink(frame.reads);  // frame.reads now holds the old sources
        frame.reads.clear();
        spareReads.push_back(std::move(frame.reads));
    };
    try {
        body();
    } catch (...) {
        relink();
        throw;
    }
    relink();
}

// Observers that run at the per-frame recompute: reactions and reactive waits.
class ScheduledNode : public Node {
public:
    using Node::Node;
    ~ScheduledNode() override;
    // Called by Recompute() for a queued node. May destroy the node when it returns.
    virtual void Execute() = 0;

protected:
    void OnStale() override { Schedule(); }
    // Settles a Check by bringing the sources up to date; true when the node must run.
    bool ResolveStale();
    void Schedule();
    void Unschedule();

private:
    friend struct Runtime;
    bool scheduled_ = false;
    size_t slot_ = 0;
    std::uint64_t lastPass_ = 0;
};

// Computeds that may drop their sources while nobody observes them (see Computed.h).
void QueueRelease(Node* node);
void CancelRelease(Node* node);

// Reactions are owned by the runtime until their lifetime ends or ResetForTests().
void Own(std::shared_ptr<Node> node);
void Disown(Node* node);

}  // namespace hm::reactive::detail
