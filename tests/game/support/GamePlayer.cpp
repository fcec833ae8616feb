/*
 * Plays the whole game headless as a person would: it clicks recorded buttons, taps the
 * battlefield through the input, and reads progress from global variables and economy models. Time
 * passes through Frame, which also samples the currencies, and WaitFor runs frames until a
 * condition holds or throws with the views shown. Boot has to come first, because the other
 * actions need the loaded assets. Playing a level, building and buying each begin by closing an
 * open construction screen and waiting for the city's menu, with popups closed on the way.
 */
#include "tests/game/support/GamePlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include <glm/glm.hpp>

#include "battle/field/constructions/ConstructionComponents.h"
#include "battle/field/spawn/ZombieSpawnOnClickSystem.h"
#include "battle/field/spawn/ZombieTypeSystem.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitMarkers.h"
#include "foundation/ecs/LookupExtensions.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/MainInstallerPreload.h"
#include "meta/economy/ConstructionModel.h"
#include "meta/economy/ConstructionsModel.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/CurrencyModel.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/upgrades/UpgradeDefComponent.h"
#include "platform/ecs/World.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/BoxCollider.h"
#include "ui/app/widgets/CurrencyStates.h"
#include "ui/features/constructions/ConstructionOverlays.h"
#include "ui/features/constructions/ConstructionPanelStates.h"
#include "ui/features/shop/ShopStates.h"
#include "ui/menu/construction_upgrade/ConstructionUpgradeScreen.h"

