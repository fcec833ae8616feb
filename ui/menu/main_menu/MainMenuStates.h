#pragma once
// The states of the main menu (MainMenuWidgets.h). Index:
//   1. Root and panels        MainMenuState and the five panel states
//   2. Controls panel         the sixteen children, OpenStats / OpenSettings
//   3. Play and read-outs     play button, level bar, timer, zombies left, horde dial
//   4. Menu buttons           city, level map, champion, cards, missions, leaderboard, store,
//                             shop, subscription; RomanNumerals
//   5. Toast                  the refused-tap toast and the tap-to-spawn hint
//   6. Zombie selector        energy, the deck row, one button per card
//   7. World layers           WorldLayers.h
//
// Every visibility rule reads the one shared game state (`MainMenuInputs::gameState`). A state
// whose view is a fixed part of the main-menu template has no view of its own: the parent view
// renders it. Buttons send the analytics "click" (placement "main_menu") before they act; only
// the statistics and settings buttons open first and send after.
//
// The main location is the location row "Location" of the default world's location lookup; the
// current location the row of the loaded location's key. Reading either without such a row
// throws the lookup's error.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "foundation/globals/BaseGlobalEvent.h"
#include "foundation/numeric/BigDouble.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/core/Signal.h"
#include "platform/reactive/Computed.h"
#include "platform/ui/core/State.h"
#include "platform/ui/views/ViewState.h"
#include "ui/menu/header/MainMenuHeaderPanelWidget.h"
#include "ui/menu/main_menu/MainMenuInputs.h"
#include "ui/menu/main_menu/MainMenuWidgets.h"

namespace BWK::Hollowmere::ECS::Code::ZombieCollection {
class ZombieCardModel;
}
namespace BWK::Hollowmere::ECS::Code::LevelMap {
struct LevelMapStartLevelEventArgs;
}

namespace BWK::Hollowmere::UI::Code::Widgets {

class AppFlowState;
using ECS::Code::GameState;

// The location rows of the default world, by key.
namespace MainMenuLocations {
inline constexpr const char* kMainLocationKey = "Location";
ECS::Code::Locations::LocationDefComponent Row(const std::string& key);
inline ECS::Code::Locations::LocationDefComponent Main() { return Row(kMainLocationKey); }
// The main location's zero-based index of the next level (reactive).
std::int32_t MainIndex();
}  // namespace MainMenuLocations

// The root flow above a state, or null (logged) when the state is not inside one.
AppFlowState* FlowOf(const hm::ui::State& state);

//-------------------------------------------------------------------------------------------------
// 1. Root and panels
//-------------------------------------------------------------------------------------------------
class MainMenuState final : public hm::ui::ViewState<MainMenuWidget> {
public:
    explicit MainMenuState(hm::ui::ViewReference view);

