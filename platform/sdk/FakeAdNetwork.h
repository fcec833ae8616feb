#pragma once
// The ad network for tests: every call is recorded as a line ("Init app-key",
// "SetMetaData is_child_directed=true", "ShowRewardedVideo main_menu", "LoadBanner Large 2"),
// the availability answers are plain fields, and the test raises the callbacks itself through
// `Events()`, on whichever thread it likes.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/AdNetwork.h"

namespace hm::sdk {

class FakeAdNetwork final : public IAdNetwork {
public:
    bool rewardedAvailable = true;
    bool interstitialReady = false;
    bool offerwallAvailable = false;

    std::vector<std::string> calls;
    std::map<std::string, std::string> metaData;  // the last value of each key
    std::vector<std::string> metaDataOrder;       // keys in the order they were set, repeats included
    std::optional<bool> consent;
    std::string userId;

    // The recorded calls that begin with `prefix`.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

    AdNetworkEvents& Events() override { return events_; }
    void SetClientSideCallbacks(bool enabled) override { Record("SetClientSideCallbacks", enabled); }
    void SetConsent(bool value) override;
    void SetMetaData(const std::string& key, const std::string& value) override;
    void SetUserId(const std::string& id) override;
    void ShouldTrackNetworkState(bool track) override { Record("ShouldTrackNetworkState", track); }
    void Init(const std::string& appKey) override { calls.push_back("Init " + appKey); }
    void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    bool IsInterstitialReady() const override { return interstitialReady; }
    bool IsOfferwallAvailable() const override { return offerwallAvailable; }
    void LoadBanner(AdNetworkBannerSize size, int position) override;
    void DisplayBanner() override { calls.push_back("DisplayBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void DestroyBanner() override { calls.push_back("DestroyBanner"); }
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
    void ShowRewardedVideo() override { calls.push_back("ShowRewardedVideo"); }
    void ShowRewardedVideo(const std::string& placement) override { calls.push_back("ShowRewardedVideo " + placement); }
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    void ShowInterstitial(const std::string& placement) override { calls.push_back("ShowInterstitial " + placement); }
    void ShowOfferwall() override { calls.push_back("ShowOfferwall"); }
    void ShowOfferwall(const std::string& placement) override { calls.push_back("ShowOfferwall " + placement); }
    void OnApplicationPause(bool paused) override { Record("OnApplicationPause", paused); }

private:
    void Record(const char* call, bool value) { calls.push_back(std::string(call) + (value ? " true" : " false")); }

    AdNetworkEvents events_;
};

}  // namespace hm::sdk
