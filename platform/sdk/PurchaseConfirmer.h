#pragma once
// Where a local store's purchase gets the player's decision: confirm, cancel, or a failure of
// the payment. The desktop shows a dialog; headless runs and tests answer from a script.
//
// The answer may come inside `Ask` or later (the dialog answers when the player clicks); a
// confirmer that never answers leaves the purchase waiting, as a player who walks away does.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/InAppStore.h"

namespace hm::sdk {

enum class PurchaseDecision { Confirm, Cancel, Fail, Never };

struct ConfirmerAnswer {
    PurchaseDecision decision = PurchaseDecision::Confirm;
    PurchaseFailureReason failReason = PurchaseFailureReason::PaymentDeclined;  // with Fail
};

class IPurchaseConfirmer {
public:
    virtual ~IPurchaseConfirmer() = default;
    // Asks about buying `product`; calls `answer` at most once, never with `Never`.
    virtual void Ask(const StoreProduct& product, std::function<void(const ConfirmerAnswer&)> answer) = 0;
};

// Answers each question with the next scripted answer, at once; `whenEmpty` once the script is
// used up. Remembers which products it was asked about.
class ScriptedPurchaseConfirmer final : public IPurchaseConfirmer {
public:
    std::deque<ConfirmerAnswer> script;
    ConfirmerAnswer whenEmpty{};
    std::vector<std::string> asked;

    void Ask(const StoreProduct& product, std::function<void(const ConfirmerAnswer&)> answer) override;
};

}  // namespace hm::sdk