    hm::ui::State* BackgroundPanel() const { return background_.Value(); }
    hm::ui::State* ControlsPanel() const { return controls_.Value(); }
    hm::ui::State* BelowHeaderPanel() const { return belowHeader_.Value(); }
    hm::ui::State* HeaderPanel() const { return header_.Value(); }
    hm::ui::State* AboveHeaderPanel() const { return aboveHeader_.Value(); }
    const hm::ui::ChildState& HeaderChild() const { return header_; }

private:
    hm::ui::ChildState& background_;
    hm::ui::ChildState& controls_;
    hm::ui::ChildState& belowHeader_;
    hm::ui::ChildState& header_;
    hm::ui::ChildState& aboveHeader_;
};

class MainMenuBackgroundPanelState final : public hm::ui::StateOf<MainMenuBackgroundPanelWidget> {
public:
    MainMenuBackgroundPanelState();
    hm::ui::State* LevelMap() const { return levelMap_.Value(); }
    hm::ui::State* UnitName() const { return unitName_.Value(); }
    hm::ui::State* MegaKnightStatus() const { return megaKnightStatus_.Value(); }
    hm::ui::State* MainMenuDropState() const { return drop_.Value(); }
    hm::ui::State* Construction() const { return construction_.Value(); }
    hm::ui::State* AutoSpawn() const { return autoSpawn_.Value(); }

private:
    hm::ui::ChildState& megaKnightStatus_;
    hm::ui::ChildState& drop_;
    hm::ui::ChildState& levelMap_;
    hm::ui::ChildState& unitName_;
    hm::ui::ChildState& construction_;
    hm::ui::ChildState& autoSpawn_;
};

class MainMenuBelowHeaderPanelState final : public hm::ui::StateOf<MainMenuBelowHeaderPanelWidget> {};

class MainMenuAboveHeaderPanelState final : public hm::ui::StateOf<MainMenuAboveHeaderPanelWidget> {
public:
    MainMenuAboveHeaderPanelState();
    hm::ui::State* Toast() const { return toast_.Value(); }
    hm::ui::State* BonusChest() const { return bonusChest_.Value(); }

private:
    hm::ui::ChildState& toast_;
    hm::ui::ChildState& bonusChest_;
};

// The header (currency counters and gems) has a template of its own: the overlays of the root
// flow show it above their pages too (ui/menu/header).
class MainMenuHeaderPanelState final : public hm::ui::ViewState<MainMenuHeaderPanelWidget> {
public:
    static constexpr const char* kGems = "Gems";
    explicit MainMenuHeaderPanelState(hm::ui::ViewReference view);

    const hm::ui::ChildState& Currencies() const { return currencies_; }
    const hm::ui::ChildState& Gems() const { return gems_; }
    // The gems counter's button: the click, then the store at its gems section.
    void OpenGems();

private:
    hm::ui::ChildState& currencies_;
    hm::ui::ChildState& gems_;
};

//-------------------------------------------------------------------------------------------------
// 2. Controls panel
//-------------------------------------------------------------------------------------------------
class MainMenuControlsPanelState final : public hm::ui::StateOf<MainMenuControlsPanelWidget> {
public:
    static constexpr int kChildCount = 16;
    MainMenuControlsPanelState();

    hm::ui::State* AdOffers() const { return child(0); }
    hm::ui::State* PlayButton() const { return child(1); }
    hm::ui::State* LevelMapButton() const { return child(2); }
    hm::ui::State* CityButton() const { return child(3); }
    hm::ui::State* MegaKnightButton() const { return child(4); }
    hm::ui::State* ZombieCardsButton() const { return child(5); }
    hm::ui::State* DailyMissionsButton() const { return child(6); }
    hm::ui::State* LeaderboardButton() const { return child(7); }
    hm::ui::State* SubscriptionButtonState() const { return child(8); }
    hm::ui::State* LevelBar() const { return child(9); }
    hm::ui::State* TimeLeft() const { return child(10); }
    hm::ui::State* ZombieLeft() const { return child(11); }
    hm::ui::State* GameActionsFeedbackState() const { return child(12); }
    hm::ui::State* StoreButtonState() const { return child(13); }
    hm::ui::State* ShopButtonState() const { return child(14); }
    hm::ui::State* ZombieSelectorState() const { return child(15); }
    const hm::ui::ChildState& AdOffersChild() const { return *Children()[0]; }

    // The statistics and settings popups: opened first, the click sent after.
    void OpenStats();
    void OpenSettings();

private:
    hm::ui::State* child(size_t index) const { return Children()[index]->Value(); }
};

//-------------------------------------------------------------------------------------------------
// 3. Play button and battle read-outs
//-------------------------------------------------------------------------------------------------
class MainMenuPlayButtonState final : public hm::ui::StateOf<MainMenuPlayButtonWidget> {
public:
    static constexpr const char* kDefaultStyle = "Default";
    explicit MainMenuPlayButtonState(const MainMenuInputs& inputs);

