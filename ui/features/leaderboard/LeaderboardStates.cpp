/*
 * Supplies the leaderboard screens with what they show and carries out what the player does on
 * them. Board and reward data come from LeaderboardInitializer and are turned into row widgets; a
 * reward row is handed just a position and asks for its drops again. Opening and closing any of
 * the three screens sends a navigation event. The two popups act outward: one claims the pending
 * reward, the other sends a checked name to the back end, whose answer may come after the popup is
 * gone. Callbacks are copied before a screen closes, because closing can destroy the state that
 * holds them.
 */
#include "ui/features/leaderboard/LeaderboardStates.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/Scheduler.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/layout/Layouts.h"
#include "platform/ui/text/Localization.h"
#include "services/kestavo/KestavoAuthentication.h"
#include "services/outside/OutsideServices.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/app/appflow/AppFlow.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using Analytics::AnalyticsNavigationEventAction;
using Velloran::DropSystem::Drop;
constexpr const char* kTag = "Leaderboard";

hm::ui::WidgetPtr Spacer(float width, float height) {
    return std::make_shared<hm::ui::Container>(hm::ui::Container::Setup{.width = width, .height = height});
}

// The list frame both panels share: top spacer, the rows (a gap after the podium), bottom spacer.
hm::ui::WidgetPtr Framed(std::vector<hm::ui::WidgetPtr> rows) {
    std::vector<hm::ui::WidgetPtr> lines;
    lines.push_back(Spacer(LeaderboardState::kListWidth, LeaderboardState::kTopSpacer));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        lines.push_back(std::move(rows[i]));
        // With kPodium 3, four rows give seven lines: top spacer, three rows, gap, fourth row,
        // bottom spacer. Exactly three rows give five, since a gap with no row below it would only
        // lengthen the bottom spacer. No rows at all still leave the two outer spacers.
        if (i + 1 == LeaderboardState::kPodium && rows.size() > LeaderboardState::kPodium)
            lines.push_back(Spacer(LeaderboardState::kListWidth, LeaderboardState::kPodiumSpacer));
    }
    lines.push_back(Spacer(LeaderboardState::kListWidth, LeaderboardState::kBottomSpacer));
    return std::make_shared<hm::ui::ScrollGrid>(hm::ui::Grid::Setup{.children = std::move(lines), .crossAlign = hm::ui::Align::Center});
}

// The search resumes behind the inserted value, so a value that itself contains the tag is not
// replaced again and the loop ends. For "<min>-<max>" with "<min>" set to "3", the match at 0 is
// replaced and the search goes on from 1.
std::string Replace(std::string text, std::string_view tag, std::string_view value) {
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + value.size()))
        text.replace(at, tag.size(), value);
    return text;
}

}  // namespace

// ---- LeaderboardState ----

LeaderboardState::LeaderboardState(hm::ui::ViewReference view, Setup setup)
    : ViewState(std::move(view)),
      setup_(std::move(setup)),
      list_(CreateChild([this](hm::ui::BuildContext&) { return BuildList(); })),
      rewards_(CreateChild([this](hm::ui::BuildContext&) { return BuildRewards(); })),
      playerEntry_(CreateChild([this](hm::ui::BuildContext&) { return BuildPlayerEntry(); })) {
    // The other methods dereference these three pointers without testing them, so a missing one
    // has to stop construction here. showResults may stay empty, because OpenResultsSoon has a
    // fallback for it.
    if (!setup_.leaderboard || !setup_.kestavoPlayerId || !setup_.kestavoDisplayName)
        throw hm::core::ArgumentNullException("LeaderboardState needs the leaderboard and the two back-end globals");
}

void LeaderboardState::InitState() {
    Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Open);
    // The task is started and not awaited: InitState returns at once and the popup follows while
    // the screen is already up.
    if (setup_.leaderboard->IsThereAnyPendingReward()) OpenResultsSoon().Forget();
}

