#pragma once
// The states of the upgrades shop and the gem upgrades panel (ShopWidgets.h).
//
// ShopState: `FilteredUpgradeType` (initially "Blood") is the currency whose rows are listed, or
// "Gems"; `ActiveTabWidget` the content below the tab bar. `Elements` is a column of the tab bar
// (a tab per visible currency of `Tabs`, then "Gems") and the content. A currency tab lists, in
// table order, the rows of that type that are visible now and `visibleInBattle`, sold-out rows
// last, then a spacer over the bottom safe area; the gems tab shows `HardShopPanelWidget`. Tab
// clicks switch first, then send "click" upgrades/tab_<key in lower case>; "navigation" upgrades
// open / close bracket the state.
//
// ShopUpgradeState: one upgrade row read from the default world's upgrade lookup on every read
// (a key without a row throws the lookup's error); `Purchase` buys through the purchase system
// when it allows it and does nothing otherwise.
//
// HardShopPanelState lists the gem upgrades with `visibleInHardShop` whose saved `currentVisible`
// holds, in table order, sold-out rows in place ("navigation" hard_upgrades open / close).
// HardShopUpgradeState's `Purchase` sends "click" hard_shop/purchase and starts the root flow's
// gem-upgrade purchase, which decides whether to buy or to offer gems.
//
// A top rank of 0 shows a full rank bar (the raw ratio would divide by zero).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/numeric/BigDouble.h"
#include "meta/economy/ConstructionsModel.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/upgrades/HardUpgradeDefComponent.h"
#include "meta/upgrades/UpgradeDefComponent.h"
#include "meta/upgrades/UpgradeSystems.h"
#include "platform/reactive/Atom.h"
#include "platform/ui/core/State.h"
#include "platform/ui/views/ViewState.h"
#include "ui/features/shop/ShopWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

// Rank / max rank in single precision; full for a top rank of 0.
float RankFill(std::int32_t rank, std::int32_t maxRank);

class ShopState final : public hm::ui::ViewState<ShopWidget> {
public:
    static constexpr const char* kPlacement = "upgrades";
    static constexpr const char* kGems = "Gems";
    static constexpr float kTabBarWidth = 720, kTabBarHeight = 70;  // layout units

    struct Inputs {
        Skerrow::Globals::GlobalVariableBool* anyBloodUpgradeAvailable = nullptr;
        Skerrow::Globals::GlobalVariableBool* anyBrainsUpgradeAvailable = nullptr;
        Skerrow::Globals::GlobalVariableBool* anyBonesUpgradeAvailable = nullptr;  // read by nothing
        Skerrow::Globals::GlobalVariableBool* levelRunning = nullptr;              // read by nothing
        ECS::Code::Currencies::CurrenciesModel* currencies = nullptr;
    };
    using Tab = std::pair<std::string, Skerrow::Globals::GlobalVariableBool*>;

    ShopState(hm::ui::ViewReference view, Inputs inputs);

    const hm::ui::ChildState& Elements() const { return elements_; }
    void Close();
    void ShowUpgradesTab(const std::string& type);
    void ShowGemsTab();

    const std::string& FilteredUpgradeType() const { return filteredUpgradeType_.Value(); }
    // ("Blood", its flag), ("Brains", its flag), keeping those whose currency is visible.
    std::vector<Tab> Tabs() const;

    void InitState() override;
    void Dispose() override;

private:
    hm::ui::WidgetPtr BuildElements();
    hm::ui::WidgetPtr BuildTabBar();
    void ClickTab(const std::string& key);

    Inputs in_;
    hm::reactive::Atom<std::string> filteredUpgradeType_;
    hm::reactive::Atom<hm::ui::WidgetPtr> activeTabWidget_;
    Skerrow::LookupFilter<ECS::Code::Upgrades::UpgradeDefComponent> upgrades_;
    hm::ui::ChildState& elements_;
};

class ShopUpgradeState final : public hm::ui::ViewState<ShopUpgradeWidget> {
public:
    using BigDouble = Skerrow::Numeric::BigDouble;
    static constexpr const char* kNoConstruction = "Bone_Bank";
    static constexpr const char* kDefaultStyle = "Default";

