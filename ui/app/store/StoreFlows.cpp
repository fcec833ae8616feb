/*
 * Runs the two store purchase flows. Each flow's Run first asks a game system whether, or how, the
 * item can be bought, then obtains payment (a platform purchase, a rewarded advert, an owned
 * subscription or the currency shop) and finally pushes the drop-unlocking flow.
 * StorePurchaseFlowState does its own bookkeeping after payment: it counts the purchase, applies
 * the break, reports it and queues the drops. StoreCurrencyPurchaseFlowState leaves payment and
 * drops to the shop system and only reports. Both reach adverts through
 * ShowRewardedBehindProcessing and the platform through the functions in setup_.services. A step
 * that ends early with co_return leaves the later ones undone, so their order matters.
 */
#include "ui/app/store/StoreFlows.h"

#include <memory>
#include <utility>

#include "foundation/drops/DropUtils.h"
#include "meta/economy/store/CurrenciesStoreEvents.h"
#include "meta/economy/store/CurrenciesStorePurchaseSystem.h"
#include "meta/economy/store/StoreItemDefComponent.h"
#include "meta/economy/store/StoreSystems.h"
#include "foundation/ecs/LookupExtensions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/tasks/WaitUntil.h"
#include "services/advertising/AdvertisingModule.h"
#include "services/analytics/AnalyticsArg.h"
#include "services/analytics/AnalyticsUntypedEvent.h"
#include "services/purchasing/PurchasingModule.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/app/appflow/AppFlow.h"
#include "ui/app/drops/IDropFlowHost.h"
#include "ui/app/navigation/NavigatorExtensions.h"
#include "ui/app/navigation/UITransitions.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using Brindlewick::Modules::Advertising::AdCompleted;
using Brindlewick::Modules::Advertising::AdNotAvailable;
using Brindlewick::Modules::Advertising::AdResultPtr;
using Brindlewick::Modules::Analytics::AnalyticsArg;
using Brindlewick::Modules::Analytics::MakeArgs;
using Brindlewick::Modules::Purchasing::PurchaseResultPtr;
using Brindlewick::Modules::Purchasing::PurchaseSucceed;
using ECS::Code::CurrenciesStore::CurrenciesStoreItemDefComponent;
using ECS::Code::CurrenciesStore::CurrenciesStorePurchaseAvailabilityType;
using ECS::Code::Store::StoreItemDefComponent;
using ECS::Code::Store::StoreItemType;
using Velloran::DropSystem::DropSourceType;

constexpr const char* kTag = "StorePurchaseFlow";

// Turns a setup pointer that may be null into a reference, or throws an error naming both the flow
// and the missing part, so Run fails before it shows or buys anything.
template <class T>
T& Require(T* input, const char* what, const std::string& flow) {
    if (!input) throw hm::core::InvalidOperationException(flow + " has no " + what);
    return *input;
}

template <class TRow>
TRow RowOf(const std::string& key) {
    // Returns the row by value, so the caller may keep it across co_await.
    return Skerrow::LookupExtensions::FilterLookup<TRow>(hm::ecs::World::Default()).GetData(key);
}

// Builds the arguments from the innermost outwards, so each is complete when it is added to its
// parent: special under name, name under category. `special` may be null, and the event then has
// no such level.
void SendStorePurchase(const std::string& category, const std::string& key, const std::string* special) {
    AnalyticsArg name("name", key);
    if (special) name.Add(AnalyticsArg("special", *special));
    AnalyticsArg categoryArg("category", category);
    categoryArg.Add(name);
    Analytics::SendUiEvent(Brindlewick::Modules::Analytics::AnalyticsUntypedEvent("store_purchase", MakeArgs({categoryArg})));
}

// The advert behind the processing popup; "Ad_Not_Available" when there was none. True only
// when it was watched to the end.
hm::tasks::Task<bool> ShowRewardedBehindProcessing(hm::ui::NavigatorState* navigator, const StoreFlowServices& services,
                                                   std::string placement) {
    // An empty std::function is refused here by name, before the processing popup opens.
    if (!services.showRewarded) throw hm::core::InvalidOperationException("The store flow cannot show adverts");
    const auto show = services.showRewarded;
    // The factory captures copies of the function and the placement, so it does not depend on the
    // `services` reference when the popup calls it.
    std::function<hm::tasks::Task<AdResultPtr>()> factory = [show, placement] { return show(placement); };
    hm::tasks::Task<AdResultPtr> shown = NavigatorExtensions::PushProcessing<AdResultPtr>(navigator, std::move(factory));
    const AdResultPtr result = co_await shown;
    // The processing popup has ended by now, and the notice is awaited too, so the caller goes on
    // only after the player has closed it. A null result shows no notice and counts as not
    // watched.
    if (result && result->Is<AdNotAvailable>()) {
        hm::tasks::Task<bool> closed = NavigatorExtensions::PushAdNotAvailable(navigator);
        co_await closed;
    }
    co_return result && result->Is<AdCompleted>();
}

}  // namespace