    bool Visible() const { return gameState_->Value() == GameState::LevelMap; }
    std::int32_t CurrentLevelNum() const { return MainMenuLocations::MainIndex() + 1; }
    std::string State() const { return kDefaultStyle; }
    void Play();
    // The level map's level button: once per delivered batch.
    void PlayLevelMap();

    void InitState() override;

private:
    void StartLevel();

    const hm::reactive::Computed<GameState>* gameState_;
    ECS::Code::LevelMap::LevelMapStartLevelEvent* startLevelEvent_;
    Skerrow::Globals::BaseGlobalEvent<ECS::Code::LevelMap::LevelMapStartLevelEventArgs>::Subscription startLevel_;
};

class MainMenuLevelBarState final : public hm::ui::StateOf<MainMenuLevelBarWidget> {
public:
    static constexpr std::int32_t kShownBelowHumans = 6;
    explicit MainMenuLevelBarState(const MainMenuInputs& inputs) : in_(inputs) {}

    bool Visible() const { return in_.gameState->Value() == GameState::Battle && CurrentHumansCount() < kShownBelowHumans; }
    std::int32_t CurrentLevelNum() const { return MainMenuLocations::MainIndex() + 1; }
    std::int32_t NextLevelNum() const { return MainMenuLocations::MainIndex() + 2; }
    std::int32_t CurrentHumansCount() const { return in_.levelCurrentHumansCount->Value(); }
    std::int32_t TotalHumansCount() const { return in_.levelTotalHumansCount->Value(); }
    std::int32_t CurrentZombieCount() const { return in_.levelCurrentZombieCount->Value(); }
    std::int32_t CurrentBoneCount() const { return in_.levelCurrentBonesCount->Value(); }

private:
    MainMenuInputs in_;
};

class MainMenuTimeLeftState final : public hm::ui::StateOf<MainMenuTimeLeftWidget> {
public:
    explicit MainMenuTimeLeftState(const MainMenuInputs& inputs) : in_(inputs) {}
    bool Visible() const { return in_.gameState->Value() == GameState::Battle; }
    std::int32_t SecondsLeft() const { return in_.secondsLeft->Value(); }
    std::int32_t SecondsTotal() const { return in_.secondsTotal->Value(); }

private:
    MainMenuInputs in_;
};

class MainMenuZombieLeftState final : public hm::ui::StateOf<MainMenuZombieLeftWidget> {
public:
    explicit MainMenuZombieLeftState(const MainMenuInputs& inputs) : in_(inputs) {}
    bool Visible() const { return in_.gameState->Value() == GameState::Battle; }
    std::int32_t ZombieLeft() const { return in_.zombieLeft ? in_.zombieLeft->Value() : 0; }
    std::int32_t ZombieTotal() const { return in_.zombieTotal ? in_.zombieTotal->Value() : 0; }

private:
    MainMenuInputs in_;
};

class MainMenuGameActionsFeedbackState final : public hm::ui::StateOf<MainMenuGameActionsFeedbackWidget> {
public:
    explicit MainMenuGameActionsFeedbackState(const MainMenuInputs& inputs) : in_(inputs) {}

    // Raised with the first rank name key of each delivered rank-up batch.
    hm::core::Signal<const std::string&>& OnRankUpEvent() { return onRankUp_; }
    std::int32_t CurrentRankNumber() const;
    float RelativeProgressInCurrentRank() const;
    std::int32_t CurrentZombieCount() const;
    std::int32_t RankMaxZombieCount() const;
    bool Visible() const { return in_.gameState->Value() == GameState::Battle; }

