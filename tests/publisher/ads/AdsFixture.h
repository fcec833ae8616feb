/*
 * Lets a test play both ends of an advert's life. What BaseAdsMediator asks of the network lands
 * in `calls` as text, and the Network methods raise the base's events as a network's callbacks
 * would. The tracking these set off reaches the fixture's tracker, whose event names tests take in
 * batches. The tracker is made ready and the kit started before a test body runs.
 */
#pragma once
// The publisher kit started over in-memory preferences with one ready tracker, for the advert
// tests; `TestMediator` is a mediator whose network the test plays.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "publisher/ads/Ads.h"
#include "publisher/ads/BaseAdsMediator.h"
#include "tests/publisher/FakeTracker.h"
#include "tests/publisher/PublisherFixture.h"

namespace Quenmark::test {

class TestMediator : public BaseAdsMediator {
public:
    explicit TestMediator(std::string name = "test") : name_(std::move(name)) {}

    std::string ActiveMediator() const override { return name_; }
    void Initialize() override { calls.push_back("Initialize"); }
    bool IsLoadingAutomatic(AdType type) const override { return type == AdType::RewardedVideo && automaticRewarded; }
    // Offerwalls stand for a type this network lacks.
    bool IsAdTypeSupported(AdType type) const override { return type != AdType::Offerwall; }

    // The network's side.
    void NetworkDidShow(AdType type, const Placement& placement) { Raise(OnAdDidShow(), type, placement); }
    // Loads and failures are reported without a placement; only shows and closes, like rewards,
    // name one.
    void NetworkDidLoad(AdType type) { Raise(OnAdDidLoad(), type, std::nullopt); }
    void NetworkFailedLoad(AdType type, const std::string& error) { Raise(OnAdFailedLoad(), type, std::nullopt, error); }
    void NetworkClicked(AdType type) { Raise(OnAdWasClicked(), type, std::nullopt); }
    void NetworkClosed(AdType type, const Placement& placement) { Raise(OnAdWasClosed(), type, placement); }
    void NetworkFailedShow(AdType type, const std::string& error) { Raise(OnAdFailedShow(), type, std::nullopt, error); }
    // Enters the base's reward flow instead of raising an event, because a reward has to pass
    // through the handler and its task.
    void NetworkRewards(AdType type, const Placement& placement, std::optional<EconomyChange> reward = std::nullopt) {
        _onAdShouldReward(type, placement, std::move(reward));
    }
    std::string ActivePlacement(AdType type, const Placement& placement) const {
        return _getActivePlacementForType(type, placement);
    }

    bool ready = true;               // every type but interstitials
    bool interstitialReady = false;
    bool automaticRewarded = true;
    std::vector<std::string> calls;

protected:
    // Only the type is recorded, so a load of "level_end" and one without a placement both read
    // "Load Interstitial".
    void Load(AdType type, const Placement&, BannerSize, BannerPosition) override { calls.push_back("Load " + ToString(type)); }
    void Show(AdType type, const Placement&) override { calls.push_back("Show " + ToString(type)); }
    bool IsReady(AdType type, const Placement&) const override {
        return type == AdType::Interstitial ? interstitialReady : ready;
    }

private:
    std::string name_;
};

class AdsFixture : public PublisherFixture {
protected:
    // The clear drops whatever starting the kit tracked, so a test sees only the events it caused.
    AdsFixture() {
        tracker->BecomeReady();
        SDK::CompleteStarted();
        tracker->events.clear();
    }

    // The names of the advert events delivered so far, then forgets them.
    std::vector<std::string> TakeNames() {
        std::vector<std::string> names = tracker->Names();
        tracker->events.clear();
        return names;
    }

    // Declared before the tracker, so the capture is already on while the tracker is created.
    hm::core::ScopedLogCapture log;
    std::shared_ptr<FakeTracker> tracker = BaseTracker::Create<FakeTracker>();
};

}  // namespace Quenmark::test