// Runs `task` in a detached coroutine that sets a shared flag at its end, while this one merely
// waits for the flag within `lifetime`. The flag is held by shared_ptr because the detached part
// may finish after the waiting coroutine is gone and must still have somewhere to write.
hm::tasks::Task<> AwaitWithin(hm::tasks::Task<> task, hm::reactive::Lifetime lifetime, std::string what) {
    auto done = std::make_shared<bool>(false);
    // The lambda captures nothing and takes all it needs as parameters: the closure is a temporary
    // that dies at the end of this statement, whereas by-value parameters live in the coroutine's
    // own frame. Captures would dangle after the first suspension.
    [](hm::tasks::Task<> inner, std::shared_ptr<bool> flag, std::string name) -> hm::tasks::Task<> {
        try {
            co_await inner;
        } catch (const std::exception& e) {
            // The exception stops here and the flag is set below, so the waiter resumes after a
            // failure just as after a success. A caller that needs the outcome has to check it by
            // other means, as Purchase does by asking for ownership again.
            hm::core::Log::Error(kTag, name + " failed: " + e.what());
        }
        *flag = true;
    }(std::move(task), done, std::move(what)).Forget();
    const std::function<bool()> finished = [done] { return *done; };
    co_await hm::tasks::WaitUntil(finished, lifetime);
}

// The module instances are looked up inside the lambdas, at each call, so building a Setup with
// these defaults does not touch the purchasing or advertising module yet.
StoreFlowServices StoreFlowServices::Game() {
    using Brindlewick::Modules::Advertising::AdvertisingModule;
    using Brindlewick::Modules::Purchasing::PurchasingModule;
    return StoreFlowServices{
        .purchase = [](std::string id) { return PurchasingModule::Instance().Purchasing().Purchase(std::move(id)); },
        .hasProduct = [](const std::string& id) { return PurchasingModule::Instance().Purchasing().HasProduct(id); },
        .showRewarded =
            [](std::string placement) { return AdvertisingModule::Instance().Advertisement().ShowRewarded(std::move(placement)); },
        .showSubscription = [](const hm::ui::BuildContext& context) -> hm::tasks::Task<> {
            AppFlowState* root = AppFlowState::Of(context);
            // Thrown inside the coroutine, so it reaches whoever awaits the task. In
            // StorePurchaseFlowState::Purchase that is AwaitWithin, which logs it, and the
            // purchase then ends as not subscribed.
            if (!root) throw hm::core::InvalidOperationException("No root flow to show the subscription screen");
            hm::tasks::Task<std::any> closed = root->ShowSubscription();
            co_await closed;
        }};
}

// ---- StorePurchaseFlowState ----

hm::ui::Color StorePurchaseFlowState::BackgroundColor() const { return UITransitions::DefaultBgColor; }

