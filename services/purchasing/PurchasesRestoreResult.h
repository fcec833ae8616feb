/*
 * Models a restore's outcome as one of two final classes behind a shared pointer to const. The
 * factories build them, and callers tell them apart through As or Is. Objects cannot change once
 * made, so several holders can share one.
 */
#pragma once
// The outcome of a restore: the number of store products the player owns afterwards, or a
// failure with a message. Tell the kinds apart by kind.

#include <cstdint>
#include <memory>
#include <string>

namespace Brindlewick::Modules::Purchasing {

class PurchasesRestoreResult;
using PurchasesRestoreResultPtr = std::shared_ptr<const PurchasesRestoreResult>;

class PurchasesRestoreResult {
public:
    virtual ~PurchasesRestoreResult() = default;

    static PurchasesRestoreResultPtr Restored(int32_t count);
    static PurchasesRestoreResultPtr Failed(std::string message);

    // Gives null for the other kind: on a Failed result, As<PurchasesRestored>() is null. The
    // pointer does not own the object, so keep the PurchasesRestoreResultPtr while using it.
    template <class Kind>
    const Kind* As() const {
        return dynamic_cast<const Kind*>(this);
    }
    template <class Kind>
    bool Is() const {
        return As<Kind>() != nullptr;
    }
    // "Restored(<count>)" or "Failed(<message>)", for logs.
    virtual std::string ToString() const = 0;

private:
    // Private, so only the friends below can derive from this class; a new kind must be added to
    // them.
    PurchasesRestoreResult() = default;
    friend class PurchasesRestored;
    friend class PurchasesRestoreFailed;
};

class PurchasesRestored final : public PurchasesRestoreResult {
public:
    // The count is stored unchecked; zero is still a success, not a failure.
    explicit PurchasesRestored(int32_t restoredPurchases) : restoredPurchases_(restoredPurchases) {}
    int32_t RestoredPurchases() const { return restoredPurchases_; }
    std::string ToString() const override { return "Restored(" + std::to_string(restoredPurchases_) + ")"; }

private:
    int32_t restoredPurchases_;
};

class PurchasesRestoreFailed final : public PurchasesRestoreResult {
public:
    explicit PurchasesRestoreFailed(std::string errorMessage) : errorMessage_(std::move(errorMessage)) {}
    const std::string& ErrorMessage() const { return errorMessage_; }
    std::string ToString() const override { return "Failed(" + errorMessage_ + ")"; }

private:
    std::string errorMessage_;
};

// Defined down here because make_shared needs the complete derived class; inline lets several
// source files include the header.
inline PurchasesRestoreResultPtr PurchasesRestoreResult::Restored(int32_t count) {
    return std::make_shared<const PurchasesRestored>(count);
}
inline PurchasesRestoreResultPtr PurchasesRestoreResult::Failed(std::string message) {
    return std::make_shared<const PurchasesRestoreFailed>(std::move(message));
}

}  // namespace Brindlewick::Modules::Purchasing
