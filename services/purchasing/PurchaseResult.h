#pragma once
// The outcome of one purchase: succeeded (with a copy of the product's row), cancelled, or
// failed with a message; and nothing else.
//
//   PurchaseResultPtr result = co_await purchasing.Purchase("gems_sack");
//   if (const auto* ok = result->As<PurchaseSucceed>()) Grant(ok->ProductDef());
//
// Tell results apart by kind, never by identity: every factory call makes a new object.

#include <memory>
#include <string>

#include "data/purchasing/ProductDef.h"

namespace Brindlewick::Modules::Purchasing {

class PurchaseResult;
using PurchaseResultPtr = std::shared_ptr<const PurchaseResult>;

class PurchaseResult {
public:
    virtual ~PurchaseResult() = default;

    static PurchaseResultPtr Succeed(const ::Brindlewick::Modules::Purchasing::ProductDef& productDef);
    static PurchaseResultPtr Cancelled();
    static PurchaseResultPtr Failed(std::string message);

    template <class Kind>
    const Kind* As() const {
        return dynamic_cast<const Kind*>(this);
    }
    template <class Kind>
    bool Is() const {
        return As<Kind>() != nullptr;
    }
    // "Succeed(<key>)", "Cancelled" or "Failed(<message>)", for logs.
    virtual std::string ToString() const = 0;

private:
    // Only the three kinds below derive from it.
    PurchaseResult() = default;
    friend class PurchaseSucceed;
    friend class PurchaseCancelled;
    friend class PurchaseFailed;
};

class PurchaseSucceed final : public PurchaseResult {
public:
    explicit PurchaseSucceed(::Brindlewick::Modules::Purchasing::ProductDef productDef)
        : productDef_(std::move(productDef)) {}
    // The bought product's row; all empty when the product table does not list it.
    const ::Brindlewick::Modules::Purchasing::ProductDef& ProductDef() const { return productDef_; }
    std::string ToString() const override { return "Succeed(" + productDef_.key + ")"; }

private:
    ::Brindlewick::Modules::Purchasing::ProductDef productDef_;
};

class PurchaseCancelled final : public PurchaseResult {
public:
    PurchaseCancelled() = default;
    std::string ToString() const override { return "Cancelled"; }
};

class PurchaseFailed final : public PurchaseResult {
public:
    explicit PurchaseFailed(std::string errorMessage) : errorMessage_(std::move(errorMessage)) {}
    const std::string& ErrorMessage() const { return errorMessage_; }
    std::string ToString() const override { return "Failed(" + errorMessage_ + ")"; }

private:
    std::string errorMessage_;
};

inline PurchaseResultPtr PurchaseResult::Succeed(const ::Brindlewick::Modules::Purchasing::ProductDef& productDef) {
    return std::make_shared<const PurchaseSucceed>(productDef);
}
inline PurchaseResultPtr PurchaseResult::Cancelled() { return std::make_shared<const PurchaseCancelled>(); }
inline PurchaseResultPtr PurchaseResult::Failed(std::string message) {
    return std::make_shared<const PurchaseFailed>(std::move(message));
}

}  // namespace Brindlewick::Modules::Purchasing
