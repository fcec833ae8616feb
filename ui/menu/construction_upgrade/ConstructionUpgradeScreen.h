#pragma once
// The construction upgrade screen: for one construction, its panel (ConstructionWidget) and then
// every upgrade and gem upgrade of that construction that is visible now, as the rows of the
// shop, in table order (upgrades first), and a spacer over the bottom safe area. The root flow
// pushes it ("construction_upgrade") and sets `OnClose` to pop it; the screen buys nothing itself.
//
// View "ConstructionUpgradeView": the host "upgrades" shows the list, the buttons "closeButton"
// and "closeBgButton" call `Close`, the variable "construction_key" is the key; style "Default".
// "navigation" construction open / close bracket the state.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"
#include "platform/ui/views/ViewState.h"
#include "ui/menu/main_menu/MainMenuViews.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class ConstructionUpgradeWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<ConstructionUpgradeWidget>(); }

    std::string ConstructionKey;
    std::function<void()> OnClose{};
};

class ConstructionUpgradeState final : public hm::ui::ViewState<ConstructionUpgradeWidget> {
public:
    static constexpr const char* kRoute = "construction";
    static constexpr float kSpacerWidth = 700;     // layout units
    static constexpr float kSpacerPadding = 20;    // layout units over the bottom safe-area inset

    explicit ConstructionUpgradeState(hm::ui::ViewReference view);

    void Close();
    const std::string& ConstructionKey() const { return Widget().ConstructionKey; }
    const hm::ui::ChildState& Upgrades() const { return upgrades_; }

    void InitState() override;
    void Dispose() override;

    // The bottom safe-area inset in layout units (0 without a screen).
    static float BottomInset();

private:
    hm::ui::WidgetPtr BuildUpgrades();
    hm::ui::ChildState& upgrades_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets

namespace BWK::Hollowmere::UI::Code::Views {

class ConstructionUpgradeView final : public PartOf<Widgets::ConstructionUpgradeState> {
public:
    static constexpr const char* kTemplateName = "ConstructionUpgradeView";

protected:
    void Awake() override;
    void Render(Widgets::ConstructionUpgradeState& state) override;

private:
    hm::ui::ViewNode* upgrades_ = nullptr;
};

}  // namespace BWK::Hollowmere::UI::Code::Views
