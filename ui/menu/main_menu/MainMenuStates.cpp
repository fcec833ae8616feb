/*
 * Builds the main menu's tree of states and the behaviour behind its buttons, read-outs, toast and
 * zombie cards. The root creates the panels as children and the panels create their widgets, whose
 * states read the game through the pointers in MainMenuInputs. Clicks go to a game system or,
 * through FlowOf, to the root flow; game events come back through subscriptions tied to the
 * lifetime of the state that made them. Require must have passed first, because the states
 * dereference required members without a test.
 */
#include "ui/menu/main_menu/MainMenuStates.h"

#include <exception>

#include "battle/field/levelmap/LevelMapSystem.h"
#include "battle/field/ranks/RankUpSystem.h"
#include "battle/field/spawn/ZombieSpawnEvents.h"
#include "battle/field/spawn/ZombieTypeSystem.h"
#include "foundation/ecs/LookupExtensions.h"
#include "foundation/ecs/SkerrowExtensions.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/progression/ZombieCardsModel.h"
#include "meta/world/LevelMapEvents.h"
#include "meta/world/TREVariables.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/ui/layout/Layouts.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/app/appflow/AppFlow.h"
#include "ui/app/modules/PendingScreens.h"
#include "ui/features/ad_offers/AdOfferWidgets.h"
#include "ui/app/widgets/CurrencyWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using Skerrow::Numeric::BigDouble;
constexpr const char* kTag = "MainMenu";
constexpr const char* kPlacement = "main_menu";

// Wraps a widget type in a builder that makes a new instance on each call and ignores the build
// context. It fits only widgets with a default constructor; others, such as the gems widget, need
// a lambda of their own.
template <class TWidget>
hm::ui::WidgetBuilder Make() {
    return [](hm::ui::BuildContext&) -> hm::ui::WidgetPtr { return std::make_shared<TWidget>(); };
}

// Copies the tuning singleton afresh on each call into one object per thread and returns a
// reference to it. The reference stays valid, but the next call on that thread overwrites what it
// shows, so copy out a field that must keep its value.
const ECS::Code::TREVariables::TREVariablesComponent& Tuning() {
    static thread_local ECS::Code::TREVariables::TREVariablesComponent copy;
    copy = Skerrow::SkerrowExtensions::FilterSingleton<ECS::Code::TREVariables::TREVariablesComponent>(hm::ecs::World::Default())
               .Instance();
    return copy;
}

bool CityOrLevelMap(const MainMenuInputs& in) {
    // Both flags are read, so the cached value follows either.
    const bool city = in.cityLoaded->Value();
    // Written as a single `||` expression, this read would be skipped whenever the city is loaded,
    // and the cached value would miss later changes of the level map.
    const bool levelMap = in.levelMapSystem->StartedLevelMap();
    return city || levelMap;
}

}  // namespace

// ---- Locations ----

ECS::Code::Locations::LocationDefComponent MainMenuLocations::Row(const std::string& key) {
    // Returns a copy of the row, looked up anew on each call. Variables the row points to, such as
    // currentIndex, are shared, so even a held row reads their present value.
    return Skerrow::LookupExtensions::FilterLookup<ECS::Code::Locations::LocationDefComponent>(hm::ecs::World::Default())
        .GetData(key);
}

std::int32_t MainMenuLocations::MainIndex() {
    const ECS::Code::Locations::LocationDefComponent row = Main();
    // A row without an index variable throws, which keeps it apart from a real index of 0.
    if (row.currentIndex == nullptr) throw hm::core::InvalidOperationException("Location 'Location' has no currentIndex");
    return row.currentIndex->Value();
}

// Null means that the state is not mounted or has no root flow above it. The miss is logged here,
// so callers simply skip their navigation; calling this just to test for a flow would write an
// error each time.
AppFlowState* FlowOf(const hm::ui::State& state) {
    AppFlowState* flow = state.IsMounted() ? AppFlowState::Of(state.Context()) : nullptr;
    if (flow == nullptr) hm::core::Log::Error(kTag, state.TypeName() + " is not inside the root flow");
    return flow;
}

