#pragma once
// The platform store's owned products, two pieces:
//
//   StorePurchasesRestoreFlow   "store_purchases_restore" (settings, the subscription screen):
//     asks the purchasing facade to restore earlier purchases behind the processing popup, then
//     the OK alert "Purchases_Restored" with the count ("0" too) or "Purchases_Restore_Failed"
//     with the store's message, neither closeable; no result shows nothing. The restored
//     products reach the store rows through the facade's restore notifications
//     (StorePurchaseSyncInitializer): the flow itself grants nothing.
//
//   SubscriptionWidget          "subscription" (the main menu's button, the store purchase flow):
//     the membership of the tuning row's `vipMembershipPurchaseKey` store row, whose product ids
//     are its week, month and year periods (`Variants` of them listed). `Selection` opens at Month;
//     a period's price is empty when the row lists no id for it; `CanSubscribe` holds while no
//     listed period is owned. `Subscribe` starts the purchase of the selected period and leaves the
//     screen open (the store shows its own dialogs; a period with no id logs and buys nothing);
//     `RestorePurchases` starts the restore flow; `Close` calls `OnClose`. Ownership is asked of
//     the facade at every read, so the screen follows a purchase made while it is open.
//
// View "SubscriptionView": buttons closeButton, restoreButton, subscribeButton, termsButton,
// privacyButton, weekButton, monthButton, yearButton; roots weekRoot, monthRoot, yearRoot (shown
// for the listed periods), weekSelected, monthSelected, yearSelected (the selected one only);
// variables "week_price", "month_price", "year_price"; style "Default". Terms and privacy open the
// publisher's pages (assets/settings/PublisherLinks.json) in the system browser.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/reactive/Atom.h"
#include "platform/tasks/Task.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/views/ViewState.h"
#include "services/purchasing/PurchaseResult.h"
#include "services/purchasing/PurchasesRestoreResult.h"
#include "ui/app/flow/FlowState.h"
#include "ui/app/flow/StatefulFlowWidget.h"
#include "ui/menu/main_menu/MainMenuViews.h"

namespace BWK::Hollowmere::ECS::Code::Store {
struct StoreItemDefComponent;
}

namespace BWK::Hollowmere::UI::Code::Widgets {

// What the two pieces ask of the platform store; `Game()` is the purchasing module's facade.
struct PurchasingServices {
    std::function<hm::tasks::Task<Brindlewick::Modules::Purchasing::PurchasesRestoreResultPtr>()> restorePurchases{};
    std::function<bool(const std::string& productId)> hasProduct{};
    std::function<std::string(const std::string& productId)> localizedPrice{};
    std::function<hm::tasks::Task<Brindlewick::Modules::Purchasing::PurchaseResultPtr>(std::string productId)> purchase{};

    static PurchasingServices Game();
};

class StorePurchasesRestoreFlow final : public StatefulFlowWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<StorePurchasesRestoreFlow>(); }
};

class StorePurchasesRestoreFlowState final : public FlowState<StorePurchasesRestoreFlow> {
public:
    static constexpr const char* kRestoredStyle = "Purchases_Restored";
    static constexpr const char* kFailedStyle = "Purchases_Restore_Failed";

    explicit StorePurchasesRestoreFlowState(PurchasingServices services = PurchasingServices::Game())
        : services_(std::move(services)) {}
    hm::ui::Color BackgroundColor() const override;

protected:
    hm::tasks::Task<> Run() override;

private:
    PurchasingServices services_;
};

enum class SubscriptionSelection : std::int32_t { Week = 0, Month = 1, Year = 2 };

class SubscriptionWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<SubscriptionWidget>(); }
    std::function<void()> OnClose{};  // may be empty
};

class SubscriptionState final : public hm::ui::ViewState<SubscriptionWidget> {
public:
    static constexpr const char* kTag = "SubscriptionState";
    static constexpr const char* kRoute = "subscription";

    SubscriptionState(hm::ui::ViewReference view, PurchasingServices services = PurchasingServices::Game());

    // The membership's store row (a copy: the row lives in the world's storage).
    ECS::Code::Store::StoreItemDefComponent ItemDef() const;
    std::int32_t Variants() const;
    SubscriptionSelection Selection() const { return selection_.Value(); }
    void SetSelection(SubscriptionSelection selection) { selection_.SetValue(selection); }
    std::string WeekPrice() const { return Price(1); }
    std::string MonthPrice() const { return Price(2); }
    std::string YearPrice() const { return Price(3); }
    bool CanSubscribe() const;

    void Subscribe();
    void RestorePurchases();
    void Close();

    void InitState() override;
    void Dispose() override;

private:
    // The product id of period `variant` (1 week, 2 month, 3 year); empty when not listed.
    std::string ProductId(std::int32_t variant) const;
    std::string Price(std::int32_t variant) const;

    PurchasingServices services_;
    hm::reactive::Atom<SubscriptionSelection> selection_{"SubscriptionState::Selection", SubscriptionSelection::Month};
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets

namespace BWK::Hollowmere::UI::Code::Views {

class SubscriptionView final : public PartOf<Widgets::SubscriptionState> {
public:
    static constexpr const char* kTemplateName = "SubscriptionView";

protected:
    void Awake() override;
    void Render(Widgets::SubscriptionState& state) override;

private:
    void OnClick(const char* button, std::function<void(Widgets::SubscriptionState&)> action);

    hm::ui::ViewNode *weekRoot_ = nullptr, *monthRoot_ = nullptr, *yearRoot_ = nullptr;
    hm::ui::ViewNode *weekSelected_ = nullptr, *monthSelected_ = nullptr, *yearSelected_ = nullptr;
    hm::ui::ViewNode* subscribe_ = nullptr;
};

}  // namespace BWK::Hollowmere::UI::Code::Views
