/*
 * Raises a flag asking for the rating window when play time reaches a saved threshold, then
 * handles the vote, the written opinion and the closing. OnAwake checks the four variables that
 * the update and vote code dereferences. The threshold list is the shared state: TimeToShowWindow
 * consumes entries, and a vote empties it, which stops further requests.
 */
#include "meta/rateus/RateUsSystem.h"

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "platform/core/Exceptions.h"
#include "platform/sdk/AppStorePage.h"
#include "services/analytics/AnalyticsModule.h"

namespace BWK::Hollowmere::ECS::Code::RateUs {
namespace {

using Brindlewick::Modules::Analytics::AnalyticsArg;
using Brindlewick::Modules::Analytics::AnalyticsArgArray;
using Brindlewick::Modules::Analytics::AnalyticsEventImportance;
using Brindlewick::Modules::Analytics::AnalyticsModule;
using Brindlewick::Modules::Analytics::MakeArgs;
using Skerrow::Globals::ScriptableGlobal;

// The plural is fixed, so 1 gives "1 stars"; both events use this text as their argument's key.
std::string StarsKey(std::int32_t star) { return std::to_string(star) + " stars"; }

}  // namespace

AnalyticsArgArray AnalyticsGoodMarkEvent::Args() const { return MakeArgs({AnalyticsArg(StarsKey(star_), playTime_)}); }

AnalyticsArgArray AnalyticsUserOpinionEvent::Args() const { return MakeArgs({AnalyticsArg(StarsKey(star_), opinion_)}); }

void RateUsSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.needToShowRateUs = &ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "needToShowRateUs");
    setup_.autoPlayFeature = &ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "autoPlayFeature");
    setup_.playTime = &ScriptableGlobal<Skerrow::Globals::GlobalVariableInt>::Read(reader, "playTime");
    setup_.showUpTime = &ScriptableGlobal<Skerrow::Globals::GlobalVariableListInt>::Read(reader, "showUpTime");
}

void RateUsSystem::OnAwake() {
    if (!setup_.needToShowRateUs || !setup_.autoPlayFeature || !setup_.playTime || !setup_.showUpTime)
        throw hm::core::InvalidOperationException("RateUsSystem needs needToShowRateUs, autoPlayFeature, playTime and showUpTime");
}

void RateUsSystem::OnUpdate(float) {
    // While the flag is still raised no threshold is consumed, so the remaining ones wait until
    // OnClose lowers it.
    if (setup_.autoPlayFeature->Value() || setup_.showUpTime->Value().empty() || setup_.needToShowRateUs->Value()) return;
    if (TimeToShowWindow()) setup_.needToShowRateUs->SetValue(true);
}

bool RateUsSystem::TimeToShowWindow() {
    std::vector<std::int32_t> times = setup_.showUpTime->Value();
    const std::int32_t played = setup_.playTime->Value();
    // Searches from the end so that several passed thresholds cause one request. With 10, 30, 60
    // and a play time of 35, 30 matches, 10 and 30 are erased, and 60 remains. This relies on
    // ascending order.
    for (size_t i = times.size(); i-- > 0;) {
        if (played < times[i]) continue;
        times.erase(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        setup_.showUpTime->SetValue(std::move(times));
        return true;
    }
    return false;
}

bool RateUsSystem::OnStarVoted(std::int32_t star) {
    // Happens for every vote, high or low, and before the early return.
    setup_.showUpTime->SetValue({});
    // Kept for TrySendOpinion, which reports it with the text, so the vote has to come before the
    // opinion.
    starCount_ = star;
    if (star != kBestVote) return false;
    AnalyticsModule::Instance().Analytics().Send(AnalyticsGoodMarkEvent(star, setup_.playTime->Value()),
                                                 AnalyticsEventImportance::Default);
    OpenStorePage();
    return true;
}

bool RateUsSystem::TrySendOpinion(const std::string& opinion) {
    if (opinion.empty()) return false;
    AnalyticsModule::Instance().Analytics().Send(AnalyticsUserOpinionEvent(starCount_, opinion), AnalyticsEventImportance::Default);
    return true;
}

// Lets OnUpdate raise the flag again if thresholds remain, as when the window is closed without a
// vote.
void RateUsSystem::OnClose() { setup_.needToShowRateUs->SetValue(false); }

void RateUsSystem::OpenStorePage() const {
    if (setup_.openStorePage) return setup_.openStorePage(URL);
    hm::sdk::AppStorePage::Open(URL);
}

}  // namespace BWK::Hollowmere::ECS::Code::RateUs