void MainMenuInputs::Require() const {
    // Taking `const void*` lets one lambda test pointers of unrelated types, including those only
    // declared in the inputs' header.
    const auto need = [](const void* member, const char* name) {
        if (member == nullptr) throw hm::core::InvalidOperationException(std::string("MainMenuInputs needs ") + name);
    };
    // The order of this list decides which member is named when several are missing. Optional
    // pointers and view references are not in it, so their absence passes and the states that read
    // them have to cope.
    need(gameState, "gameState");
    need(levelRunning, "levelRunning");
    need(cityLoaded, "cityLoaded");
    need(levelMapSystem, "levelMapSystem");
    need(location, "location");
    need(startLevelEvent, "startLevelEvent");
    need(levelCurrentHumansCount, "levelCurrentHumansCount");
    need(levelTotalHumansCount, "levelTotalHumansCount");
    need(levelCurrentZombieCount, "levelCurrentZombieCount");
    need(levelCurrentBonesCount, "levelCurrentBonesCount");
    need(secondsLeft, "secondsLeft");
    need(secondsTotal, "secondsTotal");
    need(rankUpSystem, "rankUpSystem");
    need(rankUpEvent, "rankUpEvent");
    need(zombieCards, "zombieCards");
    need(anyUpgradeAvailable, "anyUpgradeAvailable");
    need(displayName, "displayName");
    need(playerId, "playerId");
    need(zombieTypeSystem, "zombieTypeSystem");
    need(zombieSpawnRejectedEvent, "zombieSpawnRejectedEvent");
    need(actionOnClickType, "actionOnClickType");
    need(constructionKeys, "constructionKeys");
    need(dropGuids, "dropGuids");
    need(locationDropGuids, "locationDropGuids");
    need(levelMapHashList, "levelMapHashList");
    need(levelMapPlaneList, "levelMapPlaneList");
    need(unitKeyList, "unitKeyList");
    need(autoSpawnSystem, "autoSpawnSystem");
    // A std::function is no pointer and is tested by its own conversion to bool. This proves only
    // that the function is set; the model it returns is not asked for here.
    if (!currencies) throw hm::core::InvalidOperationException("MainMenuInputs needs currencies");
}

//-------------------------------------------------------------------------------------------------
// 1. Root and panels
//-------------------------------------------------------------------------------------------------
std::unique_ptr<hm::ui::State> MainMenuBackgroundPanelWidget::CreateState() { return std::make_unique<MainMenuBackgroundPanelState>(); }
// The panels take no inputs, so their widgets create the state directly and need no registered
// factory.
std::unique_ptr<hm::ui::State> MainMenuControlsPanelWidget::CreateState() { return std::make_unique<MainMenuControlsPanelState>(); }
std::unique_ptr<hm::ui::State> MainMenuBelowHeaderPanelWidget::CreateState() {
    return std::make_unique<MainMenuBelowHeaderPanelState>();
}
std::unique_ptr<hm::ui::State> MainMenuAboveHeaderPanelWidget::CreateState() {
    return std::make_unique<MainMenuAboveHeaderPanelState>();
}

// C++ initialises members in the order the class declares them, whatever the order here, so moving
// lines in this list alone does not change the order in which the children are created.
MainMenuState::MainMenuState(hm::ui::ViewReference view)
    : ViewState(std::move(view)),
      background_(CreateChild(Make<MainMenuBackgroundPanelWidget>())),
      controls_(CreateChild(Make<MainMenuControlsPanelWidget>())),
      belowHeader_(CreateChild(Make<MainMenuBelowHeaderPanelWidget>())),
      header_(CreateChild(Make<MainMenuHeaderPanelWidget>())),
      aboveHeader_(CreateChild(Make<MainMenuAboveHeaderPanelWidget>())) {}

