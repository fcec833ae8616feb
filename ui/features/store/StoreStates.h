#pragma once
// The states of the store overlay (StoreWidgets.h).
//
// StoreState: the grid `Elements` lists, in the order of the category rows' `index` (equal ones
// in the order their first item appeared), a header per category with items (keyed `GemsHeaderKey`
// for "Gems", `CurrenciesKey` for "Currencies", else "header_<key>") followed by its store offers
// ("store_item_<key>": rows not waiting for a reveal, or revealed until now, that are offered or
// owned; placement "store") and then its enabled currency-shop items ("currencies_store_item_<key>"),
// each in table order, and last a spacer 700 wide over the bottom safe area. A category without a
// row fails the build with the lookup's error. "navigation" store open / close bracket the state.
//
// StoreRealPurchaseState: one store row. The drops are built once, when the card mounts, from the
// row's definitions; the amounts (first five), the preview and the purchase use the same list.
// `EndsIn` is the reveal's end, no earlier than now, or none for a row never revealed. The card's
// template is the row's `purchasedViewPrefab` while it is owned, its `viewPrefab` otherwise.
//
// StorePurchaseButtonState builds, first rule that applies: a break running, the countdown button;
// a subscription, the free button; an advert offer, the advert button; a product, the in-app
// button for its first id; a product without ids, nothing (warned). A click sends "click"
// {placement, "purchase"} and purchases.
//
// CurrenciesStorePurchaseState: one currency-shop item; `Amount` of its first prebuilt drop
// (items with `prebuildDrop`, whose drops are built once and granted as shown; others are built
// at each purchase). `SpecialFreeTime` is the earlier set one of the free and advert times;
// `HasSpecialFreeTimer` holds while one is set and neither slot is due. Its button follows the
// shop's availability: nothing when locked, the price for keys and gems (also when short of gems:
// the purchase flow answers), the free button, the advert button; a click sends "click"
// {"currencies_store", "purchase"}.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/drops/Drop.h"
#include "meta/economy/store/CurrenciesStoreItemDefComponent.h"
#include "meta/economy/store/CurrenciesStorePurchaseAvailability.h"
#include "meta/economy/store/StoreItemDefComponent.h"
#include "platform/core/DateTime.h"
#include "platform/tasks/Task.h"
#include "platform/ui/core/Key.h"
#include "platform/ui/core/State.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/views/ViewReference.h"
#include "platform/ui/views/ViewState.h"
#include "ui/features/store/StoreRealPurchaseWidget.h"
#include "ui/features/store/StoreWidgets.h"

namespace BWK::Hollowmere::ECS::Code::CurrenciesStore {
class CurrenciesStorePurchaseSystem;
}

namespace BWK::Hollowmere::UI::Code::Widgets {

// What the store's states ask of the game; `Game()` is the drop controller and the root flow.
struct StoreScreenServices {
    using Drop = Velloran::DropSystem::Drop;
    std::function<std::vector<Drop>(const std::vector<std::string>& dropDefinitions)> buildDrops{};
    std::function<hm::tasks::Task<>(const hm::ui::BuildContext&, std::string storeItemKey, std::vector<Drop>)> initiatePurchase{};
    std::function<void(const hm::ui::BuildContext&, std::string currenciesStoreItemKey, std::vector<Drop>)>
        initiateCurrencyPurchase{};
    // The view of a card or header template named by a row (set by the store module).
    std::function<hm::ui::ViewReference(const std::string&)> offerView{}, currenciesItemView{}, headerView{};

    static StoreScreenServices Game();
};

class StoreState final : public hm::ui::ViewState<StoreWidget> {
public:
    static constexpr const char* kRoute = "store";
    static constexpr const char* kPlacement = "store";
    static constexpr float kMaxWidth = 750, kSpacerWidth = 700, kSpacerPadding = 20;  // layout units


    explicit StoreState(hm::ui::ViewReference view);

    const hm::ui::GlobalKey<hm::ui::ScrollGridState>& ScrollGridKey() const { return scrollGridKey_; }
    const hm::ui::GlobalKey<hm::ui::State>& GemsHeaderKey() const { return gemsHeaderKey_; }
    const hm::ui::GlobalKey<hm::ui::State>& CurrenciesKey() const { return currenciesKey_; }
    const hm::ui::ChildState& Elements() const { return elements_; }
    void Close();

    void InitState() override;
    void Dispose() override;

    // One line of the list, as Build lays it out (before the bottom spacer).
    struct Entry {
        enum class Kind { Header, Offer, CurrenciesItem };
        Kind kind;
        std::string key;  // the category, store item or currency-shop item key
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    // (category, entry) while the list is built.
    struct StoreItem {
        std::string Category;
        Entry Item;
    };
    // The list of the default world's rows at `now`.
    static std::vector<Entry> ListEntries(hm::core::DateTime now);

    // Groups `items` by category, groups in the order of their first member, then stably by the
    // categories' index.
    static std::vector<std::pair<std::string, std::vector<Entry>>> GroupByCategory(
        const std::vector<StoreItem>& items, const std::function<std::int32_t(const std::string&)>& categoryIndex);

private:
    hm::ui::WidgetPtr Build();