    ShopUpgradeState(hm::ui::ViewReference view, ECS::Code::Upgrades::UpgradePurchaseSystem* purchaseSystem,
                     ECS::Code::Construction::ConstructionsModel* constructions,
                     ECS::Code::Currencies::CurrenciesModel* currencies);

    const std::string& UpgradeName() const { return Widget().UpgradeName; }
    const std::string& CurrencyName() const { return Row().type; }
    std::string BoostDescription() const;
    std::int32_t Rank() const { return Row().rank->Value(); }
    std::int32_t MaxRank() const { return Row().maxRank; }
    const std::string& Icon() const { return Row().icon; }
    std::string SecondaryStyle() const { return Row().secondaryStyle.empty() ? kDefaultStyle : Row().secondaryStyle; }
    BigDouble CurrencyAmount() const { return Currency().Amount(); }
    BigDouble Price() const { return Row().currentPrice.Value(); }
    bool IsSoldOut() const { return Rank() >= MaxRank(); }
    bool CapacityTooLow() const;
    bool IsConstructionRequired() const;
    std::string RequiredConstructionKey() const;
    std::int32_t RequiredConstructionLevel() const;
    bool IsLevelRequired() const;
    std::int32_t RequiredLevel() const { return 0; }
    void Purchase();

    // The slider: 0 when sold out or free, else amount / price, at most 1.
    static float PriceProgress(bool soldOut, const BigDouble& amount, const BigDouble& price);
    // The boost text at `row`'s rank; with the next value when `canUpgrade`.
    static std::string GetBoostDescription(const ECS::Code::Upgrades::UpgradeDefComponent& row, bool canUpgrade);

private:
    const ECS::Code::Upgrades::UpgradeDefComponent& Row() const;
    const ECS::Code::Currencies::CurrencyModel& Currency() const;

    ECS::Code::Upgrades::UpgradePurchaseSystem* purchaseSystem_;
    ECS::Code::Construction::ConstructionsModel* constructions_;
    ECS::Code::Currencies::CurrenciesModel* currencies_;
    Skerrow::LookupFilter<ECS::Code::Upgrades::UpgradeDefComponent> upgrades_;
};

class HardShopPanelState final : public hm::ui::StateOf<HardShopPanelWidget> {
public:
    static constexpr const char* kRoute = "hard_upgrades";

    HardShopPanelState();
    hm::ui::WidgetPtr Build(hm::ui::BuildContext& context) override;
    void InitState() override;
    void Dispose() override;

private:
    Skerrow::LookupFilter<ECS::Code::Upgrades::HardUpgradeDefComponent> hardUpgrades_;
};

class HardShopUpgradeState final : public hm::ui::ViewState<HardShopUpgradeWidget> {
public:
    static constexpr const char* kPlacement = "hard_shop";
    static constexpr const char* kNoConstruction = "Bone_Bank";

    HardShopUpgradeState(hm::ui::ViewReference view, ECS::Code::Construction::ConstructionsModel* constructions,
                         ECS::Code::Currencies::HardCurrenciesModel* hardCurrencies);

    const std::string& UpgradeName() const { return Widget().UpgradeName; }
    const std::string& CurrencyName() const { return Row().type; }
    std::string BoostDescription() const;
    const std::string& Icon() const { return Row().icon; }
    std::int32_t Rank() const { return Row().rank->Value(); }
    std::int32_t MaxRank() const { return Row().maxRank; }
    std::int32_t CurrencyAmount() const;
    std::int32_t Price() const { return Row().currentPrice->Value(); }
    bool IsSoldOut() const { return Rank() >= MaxRank(); }
    std::string RequiredConstructionKey() const;
    std::int32_t RequiredConstructionLevel() const;
    bool IsConstructionRequired() const;
    void Purchase();

private:
    const ECS::Code::Upgrades::HardUpgradeDefComponent& Row() const;

    ECS::Code::Construction::ConstructionsModel* constructions_;
    ECS::Code::Currencies::HardCurrenciesModel* hardCurrencies_;
    Skerrow::LookupFilter<ECS::Code::Upgrades::HardUpgradeDefComponent> hardUpgrades_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
