#pragma once
// The states of the offline reward popup (OfflineRewardWidgets.h).
//
// OfflineRewardState: `EventKey` is "" in the main city (location key "Location"), else the
// location key. `RewardState` is a column, top-aligned and as tall as it is given, of one
// RewardCurrencyWidget per offline bank, in table order, of that event key and holding a
// reward; it is built once, when the popup is made, and stays as it was while the popup fades
// out. `ApplyReward` pays every such bank (OfflineRewardSystem::ApplyReward: soft currencies
// through the currency-add event, gems at once; the banks are emptied and the popup flag drops)
// and then raises `OnClose`. Collecting is the only way out; a second press while the popup
// fades out changes nothing.
//
// RewardCurrencyState: `Amount` is the bank's held reward, whole for a bank paying gems (nearest,
// halves to even); `Currency` the soft currency's type for a bank paying a soft currency, else
// its hard-currency key. A bank row that names both pays the soft currency (the bank system's
// rule), so the line shows that one. A key without a row, or a currency without a model, fails
// with the lookup's error.

#include <functional>
#include <memory>
#include <string>

#include "foundation/ecs/LookupFilter.h"
#include "foundation/numeric/BigDouble.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/OfflineRewardDefComponent.h"
#include "meta/economy/OfflineRewardSystems.h"
#include "platform/ui/views/ViewState.h"
#include "ui/menu/offline/OfflineRewardWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using OfflineRewardLookup = Skerrow::LookupFilter<ECS::Code::OfflineBank::OfflineRewardDefComponent>;

class IOfflineRewardState {
public:
    virtual ~IOfflineRewardState() = default;
    virtual const hm::ui::ChildState& RewardState() const = 0;
    virtual void ApplyReward() = 0;
};

class OfflineRewardState final : public hm::ui::ViewState<OfflineRewardWidget>, public IOfflineRewardState {
public:
    static constexpr const char* kMainLocation = "Location";
    static constexpr float kLineSpacing = 6;  // layout units between two bank lines

    // `locationKey` tells the key of the location now loaded.
    OfflineRewardState(hm::ui::ViewReference view, ECS::Code::OfflineBank::OfflineRewardSystem& offlineRewardSystem,
                       OfflineRewardLookup offlineRewards, std::function<std::string()> locationKey);

    const hm::ui::ChildState& RewardState() const override { return rewardState_; }
    void ApplyReward() override;
    std::string EventKey() const;
    const OfflineRewardLookup& OfflineRewards() const { return offlineRewards_; }

private:
    hm::ui::WidgetPtr BuildRewards();

    ECS::Code::OfflineBank::OfflineRewardSystem& offlineRewardSystem_;
    OfflineRewardLookup offlineRewards_;
    std::function<std::string()> locationKey_;
    hm::ui::ChildState& rewardState_;
    bool applied_ = false;
};

class IRewardCurrencyState {
public:
    virtual ~IRewardCurrencyState() = default;
    virtual Skerrow::Numeric::BigDouble Amount() const = 0;
    virtual std::string Currency() const = 0;
};

class RewardCurrencyState final : public hm::ui::ViewState<RewardCurrencyWidget>, public IRewardCurrencyState {
public:
    RewardCurrencyState(hm::ui::ViewReference view, const ECS::Code::Currencies::CurrenciesModel& currencies,
                        OfflineRewardLookup offlineRewards)
        : ViewState(std::move(view)), currencies_(currencies), offlineRewards_(std::move(offlineRewards)) {}

    ECS::Code::OfflineBank::OfflineRewardDefComponent OfflineRewardDef() const;
    Skerrow::Numeric::BigDouble Amount() const override;
    std::string Currency() const override;

private:
    const ECS::Code::Currencies::CurrenciesModel& currencies_;
    OfflineRewardLookup offlineRewards_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
