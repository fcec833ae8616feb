/*
 * Binds the shop templates to their states and registers the factories that create those states.
 * Awake looks up a template's nodes by name and subscribes its buttons; Render pushes the state's
 * values into the cached nodes, so Awake has to run first. Clicks travel the other way, to Close
 * or Purchase on the current state, and the views do not decide whether a purchase is allowed. The
 * two register functions fill the registry that the widgets' CreateState draws from, so they must
 * run before such a widget creates its state.
 */
#include "ui/features/shop/ShopViews.h"

#include "foundation/numeric/BigString.h"
#include "ui/app/widgets/common/GemsText.h"
#include "ui/app/modules/UiViewTemplates.h"

namespace BWK::Hollowmere::UI::Code::Views {

using hm::ui::NodeKind;
using Skerrow::Numeric::BigString;

void ShopView::Awake() {
    PartOf::Awake();
    for (const char* button : {"closeButton", "closeBgButton"})
        Node(button, NodeKind::Button).OnClick().Subscribe([this] {
            // The state is looked up at click time, not captured, so a click goes to whichever
            // state is current then and is dropped when there is none.
            if (Current()) Current()->Close();
        });
    elements_ = &Node("elementsPanel", NodeKind::Host);
}

void ShopView::Render(Widgets::ShopState& state) {
    Show(*elements_, state.Elements());
    ApplyStyle("Default");
}

void ShopUpgradeView::Awake() {
    PartOf::Awake();
    Node("purchaseButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->Purchase();
    });
    rankProgress_ = &Node("rankProgressImage", NodeKind::Image);
    icon_ = &Node("icon", NodeKind::Image);
    priceProgress_ = &Node("priceProgressSlider", NodeKind::Slider);
    soldOut_ = &Node("soldOutRoot");
    noCurrency_ = &Node("noCurrencyRoot");
    purchase_ = &Node("purchaseRoot");
    capacityTooLow_ = &Node("capacityTooLowRoot");
    requiredConstruction_ = &Node("requiredConstructionPanel");
    requiredLevel_ = &Node("requiredLevelPanel");
    buttons_ = &Node("buttonsPanel");
}

void ShopUpgradeView::Render(Widgets::ShopUpgradeState& state) {
    // Amount and price are read once, so the texts, the slider and the choice of root below all
    // rest on the same pair.
    const Skerrow::Numeric::BigDouble amount = state.CurrencyAmount(), price = state.Price();
    const bool soldOut = state.IsSoldOut(), enough = amount >= price, capacity = state.CapacityTooLow();
    SetVariable("upgrade_name", state.UpgradeName());
    SetVariable("boost_desc", state.BoostDescription());
    SetVariable("price", BigString::ToString(price));
    // Written whether or not the price is covered: with 30 of 100 it is 70, with 130 of 100 it is
    // -30.
    SetVariable("price_left", BigString::ToString(price - amount));
    SetVariable("rank", std::to_string(state.Rank()));
    SetVariable("max_rank", std::to_string(state.MaxRank()));
    SetVariable("required_construction_key", state.RequiredConstructionKey());
    SetVariable("required_construction_level", std::to_string(state.RequiredConstructionLevel()));
    SetVariable("required_level", std::to_string(state.RequiredLevel()));
    ApplyStyle("Default");
    ApplyStyle(state.CurrencyName(), "currencyStyle");
    ApplyStyle(state.CurrencyName(), "currencyIconStyle");  // until the upgrades have art of their own
    ApplyStyle(state.SecondaryStyle(), "upgradeStyle");
    priceProgress_->SetValue(Widgets::ShopUpgradeState::PriceProgress(soldOut, amount, price));
    rankProgress_->SetFillAmount(Widgets::RankFill(state.Rank(), state.MaxRank()));
    icon_->SetSprite(state.Icon());
    // Exactly one of the next four roots is active. Sold out beats everything, then an affordable
    // price, then a capacity that is too low, then plain lack of currency. With 30 of 100 and a
    // capacity that is too low, only capacityTooLowRoot shows. Keep the four conditions exclusive
    // when adding another.
    SetActive(*soldOut_, soldOut);
    SetActive(*purchase_, enough && !soldOut);
    SetActive(*capacityTooLow_, capacity && !soldOut && !enough);
    SetActive(*noCurrency_, !soldOut && !enough && !capacity);
    // The requirement panels are switched independently of the four roots above, so one can be
    // active together with purchaseRoot.
    SetActive(*requiredConstruction_, state.IsConstructionRequired());
    SetActive(*requiredLevel_, state.IsLevelRequired());
    SetActive(*buttons_, !soldOut);
}

