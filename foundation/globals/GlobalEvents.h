#pragma once
// The event kinds. Every game event derives from `NextFrameEvent<Args>`: raised only with
// `NextFrame`; its own `Publish` throws, while the base `Publish` stays reachable through a
// `BaseGlobalEvent<T>&`.

#include <string>

#include "foundation/globals/BaseGlobalEvent.h"
#include "foundation/numeric/BigDouble.h"
#include "platform/core/Exceptions.h"

namespace Skerrow::Globals {

template <typename T>
class NextFrameEvent : public BaseGlobalEvent<T> {
public:
    using BaseGlobalEvent<T>::BaseGlobalEvent;
    [[noreturn]] void Publish(T) { throw hm::core::InvalidOperationException("Publish() on NextFrameEvent not supported"); }
};

template <typename T>
class PublishEvent : public BaseGlobalEvent<T> {
public:
    using BaseGlobalEvent<T>::BaseGlobalEvent;
    [[noreturn]] void NextFrame(T) { throw hm::core::InvalidOperationException("NextFrame() on PublishEvent not supported"); }
};

class GlobalEventInt : public BaseGlobalEvent<int> {
public:
    using BaseGlobalEvent<int>::BaseGlobalEvent;
};

// An event without a payload: every entry of its batch is -1.
class GlobalEvent : public GlobalEventInt {
public:
    using GlobalEventInt::GlobalEventInt;
    using GlobalEventInt::NextFrame;
    using GlobalEventInt::Publish;
    void Publish() { GlobalEventInt::Publish(-1); }
    void NextFrame() { GlobalEventInt::NextFrame(-1); }
};

class GlobalEventBool : public BaseGlobalEvent<bool> {
public:
    using BaseGlobalEvent<bool>::BaseGlobalEvent;
};

class GlobalEventFloat : public BaseGlobalEvent<float> {
public:
    using BaseGlobalEvent<float>::BaseGlobalEvent;
};

class GlobalEventString : public BaseGlobalEvent<std::string> {
public:
    using BaseGlobalEvent<std::string>::BaseGlobalEvent;
};

class GlobalEventBigDouble : public BaseGlobalEvent<Skerrow::Numeric::BigDouble> {
public:
    using BaseGlobalEvent<Skerrow::Numeric::BigDouble>::BaseGlobalEvent;
};

}  // namespace Skerrow::Globals
