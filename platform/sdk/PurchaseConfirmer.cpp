/*
 * Answers purchase questions from a prepared queue, then from a fixed fallback.
 */
#include "platform/sdk/PurchaseConfirmer.h"

namespace hm::sdk {

void ScriptedPurchaseConfirmer::Ask(const StoreProduct& product, std::function<void(const ConfirmerAnswer&)> answer) {
    asked.push_back(product.id);
    ConfirmerAnswer next = whenEmpty;
    if (!script.empty()) {
        // Copied and popped before answer runs, so a nested Ask gets the following entry.
        next = script.front();
        script.pop_front();
    }
    if (next.decision != PurchaseDecision::Never) answer(next);
}

}  // namespace hm::sdk
