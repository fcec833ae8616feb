#pragma once
// The ad mediator over the ad-mediation network (the platform's `hm::sdk::IAdNetwork`): it
// registers itself with `Ads` at start-up, starts the network with the app key of the
// publisher configuration, passes the player's advert-targeting and age answers and the user
// id on, turns the network's callbacks into the mediator's advert events, starts the reward
// flow when the network grants a reward, and reports each paid impression as AdOnImpression.
//
//   PelliverMediator::InsertMediator();   // load-time hook: inserted at start-up priority 0
//   Ads::Initialize();                    // ... the facade makes it and starts the network
//
// Consents reach the network when it initializes and again at every later change, so a
// withdrawal from the settings screen counts at once. With the age consent enabled, the
// child-directed metadata (ChildFlagKeys) say "false" for 13 or older and "true" under 13
// ("Pangle_COPPA": "0" and "1"); under 13 the app key is the "_coppa" variant when the
// configuration has one. Network callbacks arrive on the main thread, except impression
// reports, which may come on any thread and are posted to the main thread
// (MainThreadDispatcher) before they are tracked. The network's subscriptions are made once,
// however often `Initialize` runs before the network has started.
//
// The parameterless constructor (the one the facade uses) drives `PlatformAdNetwork`'s network
// and throws InvalidOperationException when none is configured. It makes the persistent scene
// object PelliverSceneBehaviorListener when an engine runs. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/engine/scene/Ref.h"
#include "platform/sdk/AdNetwork.h"
#include "publisher/ads/BaseAdsMediator.h"
#include "publisher/ads/pelliver/PelliverSceneBehaviorListener.h"

namespace Quenmark {

class PelliverMediator final : public BaseAdsMediator {
public:
    static constexpr std::uint32_t MEDIATOR_EXECUTION_ORDER = 0;
    static constexpr const char* kPriorityKey = "QMSDK_PelliverMediator_priority";
    static constexpr const char* kName = "pelliver";
    // This build is the Android one.
    static constexpr const char* kPlatformName = "android";
    static constexpr const char* kBannerSizeNotRecognizedMessage = "Banner Size not recognized";
    static constexpr const char* kAutomaticLoadMessage = "Attempted to load ad type that is controlled automatically";

    PelliverMediator();
    explicit PelliverMediator(hm::sdk::IAdNetwork& network);
    ~PelliverMediator() override;

    // The load-time hook: registers the insertion as a start-up action of priority
    // MEDIATOR_EXECUTION_ORDER. Without a configured network nothing is inserted (logged).
    static void InsertMediator();
    // The selection priority, kept in the preference kPriorityKey (0 when absent); writing
    // saves the preferences at once.
    static std::int32_t Priority();
    static void SetPriority(std::int32_t priority);
    // The child-directed metadata keys, in the order they are set.
    static const std::vector<std::string>& ChildFlagKeys();
    // A network error as the failure events carry it: "<code> : <description>".
    static std::string ErrorText(const hm::sdk::AdNetworkError& error);

    // The network's app key: under 13 the "<platform>_coppa" entry when it has text, else
    // "<platform>" (ads/wendral/app_key); empty when the configuration has neither.
    std::string PelliverAppKey() const;

    std::string ActiveMediator() const override { return kName; }
    bool IsLoadingAutomatic(AdType type) const override;
    void Initialize() override;
    bool IsAdTypeSupported(AdType) const override { return true; }

    bool BannerAvailable() const { return _bannerAvailable; }
    bool BannerShowing() const { return _bannerShowing; }

protected:
    void Load(AdType type, const Placement& placement, BannerSize size, BannerPosition position) override;
    void Show(AdType type, const Placement& placement) override;
    void Hide(AdType type, const Placement& placement) override;
    void Destroy(AdType type, const Placement& placement) override;
    bool IsReady(AdType type, const Placement& placement) const override;

private:
    void SubscribeNetwork();
    void FollowConsentsAndUser();
    // The child-directed flags (`_setCoppa`).
    void SetCoppa(bool age13OrAbove);
    void OfferwallCredited(const std::map<std::string, std::string>& credits);
    std::string ActivePlacement(AdType type) const { return _getActivePlacementForType(type, std::nullopt); }

    hm::sdk::IAdNetwork& network_;
    bool _bannerAvailable = false;
    bool _bannerShowing = false;
    std::map<AdType, std::function<void()>> _showMap;
    std::map<AdType, std::function<void(const std::string&)>> _showPlacementMap;
    bool subscribed_ = false;
    std::vector<std::function<void()>> unsubscribe_;  // the network's, the consents' and the properties'
    hm::engine::Ref<PelliverSceneBehaviorListener> listener_;
};

}  // namespace Quenmark