    void InitState() override;

private:
    MainMenuInputs in_;
    hm::core::Signal<const std::string&> onRankUp_;
};

//-------------------------------------------------------------------------------------------------
// 4. Menu buttons
//-------------------------------------------------------------------------------------------------
struct RomanNumerals {
    // 1..3999 in Roman numerals; 4000 and above in decimal digits; 0 and below the empty text.
    static std::string ToRoman(std::int32_t number);
};

class MainMenuCityButtonState final : public hm::ui::StateOf<MainMenuCityButtonWidget> {
public:
    explicit MainMenuCityButtonState(const MainMenuInputs& inputs) : in_(inputs) {}
    bool Visible() const { return in_.gameState->Value() == GameState::LevelMap; }
    void GoToCity();

private:
    MainMenuInputs in_;
};

class MainMenuLevelMapButtonState final : public hm::ui::StateOf<MainMenuLevelMapButtonWidget> {
public:
    static constexpr std::int32_t kLevelsPerChapter = 10;
    explicit MainMenuLevelMapButtonState(const MainMenuInputs& inputs);
    bool Visible() const { return in_.gameState->Value() == GameState::City; }
    bool IsNewChapter() const { return currentLevel_.Value() % kLevelsPerChapter == 0; }
    std::int32_t Chapter() const { return currentLevel_.Value() / kLevelsPerChapter + 1; }
    void GoToLevelMap();

private:
    MainMenuInputs in_;
    hm::reactive::Computed<std::int32_t> currentLevel_;
};

// The champion, daily-missions and leaderboard buttons share their visibility rule: the feature
// works, and the city is loaded or the level map open (no game state: they may show in battle).
class MainMenuMegaKnightButtonState final : public hm::ui::StateOf<MainMenuMegaKnightButtonWidget> {
public:
    explicit MainMenuMegaKnightButtonState(const MainMenuInputs& inputs);
    bool Visible() const { return visible_.Value(); }
    bool Notify() const { return in_.megaKnightNotify && in_.megaKnightNotify(); }
    void Open();

private:
    MainMenuInputs in_;
    hm::reactive::Computed<bool> visible_;
};

class MainMenuZombieCardsButtonState final : public hm::ui::StateOf<MainMenuZombieCardsButtonWidget> {
public:
    explicit MainMenuZombieCardsButtonState(const MainMenuInputs& inputs) : in_(inputs) {}
    bool Visible() const;
    bool Notify() const;
    void Open();

private:
    MainMenuInputs in_;
};

class MainMenuDailyMissionsButtonState final : public hm::ui::StateOf<MainMenuDailyMissionsButtonWidget> {
public:
    explicit MainMenuDailyMissionsButtonState(const MainMenuInputs& inputs);
    bool Visible() const { return visible_.Value(); }
    bool ShouldNotify() const { return in_.dailyMissionsToClaim && in_.dailyMissionsToClaim(); }
    void Open();

private:
    MainMenuInputs in_;
    hm::reactive::Computed<bool> visible_;
};

class MainMenuLeaderboardButtonState final : public hm::ui::StateOf<MainMenuLeaderboardButtonWidget> {
public:
    explicit MainMenuLeaderboardButtonState(const MainMenuInputs& inputs);
    bool Visible() const { return visible_.Value(); }
    bool ShouldNotify() const { return in_.leaderboardToClaim && in_.leaderboardToClaim(); }
    // The click; then the login alert without a player id, the leaderboard with a display name,
    // else the name input, whose success runs Open again.
    void Open();

private:
    MainMenuInputs in_;
    hm::reactive::Computed<bool> visible_;
};

class MainMenuStoreButtonState final : public hm::ui::StateOf<MainMenuStoreButtonWidget> {
public:
    explicit MainMenuStoreButtonState(const MainMenuInputs& inputs) : in_(inputs) {}
    bool Notify() const;
    bool Locked() const { return MainMenuLocations::MainIndex() < 0; }
    // Where the store opens (issue 54's shop and construction panel open beside it).
    void OpenStore();

private:
    MainMenuInputs in_;
};

class MainMenuShopButtonState final : public hm::ui::StateOf<MainMenuShopButtonWidget> {
public:
    explicit MainMenuShopButtonState(const MainMenuInputs& inputs) : in_(inputs) {}
    bool Notify() const { return in_.anyUpgradeAvailable->Value(); }
    bool Locked() const { return MainMenuLocations::MainIndex() < 0; }
    // Where the upgrades shop opens (AppFlowState::ShowShop).
    void OpenShop();

private:
    MainMenuInputs in_;
};

class MainMenuSubscriptionButtonState final : public hm::ui::StateOf<MainMenuSubscriptionButtonWidget> {
public:
    explicit MainMenuSubscriptionButtonState(const MainMenuInputs& inputs) : in_(inputs) {}
    // The tuning row's subscription item is enabled and not bought.
    bool IsVisible() const;
    void Show();

private:
    MainMenuInputs in_;
};

//-------------------------------------------------------------------------------------------------
// 5. Toast
//-------------------------------------------------------------------------------------------------
class MainMenuToastState final : public hm::ui::StateOf<MainMenuToastWidget> {
public:
    explicit MainMenuToastState(const MainMenuInputs& inputs) : in_(inputs) {}