void LeaderboardState::Dispose() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Close); }

hm::tasks::Task<> LeaderboardState::OpenResultsSoon() {
    // A showResults callback wins over the app flow. The flow is looked up only after the delay,
    // and only if the state is still mounted then, because the lookup needs its context.
    co_await hm::tasks::Delay(kResultsDelaySeconds, Lifetime());
    if (setup_.showResults) {
        setup_.showResults();
    } else if (AppFlowState* flow = IsMounted() ? AppFlowState::Of(Context()) : nullptr) {
        flow->ShowLeaderboardResults();
    } else {
        hm::core::Log::Error(kTag, "The results popup cannot open outside the root flow");
    }
}

void LeaderboardState::Close() {
    const std::function<void()> onClose = Widget().OnClose;  // a copy: closing may let go of the widget
    if (onClose) onClose();
}

// Empty while no challenge is configured. An id "X" leads to the text keys "Challenge_X_Name" and
// "Challenge_X_Desc", and the entry rows use the same id to pick their challenge preset.
std::string LeaderboardState::ChallengeId() const {
    return setup_.leaderboard->CurrentChallengeConfig ? setup_.leaderboard->CurrentChallengeConfig->Id : std::string();
}

std::string LeaderboardState::GetChallengeName() const { return hm::ui::Localization::Localize("Challenge_" + ChallengeId() + "_Name"); }

std::string LeaderboardState::GetChallengeDescription() const {
    return hm::ui::Localization::Localize("Challenge_" + ChallengeId() + "_Desc");
}

hm::ui::WidgetPtr LeaderboardState::BuildList() {
    std::vector<hm::ui::WidgetPtr> rows;
    const std::string& player = setup_.kestavoPlayerId->Value();
    for (const hm::sdk::LeaderboardEntry& entry : setup_.leaderboard->CurrentLeaderboard) {
        // Entries dropped here never reach Framed, so its podium gap is counted over scored rows
        // and not over places on the board.
        if (entry.statValue <= 0) continue;
        rows.push_back(std::make_shared<LeaderboardEntryWidget>(entry, entry.playerId == player, setup_.kestavoDisplayName->Value(),
                                                                ChallengeId()));
    }
    return Framed(std::move(rows));
}

// The map is walked for its positions alone. Each row's state fetches the drops for its position
// itself, so the row widget needs no copy of them.
hm::ui::WidgetPtr LeaderboardState::BuildRewards() {
    std::vector<hm::ui::WidgetPtr> rows;
    for (const auto& [position, drops] : setup_.leaderboard->GetAllRewardDrops())
        rows.push_back(std::make_shared<LeaderboardRewardsRowWidget>(position));
    return Framed(std::move(rows));
}

hm::ui::WidgetPtr LeaderboardState::BuildPlayerEntry() {
    // Before the board has the player (nothing scored and no answer yet) the pinned row is empty.
    const auto& own = setup_.leaderboard->PlayerEntryInCurrentLeaderboard;
    if (!own) return std::make_shared<hm::ui::Empty>();
    // This entry is the player's by definition, so it is marked local without the id comparison
    // BuildList makes.
    return std::make_shared<LeaderboardEntryWidget>(*own, true, setup_.kestavoDisplayName->Value(), ChallengeId());
}

// ---- Entry looks ----

std::string LeaderboardEntryLook::PodiumStyle(std::int32_t position, const char* otherwise) {
    // Takes a place counted from 1: 2 gives "Top2", while 4, 0 or a negative number gives the
    // caller's fallback.
    if (position >= 1 && position <= 3) return "Top" + std::to_string(position);
    return otherwise;
}

