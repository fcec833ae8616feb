/*
 * Sells products through a real store and reports to analytics. Initialize turns the product table
 * into the store's catalogue and registers this object as the store's listener; OnInitialized or
 * OnInitializeFailed then settles state_, which gates lookups and purchases. Purchase enters a
 * completer under the product id and waits, and the store's later ProcessPurchase or
 * OnPurchaseFailed call completes it by the same id. A completed purchase with no completer
 * waiting is announced as restored instead. Ownership is worked out from the store's receipts on
 * each question, by the same rule that counts restored purchases.
 */
#include "services/purchasing/vantoriap/VantorIapPurchasingProvider.h"

#include <exception>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/CompletionSource.h"
#include "foundation/install/ScriptableReferences.h"
#include "services/purchasing/PlatformInAppStore.h"
#include "data/tabrel/TabrelTableAsset.h"
#include "services/purchasing/StoreReceipt.h"
#include "services/purchasing/StoreRules.h"
#include "services/purchasing/vantoriap/PurchaseSucceedAnalyticsEvent.h"
#include "services/purchasing/vantoriap/VantorIapAnalyticsPurchaseDataBuilder.h"

namespace Brindlewick::Modules::Purchasing::VantorIAP {

using Analytics::AnalyticsArg;
using Analytics::MakeArgs;
using hm::sdk::StoreProduct;

namespace {

constexpr const char* kTag = "VantorIAP";

// Guards the cast to the store's own product type in Initialize, since the enum can hold a number
// outside its names when it comes from table data: 0, 1 and 2 pass, -1 and 3 do not.
bool IsKnownType(ProductType type) {
    const auto value = static_cast<int32_t>(type);
    return value >= 0 && value <= 2;
}

}  // namespace

VantorIapPurchasingProvider::VantorIapPurchasingProvider(hm::sdk::IInAppStore& store,
                                                         const ProductDataTable& productDataTable,
                                                         Analytics::IAnalytics& analytics)
    : VantorIapPurchasingProvider(store, productDataTable, analytics, Settings{}) {}

// The other constructors end up here, so the state starts at Loading however the object is made.
// The completers begin with the default timeout and are given the real one once the settings are
// known.
VantorIapPurchasingProvider::VantorIapPurchasingProvider()
    : completers_(kTag, settings_.purchaseTimeoutSeconds),
      state_("Brindlewick.Modules.Purchasing.VantorIAP.VantorIapPurchasingProvider::state",
             PurchasingInitializationState::Loading) {}

VantorIapPurchasingProvider::VantorIapPurchasingProvider(hm::sdk::IInAppStore& store,
                                                         const ProductDataTable& productDataTable,
                                                         Analytics::IAnalytics& analytics, Settings settings)
    : VantorIapPurchasingProvider() {
    // Only the addresses are kept, so the store, table and analytics must outlive the provider.
    store_ = &store;
    productDataTable_ = &productDataTable;
    analytics_ = &analytics;
    settings_ = settings;
    completers_.SetTimeoutSeconds(settings.purchaseTimeoutSeconds);
}

void VantorIapPurchasingProvider::ReadFields(hm::engine::AssetReader& reader) {
    analyticsModule_ = Velloran::Install::ReadReference<Analytics::AnalyticsModule>(reader, "analyticsModule");
    if (!analyticsModule_) reader.Fail("analyticsModule", "needs the analytics module");
    productDataTable_ = &Skerrow::TabrelEditorV2::TabrelTableAsset<ProductDataTable>::Read(reader, "productDataTable");
    const std::string platform = reader.String("platform", "Android");
    if (platform == "Android") {
        settings_.platform = StorePlatform::Android;
    } else if (platform == "IOS") {
        settings_.platform = StorePlatform::IOS;
    } else if (platform == "Other") {
        settings_.platform = StorePlatform::Other;
    } else {
        reader.Fail("platform", "is '" + platform + "', not one of Android, IOS, Other");
    }
    settings_.purchaseTimeoutSeconds = reader.Double("purchaseTimeoutSeconds", PendingPurchases::kDefaultTimeoutSeconds);
    // Written as a negated comparison so that NaN is refused along with zero and negative numbers;
    // a plain "<= 0" test would let NaN through.
    if (!(settings_.purchaseTimeoutSeconds > 0)) reader.Fail("purchaseTimeoutSeconds", "must be positive");
    completers_.SetTimeoutSeconds(settings_.purchaseTimeoutSeconds);
}

Analytics::IAnalytics& VantorIapPurchasingProvider::Hub() const {
    // Analytics passed to the constructor wins over the module from the asset. The module is asked
    // on each call, so its analytics are not needed while the fields are being read.
    if (analytics_) return *analytics_;
    if (analyticsModule_) return analyticsModule_->Analytics();
    throw hm::core::InvalidOperationException("VantorIapPurchasingProvider '" + Name() + "' has no analytics");
}

const StoreProduct* VantorIapPurchasingProvider::Find(PurchasingInitializationState state,
                                                      const std::string& productId) const {
    // An asset-loaded provider has no store until Initialize picks one, so a lookup before that
    // gives null. A product found here therefore also proves that store_ is set, which HasProduct
    // and Purchase rely on.
    return store_ ? StoreRules::TryGetProduct(state, *store_, productId) : nullptr;
}

// -------------------------------------------------------------------------------------------
// Initialization

void VantorIapPurchasingProvider::Initialize() {
    // The flag is set in OnInitialized, so this stops a second start after a success but lets a
    // new attempt through after a failed one.
    if (storeReady_) throw hm::core::InvalidOperationException("Already initialized.");
    if (!productDataTable_)
        throw hm::core::InvalidOperationException("VantorIapPurchasingProvider '" + Name() + "' has no product table");
    std::vector<hm::sdk::CatalogueProduct> catalogue;
    for (const ProductDef& row : productDataTable_->SelfApi().Items()) {
        // One bad row ends the whole initialization before the store is called, so no partial
        // catalogue is ever handed over.
        if (!IsKnownType(row.type)) {
            const std::string message = fmt::format("Unknown product type {0}", static_cast<int32_t>(row.type));
            // Left at Loading, every screen would wait for a store that never starts.
            hm::core::Log::Error(kTag, message);
            FailInitialization(message);
            throw hm::core::ArgumentException(message);
        }
        hm::sdk::CatalogueProduct product;
        product.id = row.key;
        // Android and Other share the Android id; only IOS takes the iOS one.
        product.storeSpecificId = settings_.platform == StorePlatform::IOS ? row.iosID : row.androidID;
        product.type = static_cast<hm::sdk::ProductType>(row.type);
        // With two decimal places, a row price of 499 becomes 4.99.
        product.price = hm::sdk::Decimal(row.price, 2);  // US cents
        product.isoCurrencyCode = "USD";
        product.localizedTitle = row.title;
        catalogue.push_back(std::move(product));
    }
    // A store given to the constructor is kept, and the platform's store is the fallback. The
    // provider passes itself as listener, so it must stay alive for as long as the store can call
    // back.
    if (!store_) store_ = &PlatformInAppStore::Get();
    store_->Initialize(std::move(catalogue), *this);
}

void VantorIapPurchasingProvider::OnInitialized() {
    // The flag and the state are set before the event, so a handler that asks for prices or
    // ownership gets real answers. Analytics comes last, after the subscribers have been told.
    storeReady_ = true;
    state_.SetValue(PurchasingInitializationState::Initialized);
    hm::core::Log::Info("[VantorIAP] Initialized");
    RaiseInitializationSucceed();
    Hub().Send("iap_init", MakeArgs({}));
}

void VantorIapPurchasingProvider::OnInitializeFailed(hm::sdk::InitializationFailureReason reason,
                                                     const std::string& /*message*/) {
    // The name of the reason, not the store's message, becomes the error text that both the event
    // and analytics carry.
    const std::string name(hm::sdk::ToString(reason));
    hm::core::Log::Warning(fmt::format("$[VantorIAP] Initialization failed: {0}", name));
    FailInitialization(name);
}

void VantorIapPurchasingProvider::FailInitialization(const std::string& error) {
    // Shared by a store failure and a bad table row. The state moves first, so handlers of the
    // event no longer see Loading.
    state_.SetValue(PurchasingInitializationState::InitializationFailed);
    RaiseInitializationFailed(error);
    Hub().Send("iap_init_failed", MakeArgs({AnalyticsArg("error_msg", error)}));
}

// -------------------------------------------------------------------------------------------
// Ownership and prices

bool VantorIapPurchasingProvider::CheckIfProductIsAvailableForSubscriptionManager(const std::string& receipt) const {
    // Judges the receipt by its form alone. A GooglePlay receipt with the payload {} is refused
    // because that object has no "json" field, while an AppleAppStore receipt passes with any
    // payload text that is not empty.
    const auto object = StoreReceipt::ReadObject(receipt);
    // Unreadable JSON throws instead of returning false; StoreRules::HasProduct catches this, logs
    // it and answers not owned.
    if (!object) throw hm::core::FormatException("The product receipt is not a JSON object");
    if (!object->contains("Store") || !object->contains("Payload")) {
        hm::core::Log::Warning("The product receipt does not contain enough information");
        return false;
    }
    const auto payload = StoreReceipt::StringField(*object, "Payload");
    const auto store = StoreReceipt::StringField(*object, "Store");
    // A field that is present but null or a number reads as none and ends here, without the
    // warning given for a missing field.
    if (!payload || !store || payload->empty() || store->empty()) return false;
    if (*store == "GooglePlay") {
        const auto payloadObject = StoreReceipt::ReadObject(*payload);
        if (!payloadObject) {
            hm::core::Log::Warning("The product receipt's payload is not a JSON object");
            return false;
        }
        if (payloadObject->contains("json")) return true;
        hm::core::Log::Warning("The product receipt does not contain enough information, the 'json' field is missing");
        return false;
    }
    return *store == "AppleAppStore" || *store == "AmazonApps" || *store == "MacAppStore";
}

bool VantorIapPurchasingProvider::OwnsSubscriptionReceipt(const std::string& receipt) const {
    // HasProduct and RestorePurchases both pass this method as their receipt check, so a change
    // here moves ownership answers and the restored count together.
    if (CheckIfProductIsAvailableForSubscriptionManager(receipt)) return true;
    hm::core::Log::Warning(
        "This product is not available for SubscriptionManager class, only products that are purchase by 1.19+ SDK "
        "can use this class.");
    return false;
}

bool VantorIapPurchasingProvider::HasProduct(const std::string& productId) const {
    // The tracked read ties reactive callers to state_, so the Invalidate in HandlePurchase can
    // make them ask again after a purchase.
    const StoreProduct* product = Find(state_.Value(), productId);
    if (!product) return false;
    return StoreRules::HasProduct(*store_, product,
                                  [this](const std::string& r) { return OwnsSubscriptionReceipt(r); });
}

std::string VantorIapPurchasingProvider::GetLocalizedPriceString(const std::string& productId) const {
    // The state is read once and used for both the lookup and the text, so the two cannot
    // disagree.
    const PurchasingInitializationState state = state_.Value();
    return StoreRules::LocalizedPriceString(state, Find(state, productId));
}

// -------------------------------------------------------------------------------------------
// Purchases

hm::tasks::Task<PurchaseResultPtr> VantorIapPurchasingProvider::Purchase(std::string productId) {
    // The read is untracked because a purchase is an action, not an answer to be worked out again
    // when the state changes.
    const PurchasingInitializationState state = state_.UntrackedValue();
    const StoreProduct* product = Find(state, productId);
    // Past this line the product is not null. A second purchase of an id that is still pending
    // gets Cancelled and leaves the first one waiting undisturbed.
    if (auto refused = StoreRules::CheckPurchase(state, product, completers_.Contains(productId))) co_return *refused;
    const std::string referenceId = product->id;  // the store may replace its products while buying
    hm::core::Log::Info("[VantorIAP] Purchase initiated: " + referenceId);
    Hub().Send("iap_purchase_initiated", MakeArgs({AnalyticsArg("product", productId)}));
    // The completer must be entered before the store is called: if the store answers inside
    // InitiatePurchase, HandlePurchase would otherwise find nobody waiting and announce the
    // purchase as restored.
    hm::tasks::Task<PurchaseResultPtr> completion = completers_.Enter(productId);
    store_->InitiatePurchase(referenceId);
    PurchaseResultPtr result = co_await completion;
    co_return result;
}

hm::sdk::ProcessingResult VantorIapPurchasingProvider::ProcessPurchase(const StoreProduct& product) {
    // The result is delivered before Complete goes back to the store; if this call throws, the
    // store does not receive Complete.
    HandlePurchase(product);
    return hm::sdk::ProcessingResult::Complete;
}

void VantorIapPurchasingProvider::HandlePurchase(const StoreProduct& product) {
    const std::string& id = product.id;
    const bool pending = completers_.Contains(id);
    hm::core::Log::Info(fmt::format("[VantorIAP] Purchase completed: {0}", id));
    // An id missing from the table gives an empty row, and the purchase still succeeds with it,
    // because the store has already completed the sale.
    const ProductDef row = StoreRules::RowOf(*productDataTable_, id);
    if (pending) {
        completers_.Complete(id, PurchaseResult::Succeed(row));
        // The two reports use different prices: this record takes the store's localized price and
        // currency, the event below the table's list price in US dollars.
        Hub().SendPurchase(VantorIapAnalyticsPurchaseDataBuilder::Build(product));
        Hub().Send(PurchaseSucceedAnalyticsEvent(id, row.PriceUsd()),
                        Analytics::AnalyticsEventImportance::Default);
    } else {
        RaisePurchaseRestored(id);
    }
    // Ownership may have changed while the state value has not, so readers are notified by hand,
    // for bought and restored products alike.
    state_.Invalidate();
}

void VantorIapPurchasingProvider::OnPurchaseFailed(const StoreProduct& product, hm::sdk::PurchaseFailureReason reason) {
    const std::string& id = product.id;
    const std::string reasonName(hm::sdk::ToString(reason));
    hm::core::Log::Warning(fmt::format("[VantorIAP] Purchase failed: {0}, reason={1}", id, reasonName));
    // With no purchase waiting under this id, the failure is only logged: no analytics event is
    // sent and no result is delivered.
    if (!completers_.Contains(id)) return;
    std::string storeErrorCode;
    std::string storeErrorMessage;
    // The store's details are optional extras. An exception that escaped here would skip Complete
    // below and leave the waiting Purchase without this answer, so it is logged and the texts stay
    // as they are.
    try {
        if (const auto failure = store_->LastPurchaseFailure()) {
            storeErrorCode = failure->storeErrorCode;
            storeErrorMessage = failure->message;
        }
    } catch (const std::exception& e) {
        hm::core::Log::Exception(e);
    }
    Hub().Send("iap_purchase_failed", MakeArgs({AnalyticsArg("product", id), AnalyticsArg("error_msg", reasonName),
                                                     AnalyticsArg("store_error_code", storeErrorCode),
                                                     AnalyticsArg("store_error_msg", storeErrorMessage)}));
    // A cancel by the user is a result of its own, not a failure, though analytics has already
    // counted both as failed. Other reasons reach the caller as their name.
    completers_.Complete(id, reason == hm::sdk::PurchaseFailureReason::UserCancelled
                                 ? PurchaseResult::Cancelled()
                                 : PurchaseResult::Failed(reasonName));
}

// -------------------------------------------------------------------------------------------
// Restore

hm::tasks::Task<PurchasesRestoreResultPtr> VantorIapPurchasingProvider::RestorePurchases() {
    if (state_.UntrackedValue() != PurchasingInitializationState::Initialized)
        co_return PurchasesRestoreResult::Failed("Store not initialized");
    hm::tasks::CompletionSource<bool> answered;
    if (settings_.platform == StorePlatform::Other) {
        // This platform sends no restore request; the answer is set at once and the method goes
        // straight on to counting.
        answered.SetResult(true);
    } else {
        store_->RestoreTransactions(
            [answered](bool succeeded, const std::string&) { answered.TrySetResult(succeeded); });
    }
    hm::tasks::Task<bool> answer = answered.Task();
    const bool succeeded = co_await answer;
    if (!succeeded) co_return PurchasesRestoreResult::Failed("Restore request failed");
    // The count covers what the store shows as owned now, not only what this request brought back:
    // with two owned products before the call and nothing new, it reports 2.
    const int count =
        StoreRules::RestoreCount(*store_, [this](const std::string& r) { return OwnsSubscriptionReceipt(r); });
    co_return PurchasesRestoreResult::Restored(count);
}

}  // namespace Brindlewick::Modules::Purchasing::VantorIAP
