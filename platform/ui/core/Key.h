#pragma once
// Keys give a widget an identity across rebuilds.
// - A local key (a text) keeps a child's state while its siblings are added, removed or reordered:
//   among the children of one parent, the old and the new child with equal type and key are the
//   same element.
// - A global key is an object of its own: at most one mounted element carries it, and a widget
//   built anywhere with that key takes over the element (and its state) that had it, even from
//   another parent, as long as the old one was dropped in the same frame. `CurrentState()` is the
//   mounted state, or null.

#include <memory>
#include <string>
#include <string_view>

namespace hm::ui {

class Element;
class State;

namespace detail {
struct GlobalKeyData {
    Element* element = nullptr;  // set while an element with this key is mounted
    std::string debugName;
};
State* StateOfElement(Element* element);
}  // namespace detail

class Key {
public:
    Key() = default;
    Key(std::string value) : local_(std::move(value)), hasLocal_(true) {}  // NOLINT: keys read as texts
    Key(const char* value) : Key(std::string(value)) {}                   // NOLINT
    explicit Key(std::shared_ptr<detail::GlobalKeyData> global) : global_(std::move(global)) {}

    bool IsNone() const { return !hasLocal_ && !global_; }
    bool IsGlobal() const { return static_cast<bool>(global_); }
    const std::string& Local() const { return local_; }
    detail::GlobalKeyData* Global() const { return global_.get(); }
    std::string DebugText() const;

    bool operator==(const Key& other) const {
        return hasLocal_ == other.hasLocal_ && local_ == other.local_ && global_ == other.global_;
    }

private:
    std::string local_;
    bool hasLocal_ = false;
    std::shared_ptr<detail::GlobalKeyData> global_;
};

template <class TState = State>
class GlobalKey {
public:
    explicit GlobalKey(std::string debugName = {}) : data_(std::make_shared<detail::GlobalKeyData>()) {
        data_->debugName = std::move(debugName);
    }
    // The mounted state with this key when it is a TState; null otherwise.
    TState* CurrentState() const { return dynamic_cast<TState*>(detail::StateOfElement(data_->element)); }
    Element* CurrentElement() const { return data_->element; }
    operator Key() const { return Key(data_); }  // NOLINT: a global key is a key
    bool operator==(const GlobalKey& other) const { return data_ == other.data_; }

private:
    std::shared_ptr<detail::GlobalKeyData> data_;
};

}  // namespace hm::ui
