/*
 * Keeps the registered mediator classes, creates one of them and passes the game's calls on to it.
 * Registration fills a list, SelectMediator picks from it and completes a one-time signal, and
 * WhenSelected hangs the deferred work on that signal. Subscriptions, removals and initialization
 * take the deferred path, while queries and advert operations look the mediator up directly and do
 * without it when it is null. All of this shares one static state object, which also owns the
 * mediator.
 */
#include "publisher/ads/Ads.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "publisher/core/native/SceneBehaviourExtension.h"
#include "publisher/core/promise/Once.h"
#include "publisher/core/registration/RuntimeInitPrioritizer.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "Ads";

struct AvailableMediator {
    std::type_index mediatorClass;
    std::string name;
    Ads::Factory create;
    std::int32_t priority;
};

struct AdsState {
    std::vector<AvailableMediator> availableMediators;  // in insertion order
    std::unique_ptr<BaseAdsMediator> mediator;
    std::shared_ptr<Once<>> onMediatorSelected = std::make_shared<Once<>>();

    // Each list is bound to the mediator accessor it will subscribe through, which is called only
    // when a deferred action runs. Several events share a list type, so a mismatched pair would
    // still compile and attach handlers to the wrong event.
    Ads::ErrorSubscriptions onAdFailedLoad{&BaseAdsMediator::OnAdFailedLoad};
    Ads::EventSubscriptions onAdDidLoad{&BaseAdsMediator::OnAdDidLoad};
    Ads::EventSubscriptions onAdWillShow{&BaseAdsMediator::OnAdWillShow};
    Ads::ErrorSubscriptions onAdFailedShow{&BaseAdsMediator::OnAdFailedShow};
    Ads::ErrorSubscriptions onAdFailedHide{&BaseAdsMediator::OnAdFailedHide};
    Ads::ErrorSubscriptions onAdFailedDestroy{&BaseAdsMediator::OnAdFailedDestroy};
    Ads::EventSubscriptions onAdDidShow{&BaseAdsMediator::OnAdDidShow};
    Ads::EventSubscriptions onAdWasClicked{&BaseAdsMediator::OnAdWasClicked};
    Ads::EventSubscriptions onAdWasClosed{&BaseAdsMediator::OnAdWasClosed};
    Ads::RewardSubscription onAdWillReward;
};

// Built on the first call, so code that registers during static initialization does not depend on
// the order of source files.
AdsState& State() {
    static AdsState state;
    return state;
}

}  // namespace

void Ads::Setup() { RuntimeInitPrioritizer::OnRun(ADS_EXECUTION_ORDER, "Ads.Setup", [] { SelectMediator(); }); }

void Ads::InsertAdMediator(const std::type_info& mediatorClass, Factory create, std::int32_t priority) {
    std::vector<AvailableMediator>& available = State().availableMediators;
    const std::string name = SceneBehaviourExtension::TypeName(mediatorClass);
    for (const AvailableMediator& entry : available)
        if (entry.mediatorClass == std::type_index(mediatorClass)) {
            // Refused on its own: throwing here would end the start-up run and leave no mediator.
            hm::core::Log::Error(kTag, "The ad mediator " + name + " is already inserted (priority " +
                                           std::to_string(entry.priority) + "); the second insertion is ignored");
            return;
        }
    // Takes part only if SelectMediator has not chosen yet; a later entry joins the list without
    // effect on the current mediator.
    available.push_back({std::type_index(mediatorClass), name, std::move(create), priority});
}

void Ads::SelectMediator() {
    AdsState& state = State();
    // A repeated call keeps the mediator and the handlers attached to it.
    if (state.mediator) return;
    // The signal is left uncompleted here, so a later call can still select once a class has been
    // inserted.
    if (state.availableMediators.empty()) {
        hm::core::Log::Warning(kNoMediatorMessage);
        return;
    }
    // The highest priority; max_element gives the first registered among equals.
    const auto chosen = std::max_element(
        state.availableMediators.begin(), state.availableMediators.end(),
        [](const AvailableMediator& a, const AvailableMediator& b) { return a.priority < b.priority; });
    // With priorities 1, 5 and 5 in insertion order, the second entry is created. The other
    // factories are not run.
    state.mediator = chosen->create();
    hm::core::Log::Info(kTag, "Ad mediator selected: " + chosen->name);
    // Must follow the assignment of the mediator: the deferred actions read it from the state and
    // would skip their work on null.
    state.onMediatorSelected->Complete({});
}

