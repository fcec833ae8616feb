/*
 * Ties the main menu's widget types to factories that build their states, in one call that checks
 * the inputs before anything else. The factories capture by value, either the whole input struct
 * or the few members a state needs, so they do not depend on the caller's struct once the call
 * returns. The pointers inside are copied as pointers, so the game objects behind them must
 * outlive the states. The champion's status marker alone has two outcomes, its real state or a
 * placeholder, depending on optional inputs.
 */
#include "ui/menu/main_menu/MainMenuRegistration.h"

#include "battle/field/levelmap/LevelMapSystem.h"
#include "meta/progression/ZombieCardsModel.h"
#include "platform/ui/core/StateProvider.h"
#include "ui/app/modules/PendingScreens.h"
#include "ui/features/ad_offers/AdOfferStates.h"
#include "ui/menu/main_menu/MainMenuBonusChest.h"
#include "ui/menu/main_menu/MainMenuMegaKnightStatus.h"
#include "ui/menu/main_menu/MainMenuStates.h"
#include "ui/menu/main_menu/WorldLayers.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using hm::ui::StateProvider;

// A factory that hands the inputs to the state's constructor.
template <class TWidget, class TState>
void WithInputs(const MainMenuInputs& inputs) {
    // The capture copies the struct, std::function members included, so later changes to the
    // caller's inputs do not reach states built from here.
    StateProvider::Register<TWidget>([inputs] { return std::make_unique<TState>(inputs); });
}

}  // namespace

void RegisterMainMenuStates(const MainMenuInputs& in) {
    // Has to come first: factories below dereference levelMapSystem and zombieCards without a
    // test, and a throw at this point leaves nothing registered.
    in.Require();
    const hm::ui::ViewReference menu = in.mainMenuView;
    StateProvider::Register<MainMenuWidget>([menu] { return std::make_unique<MainMenuState>(menu); });
    const hm::ui::ViewReference header = in.headerView;
    StateProvider::Register<MainMenuHeaderPanelWidget>([header] { return std::make_unique<MainMenuHeaderPanelState>(header); });
    WithInputs<MainMenuToastWidget, MainMenuToastState>(in);
    StateProvider::Register<AdOfferIconPanelWidget>([] { return std::make_unique<AdOfferIconPanelState>(); });
    // The chest's view and event are both optional and pass through Require unchecked, so the
    // state may be handed an empty view and a null event.
    const hm::ui::ViewReference bonusChest = in.bonusChestView;
    ECS::Code::AdOffers::AdChestEvent* adChestEvent = in.adChestEvent;
    StateProvider::Register<MainMenuBonusChestWidget>(
        [bonusChest, adChestEvent] { return std::make_unique<MainMenuBonusChestState>(bonusChest, adChestEvent); });
    WithInputs<MainMenuLevelBarWidget, MainMenuLevelBarState>(in);
    WithInputs<MainMenuTimeLeftWidget, MainMenuTimeLeftState>(in);
    WithInputs<MainMenuGameActionsFeedbackWidget, MainMenuGameActionsFeedbackState>(in);
    WithInputs<MainMenuZombieLeftWidget, MainMenuZombieLeftState>(in);
    WithInputs<MainMenuPlayButtonWidget, MainMenuPlayButtonState>(in);
    WithInputs<MainMenuCityButtonWidget, MainMenuCityButtonState>(in);
    WithInputs<MainMenuLevelMapButtonWidget, MainMenuLevelMapButtonState>(in);
    WithInputs<MainMenuZombieCardsButtonWidget, MainMenuZombieCardsButtonState>(in);
    WithInputs<MainMenuSubscriptionButtonWidget, MainMenuSubscriptionButtonState>(in);
    WithInputs<MainMenuDropWidget, MainMenuDropState>(in);
    WithInputs<MainMenuConstructionWidget, MainMenuConstructionState>(in);
    WithInputs<MainMenuUnitNameWidget, MainMenuUnitNameState>(in);
    WithInputs<MainMenuLevelMapWidget, MainMenuLevelMapState>(in);
    const hm::ui::ViewReference label = in.levelMapLabelView;
    ECS::Code::LevelMap::LevelMapSystem* levelMap = in.levelMapSystem;
    // The pointer is dereferenced when a label is created, not now.
    StateProvider::Register<LevelMapLabelWidget>([label, levelMap] { return std::make_unique<LevelMapLabelState>(label, *levelMap); });
    ECS::Code::ZombieCollection::ZombieCardsModel* cards = in.zombieCards;
    StateProvider::Register<ZombieTypePanelWidget>([cards] { return std::make_unique<ZombieTypePanelState>(*cards); });
    const hm::ui::ViewReference type = in.zombieTypeView;
    // Needs the view as well as the inputs, a constructor call that WithInputs cannot make.
    StateProvider::Register<ZombieTypeWidget>([type, in] { return std::make_unique<ZombieTypeState>(type, in); });
    const hm::ui::ViewReference unitName = in.unitNameView;
    StateProvider::Register<UnitNameWidget>([unitName] { return std::make_unique<UnitNameState>(unitName); });
    WithInputs<MainMenuShopButtonWidget, MainMenuShopButtonState>(in);
    WithInputs<MainMenuStoreButtonWidget, MainMenuStoreButtonState>(in);
    WithInputs<MainMenuZombieSelectorWidget, MainMenuZombieSelectorState>(in);
    WithInputs<MainMenuAutoSpawnWidget, MainMenuAutoSpawnState>(in);
    // The state's constructor throws without the first two. The placeholder keeps the widget type
    // registered, which matters because the background panel creates this child whatever the
    // inputs hold.
    if (in.units && in.megaKnightHeroKey && !in.megaKnightStatusView.IsEmpty())
        WithInputs<MainMenuMegaKnightStatusWidget, MainMenuMegaKnightStatusState>(in);
    else
        RegisterPendingScreen<MainMenuMegaKnightStatusWidget>("MainMenuMegaKnightStatusWidget");
    // Their own menu modules are not built yet.
    WithInputs<MainMenuMegaKnightButtonWidget, MainMenuMegaKnightButtonState>(in);
    // No choice of placeholder is needed for this button or the next: their visibility treats an
    // empty "working" function as false.
    WithInputs<MainMenuDailyMissionsButtonWidget, MainMenuDailyMissionsButtonState>(in);
    WithInputs<MainMenuLeaderboardButtonWidget, MainMenuLeaderboardButtonState>(in);
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
