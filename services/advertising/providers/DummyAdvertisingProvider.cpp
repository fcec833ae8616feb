/*
 * Imitates adverts with a timed wait. Each show runs `Wait`, which opens an overlay if there is
 * one, suspends for the given seconds and closes the overlay again; the show then turns its
 * availability switch into a result. `ReadFields` fills those switches from the asset.
 */
#include "services/advertising/providers/DummyAdvertisingProvider.h"

#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Log.h"
#include "platform/tasks/Scheduler.h"
#include "services/advertising/AdType.h"

namespace Brindlewick::Modules::Advertising::Providers {

void DummyAdvertisingProvider::ReadFields(hm::engine::AssetReader& reader) {
    settings_.rewardedAdAvailable = reader.Bool("rewardedAdAvailable", true);
    settings_.interstitialAdAvailable = reader.Bool("interstitialAdAvailable", true);
}

hm::tasks::Task<> DummyAdvertisingProvider::Wait(const char* adType, double seconds) {
    // Each show takes a new number, so with two overlapping shows, 1 and 2, `Close(1)` names the
    // first alone.
    const int showId = ++lastShowId_;
    IDummyAdvertOverlay* overlay = overlay_ ? overlay_ : screenOverlay_;
    if (overlay) overlay->Open(showId, adType, seconds);
    // Closing from a destructor covers an exception or a destroyed coroutine as well as the normal
    // end. The pointer is kept here, so a later `SetOverlay` cannot send the close to another
    // overlay.
    struct CloseOnExit {
        IDummyAdvertOverlay* overlay;
        int showId;
        ~CloseOnExit() {
            if (overlay) overlay->Close(showId);
        }
    } close{overlay, showId};
    co_await hm::tasks::DelayRealtime(seconds);
}

hm::tasks::Task<AdResultPtr> DummyAdvertisingProvider::ShowRewarded(std::string /*placement*/) {
    hm::core::Log::Info("Show test rewarded (2 seconds)");
    hm::tasks::Task<> wait = Wait(AdType::REWARDED, kRewardedSeconds);
    co_await wait;
    if (settings_.rewardedAdAvailable) co_return AdResult::Completed(kAdNetwork);
    co_return AdResult::NotAvailable(kNoFill);
}

hm::tasks::Task<AdResultPtr> DummyAdvertisingProvider::ShowInterstitial(std::string /*placement*/) {
    hm::core::Log::Info("Show test interstitial (1 second)");
    hm::tasks::Task<> wait = Wait(AdType::INTERSTITIAL, kInterstitialSeconds);
    co_await wait;
    if (settings_.interstitialAdAvailable) co_return AdResult::Completed(kAdNetwork);
    co_return AdResult::NotAvailable(kNoFill);
}

}  // namespace Brindlewick::Modules::Advertising::Providers
