#pragma once
// The leaderboard screens' installer module: registers the states of the leaderboard screen,
// its rows, the results popup and the display-name input, each with its view template.
//
//   {"type": "LeaderboardMenuModule", "leaderboard": "systems/LeaderboardInitializer",
//    "kestavoPlayerId": "globals/KestavoPlayerId", "kestavoDisplayName": "globals/DisplayName",
//    "leaderboardView": "LeaderboardView", "entryView": "LeaderboardEntryView",
//    "rewardsRowView": "LeaderboardRewardsRowView", "currencyRewardView": "LeaderboardCurrencyRewardView",
//    "resultsView": "LeaderboardResultsView", "displayNameInputView": "DisplayNameInputView"}
//
// No dependencies; order NormalPriority.

#include <string>

#include "foundation/globals/GlobalVariables.h"
#include "meta/leaderboard/LeaderboardInitializer.h"
#include "ui/app/modules/UiModule.h"

namespace BWK::Hollowmere::UI::Code::Modules {

class LeaderboardMenuModule final : public PlainUiModule {
public:
    void Install(Velloran::Install::InstallContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    ECS::Code::Leaderboard::LeaderboardInitializer* leaderboard_ = nullptr;
    Skerrow::Globals::GlobalVariableString* playerId_ = nullptr;
    Skerrow::Globals::GlobalVariableString* displayName_ = nullptr;
    std::string leaderboardView_, entryView_, rewardsRowView_, currencyRewardView_, resultsView_, displayNameInputView_;
};

}  // namespace BWK::Hollowmere::UI::Code::Modules
