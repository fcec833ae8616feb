/*
 * Turns a global key's element into its state, and describes keys for log messages.
 */
#include "platform/ui/core/Key.h"

#include "platform/ui/core/Element.h"

namespace hm::ui {

// Defined here because Key.h only forward-declares Element.
State* detail::StateOfElement(Element* element) { return element ? element->OwnState() : nullptr; }

std::string Key::DebugText() const {
    if (global_) return "[global " + (global_->debugName.empty() ? std::string("key") : global_->debugName) + "]";
    if (hasLocal_) return "'" + local_ + "'";
    return "[no key]";
}

}  // namespace hm::ui
