/*
 * Offers gem packs that would cover an unaffordable price and closes the popup once a purchase
 * started from one of them is over. The offers child gets its content from BuildOffers, which
 * filters the catalogue through IsSuitable. Each card passes its running purchase to
 * HandlePurchaseFlow, which leaves the waiting to ClosingAfter. That wait carries the state's
 * lifetime with it, since the lifetime decides whether Close may still be called.
 */
#include "ui/app/gems/NotEnoughGemsState.h"

#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/ui/layout/Layouts.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/features/store/StoreRealPurchaseWidget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using Analytics::AnalyticsNavigationEventAction;
using Velloran::DropSystem::Drop;
using Velloran::DropSystem::DropAmountType;

constexpr const char* kGemsItemType = "hard_currency";
constexpr const char* kGemsItemKey = "Gems";

// `popup` is used only while `alive` lasts: the purchase flow may outlive the popup.
hm::tasks::Task<> ClosingAfter(NotEnoughGemsState* popup, hm::reactive::Lifetime alive, hm::tasks::Task<> purchase) {
    try {
        co_await purchase;
    } catch (const std::exception&) {
        // A failed or cancelled purchase closes the popup all the same; the flow reported it.
    }
    // The lifetime is the coroutine's own parameter, so this test reads nothing from the popup and
    // must stay ahead of the call.
    if (!alive.IsDisposed()) popup->Close();
}

}  // namespace

// Members are initialised in declaration order, so balance_ and catalogue_ are set before
// CreateChild receives the builder that reads them. Keep offers_ declared after both.
NotEnoughGemsState::NotEnoughGemsState(hm::ui::ViewReference view, std::shared_ptr<const IGemBalance> balance,
                                       std::shared_ptr<const IGemPackCatalogue> catalogue)
    : ViewState(std::move(view)),
      balance_(std::move(balance)),
      catalogue_(std::move(catalogue)),
      offers_(CreateChild([this](hm::ui::BuildContext&) { return BuildOffers(); })) {
    // Tests the members, because the parameters are already moved from here.
    if (!balance_) throw hm::core::ArgumentNullException("balance");
    if (!catalogue_) throw hm::core::ArgumentNullException("catalogue");
}

void NotEnoughGemsState::InitState() { Analytics::SendNavigation(kPlacement, AnalyticsNavigationEventAction::Open); }

void NotEnoughGemsState::Dispose() { Analytics::SendNavigation(kPlacement, AnalyticsNavigationEventAction::Close); }

// With a price of 500 and a balance of 120 the shortfall is 380: a pack of 380 gems passes, one of
// 379 does not. The size test also makes front() valid, and it turns away bundles that add
// something to the gems.
bool NotEnoughGemsState::IsSuitable(const GemPackRow& row, std::int64_t shortfall) {
    if (!row.currentEnabled || row.drops.size() != 1) return false;
    const Drop& drop = row.drops.front();
    // Gem packs carry whole gems; any other amount kind is not a gem pack.
    return drop.ItemTypeIs(kGemsItemType) && drop.ItemKey() == kGemsItemKey && drop.AmountType() == DropAmountType::Int &&
           drop.IntAmount() >= shortfall;
}

hm::ui::WidgetPtr NotEnoughGemsState::BuildOffers() {
    // 64 bits: a price near the 32-bit limit minus a negative balance must not wrap.
    const std::int64_t shortfall = static_cast<std::int64_t>(Widget().RequiredAmount) - balance_->Gems();
    std::vector<hm::ui::WidgetPtr> offers;
    for (const std::string& key : catalogue_->GemPurchaseKeys()) {
        // Stops before the next lookup, so once two cards are found, a later key without a store
        // row cannot throw here.
        if (static_cast<int>(offers.size()) == kMostOffers) break;
        if (!IsSuitable(catalogue_->Find(key), shortfall)) continue;
        auto offer = hm::ui::Keyed<StoreRealPurchaseWidget>(key, key, kPlacement);
        // The key is captured by value because the loop's reference points into a temporary vector
        // that dies with the loop.
        offer->OnPurchaseInitiated = [this, key](hm::tasks::Task<> purchase) {
            HandlePurchaseFlow(std::move(purchase), key).Forget();
        };
        offers.push_back(std::move(offer));
    }
    return std::make_shared<hm::ui::Row>(hm::ui::Row::Setup{.children = std::move(offers),
                                                            .mainAlign = hm::ui::Align::Center,
                                                            .crossAlign = hm::ui::Align::Center,
                                                            .mainSize = hm::ui::AxisSize::Max,
                                                            .crossSize = hm::ui::AxisSize::Max});
}

// Not a coroutine itself: the click is sent during the call, before anything waits on the
// purchase.
hm::tasks::Task<> NotEnoughGemsState::HandlePurchaseFlow(hm::tasks::Task<> purchaseFlowTask, std::string key) {
    Analytics::SendClick(kPlacement, "initiate_purchase_" + key);
    return ClosingAfter(this, Lifetime(), std::move(purchaseFlowTask));
}

void NotEnoughGemsState::Close() {
    Analytics::SendClick(kPlacement, "close");
    // Calls a local copy, since the callback may take down the widget that holds the original.
    const std::function<void()> onClose = Widget().OnClose;
    if (onClose) onClose();
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
