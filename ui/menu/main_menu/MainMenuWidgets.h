#pragma once
// The widgets of the main menu: the heads-up display over the city, the level map and the battle.
// `MainMenuWidget` is the page of the root flow's "main_menu" route; it composes five panels,
// drawn back to front:
//
//   1 background    world-anchored layers: champion status, map drops, level-map labels, unit
//                   names, construction overlays, the auto-spawn ring (WorldLayers.h)
//   2 controls      every button and battle read-out
//   3 below header  nothing: an empty layer of the template
//   4 header        the currency counters and the gems counter (its widget: ui/menu/header, as
//                   the overlays show it too)
//   5 above header  the spawn toast and the bonus-chest animation
//
// Widgets take no arguments unless noted. The panels create their states directly; every other
// widget asks the state registry for its state (MainMenuModule registers them, MainMenuStates.h).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

// A widget whose state comes from the state registry.
template <class TSelf>
class RegisteredWidget : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<TSelf>(); }
};

// A panel widget that makes its own state.
template <class TState>
class PanelWidget : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return std::make_unique<TState>(); }
};

class MainMenuWidget final : public RegisteredWidget<MainMenuWidget> {};

class MainMenuBackgroundPanelState;
class MainMenuControlsPanelState;
class MainMenuBelowHeaderPanelState;
class MainMenuAboveHeaderPanelState;
class MainMenuBackgroundPanelWidget final : public PanelWidget<MainMenuBackgroundPanelState> {
public:
    std::unique_ptr<hm::ui::State> CreateState() override;
};
class MainMenuControlsPanelWidget final : public PanelWidget<MainMenuControlsPanelState> {
public:
    std::unique_ptr<hm::ui::State> CreateState() override;
};
class MainMenuBelowHeaderPanelWidget final : public PanelWidget<MainMenuBelowHeaderPanelState> {
public:
    std::unique_ptr<hm::ui::State> CreateState() override;
};
class MainMenuAboveHeaderPanelWidget final : public PanelWidget<MainMenuAboveHeaderPanelState> {
public:
    std::unique_ptr<hm::ui::State> CreateState() override;
};

// ---- The controls panel's children ----
class MainMenuPlayButtonWidget final : public RegisteredWidget<MainMenuPlayButtonWidget> {};
class MainMenuLevelMapButtonWidget final : public RegisteredWidget<MainMenuLevelMapButtonWidget> {};
class MainMenuCityButtonWidget final : public RegisteredWidget<MainMenuCityButtonWidget> {};
class MainMenuMegaKnightButtonWidget final : public RegisteredWidget<MainMenuMegaKnightButtonWidget> {};
class MainMenuMegaKnightStatusWidget final : public RegisteredWidget<MainMenuMegaKnightStatusWidget> {};
class MainMenuZombieCardsButtonWidget final : public RegisteredWidget<MainMenuZombieCardsButtonWidget> {};
class MainMenuDailyMissionsButtonWidget final : public RegisteredWidget<MainMenuDailyMissionsButtonWidget> {};
class MainMenuLeaderboardButtonWidget final : public RegisteredWidget<MainMenuLeaderboardButtonWidget> {};
class MainMenuSubscriptionButtonWidget final : public RegisteredWidget<MainMenuSubscriptionButtonWidget> {};
class MainMenuLevelBarWidget final : public RegisteredWidget<MainMenuLevelBarWidget> {};
class MainMenuTimeLeftWidget final : public RegisteredWidget<MainMenuTimeLeftWidget> {};
class MainMenuZombieLeftWidget final : public RegisteredWidget<MainMenuZombieLeftWidget> {};
class MainMenuGameActionsFeedbackWidget final : public RegisteredWidget<MainMenuGameActionsFeedbackWidget> {};
class MainMenuStoreButtonWidget final : public RegisteredWidget<MainMenuStoreButtonWidget> {};
class MainMenuShopButtonWidget final : public RegisteredWidget<MainMenuShopButtonWidget> {};
class MainMenuZombieSelectorWidget final : public RegisteredWidget<MainMenuZombieSelectorWidget> {};

// The selector's deck row (built only in battle) and one button of it.
class ZombieTypePanelWidget final : public RegisteredWidget<ZombieTypePanelWidget> {};
class ZombieTypeWidget final : public RegisteredWidget<ZombieTypeWidget> {
public:
    explicit ZombieTypeWidget(std::string zombieType) : ZombieType(std::move(zombieType)) {}
    std::string ZombieType;  // a zombie card key
};

// ---- The above-header panel's children ----
class MainMenuToastWidget final : public RegisteredWidget<MainMenuToastWidget> {};
// The bonus chest animation (MainMenuBonusChest.h).
class MainMenuBonusChestWidget final : public RegisteredWidget<MainMenuBonusChestWidget> {};

// ---- The background panel's layers and their items ----
class MainMenuDropWidget final : public RegisteredWidget<MainMenuDropWidget> {};
class MainMenuLevelMapWidget final : public RegisteredWidget<MainMenuLevelMapWidget> {};
class MainMenuUnitNameWidget final : public RegisteredWidget<MainMenuUnitNameWidget> {};
class MainMenuConstructionWidget final : public RegisteredWidget<MainMenuConstructionWidget> {};
class MainMenuAutoSpawnWidget final : public RegisteredWidget<MainMenuAutoSpawnWidget> {};

class LevelMapLabelWidget final : public RegisteredWidget<LevelMapLabelWidget> {
public:
    explicit LevelMapLabelWidget(int hash) : Hash(hash) {}
    int Hash;  // the level-map node's id
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
