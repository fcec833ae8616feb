#pragma once
// The publisher layer's purchasing entry point: a static front to its one store listener
// (VantorPurchaser.h). The game's purchasing provider is its one caller.
//
//   Purchaser::OnPurchasingInitializeSuccess().Subscribe([](IStoreController& store, IExtensionProvider&) { ... });
//   Purchaser::AddOnPurchasingValidationSuccess([](const PurchaseEventArgs& args, IAPValidationResult) {
//       return false;                                   // false: the listener confirms the purchase
//   });
//   Purchaser::Initialize(products, nullptr);           // the platform's store
//   Purchaser::PurchaseProduct("gems_pile", std::nullopt, std::nullopt, false);
//
// `Initialize` makes the listener and starts the store once; later calls are ignored, also while
// the store is still starting. The two initialization lists are the facade's own and take effect
// at once: on success the success handlers run first, then `Initialized` completes true; on
// failure `Initialized` completes false first, then the failure handlers run with a text that
// begins with the store's reason name (the message, when there is one, after "\nDetails: ").
// The other subscriptions and the calls wait for a successful initialization (they apply at once
// after it) and run in the order they were made; after a failed one they never run. A token of
// a waiting subscription can be removed before it applies. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "publisher/core/promise/BinOnce.h"
#include "publisher/purchasing/VantorPurchaser.h"

namespace Quenmark {

class Purchaser {
public:
    // Stands for a deferred subscription; unique among the facade's.
    using Token = std::uint64_t;

    static void Initialize(const std::vector<CrossPlatformProduct>& products,
                           std::shared_ptr<ConfigurationBuilder> builder);
    // Completed true when the store initialized, false when it failed.
    static IBinOnce<>& Initialized();

    static OnPurchasingInitializeSuccessHandler& OnPurchasingInitializeSuccess();
    static OnPurchasingInitializeFailedHandler& OnPurchasingInitializeFailed();

    // Applied to the listener's list of the same name once the store has initialized.
    static Token AddOnProductPurchaseSuccess(OnPurchasingProcessResult::Handler handler);
    static void RemoveOnProductPurchaseSuccess(Token token);
    static Token AddOnProductPurchaseFailed(OnProductPurchaseFailedHandler::Handler handler);
    static void RemoveOnProductPurchaseFailed(Token token);
    static Token AddOnPurchasingValidationSuccess(OnPurchasingValidationResult::Handler handler);
    static void RemoveOnPurchasingValidationSuccess(Token token);
    static Token AddOnPurchasingValidationFailed(OnPurchasingValidationResult::Handler handler);
    static void RemoveOnPurchasingValidationFailed(Token token);

    static void PurchaseProduct(const std::string& productId, const std::optional<EconomyChange>& econ,
                                const std::optional<std::string>& offerId, bool isFeatured);
    static void ConfirmPendingPurchase(const hm::sdk::StoreProduct& product);
    static void RestorePurchases(std::function<void(bool)> callback);
    // The purchase cache's entry (PurchaseCacheManager.h).
    static TransactionInfo GetTransactionInfo(const std::string& transactionId);

    // The listener; null before `Initialize`.
    static std::shared_ptr<VantorPurchaser> InternalPurchaser();
    // Drops the listener, the promise, every subscription and every waiting call.
    static void ResetForTests();
};

}  // namespace Quenmark