// The champion's status child is requested even when its inputs are missing; its widget type is
// then bound to a placeholder.
MainMenuBackgroundPanelState::MainMenuBackgroundPanelState()
    : megaKnightStatus_(CreateChild(Make<MainMenuMegaKnightStatusWidget>())),
      drop_(CreateChild(Make<MainMenuDropWidget>())),
      levelMap_(CreateChild(Make<MainMenuLevelMapWidget>())),
      unitName_(CreateChild(Make<MainMenuUnitNameWidget>())),
      construction_(CreateChild(Make<MainMenuConstructionWidget>())),
      autoSpawn_(CreateChild(Make<MainMenuAutoSpawnWidget>())) {}

MainMenuAboveHeaderPanelState::MainMenuAboveHeaderPanelState()
    : toast_(CreateChild(Make<MainMenuToastWidget>())), bonusChest_(CreateChild(Make<MainMenuBonusChestWidget>())) {}

MainMenuHeaderPanelState::MainMenuHeaderPanelState(hm::ui::ViewReference view)
    : ViewState(std::move(view)),
      currencies_(CreateChild(Make<CurrencyPanelWidget>())),
      gems_(CreateChild([this](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
          // Built by hand because this widget needs a currency key and a click handler. The
          // handler holds a bare `this`, so it must not be called once the header state is gone.
          auto gems = std::make_shared<HardCurrencyWidget>(kGems);
          gems->OnClick = [this] { OpenGems(); };
          return gems;
      })) {}

void MainMenuHeaderPanelState::OpenGems() {
    // Sent before the flow is looked up, so the click counts even when there is no flow to open
    // the store.
    Analytics::SendClick(kPlacement, "currency_gems");
    if (AppFlowState* flow = FlowOf(*this)) flow->ShowStoreAndScrollTo(kGems).Forget();
}

//-------------------------------------------------------------------------------------------------
// 2. Controls panel
//-------------------------------------------------------------------------------------------------
MainMenuControlsPanelState::MainMenuControlsPanelState() {
    // A new button needs a line here and also a factory in RegisterMainMenuStates, where the state
    // for each of these widgets is bound. The calls run in this order, and no reference to the
    // children is kept.
    CreateChild(Make<AdOfferIconPanelWidget>());
    CreateChild(Make<MainMenuPlayButtonWidget>());
    CreateChild(Make<MainMenuLevelMapButtonWidget>());
    CreateChild(Make<MainMenuCityButtonWidget>());
    CreateChild(Make<MainMenuMegaKnightButtonWidget>());
    CreateChild(Make<MainMenuZombieCardsButtonWidget>());
    CreateChild(Make<MainMenuDailyMissionsButtonWidget>());
    CreateChild(Make<MainMenuLeaderboardButtonWidget>());
    CreateChild(Make<MainMenuSubscriptionButtonWidget>());
    CreateChild(Make<MainMenuLevelBarWidget>());
    CreateChild(Make<MainMenuTimeLeftWidget>());
    CreateChild(Make<MainMenuZombieLeftWidget>());
    CreateChild(Make<MainMenuGameActionsFeedbackWidget>());
    CreateChild(Make<MainMenuStoreButtonWidget>());
    CreateChild(Make<MainMenuShopButtonWidget>());
    CreateChild(Make<MainMenuZombieSelectorWidget>());
}

void MainMenuControlsPanelState::OpenStats() {
    // The screen is asked for before the click is sent, the reverse of OpenGems. The event goes
    // out with or without a flow.
    if (AppFlowState* flow = FlowOf(*this)) flow->ShowStats();
    Analytics::SendClick(kPlacement, "stats");
}

void MainMenuControlsPanelState::OpenSettings() {
    if (AppFlowState* flow = FlowOf(*this)) flow->ShowSettings();
    Analytics::SendClick(kPlacement, "settings");
}

