#pragma once
// The publisher layer's one entry point for adverts: a static facade in front of one ad
// mediator (BaseAdsMediator.h). Mediator classes register with a priority at start-up; on the
// first frame the facade makes the one with the highest priority (the first registered among
// equals) and forwards every call to it for the rest of the run.
//
//   Ads::InsertAdMediator<PelliverMediator>(PelliverMediator::Priority());   // a start-up action
//   Ads::TokenType token = Ads::OnAdWasClosed().Add([](AdType type, const Placement& p) { ... });
//   Ads::Initialize();
//   if (Ads::IsAdReadyToBeShown(AdType::RewardedVideo)) Ads::ShowAd(AdType::RewardedVideo);
//
// Subscriptions, their removal and `Initialize` are deferred until a mediator is selected, then
// run in the order they were asked for (at once afterwards), so handlers are attached before the
// mediator initializes whether its user runs before or after the selection. Queries answer false
// (or the empty text) without a mediator; load, show, hide and destroy then do nothing and are
// not replayed. With no mediator registered the selection only warns (kNoMediatorMessage), and
// nothing deferred ever runs. A class registered twice is refused with an error log; the first
// registration stands. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "publisher/ads/AdTypes.h"
#include "publisher/ads/BaseAdsMediator.h"

namespace Quenmark {

class Ads {
public:
    static constexpr std::uint32_t ADS_EXECUTION_ORDER = 1;
    static constexpr const char* kNoMediatorMessage =
        "No Ad mediator packages found, make sure to integrate a mediator package in order to utilize the ADS package";

    using TokenType = std::uint64_t;
    using Factory = std::function<std::unique_ptr<BaseAdsMediator>()>;

    // One facade event: `Add` attaches a handler to the mediator's event of that name and
    // returns a token for `Remove`; both are deferred like everything else here.
    template <class List>
    class Subscriptions {
    public:
        using Handler = typename List::Handler;
        using Accessor = List& (BaseAdsMediator::*)();
        explicit Subscriptions(Accessor accessor) : accessor_(accessor) {}
        TokenType Add(Handler handler);
        void Remove(TokenType token);

    private:
        Accessor accessor_;
        TokenType last_ = 0;
        std::map<TokenType, hm::core::SignalToken> attached_;
    };
    using EventSubscriptions = Subscriptions<BaseAdsMediator::EventList>;
    using ErrorSubscriptions = Subscriptions<BaseAdsMediator::ErrorList>;

    // The single reward handler (BaseAdsMediator::AddOnAdWillReward), deferred the same way.
    class RewardSubscription {
    public:
        TokenType Add(AdRewardDelegate handler);
        void Remove(TokenType token);

    private:
        TokenType last_ = 0;
        std::map<TokenType, BaseAdsMediator::RewardToken> attached_;
    };

    // The load-time hook: registers the selection as the start-up action of priority
    // ADS_EXECUTION_ORDER (RuntimeInitPrioritizer).
    static void Setup();
    template <class T>
    static void InsertAdMediator(std::int32_t priority) {
        InsertAdMediator(typeid(T), [] { return std::make_unique<T>(); }, priority);
    }
    static void InsertAdMediator(const std::type_info& mediatorClass, Factory create, std::int32_t priority);
    // The selection (the start-up action); public for tests.
    static void SelectMediator();

    static ErrorSubscriptions& OnAdFailedLoad();
    static EventSubscriptions& OnAdDidLoad();
    static EventSubscriptions& OnAdWillShow();
    static ErrorSubscriptions& OnAdFailedShow();
    static ErrorSubscriptions& OnAdFailedHide();
    static ErrorSubscriptions& OnAdFailedDestroy();
    static EventSubscriptions& OnAdDidShow();
    static EventSubscriptions& OnAdWasClicked();
    static EventSubscriptions& OnAdWasClosed();
    static RewardSubscription& OnAdWillReward();

    static void Initialize();
    static std::string ActiveMediator();
    static bool IsLoadingAutomatic(AdType type);
    static bool IsAdReadyToBeShown(AdType type) { return IsAdReadyToBeShown(type, std::nullopt, false); }
    static bool IsAdReadyToBeShown(AdType type, bool shouldReportOpportunity) {
        return IsAdReadyToBeShown(type, std::nullopt, shouldReportOpportunity);
    }
    static bool IsAdReadyToBeShown(AdType type, const Placement& placement, bool shouldReportOpportunity);
    static void LoadAd(AdType type) { LoadAd(type, BannerSize::Banner, BannerPosition::Bottom, std::nullopt); }
    static void LoadAd(AdType type, const Placement& placement) {
        LoadAd(type, BannerSize::Banner, BannerPosition::Bottom, placement);
    }
    static void LoadAd(AdType type, BannerSize bannerSize, BannerPosition bannerPosition, const Placement& placement);
    static void ShowAd(AdType type) { ShowAd(type, std::nullopt); }
    static void ShowAd(AdType type, const Placement& placement);
    static void HideAd(AdType type, const Placement& placement);
    static void DestroyAd(AdType type, const Placement& placement);

    // The selected mediator; null before the selection (and for good without one).
    static BaseAdsMediator* Mediator();
    static void ResetForTests();

private:
    // Runs `action` with the mediator once one is selected (at once when one is).
    static void WhenSelected(std::function<void(BaseAdsMediator&)> action);
};

template <class List>
Ads::TokenType Ads::Subscriptions<List>::Add(Handler handler) {
    const TokenType token = ++last_;
    WhenSelected([this, token, handler = std::move(handler)](BaseAdsMediator& mediator) {
        attached_[token] = (mediator.*accessor_)().Subscribe(handler);
    });
    return token;
}

template <class List>
void Ads::Subscriptions<List>::Remove(TokenType token) {
    WhenSelected([this, token](BaseAdsMediator& mediator) {
        const auto found = attached_.find(token);
        if (found == attached_.end()) return;
        (mediator.*accessor_)().Unsubscribe(found->second);
        attached_.erase(found);
    });
}

}  // namespace Quenmark
