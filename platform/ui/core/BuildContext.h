#pragma once
// A build context is a widget's place in the mounted tree. States and builders use it to find
// what is above them: `FindState<T>()` is the `Of(context)` pattern (the nearest state of a type,
// starting with the context's own state and going up through the parents).

#include "platform/reactive/Lifetime.h"

namespace hm::ui {

class State;
class UiRuntime;

class BuildContext {
public:
    virtual ~BuildContext() = default;

    // The state of this place, or null when the widget here has none.
    virtual State* OwnState() const = 0;
    virtual BuildContext* ParentContext() const = 0;
    virtual UiRuntime& Runtime() const = 0;
    // The lifetime of the nearest state at or above this place (ends when it is disposed).
    virtual hm::reactive::Lifetime Lifetime() const = 0;

    template <class T>
    T* FindState() const {
        for (const BuildContext* context = this; context; context = context->ParentContext())
            if (T* found = dynamic_cast<T*>(context->OwnState())) return found;
        return nullptr;
    }
    // The nearest state of type T strictly above this place.
    template <class T>
    T* FindAncestorState() const {
        const BuildContext* parent = ParentContext();
        return parent ? parent->FindState<T>() : nullptr;
    }
};

}  // namespace hm::ui