//-------------------------------------------------------------------------------------------------
// 3. Play button and battle read-outs
//-------------------------------------------------------------------------------------------------
MainMenuPlayButtonState::MainMenuPlayButtonState(const MainMenuInputs& inputs)
    : gameState_(inputs.gameState), startLevelEvent_(inputs.startLevelEvent) {
    // Tied to the state, not kept for the run: a state that goes must not be called again.
    if (inputs.startAutoPlayEvent)
        inputs.startAutoPlayEvent->Subscribe(Lifetime(), [this](const std::vector<int>&) { StartLevel(); });
}

void MainMenuPlayButtonState::InitState() {
    // Dropping the earlier subscription first means that a repeated InitState leaves one handler,
    // not two that would each start the level for the same event.
    startLevel_.Dispose();
    startLevel_ = startLevelEvent_->Subscribe(Lifetime(), [this](const auto&) { PlayLevelMap(); });
}

void MainMenuPlayButtonState::Play() {
    Analytics::SendClick(kPlacement, "play");
    StartLevel();
}

// The route of the start-level event. It differs from Play only in the placement it reports; the
// autoplay event calls StartLevel directly and so reports no click.
void MainMenuPlayButtonState::PlayLevelMap() {
    Analytics::SendClick("level_map", "play");
    StartLevel();
}

void MainMenuPlayButtonState::StartLevel() {
    // An exception from the location lookup or from the flow ends here as a log line, so it does
    // not travel up into the click or event dispatch that led here.
    try {
        const std::string key = MainMenuLocations::Main().key;
        if (AppFlowState* flow = FlowOf(*this)) flow->TryShowStartLevel(key);
    } catch (const std::exception& error) {
        hm::core::Log::Error(kTag, std::string("The level cannot start: ") + error.what());
    }
}

std::int32_t MainMenuGameActionsFeedbackState::CurrentRankNumber() const { return in_.rankUpSystem->GetCurrentRankNumber(); }
float MainMenuGameActionsFeedbackState::RelativeProgressInCurrentRank() const {
    return in_.rankUpSystem->GetRelativeProgressInCurrentRank();
}
std::int32_t MainMenuGameActionsFeedbackState::CurrentZombieCount() const { return in_.rankUpSystem->CurrentZombieCount(); }
std::int32_t MainMenuGameActionsFeedbackState::RankMaxZombieCount() const { return in_.rankUpSystem->RankMaxZombieCount(); }

void MainMenuGameActionsFeedbackState::InitState() {
    in_.rankUpEvent->Subscribe(Lifetime(), [this](const std::vector<ECS::Code::Progression::RankUpEventArgs>& batch) {
        // Only the first rank-up of a batch is passed on: if two ranks arrive together, listeners
        // hear of the earlier entry. An empty batch is ignored.
        if (!batch.empty()) onRankUp_.Invoke(batch.front().rankNameKey);
    });
}

//-------------------------------------------------------------------------------------------------
// 4. Menu buttons
//-------------------------------------------------------------------------------------------------
std::string RomanNumerals::ToRoman(std::int32_t number) {
    // M is the largest sign in the table, so from 4000 on the numeral would need MMMM; such
    // numbers are written in plain digits instead.
    static constexpr std::int32_t kLargeAtOrAbove = 4000;
    // Roman numerals have no zero or negative numbers, so these give an empty string.
    if (number <= 0) return {};
    if (number >= kLargeAtOrAbove) return std::to_string(number);
    // The values must fall from top to bottom, because the loop below takes the first one that
    // fits. The subtractive pairs have rows of their own: without 900, the number 900 would come
    // out as DCCCC.
    static constexpr struct {
        std::int32_t value;
        const char* text;
    } kDigits[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                   {40, "XL"},  {10, "X"},   {9, "IX"},  {8, "VIII"}, {7, "VII"}, {6, "VI"}, {5, "V"},
                   {4, "IV"},   {3, "III"},  {2, "II"},  {1, "I"}};
    std::string roman;
    // Takes the largest value that still fits and repeats. 1994 gives M (994 left), CM (94 left),
    // XC (4 left) and IV, so MCMXCIV.
    for (const auto& digit : kDigits)
        while (number >= digit.value) {
            roman += digit.text;
            number -= digit.value;
        }
    return roman;
}