// An entry with position 0 and score 120 shows "1" and "120" with both looks "Top1". The local
// player at position 4 with score 0 shows "-" and "0" on a "Player" background with a "Plain"
// medal.
LeaderboardEntryLook LeaderboardEntryLook::Of(const ILeaderboardEntryState& state) {
    const hm::sdk::LeaderboardEntry& entry = state.LeaderboardEntry();
    // Board positions count from 0, while the shown place and PodiumStyle count from 1.
    const std::int32_t p = entry.position + 1;
    const bool scored = entry.statValue > 0;
    LeaderboardEntryLook look;
    // The local player's name is the one the widget carries from the display-name global, not the
    // board's copy. Either one is escaped before it reaches a label.
    look.name = DisplayNameRules::EscapeForLabel(state.IsLocalPlayer() ? state.DisplayName() : entry.displayName);
    look.position = scored ? std::to_string(p) : "-";
    look.score = scored ? std::to_string(entry.statValue) : "0";
    // A podium place outranks the player's own background: at place 2 the player gets "Top2", at
    // place 5 "Player", and anyone else at place 5 gets "Odd".
    look.background = PodiumStyle(p, state.IsLocalPlayer() ? "Player" : p % 2 != 0 ? "Odd" : "Even");
    look.medal = PodiumStyle(p, "Plain");
    return look;
}

// ---- LeaderboardRewardsRowState ----

LeaderboardRewardsRowState::LeaderboardRewardsRowState(hm::ui::ViewReference view, LeaderboardInitializer& leaderboard)
    : ViewState(std::move(view)), leaderboard_(leaderboard), rewardState_(CreateChild([this](hm::ui::BuildContext&) {
          return BuildRewards();
      })) {}

// The mark may stand anywhere in the item key and its case counts. CurrencyDrops uses the opposite
// test on the same drops, so each drop lands in exactly one of the two lists; change both tests
// together.
std::vector<Drop> LeaderboardRewardsRowState::ChestDrops() const {
    std::vector<Drop> chests;
    for (Drop& drop : leaderboard_.GetRewardDrops(Position()))
        if (drop.ItemKey().find(kChestMark) != std::string::npos) chests.push_back(std::move(drop));
    return chests;
}

std::vector<Drop> LeaderboardRewardsRowState::CurrencyDrops() const {
    std::vector<Drop> currencies;
    for (Drop& drop : leaderboard_.GetRewardDrops(Position()))
        if (drop.ItemKey().find(kChestMark) == std::string::npos) currencies.push_back(std::move(drop));
    return currencies;
}

hm::ui::WidgetPtr LeaderboardRewardsRowState::BuildRewards() const {
    std::vector<hm::ui::WidgetPtr> rewards;
    const bool withChests = !ChestDrops().empty();
    for (const Drop& drop : CurrencyDrops()) {
        // Spacers go in only without chests and never before the first reward: three currencies
        // make five children. With chests the loop below groups by index, and a spacer would take
        // up a place in a pair.
        if (!withChests && !rewards.empty()) rewards.push_back(Spacer(kCurrencySpacerWidth, kCurrencySpacerHeight));
        rewards.push_back(std::make_shared<LeaderboardCurrencyRewardWidget>(drop.ItemKey(), drop.GetStringAmount()));
    }
    if (withChests) {
        // Two to a line beside the chests.
        std::vector<hm::ui::WidgetPtr> lines;
        // The end is capped for an odd count: with three rewards, i = 0 takes 0 and 1, then i = 2
        // takes just the last, as min(4, 3) is 3.
        for (std::size_t i = 0; i < rewards.size(); i += 2) {
            std::vector<hm::ui::WidgetPtr> pair(rewards.begin() + static_cast<std::ptrdiff_t>(i),
                                                rewards.begin() + static_cast<std::ptrdiff_t>(std::min(i + 2, rewards.size())));
            lines.push_back(std::make_shared<hm::ui::Row>(
                hm::ui::Flex::Setup{.children = std::move(pair), .mainAlign = hm::ui::Align::Center, .crossAlign = hm::ui::Align::End}));
        }
        return std::make_shared<hm::ui::Column>(
            hm::ui::Flex::Setup{.children = std::move(lines), .mainAlign = hm::ui::Align::Center, .crossAlign = hm::ui::Align::End});
    }
    return std::make_shared<hm::ui::Row>(
        hm::ui::Flex::Setup{.children = std::move(rewards), .mainAlign = hm::ui::Align::Center, .crossAlign = hm::ui::Align::Center});
}

