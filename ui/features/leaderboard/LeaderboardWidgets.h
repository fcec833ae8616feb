#pragma once
// The leaderboard's screens:
//   LeaderboardWidget         route "leaderboard": the challenge's name, description and timer,
//                             the ranked players, the player's own row pinned apart and the
//                             rewards per final position
//   LeaderboardEntryWidget    one ranked player
//   LeaderboardRewardsRowWidget  the rewards of one position threshold
//   LeaderboardCurrencyRewardWidget  one currency reward of a row
//   LeaderboardResultsWidget  popup: the final position of a finished challenge and its reward
//   DisplayNameInputWidget    popup "display_name_input": asks for the name shown on the board
// Their states come from the state registry (LeaderboardStates.h); LeaderboardMenuModule
// registers them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/GameBackend.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

template <class TSelf>
class LeaderboardStatefulWidget : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<TSelf>(); }
};

class LeaderboardWidget final : public LeaderboardStatefulWidget<LeaderboardWidget> {
public:
    std::function<void()> OnClose{};
};

class LeaderboardEntryWidget final : public LeaderboardStatefulWidget<LeaderboardEntryWidget> {
public:
    LeaderboardEntryWidget(hm::sdk::LeaderboardEntry entry, bool isLocalPlayer, std::string displayName, std::string challengeId)
        : LeaderboardEntry(std::move(entry)),
          IsLocalPlayer(isLocalPlayer),
          KestavoDisplayName(std::move(displayName)),
          ChallengeId(std::move(challengeId)) {}
    hm::sdk::LeaderboardEntry LeaderboardEntry;
    bool IsLocalPlayer = false;
    std::string KestavoDisplayName;
    std::string ChallengeId;
};

class LeaderboardRewardsRowWidget final : public LeaderboardStatefulWidget<LeaderboardRewardsRowWidget> {
public:
    explicit LeaderboardRewardsRowWidget(std::int32_t position) : Position(position) {}
    std::int32_t Position = 1;
};

class LeaderboardCurrencyRewardWidget final : public LeaderboardStatefulWidget<LeaderboardCurrencyRewardWidget> {
public:
    LeaderboardCurrencyRewardWidget(std::string resourceKey, std::string amount)
        : ResourceKey(std::move(resourceKey)), Amount(std::move(amount)) {}
    std::string ResourceKey;
    std::string Amount;
};

class LeaderboardResultsWidget final : public LeaderboardStatefulWidget<LeaderboardResultsWidget> {
public:
    std::function<void()> OnClose{};
};

class DisplayNameInputWidget final : public LeaderboardStatefulWidget<DisplayNameInputWidget> {
public:
    std::function<void()> OnClose{};
    std::function<void()> OnSuccess{};
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
