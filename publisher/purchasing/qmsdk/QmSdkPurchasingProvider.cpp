/*
 * Carries a purchase from the caller's coroutine to the publisher's `Purchaser` and back.
 * `Initialize` subscribes four handlers and starts the store; the success handler brings the
 * controller that lookups, ownership checks and restores read. A purchase parks its caller on a
 * completer, and the store's later callback completes it, reports analytics and schedules the save
 * and the confirmation. `confirming_` links the two ends: a product bought again waits there until
 * its previous purchase is confirmed. Handlers and posted work hold a weak reference to `alive_`,
 * so they do nothing once the provider is gone.
 */
#include "publisher/purchasing/qmsdk/QmSdkPurchasingProvider.h"

#include <functional>
#include <vector>

#include <fmt/format.h>

#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Scheduler.h"
#include "publisher/purchasing/Purchaser.h"
#include "publisher/purchasing/qmsdk/QmSdkAnalyticsPurchaseDataBuilder.h"
#include "data/tabrel/TabrelTableAsset.h"
#include "services/purchasing/StoreRules.h"

namespace Brindlewick::Modules::Purchasing::QmSdkProvider {

using Analytics::AnalyticsArg;
using Analytics::MakeArgs;
using hm::sdk::StoreProduct;
using Quenmark::Purchaser;

namespace {

constexpr const char* kTag = "VantorIAP";

// This store keeps no subscription receipts of its own format to check.
bool AnyReceipt(const std::string&) { return true; }

}  // namespace

// Begins at Loading, with neither table nor analytics: `ReadFields` or the other constructor
// supplies them, and `Initialize` throws without a table.
QmSdkPurchasingProvider::QmSdkPurchasingProvider()
    : state_("Brindlewick.Modules.Purchasing.QmSdkProvider.QmSdkPurchasingProvider::state",
             PurchasingInitializationState::Loading),
      completers_(kTag) {}

QmSdkPurchasingProvider::QmSdkPurchasingProvider(const ProductDataTable& productDataTable,
                                                 Analytics::IAnalytics& analytics)
    : QmSdkPurchasingProvider() {
    productDataTable_ = &productDataTable;
    analytics_ = &analytics;
}

QmSdkPurchasingProvider::~QmSdkPurchasingProvider() {
    *alive_ = false;
    // The subscriptions live in `Purchaser`, not in this object, and their handlers capture
    // `this`, so they have to be taken out here.
    Unregister();
}

void QmSdkPurchasingProvider::ReadFields(hm::engine::AssetReader& reader) {
    analyticsModule_ = Velloran::Install::ReadReference<Analytics::AnalyticsModule>(reader, "analyticsModule");
    // A provider read from an asset has no `analytics_` to fall back on, so without the module
    // `Hub` would throw at the first event sent.
    if (!analyticsModule_) reader.Fail("analyticsModule", "needs the analytics module");
    productDataTable_ = &Skerrow::TabrelEditorV2::TabrelTableAsset<ProductDataTable>::Read(reader, "productDataTable");
}

// A hub given to the constructor wins over the asset's module; with neither, this throws rather
// than dropping events.
Analytics::IAnalytics& QmSdkPurchasingProvider::Hub() const {
    if (analytics_) return *analytics_;
    if (analyticsModule_) return analyticsModule_->Analytics();
    throw hm::core::InvalidOperationException("QmSdkPurchasingProvider '" + Name() + "' has no analytics");
}

// Gives null while the store has not handed over its controller. A product that is not null
// therefore proves `storeController_` is set, which `HasProduct` relies on when it dereferences
// it.
const StoreProduct* QmSdkPurchasingProvider::Find(PurchasingInitializationState state,
                                                  const std::string& productId) const {
    return storeController_ ? StoreRules::TryGetProduct(state, *storeController_, productId) : nullptr;
}

// -------------------------------------------------------------------------------------------
// Initialization

void QmSdkPurchasingProvider::Initialize() {
    if (!productDataTable_)
        throw hm::core::InvalidOperationException("QmSdkPurchasingProvider '" + Name() + "' has no product table");
    // The rows are converted before any handler is touched, so a bad row throws with earlier
    // subscriptions still as they were and the store not started.
    std::vector<Quenmark::CrossPlatformProduct> products;
    for (const ProductDef& row : productDataTable_->SelfApi().Items()) {
        const auto type = static_cast<int32_t>(row.type);
        if (type < 0 || type > 2) {
            const std::string message = fmt::format("Unknown product type {0}", type);
            // Left at Loading, every screen would wait for a store that never starts.
            hm::core::Log::Error(kTag, message);
            FailInitialization(message);
            throw hm::core::ArgumentException(message);
        }
        products.emplace_back(static_cast<hm::sdk::ProductType>(type), row.key, row.iosID, row.androidID, std::nullopt,
                              std::nullopt, std::nullopt);
    }
    // Without this a second `Initialize` would overwrite the tokens of the first handlers, which
    // could then never be removed, and each purchase would be handled twice.
    Unregister();
    // The handlers capture a bare `this`, and the weak pointer tells them whether it still exists.
    // A shared copy would keep the flag alive past the provider and defeat the test.
    const std::weak_ptr<bool> alive = alive_;
    initializeSuccess_ = Purchaser::OnPurchasingInitializeSuccess().Subscribe(
        [this, alive](Quenmark::IStoreController& controller, Quenmark::IExtensionProvider& extensions) {
            if (!alive.expired()) OnPurchasingInitializeSuccess(controller, extensions);
        });
    initializeFailed_ = Purchaser::OnPurchasingInitializeFailed().Subscribe([this, alive](const std::string& error) {
        if (!alive.expired()) OnPurchasingInitializeFailed(error);
    });
    purchaseFailed_ =
        Purchaser::AddOnProductPurchaseFailed([this, alive](const StoreProduct& product, const std::string& reason) {
            if (!alive.expired()) OnProductPurchaseFailed(product, reason);
        });
    // A provider that is gone answers false, since it can no longer confirm the purchase itself.
    purchaseCompleted_ = Purchaser::AddOnPurchasingValidationSuccess(
        [this, alive](const Quenmark::PurchaseEventArgs& args, Quenmark::IAPValidationResult result) {
            return !alive.expired() && OnPurchaseCompleted(args, result);
        });
    // Comes last, with the handlers in place, so that even an answer given during this call would
    // be heard.
    Purchaser::Initialize(products, nullptr);
}

// Each token is tested before use and reset afterwards, so calling this twice, or before
// `Initialize`, does nothing.
void QmSdkPurchasingProvider::Unregister() {
    if (initializeSuccess_) Purchaser::OnPurchasingInitializeSuccess().Unsubscribe(*initializeSuccess_);
    if (initializeFailed_) Purchaser::OnPurchasingInitializeFailed().Unsubscribe(*initializeFailed_);
    if (purchaseFailed_) Purchaser::RemoveOnProductPurchaseFailed(*purchaseFailed_);
    if (purchaseCompleted_) Purchaser::RemoveOnPurchasingValidationSuccess(*purchaseCompleted_);
    initializeSuccess_.reset();
    initializeFailed_.reset();
    purchaseFailed_.reset();
    purchaseCompleted_.reset();
}

void QmSdkPurchasingProvider::OnPurchasingInitializeSuccess(Quenmark::IStoreController& controller,
                                                            Quenmark::IExtensionProvider&) {
    // Set before the state: whatever reacts to Initialized may look up a product at once, and
    // `Find` gives null without a controller.
    storeController_ = &controller;
    state_.SetValue(PurchasingInitializationState::Initialized);
    hm::core::Log::Info("[VantorIAP] Initialized");
    RaiseInitializationSucceed();
    Hub().Send("iap_init", MakeArgs({}));
}

void QmSdkPurchasingProvider::OnPurchasingInitializeFailed(const std::string& error) {
    hm::core::Log::Warning("$[VantorIAP] Initialization failed: " + error);
    FailInitialization(error);
}

// Shared by the store's own failure and by a bad product row. The state changes before the event
// is raised, so listeners that read it already see InitializationFailed.
void QmSdkPurchasingProvider::FailInitialization(const std::string& error) {
    state_.SetValue(PurchasingInitializationState::InitializationFailed);
    RaiseInitializationFailed(error);
    Hub().Send("iap_init_failed", MakeArgs({AnalyticsArg("error_msg", error)}));
}

// -------------------------------------------------------------------------------------------
// Ownership and prices

bool QmSdkPurchasingProvider::HasProduct(const std::string& productId) const {
    const StoreProduct* product = Find(state_.Value(), productId);
    return product && StoreRules::HasProduct(*storeController_, product, AnyReceipt);
}

std::string QmSdkPurchasingProvider::GetLocalizedPriceString(const std::string& productId) const {
    // Read once, so that the lookup and the price rule judge the same state. An unknown product
    // reaches the rule as null.
    const PurchasingInitializationState state = state_.Value();
    return StoreRules::LocalizedPriceString(state, Find(state, productId));
}

// -------------------------------------------------------------------------------------------
// Purchases

hm::tasks::Task<PurchaseResultPtr> QmSdkPurchasingProvider::Purchase(std::string productId) {
    const PurchasingInitializationState state = state_.UntrackedValue();
    const StoreProduct* product = Find(state, productId);
    // Refusals are returned before a completer is entered, so a refused call leaves the one
    // already pending for this product alone. Past this line `product` is taken to be non-null.
    if (auto refused = StoreRules::CheckPurchase(state, product, completers_.Contains(productId))) co_return *refused;
    const std::string referenceId = product->id;  // the store may replace its products while buying
    hm::core::Log::Info("[VantorIAP] Purchase initiated: " + referenceId);
    Hub().Send("iap_purchase_initiated", MakeArgs({AnalyticsArg("product", productId)}));
    // Entered before the store is asked, so that a callback finds its completer however early it
    // comes; otherwise a success would be reported as a restored purchase and a failure would only
    // be logged. It also makes a further call for the same product, made during the wait below,
    // count as pending.
    hm::tasks::Task<PurchaseResultPtr> completion = completers_.Enter(productId);
    // For example, the caller of "gems_pile" resumes with its result and buys again in the same
    // frame. The entry is still there, so this call waits until the posted confirmation erases it
    // and sets its result.
    if (const auto confirming = confirming_.find(referenceId); confirming != confirming_.end()) {
        // Bought again at once: the store still holds the last purchase of it until it is confirmed.
        hm::tasks::Task<> confirmed = confirming->second.Task();
        co_await confirmed;
    }
    Purchaser::PurchaseProduct(referenceId, std::nullopt, std::nullopt, false);
    PurchaseResultPtr result = co_await completion;
    co_return result;
}

void QmSdkPurchasingProvider::OnProductPurchaseFailed(const StoreProduct& product, const std::string& reason) {
    const std::string& id = product.id;
    hm::core::Log::Warning(fmt::format("[VantorIAP] Purchase failed: {0}, reason={1}", id, reason));
    // A failure that no `Purchase` call waits for ends here, with the log line as its only trace.
    if (!completers_.Contains(id)) return;
    Hub().Send("iap_purchase_failed", MakeArgs({AnalyticsArg("product", id), AnalyticsArg("error_msg", reason)}));
    // Only the exact text "UserCancelled" counts as a cancellation; other reasons are handed to
    // the caller as the failure text.
    completers_.Complete(id, reason == "UserCancelled" ? PurchaseResult::Cancelled() : PurchaseResult::Failed(reason));
}

bool QmSdkPurchasingProvider::OnPurchaseCompleted(const Quenmark::PurchaseEventArgs& args,
                                                  Quenmark::IAPValidationResult) {
    const StoreProduct& product = args.purchasedProduct;
    const std::string& id = product.id;
    hm::core::Log::Info(fmt::format("[VantorIAP] Purchase completed: {0}", id));
    const ProductDef row = StoreRules::RowOf(*productDataTable_, id);
    // A waiting call gets the result, and the purchase is sent to analytics. A delivery without a
    // waiter, such as one repeated after a restart, raises the restored event and sends no
    // purchase analytics.
    if (completers_.Contains(id)) {
        completers_.Complete(id, PurchaseResult::Succeed(row));
        Hub().SendPurchase(QmSdkAnalyticsPurchaseDataBuilder::Build(product));
        Hub().Send(PurchaseSucceedAnalyticsEvent(id, row.PriceUsd()), Analytics::AnalyticsEventImportance::Default);
    } else {
        RaisePurchaseRestored(id);
    }
    // The state keeps its value, but what the player owns has changed; this prompts readers of the
    // state to ask `HasProduct` again.
    state_.Invalidate();
    // Runs for both branches, since a restored purchase has to be confirmed as well.
    ConfirmOnceGrantSaved(product);
    return true;
}

void QmSdkPurchasingProvider::ConfirmOnceGrantSaved(const StoreProduct& product) {
    // A store told first would forget a purchase whose grant a crash kept from the saved game.
    // Posted behind the result, then again: it runs at the frame after the one in which the
    // caller took the result, so the caller has granted what it bought (as it resumed or later
    // in that frame) before the progress is saved and the store is told.
    confirming_.try_emplace(product.id);
    // The product is copied because the closure runs frames later, when the store's own object may
    // have been replaced.
    std::function<void()> confirm = [this, product, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) return;  // unconfirmed: the store delivers it again at the next start
        Skerrow::Globals::GlobalsSaveControl::SaveNow();
        Purchaser::ConfirmPendingPurchase(product);
        const auto confirming = confirming_.find(product.id);
        // Two deliveries of one product share an entry, as `try_emplace` keeps the first. The
        // earlier confirmation releases the waiters, and the later one ends here.
        if (confirming == confirming_.end()) return;
        // The source is copied out and its entry erased before the waiters are released, so a
        // purchase they start finds no stale entry to wait on.
        const hm::tasks::CompletionSource<> done = confirming->second;
        confirming_.erase(confirming);
        done.TrySetResult();
    };
    // For a store callback in frame 10, the caller takes its result and the outer task runs in
    // frame 11, and `confirm` runs in frame 12.
    hm::tasks::Scheduler::MainThread().Post(
        [confirm = std::move(confirm)] { hm::tasks::Scheduler::MainThread().Post(confirm); });
}

// -------------------------------------------------------------------------------------------
// Restore

hm::tasks::Task<PurchasesRestoreResultPtr> QmSdkPurchasingProvider::RestorePurchases() {
    // This check also covers the controller: Initialized is set only after `storeController_`,
    // which the count at the end dereferences.
    if (state_.UntrackedValue() != PurchasingInitializationState::Initialized)
        co_return PurchasesRestoreResult::Failed("Store not initialized");
    hm::tasks::CompletionSource<bool> answered;
    // The callback holds its own copy of the source, sharing one result with the task awaited
    // below, so the answer may come during the call or long after it.
    auto answer = [answered](bool succeeded) { answered.TrySetResult(succeeded); };
    Purchaser::RestorePurchases(answer);
    hm::tasks::Task<bool> flag = answered.Task();
    co_await flag;  // this build is Android's: restored whatever the answer
    co_return PurchasesRestoreResult::Restored(StoreRules::RestoreCount(*storeController_, AnyReceipt));
}

}  // namespace Brindlewick::Modules::Purchasing::QmSdkProvider