void MainMenuCityButtonState::GoToCity() {
    Analytics::SendClick(kPlacement, "city");
    in_.levelMapSystem->GoToCity();
}

// The level is held as a computed value over MainIndex, not as a number copied once, and is tied
// to this state's lifetime.
MainMenuLevelMapButtonState::MainMenuLevelMapButtonState(const MainMenuInputs& inputs)
    : in_(inputs), currentLevel_(Lifetime(), [] { return MainMenuLocations::MainIndex(); }) {}

void MainMenuLevelMapButtonState::GoToLevelMap() {
    Analytics::SendClick(kPlacement, "level_map");
    in_.levelMapSystem->StartLevelMap();
}

MainMenuMegaKnightButtonState::MainMenuMegaKnightButtonState(const MainMenuInputs& inputs)
    : in_(inputs), visible_(Lifetime(), [this] {
          // The enabled flag and the place are both read before they are combined. Joined directly
          // with `&&`, a disabled champion would leave the place flags unread and the cached value
          // would not follow them.
          const bool enabled = in_.megaKnightEnabled && in_.megaKnightEnabled->Value();
          const bool where = CityOrLevelMap(in_);
          return enabled && where;
      }) {}

void MainMenuMegaKnightButtonState::Open() {
    Analytics::SendClick(kPlacement, "open_mega_knight_inventory");
    if (AppFlowState* flow = FlowOf(*this)) flow->ShowMegaKnightInventory();
}

bool MainMenuZombieCardsButtonState::Visible() const {
    // Goes by the game state itself and not by the two flags of CityOrLevelMap. The tuning switch
    // can hide the button in both places.
    const GameState state = in_.gameState->Value();
    return Tuning().useZombieCollection && (state == GameState::City || state == GameState::LevelMap);
}

bool MainMenuZombieCardsButtonState::Notify() const {
    // Either reason is enough for the badge: a card that can be upgraded, or at least one that
    // could still join the deck.
    return in_.zombieCards->AnyUpgradeAvailable() || in_.zombieCards->CardsCanBeAddedToDeck() > 0;
}

void MainMenuZombieCardsButtonState::Open() {
    Analytics::SendClick(kPlacement, "open_zombie_cards");
    if (AppFlowState* flow = FlowOf(*this)) flow->ShowZombieCardCollection();
}

MainMenuDailyMissionsButtonState::MainMenuDailyMissionsButtonState(const MainMenuInputs& inputs)
    : in_(inputs), visible_(Lifetime(), [this] {
          // The place is read first, so its flags count even while the feature function is empty.
          // That function is tested before it is called because calling an empty std::function
          // throws.
          const bool where = CityOrLevelMap(in_);
          return where && in_.dailyMissionsWorking && in_.dailyMissionsWorking();
      }) {}

void MainMenuDailyMissionsButtonState::Open() {
    Analytics::SendClick(kPlacement, "open_daily_missions");
    if (AppFlowState* flow = FlowOf(*this)) flow->ShowDailyMissions();
}

MainMenuLeaderboardButtonState::MainMenuLeaderboardButtonState(const MainMenuInputs& inputs)
    : in_(inputs), visible_(Lifetime(), [this] {
          // Same order as for the daily missions: the place first, then the test for an empty
          // function, then the call.
          const bool where = CityOrLevelMap(in_);
          return where && in_.leaderboardWorking && in_.leaderboardWorking();
      }) {}