    hm::ui::GlobalKey<hm::ui::ScrollGridState> scrollGridKey_{"StoreScrollGrid"};
    hm::ui::GlobalKey<hm::ui::State> gemsHeaderKey_{"StoreGemsHeader"};
    hm::ui::GlobalKey<hm::ui::State> currenciesKey_{"StoreCurrenciesHeader"};
    hm::ui::ChildState& elements_;
};

class StoreHeaderState final : public hm::ui::ViewState<StoreHeaderWidget> {
public:
    explicit StoreHeaderState(StoreScreenServices services) : services_(std::move(services)) {}
    ECS::Code::Store::StoreCategoryDefComponent CategoryDef() const;
    std::string Style() const { return CategoryDef().viewStyle; }
    hm::ui::ViewReference View() const override;

private:
    StoreScreenServices services_;
};

class StoreRealPurchaseState final : public hm::ui::ViewState<StoreRealPurchaseWidget> {
public:
    static constexpr int kAmounts = 5;

    explicit StoreRealPurchaseState(StoreScreenServices services);

    const ECS::Code::Store::StoreItemDefComponent& ItemDef() const;
    const std::string& Style() const { return ItemDef().viewStyle; }
    const std::string& ItemKey() const { return Widget().StoreItemKey; }
    // The text amount of drop `n` (1 .. 5); empty when there is none.
    std::string Amount(int n) const;
    std::int32_t PurchaseCount() const { return ItemDef().purchaseCount->Value(); }
    bool Notify() const { return ItemDef().notify->Value(); }
    std::optional<hm::core::DateTime> EndsIn() const;
    const std::vector<Velloran::DropSystem::Drop>& Drops() const { return drops_; }
    const hm::ui::ChildState& DropsPreview() const { return dropsPreview_; }
    const hm::ui::ChildState& PurchaseButton() const { return purchaseButton_; }
    void Purchase();

    hm::ui::ViewReference View() const override;
    void InitState() override;

    // The preview's tiles for `drops`, in order (see StoreStates.cpp).
    static std::vector<hm::ui::WidgetPtr> BuildDropsPreview(const std::vector<Velloran::DropSystem::Drop>& drops);

private:
    StoreScreenServices services_;
    std::vector<Velloran::DropSystem::Drop> drops_;
    hm::ui::ChildState& purchaseButton_;
    hm::ui::ChildState& dropsPreview_;
};

class StorePurchaseButtonState final : public hm::ui::StateOf<StorePurchaseButtonWidget> {
public:
    struct Views {
        hm::ui::ViewReference iapButtonView, breakButtonView, adButtonView, freeButtonView;
    };
    explicit StorePurchaseButtonState(Views views) : views_(std::move(views)) {}
    hm::ui::WidgetPtr Build(hm::ui::BuildContext& context) override;
    void Purchase();

private:
    Views views_;
};

class CurrenciesStorePurchaseState final : public hm::ui::ViewState<CurrenciesStorePurchaseWidget> {
public:
    using Availability = ECS::Code::CurrenciesStore::CurrenciesStorePurchaseAvailability;

    CurrenciesStorePurchaseState(ECS::Code::CurrenciesStore::CurrenciesStorePurchaseSystem* purchaseSystem,
                                 StoreScreenServices services);

    const ECS::Code::CurrenciesStore::CurrenciesStoreItemDefComponent& ItemDef() const;
    const std::string& ItemKey() const { return Widget().CurrenciesStoreItemKey; }
    const std::string& Style() const { return ItemDef().viewStyle; }
    std::string Amount() const;
    Availability GetAvailability() const;
    hm::core::DateTime SpecialFreeTime() const;
    bool HasSpecialFreeTimer() const;
    bool Notify() const { return ItemDef().notify->Value(); }
    bool Locked() const;
    const hm::ui::ChildState& PurchaseButton() const { return purchaseButton_; }
    void Purchase();

    hm::ui::ViewReference View() const override;
    void InitState() override;

private:
    ECS::Code::CurrenciesStore::CurrenciesStorePurchaseSystem* purchaseSystem_;
    StoreScreenServices services_;
    std::optional<std::vector<Velloran::DropSystem::Drop>> prebuiltDrops_;
    hm::ui::ChildState& purchaseButton_;
};

class CurrenciesStorePurchaseButtonState final : public hm::ui::StateOf<CurrenciesStorePurchaseButtonWidget> {
public:
    static constexpr const char* kPlacement = "currencies_store";
    struct Views {
        hm::ui::ViewReference freeButtonView, adButtonView, hardCurrencyButtonView;
    };
    CurrenciesStorePurchaseButtonState(ECS::Code::CurrenciesStore::CurrenciesStorePurchaseSystem* purchaseSystem, Views views)
        : purchaseSystem_(purchaseSystem), views_(std::move(views)) {}
    hm::ui::WidgetPtr Build(hm::ui::BuildContext& context) override;
    void Purchase();

private:
    ECS::Code::CurrenciesStore::CurrenciesStorePurchaseSystem* purchaseSystem_;
    Views views_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
