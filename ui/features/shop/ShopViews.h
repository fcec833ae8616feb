#pragma once
// The views of the upgrades shop and its rows (templates of the same names under assets/views).
//
//   ShopView             closeButton, closeBgButton -> Close; host elementsPanel; style "Default"
//   ShopUpgradeView      purchaseButton -> Purchase; rankProgressImage, icon, priceProgressSlider;
//                        roots soldOutRoot, noCurrencyRoot, purchaseRoot, capacityTooLowRoot,
//                        requiredConstructionPanel, requiredLevelPanel, buttonsPanel; styles "style"
//                        "Default", "currencyStyle" and "currencyIconStyle" by currency, "upgradeStyle" by
//                        secondary style
//   HardShopUpgradeView  purchaseButton, noCurrencyButton -> Purchase; rankProgressImage, icon;
//                        roots soldOutRoot, noCurrencyRoot, purchaseRoot; style by currency

#include <string>

#include "ui/features/shop/ShopStates.h"
#include "ui/menu/main_menu/MainMenuViews.h"

namespace BWK::Hollowmere::UI::Code::Views {

class ShopView final : public PartOf<Widgets::ShopState> {
public:
    static constexpr const char* kTemplateName = "ShopView";

protected:
    void Awake() override;
    void Render(Widgets::ShopState& state) override;

private:
    hm::ui::ViewNode* elements_ = nullptr;
};

class ShopUpgradeView final : public PartOf<Widgets::ShopUpgradeState> {
public:
    static constexpr const char* kTemplateName = "ShopUpgradeView";

protected:
    void Awake() override;
    void Render(Widgets::ShopUpgradeState& state) override;

private:
    hm::ui::ViewNode *rankProgress_ = nullptr, *icon_ = nullptr, *priceProgress_ = nullptr, *soldOut_ = nullptr,
                     *noCurrency_ = nullptr, *purchase_ = nullptr, *capacityTooLow_ = nullptr, *requiredConstruction_ = nullptr,
                     *requiredLevel_ = nullptr, *buttons_ = nullptr;
};

class HardShopUpgradeView final : public PartOf<Widgets::HardShopUpgradeState> {
public:
    static constexpr const char* kTemplateName = "HardShopUpgradeView";

protected:
    void Awake() override;
    void Render(Widgets::HardShopUpgradeState& state) override;

private:
    hm::ui::ViewNode *rankProgress_ = nullptr, *icon_ = nullptr, *soldOut_ = nullptr, *noCurrency_ = nullptr, *purchase_ = nullptr;
};

// Register the states of the shop and its rows, and of the gem upgrades panel and its rows, with
// the templates named (resolved through UiViewTemplates).
void RegisterShop(const Widgets::ShopState::Inputs& inputs, ECS::Code::Upgrades::UpgradePurchaseSystem* purchaseSystem,
                  ECS::Code::Construction::ConstructionsModel* constructions, const std::string& shopView,
                  const std::string& shopUpgradeView);
void RegisterHardShop(ECS::Code::Construction::ConstructionsModel* constructions,
                      ECS::Code::Currencies::HardCurrenciesModel* hardCurrencies, const std::string& hardShopUpgradeView);

}  // namespace BWK::Hollowmere::UI::Code::Views