// Checks the break, has Purchase obtain payment, then grants. Everything after the `bought` check
// changes state or reports, so it must stay behind that check.
hm::tasks::Task<> StorePurchaseFlowState::Run() {
    ECS::Code::Store::StoreBreakSystem& breaks = Require(setup_.breakSystem, "store break system", ShortTypeName());
    const std::string key = Widget().ItemKey;
    // Asked before any payment starts, so an item in a break never reaches the platform store or
    // an advert.
    if (!breaks.CanPurchase(key)) {
        hm::tasks::Task<bool> closed = NavigatorExtensions::PushReturnLater(FlowNavigator());
        co_await closed;
        co_return;
    }
    hm::tasks::Task<bool> bought = Purchase(key);
    if (!co_await bought) co_return;

    // Read again: the row lives in the world's storage, and the purchase took frames.
    auto lookup = Skerrow::LookupExtensions::FilterLookup<StoreItemDefComponent>(hm::ecs::World::Default());
    StoreItemDefComponent& row = lookup.GetDataRef(key).Value();
    const std::vector<Drop>& drops = Widget().Drops;
    // The count before this purchase picks the drop, so the first purchase gives the first drop.
    // With 3 drops and a count of 4, 4 % 3 = 1 grants the second one.
    const std::int32_t count = row.purchaseCount->Value();
    std::vector<Drop> granted;
    if (row.dropType == StoreItemDefComponent::DropType::Round) {
        // Guards the modulo below against a division by zero. The purchase is still counted and
        // reported, but nothing is queued.
        if (drops.empty())
            hm::core::Log::Error(kTag, "Store item '" + key + "' takes turns over its drops but has none");
        else
            granted.push_back(drops[static_cast<std::size_t>(count) % drops.size()]);
    } else {
        granted = drops;
    }
    const std::int32_t total = count + 1;
    // Stored before BreakIfNeed, so the break is decided with this purchase already counted.
    row.purchaseCount->SetValue(total);
    breaks.BreakIfNeed(key);
    // Category and type are copied out of the row here, so the reporting and queueing below no
    // longer read from the world's storage.
    const std::string category = row.category;
    const StoreItemType type = row.type;
    // Compares the new total: with 3 drops the third purchase (count 2, total 3) raises the event.
    // The test is >=, so later purchases satisfy it too. The event pointer is optional and may be
    // null.
    if (key == kFreeGemsKey && total >= static_cast<std::int32_t>(drops.size()) && setup_.allFreeStoreItemsGrabbedEvent)
        setup_.allFreeStoreItemsGrabbedEvent->NextFrame({});
    SendStorePurchase(category, key, nullptr);
    if (key == kFreeGemsKey)
        Analytics::SendUiEvent(Brindlewick::Modules::Analytics::AnalyticsUntypedEvent(
            "store_purchase_ad_gems", MakeArgs({AnalyticsArg("total", total)})));
    // Queued before the unlocking flow is pushed, so the drop is already pending when that flow
    // starts. With nothing granted no host is needed, yet the unlocking flow is still pushed.
    if (!granted.empty()) {
        auto* host = Context().FindAncestorState<IDropFlowHost>();
        if (!host) throw hm::core::InvalidOperationException("No root flow above " + ShortTypeName() + " to queue its drops");
        host->QueuePendingDrop(Velloran::DropSystem::DropUtils::Combine(granted),
                               type == StoreItemType::Video ? DropSourceType::Ads : DropSourceType::Iap, kSourceName, key);
    }
    hm::tasks::Task<> unlocked = NavigatorExtensions::PushDropUnlockingFlow(FlowNavigator());
    co_await unlocked;
}

// Returns true only when the item was paid for, watched or owned; each refusal logs its reason and
// returns false. It grants nothing itself, which keeps all changes in Run.
hm::tasks::Task<bool> StorePurchaseFlowState::Purchase(std::string key) {
    // A copy: the row lives in the world's storage, which may move while the popups show.
    const StoreItemDefComponent row = RowOf<StoreItemDefComponent>(key);
    const StoreFlowServices& services = setup_.services;
    switch (row.type) {
        case StoreItemType::Real: {
            // Checked first because front() on an empty vector is undefined behaviour.
            if (row.productIds.empty()) {
                hm::core::Log::Error(kTag, "No product id found for '" + key + "' store item");
                co_return false;
            }
            if (!services.purchase) throw hm::core::InvalidOperationException("The store flow cannot buy products");
            const auto purchase = services.purchase;
            const std::string productId = row.productIds.front();
            std::function<hm::tasks::Task<PurchaseResultPtr>()> factory = [purchase, productId] { return purchase(productId); };
            hm::tasks::Task<PurchaseResultPtr> bought =
                NavigatorExtensions::PushProcessing<PurchaseResultPtr>(FlowNavigator(), std::move(factory));
            const PurchaseResultPtr result = co_await bought;
            // A null result is treated as a failure and logged as "no result".
            if (result && result->Is<PurchaseSucceed>()) co_return true;
            hm::core::Log::Info(kTag, "Store purchase of '" + key + "' did not succeed: " + (result ? result->ToString() : "no result"));
            co_return false;
        }
        case StoreItemType::Video: {
            hm::tasks::Task<bool> watched = ShowRewardedBehindProcessing(FlowNavigator(), services, key);
            const bool completed = co_await watched;
            if (!completed) hm::core::Log::Info(kTag, "Store purchase of '" + key + "' did not succeed: the advert was not watched");
            co_return completed;
        }
        case StoreItemType::Subscription: {
            if (!services.hasProduct) throw hm::core::InvalidOperationException("The store flow cannot ask for owned products");
            // True if at least one of the row's product ids is owned; an empty list gives false.
            // It captures by reference, which holds because it is called only within this
            // coroutine, whose frame keeps `row` alive.
            const auto owned = [&] {
                for (const std::string& id : row.productIds)
                    if (services.hasProduct(id)) return true;
                return false;
            };
            if (owned()) co_return true;
            if (!services.showSubscription) throw hm::core::InvalidOperationException("The store flow cannot show the subscription");
            hm::tasks::Task<> closed = AwaitWithin(services.showSubscription(Context()), Lifetime(), "The subscription screen");
            co_await closed;
            // The screen returns no outcome that is used here, so ownership is asked again. This
            // also covers a screen that failed, since AwaitWithin returns normally then.
            if (owned()) co_return true;
            hm::core::Log::Info(kTag, "Store purchase of '" + key + "' did not succeed: not subscribed");
            co_return false;
        }
    }
    // Reached only by a type value without a case above, as each case returns or throws.
    hm::core::Log::Error(kTag, "Unknown type '" + std::to_string(static_cast<std::int32_t>(row.type)) + "' of store item '" + key + "'");
    co_return false;
}

