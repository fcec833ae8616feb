#pragma once
// The not-enough-gems popup's state.
//
// `Offers` is a row (centred, as large as it may be) of at most two store offer cards
// (`StoreRealPurchaseWidget`, placement "not_enough_gems", keyed by their store item key): the
// first keys of the catalogue's gem packs, in order, whose row is `currentEnabled`, holds exactly
// one drop, that drop being an integer amount of item type "hard_currency" and key "Gems" of at
// least `RequiredAmount` minus the current balance. It is rebuilt when what it read changes.
//
// A purchase started from a card (`HandlePurchaseFlow`) sends "click" {"not_enough_gems",
// "initiate_purchase_" + key}, waits for that purchase flow to be popped, whatever came of it,
// and then closes the popup if it still exists. `Close` sends "click" {"not_enough_gems",
// "close"} and calls `OnClose`. "navigation" "not_enough_gems" open / close bracket the state.

#include <memory>
#include <string>

#include "platform/tasks/Task.h"
#include "platform/ui/views/ViewState.h"
#include "ui/app/gems/GemOfferSources.h"
#include "ui/app/gems/NotEnoughGemsWidget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class NotEnoughGemsState final : public hm::ui::ViewState<NotEnoughGemsWidget> {
public:
    static constexpr const char* kPlacement = "not_enough_gems";
    static constexpr int kMostOffers = 2;

    // The balance and the catalogue must not be null.
    NotEnoughGemsState(hm::ui::ViewReference view, std::shared_ptr<const IGemBalance> balance,
                       std::shared_ptr<const IGemPackCatalogue> catalogue);

    const hm::ui::ChildState& Offers() const { return offers_; }
    void Close();
    // The returned task ends when the popup has been closed (or was gone already).
    hm::tasks::Task<> HandlePurchaseFlow(hm::tasks::Task<> purchaseFlowTask, std::string key);

    void InitState() override;
    void Dispose() override;

    // Whether a store row would cover `shortfall` gems.
    static bool IsSuitable(const GemPackRow& row, std::int64_t shortfall);

private:
    hm::ui::WidgetPtr BuildOffers();

    std::shared_ptr<const IGemBalance> balance_;
    std::shared_ptr<const IGemPackCatalogue> catalogue_;
    hm::ui::ChildState& offers_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
