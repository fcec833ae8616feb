#pragma once
// The states of the advert offer screens (AdOfferWidgets.h).
//
// AdOfferIconPanelState: a column aligned to its end across, packed from its start, as large as it
// is given, of one child per offer row in table order; each a 0.1 s cross-fade between the offer's
// icon (while its row is currentVisible) and nothing, so icons fade in and out with the timers.
//
// AdOfferIconState (view: the row's iconViewPrefab): on init sends "offer_<key>_icon" (the key in
// lower case) and builds the reward once, when the row's drop definition yields one; without a
// reward the icon never shows. Visible: a reward and (showInCity or a level running). Show opens
// the offer flow through the root flow with the key and that reward.
//
// AdOfferState (view: the row's viewPrefab): on init sends "offer_<key>_show". KeyAmount is the
// number of keys of the row's keyHardCurrency held. PurchaseOffer embeds the store's no-ads card
// (placement "offer_<key>") while the store has that row and it is currentEnabled, else nothing;
// WatchButton is an advert button whose click calls Watch. Close, UseKey and Watch invoke the
// widget's callbacks, then send "offer_<key>_skip", "_done" and "_done". The state never closes
// itself. An unknown offer or currency key fails with the lookup's error.

#include <memory>
#include <optional>
#include <string>

#include "foundation/drops/Drop.h"
#include "foundation/globals/GlobalVariables.h"
#include "platform/ui/core/State.h"
#include "platform/ui/views/ViewState.h"
#include "ui/features/ad_offers/AdOfferWidgets.h"

namespace BWK::Hollowmere::ECS::Code::AdOffers {
struct AdOfferDefComponent;
}
namespace BWK::Hollowmere::ECS::Code::Currencies {
class HardCurrenciesModel;
class HardCurrencyModel;
}  // namespace BWK::Hollowmere::ECS::Code::Currencies

namespace BWK::Hollowmere::UI::Code::Widgets {

// "offer_" + the lower-cased key + suffix.
std::string AdOfferEventName(const std::string& adOfferKey, const char* suffix);
// The row in the default world, by reference (its reactive values are the timers' own).
ECS::Code::AdOffers::AdOfferDefComponent& AdOfferRow(const std::string& adOfferKey);

class AdOfferIconPanelState final : public hm::ui::StateOf<AdOfferIconPanelWidget> {
public:
    static constexpr float kFade = 0.1f;  // seconds
    hm::ui::WidgetPtr Build(hm::ui::BuildContext& context) override;
};

class IAdOfferIconState {
public:
    virtual ~IAdOfferIconState() = default;
    virtual std::string Style() const = 0;
    virtual std::string Amount() const = 0;
    virtual float LeftTimePercent() const = 0;
    virtual bool Visible() const = 0;
    virtual void Show() = 0;
};

class AdOfferIconState final : public hm::ui::ViewState<AdOfferIconWidget>, public IAdOfferIconState {
public:
    explicit AdOfferIconState(Skerrow::Globals::GlobalVariableBool& levelRunning) : levelRunning_(levelRunning) {}

    void InitState() override;
    hm::ui::ViewReference View() const override;

    ECS::Code::AdOffers::AdOfferDefComponent& AdOffer() const { return AdOfferRow(Widget().AdOfferKey); }
    const std::optional<Velloran::DropSystem::Drop>& BuiltDrop() const { return drop_; }

    std::string Style() const override { return Widget().AdOfferKey; }
    std::string Amount() const override;
    float LeftTimePercent() const override;
    bool Visible() const override;
    void Show() override;

private:
    Skerrow::Globals::GlobalVariableBool& levelRunning_;
    std::optional<Velloran::DropSystem::Drop> drop_;  // built once; none when the row yields no drop
    mutable hm::ui::ViewReference view_;
};

class IAdOfferState {
public:
    virtual ~IAdOfferState() = default;
    virtual std::string Amount() const = 0;
    virtual std::string Style() const = 0;
    virtual std::int32_t KeyAmount() const = 0;
    virtual const hm::ui::ChildState& PurchaseOffer() const = 0;
    virtual const hm::ui::ChildState& WatchButton() const = 0;
    virtual void Close() = 0;
    virtual void UseKey() = 0;
};

class AdOfferState final : public hm::ui::ViewState<AdOfferWidget>, public IAdOfferState {
public:
    static constexpr const char* kAdButtonView = "AdButtonView";  // the advert button inside the popup

    explicit AdOfferState(ECS::Code::Currencies::HardCurrenciesModel& hardCurrencies);

    void InitState() override;
    hm::ui::ViewReference View() const override;

    ECS::Code::AdOffers::AdOfferDefComponent& AdOffer() const { return AdOfferRow(Widget().AdOfferKey); }
    ECS::Code::Currencies::HardCurrencyModel& UnlockHardCurrency() const;
    // The tuning row's no-ads product key; empty without a tuning row.
    std::string NoAdsItemKey() const;

    std::string Amount() const override { return Widget().Drop.GetStringAmount(); }
    std::string Style() const override { return Widget().AdOfferKey; }
    std::int32_t KeyAmount() const override;
    const hm::ui::ChildState& PurchaseOffer() const override { return purchaseOffer_; }
    const hm::ui::ChildState& WatchButton() const override { return watchButton_; }
    void Close() override;
    void UseKey() override;
    void Watch();

private:
    hm::ui::WidgetPtr BuildPurchaseOffer();

    ECS::Code::Currencies::HardCurrenciesModel& hardCurrencies_;
    hm::ui::ChildState& purchaseOffer_;
    hm::ui::ChildState& watchButton_;
    mutable hm::ui::ViewReference view_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