// ---- StoreCurrencyPurchaseFlowState ----

hm::ui::Color StoreCurrencyPurchaseFlowState::BackgroundColor() const { return UITransitions::DefaultBgColor; }

// The shop's availability answer alone picks the branch. The text given to Purchase ("keys",
// "free", "video", "default") goes no further than the analytics event; the shop is not told which
// branch was taken.
hm::tasks::Task<> StoreCurrencyPurchaseFlowState::Run() {
    using Type = CurrenciesStorePurchaseAvailabilityType;
    ECS::Code::CurrenciesStore::CurrenciesStorePurchaseSystem& shop =
        Require(setup_.purchaseSystem, "currencies store purchase system", ShortTypeName());
    const std::string key = Widget().CurrenciesStoreItemKey;
    const CurrenciesStoreItemDefComponent row = RowOf<CurrenciesStoreItemDefComponent>(key);
    const ECS::Code::CurrenciesStore::CurrenciesStorePurchaseAvailability availability = shop.GetAvailability(key);
    switch (availability.Type) {
        case Type::KeysHardCurrency: {
            hm::tasks::Task<> done = Purchase(key, row.category, "keys");
            co_await done;
            co_return;
        }
        case Type::SpecialFree: {
            hm::tasks::Task<> done = Purchase(key, row.category, "free");
            co_await done;
            co_return;
        }
        case Type::SpecialVideo: {
            hm::tasks::Task<bool> watched = TryShowVideo(key);
            // The advert comes before the purchase: unless it was watched to the end, the shop is
            // not asked to buy and the item stays as it was.
            if (!co_await watched) co_return;
            hm::tasks::Task<> done = Purchase(key, row.category, "video");
            co_await done;
            co_return;
        }
        case Type::HardCurrency: {
            hm::tasks::Task<> done = Purchase(key, row.category, "default");
            co_await done;
            co_return;
        }
        case Type::NoEnoughHardCurrency: {
            hm::tasks::Task<> closed = NavigatorExtensions::PushNotEnoughGemsWithOffers(FlowNavigator(), row.price);
            co_await closed;
            co_return;
        }
        default: hm::core::Log::Error(std::string("StoreCurrencyPurchaseFlow failed: ") + ToString(availability.Type)); co_return;
    }
}

hm::tasks::Task<bool> StoreCurrencyPurchaseFlowState::TryShowVideo(std::string key) {
    hm::tasks::Task<bool> watched = ShowRewardedBehindProcessing(FlowNavigator(), setup_.services, std::move(key));
    co_return co_await watched;
}

// Relies on Run having checked purchaseSystem for null. The strings are taken by value so that
// they live in this coroutine's frame across the wait at the end.
hm::tasks::Task<> StoreCurrencyPurchaseFlowState::Purchase(std::string key, std::string category, std::string specialType) {
    using Type = CurrenciesStorePurchaseAvailabilityType;
    // The shop refuses (and logs) an item that became locked or unaffordable since Run asked: no
    // purchase is reported then.
    const Type now = setup_.purchaseSystem->GetAvailability(key).Type;
    // Must be worked out before the shop's Purchase, which spends gems: with 60 gems and a price
    // of 50, asking afterwards would find 10 left, and a successful purchase could look refused
    // and go unreported.
    const bool refused = now == Type::Locked || now == Type::NoEnoughHardCurrency;
    setup_.purchaseSystem->Purchase(key, Velloran::DropSystem::DropUtils::Combine(Widget().Drops));
    if (!refused) SendStorePurchase(category, key, &specialType);
    // Pushed in either case, also after a refusal.
    hm::tasks::Task<> unlocked = NavigatorExtensions::PushDropUnlockingFlow(FlowNavigator());
    co_await unlocked;
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