// ---- LeaderboardResultsState ----

LeaderboardResultsState::LeaderboardResultsState(hm::ui::ViewReference view, Setup setup)
    : ViewState(std::move(view)),
      setup_(std::move(setup)),
      position_(setup_.leaderboard ? setup_.leaderboard->GetResultPosition() : 0),
      row_(CreateChild([this](hm::ui::BuildContext&) -> hm::ui::WidgetPtr { return std::make_shared<LeaderboardRewardsRowWidget>(position_); })) {
    // The initializer list runs before this check, which is why position_ tests the pointer itself
    // and falls back to 0. The position is read once, so the row on show and the later claim use
    // the same one.
    if (!setup_.leaderboard) throw hm::core::ArgumentNullException("LeaderboardResultsState needs the leaderboard");
}

void LeaderboardResultsState::InitState() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Open); }

void LeaderboardResultsState::Dispose() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Close); }

void LeaderboardResultsState::ClaimRewards() {
    // One claim per reward: a second tap (or a popup left from before) must not grant it again.
    if (claimed_ || !setup_.leaderboard->IsThereAnyPendingReward()) return;
    // Set before closing and showing the drops, so a call that comes in during those steps stops
    // at the guard above, although the leaderboard is told only at the very end.
    claimed_ = true;
    LeaderboardInitializer& leaderboard = *setup_.leaderboard;
    const auto showEventDrops = setup_.showEventDrops;
    // Looked up before onClose runs, while the state still has a context to ask. A showEventDrops
    // callback makes the flow unnecessary.
    AppFlowState* flow = !showEventDrops && IsMounted() ? AppFlowState::Of(Context()) : nullptr;
    const std::function<void()> onClose = Widget().OnClose;  // a copy: closing lets go of this state
    if (onClose) onClose();
    std::vector<Drop> drops = leaderboard.GetRewardDrops(position_);
    if (!drops.empty()) {
        if (showEventDrops) {
            showEventDrops(std::move(drops));
        } else if (flow) {
            flow->ShowEventDrops(std::move(drops));
        } else {
            hm::core::Log::Error(kTag, "The reward cannot be shown outside the root flow");
        }
    }
    // Reached with an empty drop list too, so a final position that earns nothing is settled as
    // well.
    leaderboard.MarkRewardsAsClaimed();
}

// ---- DisplayNameInputState ----

DisplayNameInputState::DisplayNameInputState(hm::ui::ViewReference view, Setup setup) : ViewState(std::move(view)), setup_(std::move(setup)) {
    if (!setup_.kestavoDisplayName) throw hm::core::ArgumentNullException("DisplayNameInputState needs the display-name global");
    // If loading or parsing throws, the assignment never happens and bannedWords_ stays empty. The
    // popup still opens, and the length and character checks still apply.
    try {
        bannedWords_ = DisplayNameRules::ParseBannedWords(
            setup_.bannedWordsSource ? setup_.bannedWordsSource()
                                     : Brindlewick::Modules::OutsideServices::LoadTextResource(kBannedWordsAsset));
    } catch (const std::exception& e) {
        // Without the list the back end's own profanity check still answers.
        hm::core::Log::Error(kTag, std::string("No banned words: ") + e.what());
    }
}

void DisplayNameInputState::InitState() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Open); }

void DisplayNameInputState::Dispose() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Close); }

void DisplayNameInputState::Close() {
    const std::function<void()> onClose = Widget().OnClose;
    if (onClose) onClose();
}

