/*
 * Drives a purchase from the game's request to the store's confirmation. PurchaseProduct parks the
 * offer, economy change and featured flag in the pending fields; ProcessPurchase moves them into
 * the cache, clears them and posts CompletePurchase, which looks them up there by transaction id.
 * The restoration flag rests at true, drops to false when a purchase is requested, and goes back
 * to true early if the delivered product was owned already. Requests are refused until
 * OnInitialized has set the controller. The object must be held by a shared_ptr, because the
 * posted completion finds it through a weak pointer.
 */
#include "publisher/purchasing/VantorPurchaser.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/Scheduler.h"
#include "publisher/SDK.h"
#include "publisher/core/events/IapEvents.h"
#include "publisher/core/events/SdkEvents.h"
#include "publisher/purchasing/VantorReceipt.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "Purchaser";

using hm::sdk::ProcessingResult;
using hm::sdk::ProductType;
using hm::sdk::StoreProduct;

// Pairs store names with the product's ids, leaving out stores for which it has none; a product
// with just an Android id yields one GooglePlay entry.
ConfigurationBuilder::IDs StoreIds(const CrossPlatformProduct& product) {
    ConfigurationBuilder::IDs ids;
    auto add = [&ids](const char* store, const CrossPlatformProduct::StoreId& id) {
        if (id) ids.emplace_back(store, *id);
    };
    add(StoreNames::AppleAppStore, product.IosId());
    add(StoreNames::GooglePlay, product.AndroidId());
    add(StoreNames::AmazonApps, product.AmazonId());
    add(StoreNames::WinRT, product.WindowsId());
    add(StoreNames::UDP, product.UdpId());
    return ids;
}

}  // namespace

// -------------------------------------------------------------------------------------------
// Set-up and initialization

VantorPurchaser::VantorPurchaser(const std::vector<CrossPlatformProduct>& products,
                                 std::shared_ptr<ConfigurationBuilder> builder) {
    _restoredPurchase = true;
    if (!builder) builder = ConfigurationBuilder::Instance(StandardPurchasingModule::Instance());
    SDK::Track(std::make_shared<ServiceWillInit>(kServiceName));
    onPurchasingInitializeSuccess_.Subscribe(
        [](IStoreController&, IExtensionProvider&) { SDK::Track(std::make_shared<ServiceDidInit>(kServiceName)); });
    onPurchasingInitializeFailed_.Subscribe(
        [](const std::string&) { SDK::Track(std::make_shared<ServiceFailedInit>(kServiceName)); });
    for (const CrossPlatformProduct& product : products)
        builder->AddProduct(product.ReferenceName(), product.ProductType(), StoreIds(product));
    _builder = std::move(builder);
}

VantorPurchaser::~VantorPurchaser() { *alive_ = false; }

void VantorPurchaser::Initialize() {
    IStoreController* store = _builder->Module().store;
    if (!store) {
        OnInitializeFailed(hm::sdk::InitializationFailureReason::PurchasingUnavailable, "No store to start");
        return;
    }
    try {
        store->Initialize(_builder->Catalogue(), *this);
    } catch (const std::exception& error) {
        // A store that refuses to start (started twice, a broken catalogue) is an unavailable one.
        hm::core::Log::Error(kTag, std::string("The store did not start: ") + error.what());
        OnInitializeFailed(hm::sdk::InitializationFailureReason::PurchasingUnavailable, error.what());
    }
}

void VantorPurchaser::OnInitialized() {
    _controller = _builder->Module().store;
    _extensions = _controller;
    // The owned set is filled before the handlers run, so that a purchase started from one of them
    // is compared with what was owned at start-up.
    RefreshOwnedSkus();
    onPurchasingInitializeSuccess_.InvokeIsolated(kTag, *_controller, *_extensions);
}

void VantorPurchaser::OnInitializeFailed(hm::sdk::InitializationFailureReason reason, const std::string& message) {
    std::string text(hm::sdk::ToString(reason));
    if (!message.empty()) text += "\nDetails: " + message;
    onPurchasingInitializeFailed_.InvokeIsolated(kTag, text);
}

// Rebuilds the set from the store's current receipts, so a product whose receipt is gone drops
// out.
void VantorPurchaser::RefreshOwnedSkus() {
    _ownedSKUs.clear();
    if (!_controller) return;
    for (const StoreProduct& product : _controller->All())
        if (product.hasReceipt) _ownedSKUs.insert(product.storeSpecificId);
}

