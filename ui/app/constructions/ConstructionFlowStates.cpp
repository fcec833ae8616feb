#include <functional>
#include <optional>
#include <string>

#include "foundation/globals/GlobalsSaveControl.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/WaitUntil.h"
#include "services/analytics/AnalyticsArg.h"
#include "services/analytics/AnalyticsUntypedEvent.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/app/constructions/BeginConstructionFlowState.h"
#include "ui/app/constructions/FinishConstructionPurchaseState.h"
#include "ui/app/constructions/IConstructionFlowHost.h"
#include "ui/app/navigation/NavigatorExtensions.h"
#include "ui/app/processing/TransactionProcessing.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using Brindlewick::Modules::Analytics::AnalyticsArg;
using ECS::Code::Construction::ConstructionModel;
using ECS::Code::Construction::ConstructionsModel;
using Skerrow::Globals::GlobalsSaveControl;

namespace {

constexpr const char* kTag = "ConstructionFlows";

IConstructionFlowHost& HostOf(const FlowStateBase& state) {
    auto* host = state.Context().FindAncestorState<IConstructionFlowHost>();
    if (!host)
        throw hm::core::InvalidOperationException("No root flow above " + state.ShortTypeName() +
                                                  " to finish a construction for gems");
    return *host;
}

}  // namespace

hm::tasks::Task<> BeginConstructionFlowState::Run() {
    ConstructionsModel& constructions = Constructions();
    const std::string key = Widget().ConstructionKey;
    ConstructionModel& construction = constructions.Get(key);
    while (true) {
        // Tested on every try: a build begun elsewhere meanwhile (the autoplay bot) stays paid once.
        if (construction.IsBuilding()) {
            hm::core::Log::Warning(kTag, "Construction " + key + " is building already: not begun again");
            co_return;
        }
        if (construction.CanBeginConstruction(true)) break;
        // Only the player's "finish" leads to another try; a popup gone any other way answers false.
        hm::tasks::Task<bool> answered = NavigatorExtensions::PushMaxBuilders(FlowNavigator());
        const bool finish = co_await answered;
        if (!finish) co_return;
        const std::optional<std::string> cheapest = constructions.CheapestToFinishConstruction();
        if (!cheapest) co_return;
        // The finish flow opens on the root navigator, outside this flow's own: wait for it on
        // this state's lifetime, so that a flow closed meanwhile ends here and resumes no further.
        const hm::tasks::Task<> finished = HostOf(*this).InitiateFinishConstructionPurchase(*cheapest);
        auto popped = [&finished] { return finished.IsCompleted(); };
        co_await hm::tasks::WaitUntil(popped, Lifetime());
        co_await finished;  // done: passes on a failure of the finish flow's push
    }
    construction.BeginConstruction();
    GlobalsSaveControl::Save();
}

hm::tasks::Task<> FinishConstructionPurchaseState::Run() {
    ConstructionModel& construction = Constructions().Get(Widget().ConstructionKey);
    if (!construction.IsBuilding()) co_return;
    if (!construction.CanFinishForGems()) {
        hm::tasks::Task<> closed =
            NavigatorExtensions::PushNotEnoughGemsWithOffers(FlowNavigator(), construction.GemsFinishPrice());
        co_await closed;
        co_return;
    }
    hm::tasks::Task<> processed = NavigatorExtensions::PushProcessing(FlowNavigator(), WaitTransactionProcessing);
    co_await processed;
    if (!construction.IsBuilding() || !construction.CanFinishForGems()) co_return;

    const std::int32_t price = construction.GemsFinishPrice();
    AnalyticsArg finished("construction", construction.Key());
    finished.Add(AnalyticsArg("special", price));
    Analytics::SendUiEvent(Brindlewick::Modules::Analytics::AnalyticsUntypedEvent(
        kAnalyticsEvent, Brindlewick::Modules::Analytics::MakeArgs({finished})));
    construction.FinishBuildingForGems();
    GlobalsSaveControl::Save();
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
