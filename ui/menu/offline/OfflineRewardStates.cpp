/*
 * Backs the offline reward popup: one state lists the banks that hold a reward and pays them out,
 * the other gives the amount and currency of a single line. The bank's name, carried by each
 * line's widget, links the two. The list is fixed when built, whereas a line looks its bank up at
 * every call.
 */
#include "ui/menu/offline/OfflineRewardStates.h"

#include <vector>

#include "platform/reactive/UntrackedScope.h"
#include "platform/ui/layout/Layouts.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using Skerrow::Numeric::BigDouble;

// The child comes after the system, lookup and location key in member order, so BuildRewards finds
// them ready whenever it runs.
OfflineRewardState::OfflineRewardState(hm::ui::ViewReference view,
                                       ECS::Code::OfflineBank::OfflineRewardSystem& offlineRewardSystem,
                                       OfflineRewardLookup offlineRewards, std::function<std::string()> locationKey)
    : ViewState(std::move(view)),
      offlineRewardSystem_(offlineRewardSystem),
      offlineRewards_(std::move(offlineRewards)),
      locationKey_(std::move(locationKey)),
      rewardState_(CreateChild([this](hm::ui::BuildContext&) { return BuildRewards(); })) {}

std::string OfflineRewardState::EventKey() const {
    // Without a location function the main city is assumed, which yields an empty event key.
    std::string location = locationKey_ ? locationKey_() : std::string(kMainLocation);
    return location == kMainLocation ? std::string() : location;
}

hm::ui::WidgetPtr OfflineRewardState::BuildRewards() {
    // Once: the list shows what was there when the popup came, also while it fades out paid.
    hm::reactive::UntrackedScope untracked;
    const std::string eventKey = EventKey();
    std::vector<hm::ui::WidgetPtr> lines;
    for (const auto& [key, entity] : offlineRewards_.KeyToEntity()) {
        (void)entity;
        if (offlineRewardSystem_.IsCurrentEvent(key, eventKey) && offlineRewardSystem_.HasReward(key))
            lines.push_back(std::make_shared<RewardCurrencyWidget>(key));
    }
    return std::make_shared<hm::ui::Column>(hm::ui::Column::Setup{.children = std::move(lines),
                                                                  .mainAlign = hm::ui::Align::Start,
                                                                  .crossAlign = hm::ui::Align::Center,
                                                                  .mainSize = hm::ui::AxisSize::Max,
                                                                  .spacing = kLineSpacing});
}

void OfflineRewardState::ApplyReward() {
    if (applied_) return;
    // Set before paying, so a call arriving during the payout or the close callback returns at
    // once.
    applied_ = true;
    offlineRewardSystem_.ApplyReward(EventKey());
    const std::function<void()> onClose = Widget().OnClose;  // a copy: closing may let go of the widget
    if (onClose) onClose();
}

ECS::Code::OfflineBank::OfflineRewardDefComponent RewardCurrencyState::OfflineRewardDef() const {
    return offlineRewards_.GetData(Widget().BankName);
}

BigDouble RewardCurrencyState::Amount() const {
    const auto bank = OfflineRewardDef();
    const BigDouble amount = bank.rewardAmount->Value();
    // Only a bank with no soft currency is rounded: 12.4 gems show as 12, while a bank naming both
    // keeps its fraction.
    if (bank.currency.empty() && !bank.hardCurrency.empty()) return BigDouble(amount.RoundToIntUnsafe());
    return amount;
}

std::string RewardCurrencyState::Currency() const {
    const auto bank = OfflineRewardDef();
    // Tests the soft currency first, matching Amount; a bank naming neither gives an empty string.
    if (bank.currency.empty()) return bank.hardCurrency;
    return currencies_.Get(bank.currency).Type();
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
