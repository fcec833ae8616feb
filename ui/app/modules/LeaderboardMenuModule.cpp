/*
 * Connects the leaderboard widgets to their states. ReadSettings stores the leaderboard, two
 * player globals and the template names; Install then turns each name into a typed view reference
 * and registers one factory per widget. The factories capture copies of the view references and
 * plain pointers, never the module, so the leaderboard and the globals must outlive the states
 * made from them.
 */
#include "ui/app/modules/LeaderboardMenuModule.h"

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/core/StateProvider.h"
#include "ui/app/modules/UiViewTemplates.h"
#include "ui/features/leaderboard/LeaderboardViews.h"

namespace BWK::Hollowmere::UI::Code::Modules {
namespace {

// TView appears only in the return expression, so it cannot be deduced and each caller names it.
// It must be the view class that the named template is built for.
template <class TView>
hm::ui::ViewReference View(const std::string& templateName) {
    return hm::ui::ViewReference::Of<TView>(UiViewTemplates::Get(templateName));
}

}  // namespace

void LeaderboardMenuModule::ReadSettings(hm::engine::AssetReader& reader) {
    using Skerrow::Globals::GlobalVariableString;
    using Skerrow::Globals::ScriptableGlobal;
    leaderboard_ = Velloran::Install::ReadReference<ECS::Code::Leaderboard::LeaderboardInitializer>(reader, "leaderboard");
    // Read returns a reference, so the two global pointers are set once this has run; leaderboard_
    // comes as a pointer that may be null, and Install checks it.
    playerId_ = &ScriptableGlobal<GlobalVariableString>::Read(reader, "kestavoPlayerId");
    displayName_ = &ScriptableGlobal<GlobalVariableString>::Read(reader, "kestavoDisplayName");
    leaderboardView_ = reader.String("leaderboardView");
    entryView_ = reader.String("entryView");
    rewardsRowView_ = reader.String("rewardsRowView");
    currencyRewardView_ = reader.String("currencyRewardView");
    resultsView_ = reader.String("resultsView");
    displayNameInputView_ = reader.String("displayNameInputView");
}

void LeaderboardMenuModule::Install(Velloran::Install::InstallContext&) {
    using namespace Widgets;
    using hm::ui::StateProvider;
    // Checked before the first registration, so a failing Install leaves none of these widgets
    // registered. The rewards row factory dereferences the pointer without a check of its own and
    // relies on this one.
    if (!leaderboard_) throw hm::core::InvalidOperationException("LeaderboardMenuModule '" + Name() + "' needs leaderboard");
    // All six templates are looked up before the first Register call, so a lookup that throws does
    // not leave the set half registered.
    const hm::ui::ViewReference screen = View<Views::LeaderboardView>(leaderboardView_);
    const hm::ui::ViewReference entry = View<Views::LeaderboardEntryView>(entryView_);
    const hm::ui::ViewReference row = View<Views::LeaderboardRewardsRowView>(rewardsRowView_);
    const hm::ui::ViewReference currency = View<Views::LeaderboardCurrencyRewardView>(currencyRewardView_);
    const hm::ui::ViewReference results = View<Views::LeaderboardResultsView>(resultsView_);
    const hm::ui::ViewReference input = View<Views::DisplayNameInputView>(displayNameInputView_);
    LeaderboardInitializer* leaderboard = leaderboard_;
    const LeaderboardState::Setup screenSetup{.leaderboard = leaderboard, .kestavoPlayerId = playerId_, .kestavoDisplayName = displayName_};
    Skerrow::Globals::GlobalVariableString* displayName = displayName_;
    StateProvider::Register<LeaderboardWidget>([screen, screenSetup] { return std::make_unique<LeaderboardState>(screen, screenSetup); });
    StateProvider::Register<LeaderboardEntryWidget>([entry] { return std::make_unique<LeaderboardEntryState>(entry); });
    // The dereference happens when a row state is created, not during Install.
    StateProvider::Register<LeaderboardRewardsRowWidget>([row, leaderboard] { return std::make_unique<LeaderboardRewardsRowState>(row, *leaderboard); });
    StateProvider::Register<LeaderboardCurrencyRewardWidget>([currency] { return std::make_unique<LeaderboardCurrencyRewardState>(currency); });
    StateProvider::Register<LeaderboardResultsWidget>(
        [results, leaderboard] { return std::make_unique<LeaderboardResultsState>(results, LeaderboardResultsState::Setup{.leaderboard = leaderboard}); });
    // The input gets the same display-name global as the leaderboard screen, so both work on one
    // value.
    StateProvider::Register<DisplayNameInputWidget>([input, displayName] {
        return std::make_unique<DisplayNameInputState>(input, DisplayNameInputState::Setup{.kestavoDisplayName = displayName});
    });
}

}  // namespace BWK::Hollowmere::UI::Code::Modules
