/*
 * Builds the upgrades shop: a tab bar, the list under the chosen tab and the states behind the
 * rows. Rows come from filtered lookups over the default ECS world; a row widget carries its key,
 * and its state finds the definition again through that key. Choosing a tab stores its type and
 * replaces the content widget, and BuildElements reads both to lay out the screen.
 * ShopUpgradeState buys through the purchase system itself, while HardShopUpgradeState hands its
 * key to a flow found among its ancestors. A model that is needed but was not supplied raises an
 * InvalidOperationException.
 */
#include "ui/features/shop/ShopStates.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "foundation/ecs/LookupExtensions.h"
#include "meta/upgrades/UpgradeBoostDescriptionFormatter.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/layout/Layouts.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/app/upgrades/IHardUpgradeFlowHost.h"
#include "ui/app/widgets/CurrencyWidgets.h"
#include "ui/menu/construction_upgrade/ConstructionUpgradeScreen.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using ECS::Code::Upgrades::HardUpgradeDefComponent;
using ECS::Code::Upgrades::UpgradeBoostDescriptionFormat;
using ECS::Code::Upgrades::UpgradeBoostDescriptionFormatter;
using ECS::Code::Upgrades::UpgradeDefComponent;
using Skerrow::Numeric::BigDouble;

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative char values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A fixed spacer over the bottom safe area, the last child of a scrolling list.
hm::ui::WidgetPtr BottomSpacer() {
    return std::make_shared<hm::ui::Container>(hm::ui::Container::Setup{
        .width = ConstructionUpgradeState::kSpacerWidth,
        .height = ConstructionUpgradeState::BottomInset() + ConstructionUpgradeState::kSpacerPadding});
}

hm::ui::WidgetPtr ListOf(std::vector<hm::ui::WidgetPtr> children) {
    // Appended here for both shop lists, so a list without rows still has one child.
    children.push_back(BottomSpacer());
    return std::make_shared<hm::ui::ScrollGrid>(
        hm::ui::Grid::Setup{.children = std::move(children), .maxCrossAxisExtent = 0, .crossAlign = hm::ui::Align::Center});
}

// Shared by both kinds of row. The text is empty for the Empty format and when the row has no
// boost value at its current rank. A row that cannot be upgraded shows its current value alone,
// the others the current and the next one.
template <class TRow>
std::string BoostText(const TRow& row, bool canUpgrade) {
    if (row.boostDescriptionFormat == UpgradeBoostDescriptionFormat::Empty) return {};
    BigDouble current, next;
    if (!row.TryGetBoostValue(row.rank->Value(), current, next)) return {};
    if (!canUpgrade) return UpgradeBoostDescriptionFormatter::FormatValue(row.boostDescriptionFormat, current, true);
    return UpgradeBoostDescriptionFormatter::FormatUpgrade(row.boostDescriptionFormat, current, next);
}

// The level needed at the row's current rank, so it can change with each purchase; 0 when the row
// names no construction.
template <class TRow>
std::int32_t RequiredLevelOf(const TRow& row) {
    return row.requiredConstruction.empty() ? 0 : row.GetRequiredConstructionLevelForUpgradeLevel(row.rank->Value());
}

template <class TRow>
bool ConstructionRequired(const TRow& row, ECS::Code::Construction::ConstructionsModel* constructions) {
    // Returns before the model is needed, so a row without a construction works with a null model.
    if (row.requiredConstruction.empty()) return false;
    if (!constructions) throw hm::core::InvalidOperationException("The upgrade row '" + row.key + "' has no constructions model");
    // Strictly below: with level 3 required, rank 2 blocks the row and rank 3 does not.
    return constructions->Get(row.requiredConstruction).Rank() < RequiredLevelOf(row);
}

// Turns an optional input into a reference at the point of use, so a missing one fails only when
// something needs it; `what` ends the message.
template <class T>
T& Require(T* input, const char* what) {
    if (!input) throw hm::core::InvalidOperationException(std::string("The upgrades shop has no ") + what);
    return *input;
}

}  // namespace

// Rank 3 of 4 gives 0.75; without the casts the integer division would give 0. A row with no ranks
// counts as full.
float RankFill(std::int32_t rank, std::int32_t maxRank) {
    if (maxRank == 0) return 1.0f;  // C++ would divide by zero
    return static_cast<float>(rank) / static_cast<float>(maxRank);
}