// Goes through up to two gates. Without a player id it shows the login alert and stops there; with
// an id but no display name it asks for the name and then starts over; with both it shows the
// leaderboard.
void MainMenuLeaderboardButtonState::Open() {
    Analytics::SendClick(kPlacement, "open_leaderboard");
    AppFlowState* flow = FlowOf(*this);
    if (flow == nullptr) return;
    if (in_.playerId->Value().empty()) return flow->ShowLoginAlert();
    if (!in_.displayName->Value().empty()) return flow->ShowLeaderboard();
    // The name may be entered after this state is gone. The lifetime is captured by value next to
    // `this`, and the callback checks it before it touches the state.
    const hm::reactive::Lifetime alive = Lifetime();
    flow->ShowDisplayNameInput([this, alive] {
        if (!alive.IsDisposed()) Open();
    });
}

bool MainMenuStoreButtonState::Notify() const {
    // A missing flag counts as false. Both sources are read into locals first, so neither read
    // depends on the other's value.
    const bool store = in_.storeNotify && in_.storeNotify->Value();
    const bool currencies = in_.currenciesStoreNotify && in_.currenciesStoreNotify->Value();
    return store || currencies;
}

void MainMenuStoreButtonState::OpenStore() {
    Analytics::SendClick(kPlacement, "store");
    if (AppFlowState* flow = FlowOf(*this)) flow->ShowStore();
}

void MainMenuShopButtonState::OpenShop() {
    Analytics::SendClick(kPlacement, "shop");
    if (AppFlowState* flow = FlowOf(*this)) flow->ShowShop();
}

bool MainMenuSubscriptionButtonState::IsVisible() const {
    // An empty function hides the button, and the test must stay in front of the call. The store
    // item's key comes from the tuning data, so it is read again at each check.
    return in_.subscriptionOffered && in_.subscriptionOffered(Tuning().vipMembershipPurchaseKey);
}

void MainMenuSubscriptionButtonState::Show() {
    if (AppFlowState* flow = FlowOf(*this)) flow->ShowSubscription().Forget();
}

//-------------------------------------------------------------------------------------------------
// 5. Toast
//-------------------------------------------------------------------------------------------------
bool MainMenuToastState::ShowTapToSpawnZombieTutorial() const {
    // A missing tutorial flag counts as off. The level flag is read in either case, before the two
    // are combined.
    const bool tutorial = in_.showTapToSpawnZombieTutorial && in_.showTapToSpawnZombieTutorial->Value();
    const bool running = in_.levelRunning->Value();
    return tutorial && running;
}

BigDouble MainMenuToastState::ZombieSpawnCost() const { return in_.zombieTypeSystem->SpawnCost(); }

void MainMenuToastState::InitState() {
    in_.zombieSpawnRejectedEvent->Subscribe(
        Lifetime(), [this](const std::vector<ECS::Code::ZombieSpawn::ZombieSpawnRejectedEventArgs>& batch) {
            // The last rejection of a batch wins, unlike the rank-up handler, which takes the
            // first. Reason and mouse position come from the same entry, so the toast appears
            // where that tap was made.
            if (!batch.empty()) showToast_.Invoke(batch.back().reason, batch.back().mousePosition);
        });
}

//-------------------------------------------------------------------------------------------------
// 6. Zombie selector
//-------------------------------------------------------------------------------------------------
MainMenuZombieSelectorState::MainMenuZombieSelectorState(const MainMenuInputs& inputs)
    : in_(inputs), energy_(CreateChild([this](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
          // The location decides which currency is its energy: the location key finds the row, the
          // row's energyKey finds the currency, and that currency's own key goes to the widget.
          // All of it is read when the builder runs, for the location loaded at that moment.
          const std::string energyKey = MainMenuLocations::Row(in_.location->Value()).energyKey;
          return std::make_shared<CurrencyWidget>(in_.currencies()->Get(energyKey).Def().key);
      })) {}

void MainMenuZombieSelectorState::InitState() {
    // The builder chooses between the panel and an empty widget, so the child exists even when the
    // selector is not visible. types_ is set here and not in the constructor, so code that uses it
    // has to run after InitState.
    types_ = &CreateChild([this](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
        if (Visible()) return std::make_shared<ZombieTypePanelWidget>();
        return std::make_shared<hm::ui::Empty>();
    });
}

