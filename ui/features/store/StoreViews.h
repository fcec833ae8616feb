#pragma once
// The views of the store overlay (templates under assets/views).
//
//   StoreView                  closeButton, closeBgButton -> Close; host elementsPanel; style "Default"
//   StoreHeaderView            variable "category"; style by the category's style
//   StoreOfferView (and        variables "item_key", "amount" .. "amount5" (with "<space=7>" before
//   StoreOfferOwnedView)       the last three digits of a longer number), "ends_in_d/h/m/s"; hosts
//                              dropsPreview (optional), purchaseButtonView; roots purchaseCount1 ..
//                              (optional, shown while below the count), notifyRoot, endsInRoot
//                              (optional); style by the row's style. The countdown refreshes once
//                              a second of real time.
//   CurrenciesStoreItemView    variables "item_key", "amount", "free_time_d/h/m/s"; roots
//                              freeTimeRoot, notifyRoot, lockRoot; host purchaseButtonView; style
//                              by the row's style; the countdown as above.

#include <optional>
#include <string>

#include "platform/core/DateTime.h"
#include "ui/features/store/StoreStates.h"
#include "ui/menu/main_menu/MainMenuViews.h"

namespace BWK::Hollowmere::UI::Code::Views {

class StoreView final : public PartOf<Widgets::StoreState> {
public:
    static constexpr const char* kTemplateName = "StoreView";

protected:
    void Awake() override;
    void Render(Widgets::StoreState& state) override;

private:
    hm::ui::ViewNode* elements_ = nullptr;
};

class StoreHeaderView final : public PartOf<Widgets::StoreHeaderState> {
protected:
    void Render(Widgets::StoreHeaderState& state) override;
};

// Day, hour, minute and second parts of `end` minus `now` (truncated toward zero).
struct Countdown {
    std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0;
    static Countdown Between(hm::core::DateTime now, hm::core::DateTime end);
};

class StoreRealPurchaseView final : public PartOf<Widgets::StoreRealPurchaseState> {
public:
    static constexpr int kDropCount = 5;
    static constexpr int kMostPurchaseCountRoots = 5;
    static constexpr double kCountdownPeriod = 1.0;  // seconds of real time

    // "1500" -> "1<space=7>500"; texts of three characters or less, or not ending in three digits,
    // stay as they are.
    static std::string NicifyAmount(const std::string& text);

protected:
    void Awake() override;
    void OnActivate() override { lastUpdate_ = 0; }
    void Render(Widgets::StoreRealPurchaseState& state) override;
    void Update(const hm::ui::UiFrame& frame) override;

private:
    void SetCountdown(const Widgets::StoreRealPurchaseState& state);

    hm::ui::ViewNode *preview_ = nullptr, *button_ = nullptr, *notify_ = nullptr, *endsIn_ = nullptr;
    std::vector<hm::ui::ViewNode*> purchaseCountRoots_;
    double lastUpdate_ = 0;
};

class CurrenciesStorePurchaseView final : public PartOf<Widgets::CurrenciesStorePurchaseState> {
protected:
    void Awake() override;
    void OnActivate() override { lastUpdate_ = 0; }
    void Render(Widgets::CurrenciesStorePurchaseState& state) override;
    void Update(const hm::ui::UiFrame& frame) override;

private:
    void SetCountdown(const Widgets::CurrenciesStorePurchaseState& state);

    hm::ui::ViewNode *freeTime_ = nullptr, *notify_ = nullptr, *lock_ = nullptr, *button_ = nullptr;
    double lastUpdate_ = 0;
};

// The templates the store module names, by field.
struct StoreViewNames {
    std::string storeView, iapButtonView, breakButtonView, adButtonView, freeButtonView, hardCurrencyButtonView;
};

// Registers the states of the store overlay, its headers, offer cards and buttons, the currency
// shop's cards and buttons and the preview tiles (templates through UiViewTemplates).
void RegisterStore(const StoreViewNames& names, ECS::Code::CurrenciesStore::CurrenciesStorePurchaseSystem* purchaseSystem,
                   Widgets::StoreScreenServices services = Widgets::StoreScreenServices::Game());

}  // namespace BWK::Hollowmere::UI::Code::Views