namespace BWK::Hollowmere::Scripts::Legacy::Testing {
namespace {

using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::GlobalVariableInt;
namespace Markers = ECS::Code::Simulation::Markers;
using ECS::Code::Simulation::Components::TransformComponent;

constexpr const char* kMenu = "MainMenuView";
constexpr const char* kGems = "Gems";
constexpr const char* kEnergyType = "Energy";
constexpr int kTapFinger = 0;
constexpr int kLeftButton = 0;
constexpr int kLookInterval = 5;  // frames between two reads of the screen in a level
// Six looks in a row at five frames apart span 25 frames; a popup closed within them starts the
// count again.
constexpr int kQuietLooks = 6;    // reads of the city with no popup that end a level
// Popups after a level's end and in the city that one button closes or carries on, in the order
// they are tried: the result screens, the chest's reward popups, rewards collected, alerts, a
// limited offer's reveal (declined).
struct PopupButton {
    // The view's template name, and the button node inside it that gets the click.
    const char* view;
    const char* node;
};
// CloseAPopup walks this table from the top, so with two popups shown the earlier row is closed
// first, whichever view lies above the other.
constexpr PopupButton kPopups[] = {
    {"LevelCompletedView", "loadNextLevelButton"}, {"EventCompletedView", "loadNextLevelButton"},
    {"ChestDropView", "closeButton"},              {"ChestZombieCardDropView", "closeButton"},
    {"OfflineRewardView", "collectButton"},        {"LocationDropWindowView", "buttonClose"},
    {"AlertView", "okButton"},                     {"NotEnoughGemsView", "closeButton"},
    {"RateUsView", "closeButton"},
    {"StoreLimitedOfferRevealView", "closeButton"},
};
bool IsChestPopup(const std::string& view) { return view == "ChestDropView" || view == "ChestZombieCardDropView"; }

Velloran::Install::ScriptableAssetSet& Assets() { return Velloran::Install::MainInstallerPreload::AssetSet(); }

// Throws both when the name is unknown and when the asset has another type, so callers need no
// null check.
template <class T>
T& Asset(const std::string& name) {
    std::shared_ptr<T> asset = Assets().TryLoad<T>(name);
    if (!asset) throw GamePlayerError("GamePlayer: the game has no asset '" + name + "' of the type asked");
    return *asset;  // the set owns it for the run
}
// Callers give the bare name; "LevelRunning" is looked up as "globals/LevelRunning".
template <class TGlobal>
TGlobal& Global(const std::string& name) {
    return Asset<Skerrow::Globals::ScriptableGlobal<TGlobal>>("globals/" + name).Global();
}
bool Flag(const std::string& name) { return Global<GlobalVariableBool>(name).Value(); }
int Int(const std::string& name) { return Global<GlobalVariableInt>(name).Value(); }

ECS::Code::Currencies::CurrenciesModel& Currencies() { return Asset<ECS::Code::Currencies::CurrenciesModel>("models/Currencies"); }
ECS::Code::Currencies::HardCurrenciesModel& HardCurrencies() {
    return Asset<ECS::Code::Currencies::HardCurrenciesModel>("models/HardCurrencies");
}
ECS::Code::Construction::ConstructionsModel& Constructions() {
    return Asset<ECS::Code::Construction::ConstructionsModel>("models/Constructions");
}

// Finds views by the type of the state behind them rather than by template name. The view is a
// recorded copy, but the state pointer is not owned here, so callers copy what they need from it
// before running more frames.
template <class TState>
std::vector<std::pair<const TState*, hm::ui::RecordedView>> ShownStates(const hm::ui::RecordingBackend& screen) {
    std::vector<std::pair<const TState*, hm::ui::RecordedView>> found;
    for (hm::ui::RecordedView& view : screen.Views())
        if (const auto* state = dynamic_cast<const TState*>(view.state); state && view.shown)
            found.emplace_back(state, std::move(view));
    return found;
}
// A node that is absent counts as not clickable, the same as one hidden or disabled.
bool NodeClickable(const hm::ui::RecordedView& view, const char* node) {
    const hm::ui::RecordedNode* found = view.Node(node);
    return found && found->shown && found->interactable;
}

// The build overlay's button: above the name for a free build, below it with the price.
const char* BuildButton(const hm::ui::RecordedView& view) {
    // The lower button is tried first and wins if both take clicks. Null tells the caller that
    // this overlay cannot be clicked now.
    for (const char* button : {"buildButtonDown", "buildButtonUp"})
        if (NodeClickable(view, button)) return button;
    return nullptr;
}

}  // namespace

// The options parameter is moved from, so the step is read from options_. That needs options_ to
// be initialized before game_, which is decided by the order of the fields in the class.
GamePlayer::GamePlayer(std::filesystem::path dataDir, Options options)
    : options_(std::move(options)), game_(std::move(dataDir), options_.realStep) {}

// ---- Frames and waits ----

void GamePlayer::Frame() {
    game_.Frame();
    ++frames_;
    // Counts up to the tap interval; TapNearestHuman sets it back to zero when it taps.
    ++framesSinceTap_;
    // Sampled after the frame, so what the game earned or spent in it is booked at once.
    SampleAmounts();
}

void GamePlayer::WaitFor(const std::string& what, const std::function<bool()>& done, int limit) {
    // The condition is asked before a frame is run, so one that already holds costs no time, and
    // once more after the last frame. It may be called many times: a condition that also acts,
    // such as a click, must return true only when the action was taken.
    for (int frame = 0; frame < limit; ++frame) {
        if (done()) return;
        Frame();
    }
    if (done()) return;
    throw GamePlayerError("GamePlayer: waited " + std::to_string(limit) + " frames for " + what +
                          "; the screen shows:\n" + ShownViews());
}

std::string GamePlayer::ShownViews() const {
    std::ostringstream out;
    // Views that are shown but take no input are marked, which helps to tell why a click was
    // refused.
    for (const hm::ui::RecordedView& view : game_.screen->Views())
        if (view.shown) out << "  " << view.templateName << (view.takesInput ? "" : " (no input)") << "\n";
    return out.str();
}

void GamePlayer::Click(const std::string& step, const std::string& templateName, const std::string& node) {
    // The click itself is the condition: it is tried again each frame until the screen takes it,
    // and then the wait ends, so it lands once. The step only serves the error text.
    WaitFor(step + ": the button '" + node + "' of " + templateName,
            [&] { return game_.screen->Click(templateName, node); });
    // Gives the game a frame to react before the caller looks at the screen again.
    Frame();
}

// Books the difference between this frame's amounts and the last frame's: 100 to 130 is 30 earned,
// 130 to 110 is 20 spent. Changes within one frame are seen only as their sum, so +30 and -20
// together count as 10 earned.
void GamePlayer::SampleAmounts() {
    // Frames also run during the boot, before the currencies asset is there to read.
    if (!game_.engine || !Assets().TryLoad("models/Currencies")) return;
    std::map<std::string, double> now;
    try {
        now = Amounts();
    } catch (const std::exception&) {
        return;  // the models are not initialized before the boot loads them
    }
    for (const auto& [key, amount] : now) {
        const auto last = lastAmounts_.find(key);
        // The first reading of a currency is only a starting point; otherwise the opening balance
        // would count as earned.
        if (last == lastAmounts_.end()) continue;
        const double change = amount - last->second;
        if (change == 0) continue;
        // The run's totals are kept at all times, the level's flows only while PlayLevel has set
        // the pointer.
        for (CurrencyFlows* flows : {&totals_, levelFlows_}) {
            if (flows == nullptr) continue;
            CurrencyFlow& flow = (*flows)[key];
            (change > 0 ? flow.earned : flow.spent) += std::abs(change);
        }
    }
    lastAmounts_ = std::move(now);
}

// ---- Boot ----

void GamePlayer::Boot(int timeoutFrames) {
    game_.Boot(HeadlessGame::BootOptions{
        .sceneAssets = options_.assetsDir, .gameAssets = options_.assetsDir, .assetDocuments = options_.assetDocuments});
    // AnswerConsent runs frames of its own inside this wait. The flag keeps a consent view that is
    // still up afterwards from being answered a second time.
    bool answered = false;
    WaitFor("the boot to reach the city", [&] {
        if (!answered && game_.screen->Shows("ConsentView")) {
            AnswerConsent(timeoutFrames);
            answered = true;
        }
        // A failed step ends the wait at once with its name, instead of running on to the frame
        // limit.
        if (game_.BootEnded() && !game_.Loader()->FailedStep().empty())
            throw GamePlayerError("GamePlayer: the boot failed at step '" + game_.Loader()->FailedStep() + "'");
        if (game_.BootEnded()) CloseAPopup();  // an offline reward to collect
        return game_.BootEnded() && InCity();
    }, timeoutFrames);
}

void GamePlayer::AnswerConsent(int timeoutFrames) {
    // Thirteen years: the youngest age the game takes; the policy accepted, the adverts left as they are.
    for (int press = 0; press < 13; ++press) {
        WaitFor("the consent screen's age button", [&] { return game_.screen->Click("ConsentView", "agePlusButton"); },
                timeoutFrames);
        // A frame between presses lets the game handle one before the next is sent.
        Frame();
    }
    // The policy is accepted before the continue button is pressed; the wait repeats until the
    // toggle has been taken.
    WaitFor("the consent screen's policy toggle", [&] { return game_.screen->SetToggle("policyToggle", true); },
            timeoutFrames);
    Frame();
    Click("the consent screen", "ConsentView", "continueButton");
}

// The flags alone do not suffice: the menu view must also exist, take input and show its level map
// button, so a true answer means that the city's buttons can be used.
bool GamePlayer::InCity() const {
    if (!Flag("CityLoaded") || Flag("LevelRunning")) return false;
    const auto view = game_.screen->FindView(kMenu);
    const hm::ui::RecordedNode* button = view ? view->Node("levelMapButton") : nullptr;
    return button && button->shown && view->takesInput && Flag("CityLoaded") && !Flag("LevelRunning");
}

// Closes at most one popup a call. As a wait condition it runs once a frame, so several popups go
// one after another until the menu is free.
bool GamePlayer::InCityAfterPopups() {
    (void)CloseAPopup();
    return InCity();
}

bool GamePlayer::GlobalFlag(const std::string& name) { return Flag(name); }

// ---- A level ----

LevelReport GamePlayer::PlayLevel(int timeoutFrames) {
    // One loop does two things. While the level runs, each frame reads the flags and tries a tap;
    // every fifth frame the screen is read for popups and for the lose button. The call returns
    // once the level is won or lost, the city has been left, and enough looks in a row found the
    // city with nothing to close.
    LevelReport report;
    CloseConstructionScreen();
    WaitFor("the city's menu before a level", [&] { return InCityAfterPopups(); });
    report.locationIndex = LocationIndex();
    const long long startFrame = frames_;
    // From here SampleAmounts writes into the report as well.
    levelFlows_ = &report.currencies;
    // The report is a local, so the pointer to its flows must be cleared however the method ends,
    // a throw from a wait included. Declared after the report, this guard is destroyed before it.
    struct Unset {
        CurrencyFlows*& flows;
        ~Unset() { flows = nullptr; }
    } unset{levelFlows_};

    Click("the city", kMenu, "levelMapButton");
    Click("the level map", kMenu, "playButton");

    // A negative value means that no frame has yet seen the level running.
    double runningSince = -1;
    int quietLooks = 0;
    bool left = false;  // the city has gone since the play button
    for (int frame = 0; frame < timeoutFrames; ++frame) {
        const bool running = Flag("LevelRunning");
        if (running && runningSince < 0) runningSince = game_.engine->GetTime().TimeSinceStart();
        if (running && !report.won && !report.lost) {
            // Read before the win is tested, so the count includes the frame of the win; after
            // that it is left alone.
            report.zombiesSpawned = Int("LevelSpawnedZombieCount");
            // The level's end is flagged on a time-out too: won only with no villager left.
            if (Flag("LevelCompleted") && !Flag("LevelFailedTimeOver")) {
                report.won = true;
                // Measured in game time from the first frame seen running, not in frames.
                report.gameSeconds = game_.engine->GetTime().TimeSinceStart() - runningSince;
            } else {
                TapNearestHuman(report);
            }
        }
        // The screen is read every few frames: each look walks and lays out every view.
        if (frame % kLookInterval == 0) {
            // The city can still look present just after the play button, so its sight counts as a
            // return only once a look has found it gone.
            if (!InCity()) left = true;
            // The loss is noted only when the screen takes the click, so a button that is not
            // ready yet is tried again at a later look.
            if (!report.won && !report.lost && game_.screen->Click("LevelFailedTimeOverView", "loseButton")) {
                report.lost = true;
                report.gameSeconds = game_.engine->GetTime().TimeSinceStart() - runningSince;
            }
            const std::string closed = CloseAPopup();
            if (IsChestPopup(closed)) ++report.chestPopups;
            if (closed == "LevelCompletedView" && !report.won) {  // a level won in the frame it started
                report.won = true;
                // With no frame seen running, the start is still -1; the maximum makes it 0, and
                // the time then counts from the start of the game.
                report.gameSeconds = game_.engine->GetTime().TimeSinceStart() - std::max(runningSince, 0.0);
            }
            const bool done = (report.won || report.lost) && left && InCity();
            // Any popup closed, or any look without the city, sets the count back to zero.
            quietLooks = done && closed.empty() ? quietLooks + 1 : 0;
            if (quietLooks >= kQuietLooks) {
                report.frames = static_cast<int>(frames_ - startFrame);
                // Ten taps and eight zombies mean two refused. Zombies can also come without the
                // player's taps, as with the bot, so the difference is kept from going below zero.
                report.tapsRefused = std::max(0, report.taps - report.zombiesSpawned);
                return report;
            }
        }
        Frame();
    }
    throw GamePlayerError("GamePlayer: level " + std::to_string(report.locationIndex + 1) + " did not come back to the city in " +
                          std::to_string(timeoutFrames) + " frames (won " + std::to_string(report.won) + ", lost " +
                          std::to_string(report.lost) + ", zombies " + std::to_string(report.zombiesSpawned) +
                          ", level running " + std::to_string(Flag("LevelRunning")) + ", completed " +
                          std::to_string(Flag("LevelCompleted")) + ", humans left " +
                          std::to_string(Int("LevelCurrentHumansCount")) + ", after " + std::to_string(report.gameSeconds) +
                          " s); the screen shows:\n" + ShownViews());
}

// Returns the template name of the popup it closed, or an empty string. It runs no frame, so the
// caller must run one before the effect can show.
std::string GamePlayer::CloseAPopup() {
    const std::vector<hm::ui::RecordedView> views = game_.screen->Views();
    // All conditions are read from one snapshot of the views. If the screen still refuses the
    // click, the search goes on with the next candidate.
    for (const PopupButton& popup : kPopups)
        for (const hm::ui::RecordedView& view : views)
            if (view.shown && view.takesInput && view.templateName == popup.view && NodeClickable(view, popup.node) &&
                game_.screen->Click(popup.view, popup.node))
                return popup.view;
    return {};
}

// Returns false without counting a tap when tapping is switched off, the interval has not passed,
// no card is selected, the energy is short or no allowed point is found. The search for a point
// comes last because it is the costly part.
bool GamePlayer::TapNearestHuman(LevelReport& report) {
    if (!options_.tapInBattle || framesSinceTap_ < options_.tapInterval) return false;
    auto& zombieTypes = Asset<ECS::Code::ZombieSpawn::ZombieTypeSystem>("systems/ZombieTypeSystem");
    if (zombieTypes.SelectedCard() == nullptr) return false;
    const ECS::Code::Currencies::CurrencyModel* energy = nullptr;
    // Energy is found by its type, not by its key.
    for (const auto* currency : Currencies().Values())
        if (currency->Type() == kEnergyType) energy = currency;
    if (energy == nullptr || energy->Amount() < zombieTypes.SpawnCost()) return false;
    const std::optional<glm::vec2> point = TapPointNearHumans();
    if (!point) return false;
    hm::engine::Input& input = game_.engine->GetInput();
    // Press and release are both given before the next Frame, so the finger is not left down.
    input.PressFinger(kTapFinger, *point);
    input.ReleaseFinger(kTapFinger);
    framesSinceTap_ = 0;
    ++report.taps;
    return true;
}

// Returns indices into the list of humans, least crowded first, and leaves both lists as they are.
std::vector<std::size_t> TapOrder(const std::vector<glm::vec3>& humans, const std::vector<glm::vec3>& zombies,
                                  float crowdRadius, int enough) {
    std::vector<std::ptrdiff_t> crowd;
    crowd.reserve(humans.size());
    for (const glm::vec3& human : humans) {
        const auto near = std::count_if(zombies.begin(), zombies.end(), [&](const glm::vec3& zombie) {
            // Only x and z are compared, and a zombie exactly on the radius counts as near.
            return glm::distance(glm::vec2(zombie.x, zombie.z), glm::vec2(human.x, human.z)) <= crowdRadius;
        });
        // With enough at 3, crowds of 5, 3 and 1 become 3, 3 and 1, which gives the order 2, 0, 1.
        crowd.push_back(std::min<std::ptrdiff_t>(near, enough));
    }
    std::vector<std::size_t> order(humans.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The sort must be stable to keep equal crowds in listed order. It moves only the indices;
    // crowd has to stay in the order of the humans, since the comparison looks into it by index.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return crowd[a] < crowd[b]; });
    return order;
}

// The allowed ground nearest a living human: rings around each human, nearest first, each point
// projected to the screen and asked of the tap's own rule; points off the screen's middle (where
// the menus stand) are left out. Within a ring the humans go in TapOrder.
std::optional<glm::vec2> GamePlayer::TapPointNearHumans() const {
    // Gives nothing when there is no main camera, no living human, or no point that passes the
    // tests; the caller then simply does not tap in this frame.
    const hm::engine::Camera* camera = hm::engine::Camera::Main();
    if (camera == nullptr) return std::nullopt;
    auto& tap = Asset<ECS::Code::ZombieSpawn::ZombieSpawnOnClickSystem>("systems/ZombieSpawnOnClickSystem");
    const float width = static_cast<float>(game_.engine->GetScreen().Width());
    const float height = static_cast<float>(game_.engine->GetScreen().Height());
    hm::ecs::World& world = hm::ecs::World::Default();
    std::vector<glm::vec3> humans;
    // The dead are left out here and among the zombies, so bodies neither draw taps nor count as a
    // crowd.
    for (hm::ecs::Entity entity :
         world.With<Markers::HumanCategoryMarker, TransformComponent>().Without<Markers::UnitDeadMarker>().Build())
        humans.push_back(entity.Get<TransformComponent>().position);
    if (humans.empty()) return std::nullopt;
    std::vector<glm::vec3> zombies;
    for (hm::ecs::Entity entity :
         world.With<Markers::ZombieCategoryMarker, TransformComponent>().Without<Markers::UnitDeadMarker>().Build())
        zombies.push_back(entity.Get<TransformComponent>().position);
    const std::vector<std::size_t> order = TapOrder(humans, zombies, kTapCrowdRadius, kTapCrowdEnough);

    constexpr int kDirections = 12;
    constexpr float kRingStep = 1.0f;  // world units
    constexpr int kRings = 24;
    // Distance comes before crowding: ground one unit from a crowded human is taken ahead of
    // ground two units from a lonely one. Starting at ring 1 keeps the point off the human's own
    // spot.
    for (int ring = 1; ring <= kRings; ++ring) {
        const float radius = kRingStep * static_cast<float>(ring);
        for (const std::size_t index : order) {
            const glm::vec3& human = humans[index];
            for (int direction = 0; direction < kDirections; ++direction) {
                // Twelve directions are 30 degrees apart; direction 3 is a quarter turn, so its
                // point lies beside the human along z.
                const float angle = 6.2831853f * static_cast<float>(direction) / kDirections;
                const glm::vec3 ground{human.x + radius * std::cos(angle), 0.0f, human.z + radius * std::sin(angle)};
                const glm::vec3 screen = camera->WorldToScreenPoint(ground);
                // A depth of zero or less is not in front of the camera. On a screen of 1000 by
                // 500 the points kept have x from 50 to 950 and y from 100 to 400.
                if (screen.z <= 0 || screen.x < width * 0.05f || screen.x > width * 0.95f || screen.y < height * 0.2f ||
                    screen.y > height * 0.8f)
                    continue;
                // The first point that the game's own rule accepts ends the whole search.
                if (tap.SpawnPointAt(screen.x, screen.y, 0.0f)) return glm::vec2(screen.x, screen.y);
            }
        }
    }
    return std::nullopt;
}

// ---- The city ----

std::optional<std::string> GamePlayer::BeginCheapestConstruction(int timeoutFrames) {
    using ButtonState = UI::Code::Widgets::ConstructionBuildButtonState;
    // Chooses among the build overlays shown in the city, then builds through the construction
    // screen. Returns the key once the build has begun, or nothing when no shown overlay can be
    // built or when the busy-builders offer was declined.
    CloseConstructionScreen();
    WaitFor("the city's menu before a construction", [&] { return InCityAfterPopups(); }, timeoutFrames);
    Frame();  // the overlays follow the last layout
    const ButtonState* cheapest = nullptr;
    double cheapestPrice = std::numeric_limits<double>::infinity();
    for (const auto& [state, view] : ShownStates<ButtonState>(*game_.screen)) {
        // The overlay must take a click, be payable by its own state and have the "Default" style;
        // any other style is passed over.
        if (!BuildButton(view) || !state->CanBuild() || state->Style() != "Default") continue;
        const double price = state->Price().ToDoubleUnsafe();
        // The strict comparison keeps the first of two equal prices.
        if (price < cheapestPrice) cheapest = state, cheapestPrice = price;
    }
    if (cheapest == nullptr) return std::nullopt;
    // Copied now, because opening the screen runs frames and the state may not outlive them.
    const std::string key = cheapest->Key();
    OpenConstructionScreen(key, timeoutFrames);
    // Taken before the click: a construction that builds in no time never shows as building, and
    // only the higher rank tells that it began.
    const int rank = ConstructionRank(key);
    Click("the construction screen of '" + key + "'", "ConstructionAvailableView", "beginConstructionButton");
    bool refused = false;
    WaitFor("the construction '" + key + "' to begin", [&] {
        // Every builder busy: the offer to finish the cheapest build for gems, taken or declined.
        if (game_.screen->Shows("MaxBuildingView")) {
            // If finishing is not allowed or its button takes no click, the offer is closed
            // instead. After a finish is taken, the wait goes on until the wanted construction has
            // begun.
            const bool take = options_.finishBuildsForGems && game_.screen->Click("MaxBuildingView", "finishButton");
            if (!take && game_.screen->Click("MaxBuildingView", "closeButton")) refused = true;
        }
        return refused || ConstructionBuilding(key) || ConstructionRank(key) > rank;
    }, timeoutFrames);
    if (refused) return std::nullopt;
    return key;
}

bool GamePlayer::FinishConstructionForGems(const std::string& key, int timeoutFrames) {
    using ScreenState = UI::Code::Widgets::ConstructionUpgradeState;
    // The caller must have checked that it is building; this is an error, not a false result.
    if (!ConstructionBuilding(key)) throw GamePlayerError("GamePlayer: '" + key + "' is not building");
    const auto shownFor = [&] {
        const auto screens = ShownStates<ScreenState>(*game_.screen);
        return !screens.empty() && screens.back().first->ConstructionKey() == key;
    };
    // An open screen for this construction is reused; one for another is replaced.
    if (!shownFor()) OpenConstructionScreen(key, timeoutFrames);
    const auto& model = Constructions().Get(key);
    // Returns without a click, and the construction screen stays open; the next city action closes
    // it.
    if (!model.CanFinishForGems()) return false;
    const int rank = model.Rank();
    Click("the construction screen of '" + key + "'", "ConstructionBuildingView", "buildInstantlyButton");
    // Both parts are needed: the build has to be over and the rank has to have risen. Popups are
    // closed meanwhile so that they do not hold up the wait.
    WaitFor("the construction '" + key + "' to be finished for gems", [&] {
        CloseAPopup();
        return !ConstructionBuilding(key) && ConstructionRank(key) > rank;
    }, timeoutFrames);
    return true;
}

void GamePlayer::OpenConstructionScreen(const std::string& key, int timeoutFrames) {
    using ScreenState = UI::Code::Widgets::ConstructionUpgradeState;
    using ButtonState = UI::Code::Widgets::ConstructionBuildButtonState;
    const auto shownFor = [&] {
        const auto screens = ShownStates<ScreenState>(*game_.screen);
        return !screens.empty() && screens.back().first->ConstructionKey() == key;
    };
    // Nothing is done when the right screen is already up, so the call can be repeated.
    if (shownFor()) return;
    CloseConstructionScreen();
    WaitFor("the city's menu before the construction '" + key + "'", [&] { return InCityAfterPopups(); }, timeoutFrames);
    Frame();
    // Its build button where one shows; else a tap on the construction itself.
    bool clicked = false;
    for (const auto& [state, view] : ShownStates<ButtonState>(*game_.screen))
        if (const char* button = BuildButton(view); state->Key() == key && button)
            clicked = game_.screen->ClickInView(state, button);
    // Also reached when the overlay was there but the screen refused its click.
    if (!clicked) {
        const hm::engine::Camera* camera = hm::engine::Camera::Main();
        std::optional<glm::vec3> at;
        for (hm::ecs::Entity entity : hm::ecs::World::Default().With<ECS::Code::Construction::ConstructionComponent>().Build()) {
            const auto& construction = entity.Get<ECS::Code::Construction::ConstructionComponent>();
            // Constructions without a collider are skipped, as they offer no point to aim at.
            if (const hm::engine::BoxCollider* collider = construction.collider.Get();
                collider && construction.constructionType == key)
                at = collider->GetTransform().TransformPoint(collider->Center());
        }
        if (camera == nullptr || !at)
            throw GamePlayerError("GamePlayer: the construction '" + key + "' stands nowhere to tap");
        // The city's buildings take the mouse's left click (the collider pointer), as in the window.
        const glm::vec3 screen = camera->WorldToScreenPoint(*at);
        hm::engine::Input& input = game_.engine->GetInput();
        // The mouse is moved before the press, so the click falls on the building's centre.
        input.MoveMouse({screen.x, screen.y});
        input.PressMouseButton(kLeftButton);
        input.ReleaseMouseButton(kLeftButton);
    }
    Frame();
    WaitFor("the construction screen of '" + key + "'", shownFor, timeoutFrames);
}

std::optional<std::string> GamePlayer::BuyCheapestUpgrade(int timeoutFrames) {
    using UpgradeState = UI::Code::Widgets::ShopUpgradeState;
    using TabState = UI::Code::Widgets::BottomMenuTabState;
    // Works in two passes: it visits the tabs to note the cheapest payable upgrade, then goes back
    // to that tab and buys it. Returns the name bought, or nothing, and leaves the shop closed in
    // both cases.
    CloseConstructionScreen();
    WaitFor("the city's menu before the shop", [&] { return InCityAfterPopups(); }, timeoutFrames);
    Click("the city", kMenu, "shopButton");
    WaitFor("the upgrades shop", [&] { return game_.screen->Shows("ShopView"); }, timeoutFrames);
    Frame();

    // Every currency tab in turn; the rows of one tab only stand while it is shown.
    struct Choice {
        // Still -1 after the first pass when no row could be bought.
        int tab = -1;
        std::string name;
        double price = std::numeric_limits<double>::infinity();
    } best;
    // The tabs are read anew at each use, since frames pass between uses. The index kept in the
    // choice relies on their order staying the same while the shop is open.
    const auto tabs = [&] {
        std::vector<const TabState*> found;
        // The gems tab is left out, known by the text it shows.
        for (const auto& [state, view] : ShownStates<TabState>(*game_.screen))
            if (view.Node("tabText") && view.Node("tabText")->plainText != kGems) found.push_back(state);
        return found;
    };
    const auto showTab = [&](const TabState* tab) {
        if (tab->Selected()) return;  // the shown tab's button takes no click
        if (!game_.screen->ClickInView(tab, "button")) throw GamePlayerError("GamePlayer: the shop's tab took no click");
        Frame();
    };
    const size_t tabCount = tabs().size();
    // With no tabs found the body still runs once, so the rows of a shop without tabs are read
    // too.
    for (size_t tab = 0; tab < std::max<size_t>(tabCount, 1); ++tab) {
        if (tabCount > 0) showTab(tabs()[tab]);
        for (const auto& [state, view] : ShownStates<UpgradeState>(*game_.screen)) {
            if (!NodeClickable(view, "purchaseButton") || state->IsSoldOut()) continue;
            const double price = state->Price().ToDoubleUnsafe();
            // Prices are compared as plain numbers across currencies: 50 of one beats 60 of
            // another. Of two equal prices the first seen stays.
            if (state->CurrencyAmount() < state->Price() || price >= best.price) continue;
            best = {static_cast<int>(tab), state->UpgradeName(), price};
        }
    }
    std::optional<std::string> bought;
    if (best.tab >= 0) {
        if (tabCount > 0) showTab(tabs()[static_cast<size_t>(best.tab)]);
        const int rank = UpgradeRank(best.name);
        // The row is looked up again by name, because the one seen in the first pass belonged to
        // an earlier showing of the tab.
        const UpgradeState* row = nullptr;
        for (const auto& [state, view] : ShownStates<UpgradeState>(*game_.screen))
            if (state->UpgradeName() == best.name) row = state;
        if (row == nullptr || !game_.screen->ClickInView(row, "purchaseButton"))
            throw GamePlayerError("GamePlayer: the shop's row '" + best.name + "' took no click");
        // The risen rank proves the purchase; a click alone does not.
        WaitFor("the upgrade '" + best.name + "' to rise a rank", [&] { return UpgradeRank(best.name) > rank; }, timeoutFrames);
        bought = best.name;
    }
    Click("the upgrades shop", "ShopView", "closeButton");
    WaitFor("the shop to close", [&] { return !game_.screen->Shows("ShopView"); }, timeoutFrames);
    return bought;
}

void GamePlayer::CloseConstructionScreen() {
    // Repeats until no such screen is shown. It cannot hang, because both waits inside throw at
    // their limit.
    while (game_.screen->Shows("ConstructionUpgradeView")) {
        Click("the construction screen", "ConstructionUpgradeView", "closeButton");
        WaitFor("the construction screen to close", [&] { return !game_.screen->Shows("ConstructionUpgradeView"); });
    }
}

void GamePlayer::Save() {
    Skerrow::Globals::GlobalsSaveControl::SaveNow();
    // Frames run on after the save, so amounts read afterwards may already differ from those at
    // the moment it was asked for.
    for (int frame = 0; frame < 5; ++frame) Frame();
}

// ---- Reading the game ----

int GamePlayer::LocationIndex() const { return Int("LocationIndex"); }

double GamePlayer::Amount(const std::string& currency) const {
    // Gems are kept in a model of their own, so they are not looked up among the other currencies.
    if (currency == kGems) return HardCurrencies().GemsAmount();
    return Currencies().Get(currency).Amount().ToDoubleUnsafe();
}

std::map<std::string, double> GamePlayer::Amounts() const {
    std::map<std::string, double> amounts;
    // Energy is left out, so SampleAmounts books no flow for it and a comparison of saved amounts
    // does not cover it.
    for (const auto* currency : Currencies().Values())
        if (currency->Type() != kEnergyType) amounts[currency->Def().key] = currency->Amount().ToDoubleUnsafe();
    amounts[kGems] = HardCurrencies().GemsAmount();
    return amounts;
}

std::map<std::string, int> GamePlayer::ConstructionRanks() const {
    std::map<std::string, int> ranks;
    for (const auto* construction : Constructions().Values()) ranks[construction->Def().key] = construction->Rank();
    return ranks;
}

std::map<std::string, int> GamePlayer::UpgradeRanks() const {
    std::map<std::string, int> ranks;
    // Ranks are read from the upgrade entities in the world, through a lookup built anew at each
    // call, so entities added since the last call are found.
    auto upgrades = Skerrow::LookupExtensions::FilterLookup<ECS::Code::Upgrades::UpgradeDefComponent>(hm::ecs::World::Default());
    for (const auto& [key, entity] : upgrades.KeyToEntity())
        ranks[key] = entity.template Get<ECS::Code::Upgrades::UpgradeDefComponent>().rank->Value();
    return ranks;
}

int GamePlayer::ConstructionRank(const std::string& key) const { return Constructions().Get(key).Rank(); }
bool GamePlayer::ConstructionBuilding(const std::string& key) const { return Constructions().Get(key).IsBuilding(); }

int GamePlayer::UpgradeRank(const std::string& name) const {
    auto upgrades = Skerrow::LookupExtensions::FilterLookup<ECS::Code::Upgrades::UpgradeDefComponent>(hm::ecs::World::Default());
    return upgrades.GetEntity(name).Get<ECS::Code::Upgrades::UpgradeDefComponent>().rank->Value();
}

}  // namespace BWK::Hollowmere::Scripts::Legacy::Testing