void HardShopUpgradeView::Awake() {
    PartOf::Awake();
    // Both buttons call the same Purchase, so a click without enough gems also reaches the state.
    for (const char* button : {"purchaseButton", "noCurrencyButton"})
        Node(button, NodeKind::Button).OnClick().Subscribe([this] {
            if (Current()) Current()->Purchase();
        });
    rankProgress_ = &Node("rankProgressImage", NodeKind::Image);
    icon_ = &Node("icon", NodeKind::Image);
    soldOut_ = &Node("soldOutRoot");
    noCurrency_ = &Node("noCurrencyRoot");
    purchase_ = &Node("purchaseRoot");
}

void HardShopUpgradeView::Render(Widgets::HardShopUpgradeState& state) {
    const bool soldOut = state.IsSoldOut(), enough = state.CurrencyAmount() >= state.Price();
    SetVariable("upgrade_name", state.UpgradeName());
    SetVariable("boost_desc", state.BoostDescription());
    SetVariable("price", std::to_string(state.Price()));
    SetVariable("price_gems", Widgets::Common::GemsText(state.Price()));
    SetVariable("rank", std::to_string(state.Rank()));
    SetVariable("max_rank", std::to_string(state.MaxRank()));
    ApplyStyle(state.CurrencyName());
    rankProgress_->SetFillAmount(Widgets::RankFill(state.Rank(), state.MaxRank()));
    icon_->SetSprite(state.Icon());
    // Sold out hides both price roots; otherwise the gem balance picks one of them. A balance
    // equal to the price counts as enough.
    SetActive(*soldOut_, soldOut);
    SetActive(*purchase_, !soldOut && enough);
    SetActive(*noCurrency_, !soldOut && !enough);
}

void RegisterShop(const Widgets::ShopState::Inputs& inputs, ECS::Code::Upgrades::UpgradePurchaseSystem* purchaseSystem,
                  ECS::Code::Construction::ConstructionsModel* constructions, const std::string& shopView,
                  const std::string& shopUpgradeView) {
    // Templates are resolved here, once, not at each widget creation, so UiViewTemplates must
    // already know these names.
    const hm::ui::ViewReference shop = hm::ui::ViewReference::Of<ShopView>(UiViewTemplates::Get(shopView));
    // The capture copies the Inputs struct, so the caller's object may go away, but the objects
    // its pointers refer to must live as long as states can be created and used.
    hm::ui::StateProvider::Register<Widgets::ShopWidget>([shop, inputs] { return std::make_unique<Widgets::ShopState>(shop, inputs); });
    const hm::ui::ViewReference row = hm::ui::ViewReference::Of<ShopUpgradeView>(UiViewTemplates::Get(shopUpgradeView));
    auto* currencies = inputs.currencies;
    hm::ui::StateProvider::Register<Widgets::ShopUpgradeWidget>([row, purchaseSystem, constructions, currencies] {
        return std::make_unique<Widgets::ShopUpgradeState>(row, purchaseSystem, constructions, currencies);
    });
}

void RegisterHardShop(ECS::Code::Construction::ConstructionsModel* constructions,
                      ECS::Code::Currencies::HardCurrenciesModel* hardCurrencies, const std::string& hardShopUpgradeView) {
    // The panel takes no template, as it composes its rows in its own Build.
    hm::ui::StateProvider::Register<Widgets::HardShopPanelWidget>([] { return std::make_unique<Widgets::HardShopPanelState>(); });
    const hm::ui::ViewReference row = hm::ui::ViewReference::Of<HardShopUpgradeView>(UiViewTemplates::Get(hardShopUpgradeView));
    hm::ui::StateProvider::Register<Widgets::HardShopUpgradeWidget>([row, constructions, hardCurrencies] {
        return std::make_unique<Widgets::HardShopUpgradeState>(row, constructions, hardCurrencies);
    });
}

}  // namespace BWK::Hollowmere::UI::Code::Views
