#pragma once
// A reactive value that lives inside a component, system or row: not named, not saved, no
// frame-end callbacks. Its atom is created at first access, from the default.

#include <utility>

#include "foundation/globals/VariableEquality.h"
#include "platform/reactive/Atom.h"

namespace Skerrow {

template <typename T>
class InlineVariable {
public:
    InlineVariable() = default;
    explicit InlineVariable(T defaultValue) : defaultValue_(std::move(defaultValue)) {}

    const T& Value() const { return AtomValue().Value(); }
    void SetValue(T value) { AtomValue().SetValue(std::move(value)); }
    const hm::reactive::Atom<T>& AtomValue() const {
        if (atom_.IsEmpty()) atom_ = hm::reactive::Atom<T>("[InlineVariable]", defaultValue_);
        return atom_;
    }
    const T& DefaultValue() const { return defaultValue_; }

private:
    T defaultValue_{};
    mutable hm::reactive::Atom<T> atom_;
};

}  // namespace Skerrow
