#pragma once
// The two store purchase flows, pushed by the root flow (AppFlowRoutes.cpp):
//
//   StorePurchaseFlow(itemKey, drops)                        "store_purchase_flow"
//     buys one row of the store (StoreItemDefComponent.h): a product of the platform store (Real,
//     its first product id, behind the processing popup), a rewarded advert (Video, the item key
//     as placement, behind the processing popup; "Ad_Not_Available" when none), or a subscription
//     (owned: at once; else the subscription screen, then owned or not). An item in a break shows
//     "Return_Later" and buys nothing. On success, and only then: the drops to grant (all, or for a
//     Round item the one at purchaseCount modulo their number, read before the count rises), the
//     count + 1, the break when due, "AllFreeStoreItemsGrabbedEvent" once "Gems_Free" was taken as
//     often as it has drops, "store_purchase" {category {name}} (and for "Gems_Free"
//     "store_purchase_ad_gems" {total}), the drops as one pending drop (source Iap, or Ads for an
//     advert; "store"; the item key), and the drop-unlocking flow. A failed or cancelled purchase
//     logs why ("Store purchase of '<key>' did not succeed: <result>") and changes nothing.
//
//   StoreCurrencyPurchaseFlow(currenciesStoreItemKey, drops)  "store_currency_purchase_flow"
//     asks the currency shop how the item can be bought now (CurrenciesStorePurchaseSystem.h):
//     with a key ("keys"), free ("free"), after a rewarded advert ("video"), for gems ("default"),
//     or, short of gems, the not-enough-gems popup for the price and nothing bought; a locked item
//     logs "StoreCurrencyPurchaseFlow failed: Locked". A purchase is the system's (it pays, queues
//     the drop and saves), then "store_purchase" {category {name {special}}} and the drop-unlocking
//     flow; an item the system refuses after all (it changed during the advert) is not reported.
//
// An unknown key throws the lookup's error; the flow base logs it and closes the flow.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/drops/Drop.h"
#include "platform/reactive/Lifetime.h"
#include "platform/tasks/Task.h"
#include "platform/ui/core/BuildContext.h"
#include "platform/ui/core/StateProvider.h"
#include "services/advertising/AdResult.h"
#include "services/purchasing/PurchaseResult.h"
#include "ui/app/flow/FlowState.h"
#include "ui/app/flow/StatefulFlowWidget.h"

namespace BWK::Hollowmere::ECS::Code::Store {
class StoreBreakSystem;
}
namespace BWK::Hollowmere::ECS::Code::CurrenciesStore {
class AllFreeStoreItemsGrabbedEvent;
class CurrenciesStorePurchaseSystem;
}

namespace BWK::Hollowmere::UI::Code::Widgets {

using Velloran::DropSystem::Drop;

class StorePurchaseFlow final : public StatefulFlowWidget {
public:
    StorePurchaseFlow(std::string itemKey, std::vector<Drop> drops) : ItemKey(std::move(itemKey)), Drops(std::move(drops)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<StorePurchaseFlow>(); }

    std::string ItemKey;
    std::vector<Drop> Drops;  // as built by the screen that showed the item
};

class StoreCurrencyPurchaseFlow final : public StatefulFlowWidget {
public:
    StoreCurrencyPurchaseFlow(std::string currenciesStoreItemKey, std::vector<Drop> drops)
        : CurrenciesStoreItemKey(std::move(currenciesStoreItemKey)), Drops(std::move(drops)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<StoreCurrencyPurchaseFlow>(); }

    std::string CurrenciesStoreItemKey;
    std::vector<Drop> Drops;
};

// Awaits `task` without being resumed after `lifetime` ended: a route pushed on the root flow
// outlives the screen that waits for it, and a state's coroutine must not run once it is gone.
// A failure of `task` is logged as "<what> failed: ..." and counts as its end.
hm::tasks::Task<> AwaitWithin(hm::tasks::Task<> task, hm::reactive::Lifetime lifetime, std::string what);

// What the flows ask of the platform; `Game()` is the game's facades and root flow.
struct StoreFlowServices {
    using PurchaseResultPtr = Brindlewick::Modules::Purchasing::PurchaseResultPtr;
    using AdResultPtr = Brindlewick::Modules::Advertising::AdResultPtr;

    std::function<hm::tasks::Task<PurchaseResultPtr>(std::string productId)> purchase{};
    std::function<bool(const std::string& productId)> hasProduct{};
    std::function<hm::tasks::Task<AdResultPtr>(std::string placement)> showRewarded{};
    // Shows the subscription screen; completes when it closed.
    std::function<hm::tasks::Task<>(const hm::ui::BuildContext& context)> showSubscription{};

    static StoreFlowServices Game();
};

class StorePurchaseFlowState final : public FlowState<StorePurchaseFlow> {
public:
    static constexpr const char* kFreeGemsKey = "Gems_Free";
    static constexpr const char* kSourceName = "store";

    struct Setup {
        ECS::Code::Store::StoreBreakSystem* breakSystem = nullptr;
        ECS::Code::CurrenciesStore::AllFreeStoreItemsGrabbedEvent* allFreeStoreItemsGrabbedEvent = nullptr;
        StoreFlowServices services = StoreFlowServices::Game();
    };
    explicit StorePurchaseFlowState(Setup setup) : setup_(std::move(setup)) {}

    hm::ui::Color BackgroundColor() const override;

protected:
    hm::tasks::Task<> Run() override;

private:
    hm::tasks::Task<bool> Purchase(std::string key);

    Setup setup_;
};

class StoreCurrencyPurchaseFlowState final : public FlowState<StoreCurrencyPurchaseFlow> {
public:
    struct Setup {
        ECS::Code::CurrenciesStore::CurrenciesStorePurchaseSystem* purchaseSystem = nullptr;
        StoreFlowServices services = StoreFlowServices::Game();
    };
    explicit StoreCurrencyPurchaseFlowState(Setup setup) : setup_(std::move(setup)) {}

    hm::ui::Color BackgroundColor() const override;

protected:
    hm::tasks::Task<> Run() override;

private:
    hm::tasks::Task<bool> TryShowVideo(std::string key);
    hm::tasks::Task<> Purchase(std::string key, std::string category, std::string specialType);

    Setup setup_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