// ---- ShopState ----

ShopState::ShopState(hm::ui::ViewReference view, Inputs inputs)
    : ViewState(std::move(view)),
      in_(inputs),
      filteredUpgradeType_("ShopState.FilteredUpgradeType", "Blood"),
      activeTabWidget_("ShopState.ActiveTabWidget", nullptr),
      upgrades_(Skerrow::LookupExtensions::FilterLookup<UpgradeDefComponent>(hm::ecs::World::Default())),
      elements_(CreateChild([this](hm::ui::BuildContext&) { return BuildElements(); })) {}

std::vector<ShopState::Tab> ShopState::Tabs() const {
    std::vector<Tab> tabs;
    // The order matters: InitState opens the first tab left here. A tab is dropped while the
    // currency of the same name is not visible.
    for (const Tab& tab : {Tab{"Blood", in_.anyBloodUpgradeAvailable}, Tab{"Brains", in_.anyBrainsUpgradeAvailable}})
        if (Require(in_.currencies, "currencies model").Get(tab.first).Visible()) tabs.push_back(tab);
    return tabs;
}

hm::ui::WidgetPtr ShopState::BuildTabBar() {
    const std::string selected = FilteredUpgradeType();
    std::vector<hm::ui::WidgetPtr> buttons;
    for (const Tab& tab : Tabs()) {
        auto button = hm::ui::Keyed<BottomMenuTabWidget>(tab.first);
        button->Style = tab.first;
        button->Selected = selected == tab.first;
        // The availability input may be null, and the tab then shows no mark.
        button->NotifyActive = tab.second && tab.second->Value();
        // The key is copied into the handler, since the tab it comes from is gone by the time of a
        // click.
        button->OnClick = [this, key = tab.first] {
            ShowUpgradesTab(key);
            ClickTab(key);
        };
        buttons.push_back(std::move(button));
    }
    // Added without a visibility check, so the bar has at least this tab.
    auto gems = hm::ui::Keyed<BottomMenuTabWidget>(std::string(kGems));
    gems->Style = kGems;
    gems->Selected = selected == kGems;
    gems->OnClick = [this] {
        ShowGemsTab();
        ClickTab(kGems);
    };
    buttons.push_back(std::move(gems));
    auto row = std::make_shared<hm::ui::Row>(hm::ui::Flex::Setup{
        .children = std::move(buttons), .mainAlign = hm::ui::Align::End, .mainSize = hm::ui::AxisSize::Max, .spacing = 8});
    // The key contains the selected tab, as in "tabs_Blood", so it changes whenever the selection
    // does.
    return hm::ui::Keyed<hm::ui::Container>("tabs_" + selected,
                                            hm::ui::Container::Setup{.width = kTabBarWidth, .height = kTabBarHeight, .child = row});
}

hm::ui::WidgetPtr ShopState::BuildElements() {
    hm::ui::WidgetPtr content = activeTabWidget_.Value();
    std::vector<hm::ui::WidgetPtr> children{BuildTabBar()};
    // The content is null until a tab has been shown, and an empty widget takes its place.
    children.push_back(content ? content : std::make_shared<hm::ui::Empty>());
    return std::make_shared<hm::ui::Column>(hm::ui::Flex::Setup{
        .children = std::move(children), .crossAlign = hm::ui::Align::Center, .spacing = 8});
}

// Sets the selected type and the content together: the tab bar marks the one and the column shows
// the other, so changing just one would leave them out of step.
void ShopState::ShowUpgradesTab(const std::string& type) {
    filteredUpgradeType_.SetValue(type);
    std::vector<hm::ui::WidgetPtr> open, soldOut;
    // The filter and the split by rank are taken at this moment. A row that sells out later keeps
    // its place in this list until the method runs again.
    for (const auto& [key, entity] : upgrades_.KeyToEntity()) {
        const UpgradeDefComponent& row = entity.Get<UpgradeDefComponent>();
        if (!row.currentVisible.Value() || row.type != type || !row.visibleInBattle) continue;
        (row.rank->Value() < row.maxRank ? open : soldOut).push_back(hm::ui::Keyed<ShopUpgradeWidget>(key, key));
    }
    // Sold out rows go last, and each group keeps the lookup's order: A at 5/5, B at 2/5 and C at
    // 1/3 are listed as B, C, A.
    open.insert(open.end(), soldOut.begin(), soldOut.end());
    activeTabWidget_.SetValue(ListOf(std::move(open)));
}

