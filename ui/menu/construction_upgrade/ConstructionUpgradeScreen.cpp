/*
 * Builds the scrolling list of one construction's panel and visible upgrades, and the view that
 * hosts it. The state owns the list as a child whose build runs BuildUpgrades, which scans both
 * upgrade tables and ends with a spacer sized by BottomInset. The view only shows that child, sets
 * the key variable and passes clicks to Close, which hands over to the widget's owner. InitState
 * and Dispose report the screen's opening and closing to analytics.
 */
#include "ui/menu/construction_upgrade/ConstructionUpgradeScreen.h"

#include <vector>

#include "foundation/ecs/LookupExtensions.h"
#include "meta/upgrades/HardUpgradeDefComponent.h"
#include "meta/upgrades/UpgradeDefComponent.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/ui/layout/CanvasScale.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/layout/Layouts.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/features/constructions/ConstructionPanelWidgets.h"
#include "ui/features/shop/ShopWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using ECS::Code::Upgrades::HardUpgradeDefComponent;
using ECS::Code::Upgrades::UpgradeDefComponent;

// The list is built by the child's own build function, so the table and visibility reads happen
// there and not in the view's Render.
ConstructionUpgradeState::ConstructionUpgradeState(hm::ui::ViewReference view)
    : ViewState(std::move(view)), upgrades_(CreateChild([this](hm::ui::BuildContext&) { return BuildUpgrades(); })) {}

float ConstructionUpgradeState::BottomInset() {
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    if (!engine) return 0;
    const hm::engine::Screen& screen = engine->GetScreen();
    // The safe area counts from the lower-left corner: its own y is the bottom inset.
    const float pixels = screen.SafeArea().y;
    const float scale = hm::ui::CanvasScale(static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
    // Screen pixels become layout units by dividing by the canvas scale: 68 pixels at scale 2 give
    // 34. A scale of 0 yields no inset instead of a division by zero.
    return pixels > 0 && scale > 0 ? pixels / scale : 0.0f;
}

hm::ui::WidgetPtr ConstructionUpgradeState::BuildUpgrades() {
    const std::string key = ConstructionKey();
    hm::ecs::World& world = hm::ecs::World::Default();
    std::vector<hm::ui::WidgetPtr> children;
    // The panel goes in first and without a condition, so the list has it even when no upgrade is
    // visible.
    children.push_back(hm::ui::Keyed<ConstructionWidget>(key, key));
    const auto upgrades = Skerrow::LookupExtensions::FilterLookup<UpgradeDefComponent>(world);
    for (const auto& [upgrade, entity] : upgrades.KeyToEntity()) {
        const UpgradeDefComponent& row = entity.Get<UpgradeDefComponent>();
        // Rows of other constructions are skipped here, since the lookup covers the whole table.
        if (row.currentVisible.Value() && row.requiredConstruction == key) children.push_back(std::make_shared<ShopUpgradeWidget>(upgrade));
    }
    const auto hardUpgrades = Skerrow::LookupExtensions::FilterLookup<HardUpgradeDefComponent>(world);
    for (const auto& [upgrade, entity] : hardUpgrades.KeyToEntity()) {
        const HardUpgradeDefComponent& row = entity.Get<HardUpgradeDefComponent>();
        // Unlike the plain upgrades, currentVisible can be null here; such a row is left out and
        // must be tested before Value is called.
        if (row.currentVisible && row.currentVisible->Value() && row.requiredConstruction == key)
            children.push_back(std::make_shared<HardShopUpgradeWidget>(upgrade));
    }
    // The spacer must stay last so the final row can scroll clear of the bottom safe area. An
    // inset of 34 gives a height of 54, and no inset still leaves 20.
    children.push_back(std::make_shared<hm::ui::Container>(
        hm::ui::Container::Setup{.width = kSpacerWidth, .height = BottomInset() + kSpacerPadding}));
    return std::make_shared<hm::ui::ScrollGrid>(hm::ui::Grid::Setup{
        .children = std::move(children), .maxCrossAxisExtent = 0, .crossAlign = hm::ui::Align::Center});
}

// Closing is left to the owner; with no OnClose set, the close buttons have no effect.
void ConstructionUpgradeState::Close() {
    if (Widget().OnClose) Widget().OnClose();
}

void ConstructionUpgradeState::InitState() { Analytics::SendNavigation(kRoute, Analytics::AnalyticsNavigationEventAction::Open); }
void ConstructionUpgradeState::Dispose() { Analytics::SendNavigation(kRoute, Analytics::AnalyticsNavigationEventAction::Close); }

}  // namespace BWK::Hollowmere::UI::Code::Widgets

namespace BWK::Hollowmere::UI::Code::Views {

void ConstructionUpgradeView::Awake() {
    PartOf::Awake();
    for (const char* button : {"closeButton", "closeBgButton"})
        Node(button, hm::ui::NodeKind::Button).OnClick().Subscribe([this] {
            // The state is looked up at click time, not captured, so a click while the view has
            // none is ignored.
            if (Current()) Current()->Close();
        });
    upgrades_ = &Node("upgrades", hm::ui::NodeKind::Host);
}

void ConstructionUpgradeView::Render(Widgets::ConstructionUpgradeState& state) {
    Show(*upgrades_, state.Upgrades());
    SetVariable("construction_key", state.ConstructionKey());
    ApplyStyle("Default");
}

}  // namespace BWK::Hollowmere::UI::Code::Views
