#pragma once
// What an advert provider does for the advertising facade. The provider alone decides readiness,
// loading and what counts as completed, canceled or unavailable; expected outcomes are results,
// and only a real failure of a show fails its task.
//
// A placement is a short text naming the place in the game that asks for the advert; providers
// pass it on unchanged. Main thread only; shows resume on the main thread.

#include <string>

#include "foundation/install/ScriptableAsset.h"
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

// The base of every provider asset (a scriptable asset the composition root's modules name):
// its name is the asset's name.
class AdvertisingProviderBase : public Velloran::Install::ScriptableAsset, public IAdvertisingProvider {
public:
    const std::string& Name() const override { return ScriptableAsset::Name(); }
    const std::string& DebugProviderName() const { return ScriptableAsset::Name(); }
    void SetDebugProviderName(std::string name) { SetName(std::move(name)); }
};

}  // namespace Brindlewick::Modules::Advertising