hm::ui::WidgetPtr ZombieTypePanelState::Build(hm::ui::BuildContext&) {
    std::vector<hm::ui::WidgetPtr> buttons;
    // A null card is an empty deck slot and gets an empty widget, so the list keeps one child per
    // slot: a deck of card, null, card gives three children, and the last card stays third.
    for (const ECS::Code::ZombieCollection::ZombieCardModel* card : cards_.Deck()) {
        if (card != nullptr)
            buttons.push_back(std::make_shared<ZombieTypeWidget>(card->Key()));
        else
            buttons.push_back(std::make_shared<hm::ui::Empty>());
    }
    return std::make_shared<hm::ui::Row>(hm::ui::Flex::Setup{.children = std::move(buttons),
                                                             .mainAlign = hm::ui::Align::Center,
                                                             .crossAlign = hm::ui::Align::Center,
                                                             .mainSize = hm::ui::AxisSize::Max,
                                                             .crossSize = hm::ui::AxisSize::Max});
}

ZombieTypeState::ZombieTypeState(hm::ui::ViewReference view, const MainMenuInputs& inputs)
    : ViewState(std::move(view)), in_(inputs) {}

// Looks the card up by this widget's type on each call, so no card reference is held between
// calls. The getters below rely on it.
ECS::Code::ZombieCollection::ZombieCardModel& ZombieTypeState::ZombieCard() const { return in_.zombieCards->Get(ZombieType()); }

bool ZombieTypeState::Selected() const {
    // Two things must agree: the system's current type is this card's, and a click on the field
    // currently means spawning. Under another click action no card shows as selected, though the
    // system still remembers its type.
    const bool same = ZombieType() == in_.zombieTypeSystem->ZombieType();
    const bool spawning = in_.actionOnClickType->Value() == SPAWN_ZOMBIE_TYPE;
    return same && spawning;
}

bool ZombieTypeState::Unlocked() const { return ZombieCard().UnlockedInDeck(); }

// The part of the cost still to be gathered, falling from 1 to 0: at a cost of 20, energy 5 gives
// 1 - 5/20 = 0.75 and energy 20 gives 0. It is not clamped here, so energy 30 gives -0.5.
BigDouble ZombieTypeState::ReloadingProgress() const {
    // A locked card also reports 0, so 0 alone does not mean that the card can be used; Unlocked
    // tells the two apart.
    if (!Unlocked()) return BigDouble::Zero;
    const BigDouble cost = Cost();
    // A free card is always ready: its charge is full.
    if (cost <= BigDouble::Zero) return BigDouble::Zero;
    const std::string energyKey = MainMenuLocations::Row(in_.location->Value()).energyKey;
    // The cost is above zero by now, so the division is defined.
    return BigDouble(1) - in_.currencies()->Get(energyKey).Amount() / cost;
}

// The rarity's enum number, written as text, serves as the style name: value 2 asks for style "2".
// Renumbering the enum would therefore change the styles asked for.
std::string ZombieTypeState::Style() const { return std::to_string(static_cast<int>(ZombieCard().Rarity())); }
BigDouble ZombieTypeState::Cost() const { return ZombieCard().EnergyCost(); }
std::string ZombieTypeState::Icon() const { return ZombieCard().Icon(); }
std::int32_t ZombieTypeState::LevelLock() const { return ZombieCard().RequiredLevel(); }
std::int32_t ZombieTypeState::MaxProgress() const { return ZombieCard().MaxProgress(); }
std::int32_t ZombieTypeState::CurrentProgress() const { return ZombieCard().CurrentProgress(); }

// Only tells the system. Nothing is stored here, and Selected reads the outcome back from the
// system and the click action.
void ZombieTypeState::Select() { in_.zombieTypeSystem->Select(ZombieType()); }

}  // namespace BWK::Hollowmere::UI::Code::Widgets
