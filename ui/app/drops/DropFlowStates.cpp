/*
 * Carries a reward from its trigger to the unlocking flow. Both flows queue the drop through the
 * root flow above them, then push the unlocking flow and wait until it is done. Queueing has to
 * come first, because the unlocking flow ends at once when it finds the list empty. The unit flow
 * can put a rewarded advert before all this and goes on to the drop only if the advert was
 * completed.
 */
#include <memory>
#include <string>

#include "foundation/drops/DropUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "services/advertising/AdvertisingModule.h"
#include "ui/app/drops/EventDropFlowState.h"
#include "ui/app/drops/IDropFlowHost.h"
#include "ui/app/drops/UnitDropFlowState.h"
#include "ui/app/navigation/NavigatorExtensions.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using Brindlewick::Modules::Advertising::AdCompleted;
using Brindlewick::Modules::Advertising::AdResultPtr;
using Velloran::DropSystem::DropSourceType;

namespace {

// The root flow above `state`; a drop flow pushed anywhere else cannot queue its reward.
IDropFlowHost& HostOf(const FlowStateBase& state) {
    // Throws instead of returning null, so callers can use the result without a test.
    auto* host = state.Context().FindAncestorState<IDropFlowHost>();
    if (!host)
        throw hm::core::InvalidOperationException("No root flow above " + state.ShortTypeName() +
                                                  " to queue its drop");
    return *host;
}

}  // namespace

hm::tasks::Task<> UnitDropFlowState::Run() {
    if (!Widget().WatchAd) {
        hm::tasks::Task<> opened = OpenDrop();
        co_await opened;
        co_return;
    }
    std::function<hm::tasks::Task<AdResultPtr>()> showAdvert = [] {
        return Brindlewick::Modules::Advertising::AdvertisingModule::Instance().Advertisement().ShowRewarded(kAdPlacement);
    };
    hm::tasks::Task<AdResultPtr> watched = NavigatorExtensions::PushProcessing<AdResultPtr>(FlowNavigator(), showAdvert);
    const AdResultPtr result = co_await watched;
    // A null result counts as not completed, like every result other than `AdCompleted`. The drop
    // is then neither marked as opened nor queued, and the player gets the alert instead.
    if (result && result->Is<AdCompleted>()) {
        hm::tasks::Task<> opened = OpenDrop();
        co_await opened;
    } else {
        hm::tasks::Task<bool> alert = NavigatorExtensions::PushAdNotAvailable(FlowNavigator());
        co_await alert;
    }
}

hm::tasks::Task<> UnitDropFlowState::OpenDrop() {
    const UnitDropFlow& flow = Widget();
    dropEntities_.MarkUnitDropOpened(flow.DropGuid);
    HostOf(*this).QueuePendingDrop(flow.Drop, DropSourceType::Ads, kSourceName, std::nullopt);
    hm::tasks::Task<> unlocked = NavigatorExtensions::PushDropUnlockingFlow(FlowNavigator());
    co_await unlocked;
}

hm::tasks::Task<> EventDropFlowState::Run() {
    const EventDropFlow& flow = Widget();
    // Returning here also skips the unlocking flow, and `Combine` is not called with an empty
    // list.
    if (flow.Drops.empty()) {
        hm::core::Log::Warning("EventDropFlow", "No drops to grant: nothing is queued");
        co_return;
    }
    // One combined entry means one background page for all the drops and one `OpenDrop` call that
    // credits them together.
    HostOf(*this).QueuePendingDrop(Velloran::DropSystem::DropUtils::Combine(flow.Drops), DropSourceType::InGame,
                                   kSourceName, std::nullopt);
    hm::tasks::Task<> unlocked = NavigatorExtensions::PushDropUnlockingFlow(FlowNavigator());
    co_await unlocked;
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
