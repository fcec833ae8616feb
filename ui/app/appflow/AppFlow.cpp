#include "ui/app/appflow/AppFlow.h"

#include <exception>
#include <functional>
#include <memory>

#include "battle/field/constructions/ConstructionSpawnSystems.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/Scheduler.h"
#include "platform/tasks/WaitUntil.h"
#include "platform/ui/navigation/AnimationController.h"
#include "platform/ui/navigation/Navigator.h"
#include "ui/app/drops/DropRoutes.h"
#include "ui/app/location/LocationModule.h"
#include "ui/app/navigation/NavigatorExtensions.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

constexpr const char* kTag = "AppFlowState";
constexpr const char* kUnknownFailure = "an exception of unknown type";

template <class T>
T& Require(T* value, const char* field) {
    if (value == nullptr) throw hm::core::InvalidOperationException(std::string("AppFlowState needs ") + field);
    return *value;
}

// A popped route still fades out for its reverse duration; the next reveal waits for that, so two
// reveals never show at once. Read a frame after the pop: its task completes before the fade
// starts. A route that was replaced rather than popped does not fade.
std::function<bool()> FadedOut(hm::ui::RoutePtr route) {
    return [route] {
        const std::shared_ptr<hm::ui::AnimationController>& animation = route->Animations().animation;
        return !animation || animation->Status() != hm::ui::AnimationStatus::Reverse;
    };
}

}  // namespace

AppFlowState::AppFlowState(Setup setup) : setup_(std::move(setup)), storeKey_("AppFlowState::store") {
    Require(setup_.levelRevealedUnits, "levelRevealedUnits");
    Require(setup_.levelRevealedBosses, "levelRevealedBosses");
    Require(setup_.levelCompleted, "levelCompleted");
    Require(setup_.unitWasSpawned, "unitWasSpawned");
    Require(setup_.levelRunning, "levelRunning");
    Require(setup_.levelFailedTimeOver, "levelFailedTimeOver");
    Require(setup_.hasOfflineReward, "hasOfflineReward");
    Require(setup_.levelLoaded, "levelLoaded");
    Require(setup_.levelCurrentHumansCount, "levelCurrentHumansCount");
    Require(setup_.pendingDrops, "pendingDrops");
    if (!setup_.backToCity)
        setup_.backToCity = [] { return LocationModule::Instance().LoadCity({}, false); };
    // The subscription lasts as long as the system: the state lives for the whole run.
    if (setup_.constructionSelectSystem)
        setup_.constructionSelectSystem->SelectConstruction = [this](const std::string& key) { OnConstructionSelected(key); };
}

// The system outlives the state in tests and at shut-down: it must not call a state that is gone.
AppFlowState::~AppFlowState() {
    if (setup_.constructionSelectSystem) setup_.constructionSelectSystem->SelectConstruction = nullptr;
}

AppFlowState* AppFlowState::Of(const hm::ui::BuildContext& context) { return context.FindState<AppFlowState>(); }

int AppFlowState::ScreenCount() const { return FlowNavigator() ? FlowNavigator()->Depth() : 0; }

hm::tasks::Task<std::any> AppFlowState::Push(hm::ui::RoutePtr route) {
    hm::ui::NavigatorState* navigator = FlowNavigator();
    if (navigator == nullptr) throw hm::core::InvalidOperationException("The root flow's navigator is not built yet");
    return navigator->Push(std::move(route));
}

void AppFlowState::QueuePendingDrop(Drop drop, DropSourceType sourceType, std::string sourceName,
                                    std::optional<std::string> sourceKey) {
    DropRoutes::QueuePendingDrop(*setup_.pendingDrops, std::move(drop), sourceType, std::move(sourceName), std::move(sourceKey));
}

void AppFlowState::OnConstructionSelected(const std::string& constructionKey) {
    if (AppFlowState* root = Of(Context())) root->ShowConstructionUpgrade(constructionKey);
}

// ---- The main loop ----

hm::tasks::Task<> AppFlowState::Run() {
    bool failed = false;
    std::string failure;
    try {
        hm::tasks::Task<> start = Start();
        co_await start;
    } catch (const hm::core::OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        failed = true;
        failure = error.what();
    } catch (...) {
        failed = true;
        failure = kUnknownFailure;
    }
    while (true) {
        if (failed) {
            // A failed step must not end the loop: no level would ever end again.
            hm::core::Log::Error(kTag, "Main loop step failed: " + failure);
            hm::tasks::Task<> recovered = Recover();
            co_await recovered;
            failed = false;
        }
        if (Lifetime().IsDisposed()) co_return;
        try {
            hm::tasks::Task<> level = LevelLoop();
            co_await level;
        } catch (const hm::core::OperationCanceledException&) {
            throw;
        } catch (const std::exception& error) {
            failed = true;
            failure = error.what();
        } catch (...) {
            failed = true;
            failure = kUnknownFailure;
        }
    }
}

hm::tasks::Task<> AppFlowState::Start() {
    FlowNavigator()->ReplaceAll(BuildMainMenuRoute()).Forget();
    if (setup_.shouldPerformForceUpdate && setup_.shouldPerformForceUpdate()) {
        hm::tasks::Task<std::any> update = Push(BuildForceUpdateAlertRoute());
        co_await update;
    }
    if (!setup_.pendingDrops->Value().empty()) {
        hm::tasks::Task<> unlocked = NavigatorExtensions::PushDropUnlockingFlow(FlowNavigator());
        co_await unlocked;
    }
    revealedUnits_.clear();
    if (setup_.hasOfflineReward->Value()) {
        hm::tasks::Task<std::any> shown = ShowOfflineReward();
        co_await shown;
    }
}