// Can turn the flag from false to true, not back. A requested subscription whose store id is in
// the owned set turns it true; a consumable leaves it false even if its id is there. When the flag
// is already true the product is not looked at.
void VantorPurchaser::CheckIfProductRestored(const StoreProduct& product) {
    if (_restoredPurchase) return;
    _restoredPurchase = product.type != ProductType::Consumable && !product.storeSpecificId.empty() &&
                        _ownedSKUs.count(product.storeSpecificId) != 0;
}

// Returns to the idle state, where the flag is true: a delivery that comes without a new
// PurchaseProduct then counts as a restoration.
void VantorPurchaser::ClearPendingPurchase() {
    _pendingOfferId.reset();
    _pendingEconomyChange.reset();
    _pendingFeatureStatus = false;
    _restoredPurchase = true;
    _processingPurchase = false;
}

// -------------------------------------------------------------------------------------------
// Purchases

void VantorPurchaser::PurchaseProduct(const std::string& productId, const std::optional<EconomyChange>& econ,
                                      const std::optional<std::string>& offerId, bool isFeatured) {
    const StoreProduct* known = _controller ? _controller->WithId(productId) : nullptr;
    StoreProduct asked;
    asked.id = productId;
    // The refusal comes before the pending fields are touched, so the purchase under way keeps its
    // own offer and economy change.
    if (_processingPurchase || !_controller) {
        // Refused: the caller hears of it at once instead of waiting for an answer that never comes.
        const std::string reason(hm::sdk::ToString(_controller
                                                       ? hm::sdk::PurchaseFailureReason::ExistingPurchasePending
                                                       : hm::sdk::PurchaseFailureReason::PurchasingUnavailable));
        if (_processingPurchase) hm::core::Log::Warning(kTag, kBusyMessage);
        onProductPurchaseFailed_.InvokeIsolated(kTag, known ? *known : asked, reason);
        return;
    }
    SDK::Track(std::make_shared<IapTransactionWillStart>());
    // The pending fields are set before the store is called, so that an answer arriving inside
    // InitiatePurchase finds the right values.
    _pendingFeatureStatus = isFeatured;
    _pendingOfferId = offerId;
    _pendingEconomyChange = econ;
    _restoredPurchase = false;
    _processingPurchase = true;
    _controller->InitiatePurchase(productId);
}

ProcessingResult VantorPurchaser::ProcessPurchase(const StoreProduct& product) {
    // Ownership is checked against the set from before this delivery. Refreshing first could add
    // the new product's own receipt, and a first subscription purchase would look like a
    // restoration.
    CheckIfProductRestored(product);
    RefreshOwnedSkus();
    _cacheManager.CachePurchase(product, _pendingOfferId, _pendingFeatureStatus, _restoredPurchase,
                                _pendingEconomyChange);
    // Clearing must follow the caching, which takes the pending values, and come before the
    // handlers, so that one of them can start the next purchase without being refused as busy.
    ClearPendingPurchase();

    const VantorReceipt envelope = VantorReceipt::FromJson(product.receipt);
    const TransactionInfo cached = _cacheManager.GetTransactionInfo(product.transactionId);
    if (cached.Restored)
        TrackIapTransaction(std::make_shared<IapRestorationDidProcess>(), product, cached, envelope.Payload);
    else
        TrackIapTransaction(std::make_shared<IapTransactionDidProcess>(), product, cached, envelope.Payload);

    PurchaseEventArgs args{product};
    // Pending is the answer when there is no handler or none gives a value; Complete marks the
    // transaction consumed right here, ahead of the posted completion.
    ProcessingResult result = ProcessingResult::Pending;
    if (!onProductPurchaseSuccess_.Empty()) {
        if (const std::optional<ProcessingResult> answer = onProductPurchaseSuccess_.Invoke(args)) result = *answer;
        if (result == ProcessingResult::Complete) MarkProductConsumed(product);
    }
    // The args hold their own copy of the product, since the store's reference may not outlive
    // this call. If the listener is gone by then, the lock fails and the completion is dropped.
    hm::tasks::Scheduler::MainThread().Post([weak = weak_from_this(), args = std::move(args)] {
        if (const std::shared_ptr<VantorPurchaser> self = weak.lock()) self->CompletePurchase(args);
    });
    return result;
}

