#pragma once
// What an advert provider does for the advertising facade. The provider alone decides readiness,
// loading and what counts as completed, canceled or unavailable; expected outcomes are results,
// and only a real failure of a show fails its task.
//
// A placement is a short text naming the place in the game that asks for the advert; providers
// pass it on unchanged. Main thread only; shows resume on the main thread.

#include <string>

#include "platform/tasks/Task.h"
#include "services/advertising/AdResult.h"

namespace Brindlewick::Modules::Advertising {

class IAdvertisingProvider {
public:
    virtual ~IAdvertisingProvider() = default;

    virtual const std::string& Name() const = 0;
    virtual void Initialize() = 0;
    // A rewarded advert could be shown now.
    virtual bool IsRewardedAvailable() const = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual hm::tasks::Task<AdResultPtr> ShowRewarded(std::string placement) = 0;
    virtual hm::tasks::Task<AdResultPtr> ShowInterstitial(std::string placement) = 0;
    // Starts loading an interstitial so that a later show finds one ready.
    virtual void CacheInterstitial() = 0;
    virtual void DisableInterstitialsForever() = 0;
};

// The base of every provider asset: its name is the asset's name.
class AdvertisingProviderBase : public IAdvertisingProvider {
public:
    explicit AdvertisingProviderBase(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const override { return name_; }
    const std::string& DebugProviderName() const { return name_; }
    void SetDebugProviderName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

}  // namespace Brindlewick::Modules::Advertising