std::string DisplayNameInputState::RequirementsText() {
    return Replace(Replace(hm::ui::Localization::Localize("Leaderboard_Nickname_Requirements"), "<min>",
                           std::to_string(DisplayNameRules::kMinLength)),
                   "<max>", std::to_string(DisplayNameRules::kMaxLength));
}

// Two codes share the "taken" message. The profanity code shares its key with the local
// banned-word verdict, so the player reads the same text whichever side refuses the name. Codes
// not listed get the general error.
const char* DisplayNameInputState::ErrorKey(hm::sdk::BackendErrorCode code) {
    switch (code) {
        case hm::sdk::BackendErrorCode::UsernameNotAvailable:
        case hm::sdk::BackendErrorCode::NameNotAvailable: return "Leaderboard_Nickname_Taken";
        case hm::sdk::BackendErrorCode::ProfaneDisplayName: return "Leaderboard_Nickname_Banned";
        default: return "Leaderboard_Nickname_Error";
    }
}

void DisplayNameInputState::Submit(const std::string& inputText, std::function<void()> onSubmitSuccess,
                                   std::function<void(const std::string&)> onSubmitError) {
    // Stored before the check so that a local refusal already reaches this caller. They are
    // members, so an answer goes to the callbacks of the latest Submit; the view keeps its accept
    // button disabled while one is under way.
    onSubmitSuccess_ = std::move(onSubmitSuccess);
    onSubmitError_ = std::move(onSubmitError);
    const auto fail = [this](const std::string& message) {
        if (onSubmitError_) onSubmitError_(message);
    };
    // Any verdict but Ok reports its message and returns, so no request is sent for that name.
    switch (DisplayNameRules::Check(inputText, bannedWords_)) {
        case DisplayNameRules::Verdict::Length: return fail(RequirementsText());
        case DisplayNameRules::Verdict::Characters: return fail(hm::ui::Localization::Localize("Leaderboard_Nickname_Characters"));
        case DisplayNameRules::Verdict::Banned: return fail(hm::ui::Localization::Localize("Leaderboard_Nickname_Banned"));
        case DisplayNameRules::Verdict::Ok: break;
    }
    // alive_ is owned by this state alone, so the weak pointer expires with it. Both answer
    // handlers must test it before they touch `this`, since the back end may answer after the
    // popup is gone.
    const std::weak_ptr<bool> alive = alive_;
    const auto onSuccess = [this, alive](const std::string& stored) {
        if (alive.expired()) return;
        // The global takes the name the back end reports as stored, which need not equal the typed
        // text.
        setup_.kestavoDisplayName->SetValue(stored);
        // All three are copied before the first one runs, as any of them may let go of this state
        // and its widget. From here on no member is read. The input's callback comes first, then
        // closing, then the widget's OnSuccess.
        const std::function<void()> success = onSubmitSuccess_;
        const std::function<void()> onClose = Widget().OnClose;
        const std::function<void()> onDone = Widget().OnSuccess;
        if (success) success();
        if (onClose) onClose();
        if (onDone) onDone();
    };
    const auto onError = [this, alive](const hm::sdk::BackendError& error) {
        if (alive.expired()) return;
        hm::core::Log::Warning(kTag, "The display name was refused: " + error.GenerateErrorReport());
        if (onSubmitError_) onSubmitError_(hm::ui::Localization::Localize(ErrorKey(error.error)));
    };
    try {
        if (setup_.updateDisplayName) {
            setup_.updateDisplayName(inputText, onSuccess, onError);
        } else {
            Brindlewick::Modules::Kestavo::KestavoAuthentication::UpdateDisplayName(inputText, onSuccess, onError);
        }
    } catch (const std::exception& e) {
        // A request that throws gets the same general message as an unlisted back-end code, so the
        // caller still hears of it and can enable its input again.
        hm::core::Log::Error(kTag, std::string("The display name cannot be sent: ") + e.what());
        if (onSubmitError_) onSubmitError_(hm::ui::Localization::Localize("Leaderboard_Nickname_Error"));
    }
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
