#pragma once
// A reference to an engine object that knows when the object is gone: `Get()` returns nullptr
// (and the ref compares false) from the moment the object is destroyed. Hold a `Ref` wherever
// an object is kept across frames; a raw pointer is only safe within the current call.

#include <memory>
#include <type_traits>

#include "platform/engine/scene/Object.h"

namespace hm::engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object), life_(object ? object->LifeToken() : nullptr) {}
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return life_ && *life_ ? object_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when the ref once pointed at an object that is now gone.
    bool IsDestroyed() const { return life_ && !*life_; }
    void Reset() {
        object_ = nullptr;
        life_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* object_ = nullptr;
    std::shared_ptr<bool> life_;
};

}  // namespace hm::engine