// Steps 7 to 15: one level, from its start to its ending.
hm::tasks::Task<> AppFlowState::LevelLoop() {
    const std::vector<std::string> offers = setup_.revealStoreItems ? setup_.revealStoreItems() : std::vector<std::string>{};
    if (!offers.empty()) {
        hm::tasks::Task<std::any> revealed = Push(BuildLimitedOfferRevealRoute(offers));
        co_await revealed;
    }
    // Read both flags every time: a short-circuit would leave the second out of the wait's sources.
    const auto levelReady = [this] {
        const bool spawned = setup_.unitWasSpawned->Value();
        const bool loaded = setup_.levelLoaded->Value();
        return spawned && loaded;
    };
    co_await hm::tasks::WaitUntil(levelReady, Lifetime());
    if (setup_.hasOfflineReward->Value()) {
        hm::tasks::Task<std::any> shown = ShowOfflineReward();
        co_await shown;
    }
    bool revealed = false;
    if (!setup_.levelRevealedBosses->Value().empty() && !setup_.levelRunning->Value()) {
        revealed = true;
        const hm::ui::RoutePtr reveal = BuildBossRevealRoute(setup_.levelRevealedBosses->Value());
        hm::tasks::Task<std::any> bosses = Push(reveal);
        co_await bosses;
        co_await hm::tasks::Yield(Lifetime());
        const std::function<bool()> faded = FadedOut(reveal);
        co_await hm::tasks::WaitUntil(faded, Lifetime());
    }
    const std::vector<std::string> units = setup_.levelRevealedUnits->Value();
    for (const std::string& unit : units) {
        if (!revealedUnits_.insert(unit).second) continue;
        revealed = true;
        const hm::ui::RoutePtr reveal = BuildUnitRevealRoute(unit);
        hm::tasks::Task<std::any> shown = Push(reveal);
        co_await shown;
        co_await hm::tasks::Yield(Lifetime());
        const std::function<bool()> faded = FadedOut(reveal);
        co_await hm::tasks::WaitUntil(faded, Lifetime());
    }
    if (revealed && setup_.frameLevel) {
        hm::tasks::Task<> framed = setup_.frameLevel(Lifetime());
        co_await framed;
    }
    setup_.levelRunning->SetValue(true);
    hm::core::Log::Info(kTag, "The level runs");
    const auto ended = [this] { return setup_.levelCompleted->Value(); };
    co_await hm::tasks::WaitUntil(ended, Lifetime());
    const auto onlyMenu = [this] { return ScreenCount() == 1; };
    co_await hm::tasks::WaitUntil(onlyMenu, Lifetime());

    if (setup_.levelFailedTimeOver->Value() && setup_.levelCurrentHumansCount->Value() != 0) {
        hm::tasks::Task<std::any> timeOver = Push(BuildLevelFailedTimeOverRoute());
        co_await timeOver;
    } else if (willAbandonLevel_) {
        hm::tasks::Task<std::any> back = Push(BuildBackToCityRoute());
        co_await back;
        willAbandonLevel_ = false;
        RequireCityBack("back_to_city_flow");
    } else {
        if (setup_.needToShowRateUs && setup_.needToShowRateUs->Value()) {
            hm::tasks::Task<std::any> rated = ShowRateUs();
            co_await rated;
        }
        // Tied to the state: a coroutine resumed after the state went would run on freed memory.
        co_await hm::tasks::Delay(kCompletionDelay, Lifetime());
        hm::tasks::Task<std::any> completed = Push(BuildLevelCompletedRoute());
        co_await completed;
        RequireCityBack("level_completed_flow");
    }
}

// A flow that ends a level logs its own failure and closes; the battle must not outlive it.
void AppFlowState::RequireCityBack(const char* route) const {
    if (setup_.levelRunning->Value())
        throw hm::core::InvalidOperationException(std::string("'") + route + "' ended with the level still running");
}

// After a failed step: every screen above the main menu closed, the city back when a level was
// loaded, and the abandon request forgotten.
hm::tasks::Task<> AppFlowState::Recover() {
    willAbandonLevel_ = false;
    if (FlowNavigator()) FlowNavigator()->ReplaceAll(BuildMainMenuRoute()).Forget();
    bool failed = false;
    if (setup_.levelLoaded->Value() || setup_.levelRunning->Value()) {
        try {
            hm::tasks::Task<> city = setup_.backToCity();
            co_await city;
        } catch (const hm::core::OperationCanceledException&) {
            throw;
        } catch (const std::exception& error) {
            hm::core::Log::Error(kTag, std::string("The city could not be loaded after a failed step: ") + error.what());
            failed = true;
        }
        // What the level gave before the failure is kept, as a level's normal end keeps it.
        Skerrow::Globals::GlobalsSaveControl::Save();
    }
    // A failure that repeats at once must not spin the frame.
    if (failed) co_await hm::tasks::Yield(Lifetime());
    co_await hm::tasks::Yield(Lifetime());
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