void ShopState::ShowGemsTab() {
    filteredUpgradeType_.SetValue(kGems);
    activeTabWidget_.SetValue(std::make_shared<HardShopPanelWidget>());
}

// The key is lowered for the event name: "Blood" is sent as "tab_blood".
void ShopState::ClickTab(const std::string& key) { Analytics::SendClick(kPlacement, "tab_" + Lower(key)); }

void ShopState::Close() {
    if (Widget().OnClose) Widget().OnClose();
}

void ShopState::InitState() {
    const std::vector<Tab> tabs = Tabs();
    // With neither upgrade currency visible no tab is opened here, and the content stays empty
    // until one is clicked.
    if (!tabs.empty() && !tabs.front().first.empty()) ShowUpgradesTab(tabs.front().first);
    Analytics::SendNavigation(kPlacement, Analytics::AnalyticsNavigationEventAction::Open);
}

void ShopState::Dispose() { Analytics::SendNavigation(kPlacement, Analytics::AnalyticsNavigationEventAction::Close); }

// ---- ShopUpgradeState ----

ShopUpgradeState::ShopUpgradeState(hm::ui::ViewReference view, ECS::Code::Upgrades::UpgradePurchaseSystem* purchaseSystem,
                                   ECS::Code::Construction::ConstructionsModel* constructions,
                                   ECS::Code::Currencies::CurrenciesModel* currencies)
    : ViewState(std::move(view)),
      purchaseSystem_(purchaseSystem),
      constructions_(constructions),
      currencies_(currencies),
      upgrades_(Skerrow::LookupExtensions::FilterLookup<UpgradeDefComponent>(hm::ecs::World::Default())) {}

// Looked up by key at each call, so the other methods read the row's present values and not a
// copy.
const UpgradeDefComponent& ShopUpgradeState::Row() const { return upgrades_.GetEntity(UpgradeName()).Get<UpgradeDefComponent>(); }

const ECS::Code::Currencies::CurrencyModel& ShopUpgradeState::Currency() const {
    // The row's type is not used as the currency key directly; the purchase system maps one to the
    // other.
    const std::string key = Require(purchaseSystem_, "upgrade purchase system").GetCurrencyType(Row().type);
    return Require(currencies_, "currencies model").Get(key);
}

std::string ShopUpgradeState::BoostDescription() const { return GetBoostDescription(Row(), !IsSoldOut()); }

std::string ShopUpgradeState::GetBoostDescription(const UpgradeDefComponent& row, bool canUpgrade) { return BoostText(row, canUpgrade); }

// True when the currency's limit is below the price, so that saving up cannot reach it: limit 100
// with price 150. A limit equal to the price is enough, and a currency without a limit never
// counts as too low.
bool ShopUpgradeState::CapacityTooLow() const {
    const ECS::Code::Currencies::CurrencyModel& currency = Currency();
    return currency.HasLimit() && currency.Limit() < Price();
}

bool ShopUpgradeState::IsConstructionRequired() const { return ConstructionRequired(Row(), constructions_); }

std::string ShopUpgradeState::RequiredConstructionKey() const {
    // A fixed key stands in for an empty one, so the view gets the same value for each row without
    // a construction.
    return Row().requiredConstruction.empty() ? kNoConstruction : Row().requiredConstruction;
}

std::int32_t ShopUpgradeState::RequiredConstructionLevel() const { return RequiredLevelOf(Row()); }

bool ShopUpgradeState::IsLevelRequired() const {
    const ECS::Code::Construction::ConstructionsModel& constructions = Require(constructions_, "constructions model");
    const std::string& location = constructions.Wiring().locationKey->Value();
    const auto& row = constructions.LocationLookup().GetEntity(location).Get<ECS::Code::Locations::LocationDefComponent>();
    // The location index counts from 0 and levels from 1: index 4 is level 5, which meets a
    // required level of 5 but not 6.
    return row.currentIndex->Value() + 1 < RequiredLevel();
}