void VantorPurchaser::CompletePurchase(const PurchaseEventArgs& args) {
    const StoreProduct& product = args.purchasedProduct;
    // Copied before UpdateRestorationState, so the choice of event sees whether this delivery was
    // a restoration, not the mark set below.
    const TransactionInfo cached = _cacheManager.GetTransactionInfo(product.transactionId);
    const std::string payload = VantorReceipt::FromJson(product.receipt).Payload;
    if (cached.IsPromo)
        TrackIapTransaction(std::make_shared<IapPromoDidSucceed>(), product, cached, payload);
    else if (cached.Restored)
        TrackIapTransaction(std::make_shared<IapRestorationDidSucceed>(), product, cached, payload);
    else
        TrackIapTransaction(std::make_shared<IapTransactionDidSucceed>(), product, cached, payload);
    _cacheManager.UpdateRestorationState(product.transactionId);
    // No answer counts as false, so the listener confirms; after true, confirming is left to the
    // handler.
    const std::optional<bool> confirmsItself = onPurchasingValidationSuccess_.Invoke(args, IAPValidationResult::Passed);
    if (!confirmsItself.value_or(false)) ConfirmPendingPurchase(product);
}

// Price, currency and store id come from the delivered product; offer, featured flag and economy
// change come from the cache, because the pending fields are already cleared by now.
void VantorPurchaser::TrackIapTransaction(std::shared_ptr<IapTransactionFilled> event, const StoreProduct& product,
                                          const TransactionInfo& cached, const std::string& payload) {
    event->PriceSku = product.storeSpecificId;
    event->OfferSku = cached.OfferSku.value_or("");
    event->TransactionId = product.transactionId;
    event->Receipt = payload;
    event->CurrencyCode = product.metadata.isoCurrencyCode;
    event->Price = product.metadata.localizedPrice.ToDouble();
    event->Featured = cached.Featured;
    event->EconomyChange = cached.EconomyChange;
    if (auto* closing = dynamic_cast<IapFinalTransactionFilled*>(event.get())) closing->IsTest = cached.IsTest;
    SDK::Track(std::move(event));
}

void VantorPurchaser::ConfirmPendingPurchase(const StoreProduct& product) {
    if (_controller) _controller->ConfirmPendingPurchase(product.id);
    MarkProductConsumed(product);
}

// When a success handler answered Complete, the later completion can come through here a second
// time; the IsConsumed check then keeps IapDidConsume from being sent again.
void VantorPurchaser::MarkProductConsumed(const StoreProduct& product) {
    const TransactionInfo cached = _cacheManager.GetTransactionInfo(product.transactionId);
    if (cached.IsConsumed) return;
    _cacheManager.MarkAsConsumed(product.transactionId);
    hm::core::Log::Info(kTag, "Product consumed");
    auto consumed = std::make_shared<IapDidConsume>();
    consumed->PriceSku = product.storeSpecificId;
    consumed->OfferSku = cached.OfferSku.value_or("");
    consumed->TransactionId = product.transactionId;
    SDK::Track(std::move(consumed));
}

// -------------------------------------------------------------------------------------------
// Failures and restore

void VantorPurchaser::OnPurchaseFailed(const StoreProduct& product, hm::sdk::PurchaseFailureReason reason) {
    Fail(product, std::string(hm::sdk::ToString(reason)), nullptr);
}

void VantorPurchaser::OnPurchaseFailed(const StoreProduct& product, const hm::sdk::PurchaseFailure& description) {
    Fail(product, std::string(hm::sdk::ToString(description.reason)), &description);
}

void VantorPurchaser::Fail(const StoreProduct& product, const std::string& reason,
                           const hm::sdk::PurchaseFailure* description) {
    hm::core::Log::Warning(kTag, "Purchase failed for " + product.storeSpecificId + " with reason: " + reason);
    const TransactionInfo cached = _cacheManager.GetTransactionInfo(product.transactionId);
    // Without a transaction id the ownership check is skipped, so a requested purchase fails as a
    // transaction even for a product owned already. With no request open the flag is true and the
    // failure counts as a restoration's.
    if (!product.transactionId.empty()) CheckIfProductRestored(product);
    std::shared_ptr<IapFailedEvent> failed;
    if (_restoredPurchase)
        failed = std::make_shared<IapRestorationDidFail>();
    else
        failed = std::make_shared<IapTransactionDidFail>();
    failed->PriceSku = product.storeSpecificId;
    failed->OfferSku = cached.OfferSku.value_or("");
    failed->ErrorMessage = reason;
    if (description) failed->Details = description->message;
    SDK::Track(std::move(failed));
    // Comes after the event type is chosen, since clearing sets the flag to true, and before the
    // handlers, so that one of them can retry at once.
    ClearPendingPurchase();
    onProductPurchaseFailed_.InvokeIsolated(kTag, product, reason);
    if (description) onProductPurchaseFailedDetails_.InvokeIsolated(kTag, product, *description);
}

// The callback runs before this returns; an empty one is skipped.
void VantorPurchaser::RestorePurchases(const std::function<void(bool)>& callback) {
    if (callback) callback(false);
}

}  // namespace Quenmark