void Ads::WhenSelected(std::function<void(BaseAdsMediator&)> action) {
    State().onMediatorSelected->OnComplete([action = std::move(action)] {
        if (BaseAdsMediator* mediator = State().mediator.get()) action(*mediator);
    });
}

// The caller needs a token before a mediator exists, so the facade numbers its own, from 1, and
// maps it to the mediator's token later. A refused handler is stored as 0, which
// RemoveOnAdWillReward ignores.
Ads::TokenType Ads::RewardSubscription::Add(AdRewardDelegate handler) {
    const TokenType token = ++last_;
    WhenSelected([this, token, handler = std::move(handler)](BaseAdsMediator& mediator) {
        attached_[token] = mediator.AddOnAdWillReward(handler);
    });
    return token;
}

// Goes through the same queue as Add, so removing before the selection still finds the token,
// because the Add runs first. An unknown or already removed token does nothing.
void Ads::RewardSubscription::Remove(TokenType token) {
    WhenSelected([this, token](BaseAdsMediator& mediator) {
        const auto found = attached_.find(token);
        if (found == attached_.end()) return;
        mediator.RemoveOnAdWillReward(found->second);
        attached_.erase(found);
    });
}

Ads::ErrorSubscriptions& Ads::OnAdFailedLoad() { return State().onAdFailedLoad; }
Ads::EventSubscriptions& Ads::OnAdDidLoad() { return State().onAdDidLoad; }
Ads::EventSubscriptions& Ads::OnAdWillShow() { return State().onAdWillShow; }
Ads::ErrorSubscriptions& Ads::OnAdFailedShow() { return State().onAdFailedShow; }
Ads::ErrorSubscriptions& Ads::OnAdFailedHide() { return State().onAdFailedHide; }
Ads::ErrorSubscriptions& Ads::OnAdFailedDestroy() { return State().onAdFailedDestroy; }
Ads::EventSubscriptions& Ads::OnAdDidShow() { return State().onAdDidShow; }
Ads::EventSubscriptions& Ads::OnAdWasClicked() { return State().onAdWasClicked; }
Ads::EventSubscriptions& Ads::OnAdWasClosed() { return State().onAdWasClosed; }
Ads::RewardSubscription& Ads::OnAdWillReward() { return State().onAdWillReward; }

void Ads::Initialize() {
    WhenSelected([](BaseAdsMediator& mediator) { mediator.Initialize(); });
}

std::string Ads::ActiveMediator() {
    const BaseAdsMediator* mediator = Mediator();
    return mediator ? mediator->ActiveMediator() : std::string();
}

bool Ads::IsLoadingAutomatic(AdType type) {
    const BaseAdsMediator* mediator = Mediator();
    return mediator && mediator->IsLoadingAutomatic(type);
}

// Without a mediator no opportunity is reported either, since the mediator tracks it.
bool Ads::IsAdReadyToBeShown(AdType type, const Placement& placement, bool shouldReportOpportunity) {
    BaseAdsMediator* mediator = Mediator();
    return mediator && mediator->IsAdReadyToBeShown(type, placement, shouldReportOpportunity);
}

void Ads::LoadAd(AdType type, BannerSize bannerSize, BannerPosition bannerPosition, const Placement& placement) {
    // The mediator takes the placement before the size and position, unlike this facade.
    if (BaseAdsMediator* mediator = Mediator()) mediator->LoadAd(type, placement, bannerSize, bannerPosition);
}

void Ads::ShowAd(AdType type, const Placement& placement) {
    if (BaseAdsMediator* mediator = Mediator()) mediator->ShowAd(type, placement);
}

void Ads::HideAd(AdType type, const Placement& placement) {
    if (BaseAdsMediator* mediator = Mediator()) mediator->HideAd(type, placement);
}

void Ads::DestroyAd(AdType type, const Placement& placement) {
    if (BaseAdsMediator* mediator = Mediator()) mediator->DestroyAd(type, placement);
}

BaseAdsMediator* Ads::Mediator() { return State().mediator.get(); }

void Ads::ResetForTests() {
    // The deferred actions go before the mediator they would reach.
    AdsState& state = State();
    state.onMediatorSelected = std::make_shared<Once<>>();
    state.mediator.reset();
    // Assigns into the same static object, so references from the event accessors stay valid while
    // tokens start again from 1.
    state = AdsState{};
}

}  // namespace Quenmark