void ShopUpgradeState::Purchase() {
    ECS::Code::Upgrades::UpgradePurchaseSystem& system = Require(purchaseSystem_, "upgrade purchase system");
    // Asked again at the press, so a purchase that is not possible at that moment does nothing.
    if (system.CanPurchase(UpgradeName())) system.Purchase(UpgradeName());
}

float ShopUpgradeState::PriceProgress(bool soldOut, const BigDouble& amount, const BigDouble& price) {
    // The zero check also keeps the division below from a zero divisor. A free or sold out row
    // shows an empty slider; otherwise 50 of 200 gives 0.25.
    if (soldOut || price == BigDouble::Zero) return 0.0f;
    const BigDouble ratio = amount / price;
    // Limited first, so a ratio beyond the float range still shows a full slider.
    return ratio >= BigDouble(1) ? 1.0f : ratio.ToFloatUnsafe();
}

// ---- HardShopPanelState ----

HardShopPanelState::HardShopPanelState()
    : hardUpgrades_(Skerrow::LookupExtensions::FilterLookup<HardUpgradeDefComponent>(hm::ecs::World::Default())) {}

hm::ui::WidgetPtr HardShopPanelState::Build(hm::ui::BuildContext&) {
    std::vector<hm::ui::WidgetPtr> rows;
    for (const auto& [key, entity] : hardUpgrades_.KeyToEntity()) {
        const HardUpgradeDefComponent& row = entity.Get<HardUpgradeDefComponent>();
        // Unlike in the other list, currentVisible can be null here; such a row is left out.
        if (row.visibleInHardShop && row.currentVisible && row.currentVisible->Value())
            rows.push_back(std::make_shared<HardShopUpgradeWidget>(key));
    }
    return ListOf(std::move(rows));
}

// The panel reports its own opening and closing under its route, apart from the events ShopState
// sends for the whole shop.
void HardShopPanelState::InitState() { Analytics::SendNavigation(kRoute, Analytics::AnalyticsNavigationEventAction::Open); }
void HardShopPanelState::Dispose() { Analytics::SendNavigation(kRoute, Analytics::AnalyticsNavigationEventAction::Close); }

// ---- HardShopUpgradeState ----

HardShopUpgradeState::HardShopUpgradeState(hm::ui::ViewReference view, ECS::Code::Construction::ConstructionsModel* constructions,
                                           ECS::Code::Currencies::HardCurrenciesModel* hardCurrencies)
    : ViewState(std::move(view)),
      constructions_(constructions),
      hardCurrencies_(hardCurrencies),
      hardUpgrades_(Skerrow::LookupExtensions::FilterLookup<HardUpgradeDefComponent>(hm::ecs::World::Default())) {}

const HardUpgradeDefComponent& HardShopUpgradeState::Row() const {
    return hardUpgrades_.GetEntity(UpgradeName()).Get<HardUpgradeDefComponent>();
}

std::string HardShopUpgradeState::BoostDescription() const { return BoostText(Row(), !IsSoldOut()); }

std::int32_t HardShopUpgradeState::CurrencyAmount() const {
    // The row's type is itself the key of the hard currency, with no mapping as in
    // ShopUpgradeState::Currency.
    return Require(hardCurrencies_, "hard currencies model").Get(Row().type).Amount();
}

std::string HardShopUpgradeState::RequiredConstructionKey() const {
    return Row().requiredConstruction.empty() ? kNoConstruction : Row().requiredConstruction;
}

std::int32_t HardShopUpgradeState::RequiredConstructionLevel() const { return RequiredLevelOf(Row()); }

bool HardShopUpgradeState::IsConstructionRequired() const { return ConstructionRequired(Row(), constructions_); }

void HardShopUpgradeState::Purchase() {
    // Sent before the flow is looked up, so the click is counted even when the purchase cannot
    // start.
    Analytics::SendClick(kPlacement, "purchase");
    auto* flow = Context().FindAncestorState<IHardUpgradeFlowHost>();
    if (!flow) throw hm::core::InvalidOperationException("No root flow above " + TypeName() + " to buy a gem upgrade");
    // Nothing about price or requirements is checked here; the flow receives just the key.
    flow->InitializeHardUpgradePurchase(UpgradeName());
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