    bool ShowTapToSpawnZombieTutorial() const;
    // Raised with the reason and the tap's screen point (pixels) of the last refusal of a batch.
    hm::core::Signal<const std::string&, glm::vec2>& ShowToastEvent() { return showToast_; }
    Skerrow::Numeric::BigDouble ZombieSpawnCost() const;

    void InitState() override;

private:
    MainMenuInputs in_;
    hm::core::Signal<const std::string&, glm::vec2> showToast_;
};

//-------------------------------------------------------------------------------------------------
// 6. Zombie selector
//-------------------------------------------------------------------------------------------------
class MainMenuZombieSelectorState final : public hm::ui::StateOf<MainMenuZombieSelectorWidget> {
public:
    explicit MainMenuZombieSelectorState(const MainMenuInputs& inputs);

    bool Visible() const { return in_.gameState->Value() == GameState::Battle; }
    hm::ui::State* EnergyState() const { return energy_.Value(); }
    hm::ui::State* ZombieTypeState() const { return types_ ? types_->Value() : nullptr; }
    const hm::ui::ChildState& EnergyChild() const { return energy_; }
    const hm::ui::ChildState* TypesChild() const { return types_; }

    void InitState() override;

private:
    MainMenuInputs in_;
    hm::ui::ChildState& energy_;
    hm::ui::ChildState* types_ = nullptr;
};

class ZombieTypePanelState final : public hm::ui::StateOf<ZombieTypePanelWidget> {
public:
    explicit ZombieTypePanelState(ECS::Code::ZombieCollection::ZombieCardsModel& cards) : cards_(cards) {}
    hm::ui::WidgetPtr Build(hm::ui::BuildContext& context) override;

private:
    ECS::Code::ZombieCollection::ZombieCardsModel& cards_;
};

class ZombieTypeState final : public hm::ui::ViewState<ZombieTypeWidget> {
public:
    static constexpr std::int32_t SPAWN_ZOMBIE_TYPE = 0;
    ZombieTypeState(hm::ui::ViewReference view, const MainMenuInputs& inputs);

    bool Selected() const;
    bool Unlocked() const;
    bool ProgressVisible() const { return MaxProgress() > 0; }
    // 1 - energy / cost for an unlocked card, else 0; a card that costs nothing is never
    // reloading (the ratio would divide by zero).
    Skerrow::Numeric::BigDouble ReloadingProgress() const;
    std::string Style() const;
    Skerrow::Numeric::BigDouble Cost() const;
    std::string Icon() const;
    std::int32_t LevelLock() const;
    std::int32_t MaxProgress() const;
    std::int32_t CurrentProgress() const;
    void Select();

    const std::string& ZombieType() const { return Widget().ZombieType; }
    ECS::Code::ZombieCollection::ZombieCardModel& ZombieCard() const;

private:
    MainMenuInputs in_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
