/*
 * Runs the card info popup and the rank-up window that can follow it. The two share the cards
 * model: Upgrade in the popup marks a card as prepared there, and the window's constructor reads
 * that card back, so no key is passed between them. The window fixes its starting rank and tiles
 * when it is made, and the card is ranked up only when the window closes. Both send a navigation
 * event on opening and on disposal.
 */
#include "ui/features/cards/ZombieCardInfoStates.h"

#include <algorithm>

#include "foundation/globals/GlobalsSaveControl.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/layout/Layouts.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/app/appflow/AppFlow.h"
#include "ui/app/navigation/OwnRoute.h"
#include "ui/features/cards/ZombieCardParametersUtils.h"
#include "ui/features/cards/ZombieCardTileStates.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using Analytics::AnalyticsNavigationEventAction;

// ---- ZombieCollectionCardInfoWidget ----

hm::ui::RoutePtr ZombieCollectionCardInfoWidget::BuildRoute(std::string zombieCardKey) {
    // The key is captured by value because the builder can run after this function has returned.
    // The popup's OnClose is tied to the route that built it, so closing removes that route.
    return OwnFadeRoute({kRoute, hm::ui::ModalType::Popup}, kFade, kFade, [zombieCardKey](const OwnRoutePtr& own) {
        auto popup = std::make_shared<ZombieCollectionCardInfoWidget>(zombieCardKey);
        popup->OnClose = PopOwn(own);
        return popup;
    });
}

// ---- ZombieCollectionCardInfoState ----

ZombieCollectionCardInfoState::ZombieCollectionCardInfoState(ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards,
                                                             const ECS::Code::Units::UnitsModel& units, hm::ui::ViewReference view)
    : ViewState(std::move(view)),
      zombieCards_(zombieCards),
      units_(units),
      cardPreview_(CreateChild([this](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
          return std::make_shared<ZombieCollectionCardWidget>(Widget().ZombieCardKey, false);
      })),
      parameters_(CreateChild([this](hm::ui::BuildContext&) { return BuildParameters(); })),
      deckEffect_(CreateChild([this](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
          if (HasDeckEffect()) return std::make_shared<ZombieDeckEffectWidget>(Widget().ZombieCardKey);
          return std::make_shared<hm::ui::Empty>();
      })) {}

std::string ZombieCollectionCardInfoState::Style() const { return RarityStyle(ZombieCard()); }

hm::ui::WidgetPtr ZombieCollectionCardInfoState::BuildParameters() {
    // The card and the unit are looked up with the same key, so both models must hold an entry for
    // it.
    return std::make_shared<hm::ui::ScrollGrid>(hm::ui::Grid::Setup{
        .children = ZombieCardParametersUtils::GetParametersWidgets(ZombieCard(), Unit()),
        .maxCrossAxisExtent = kWidth,
        .crossAlign = hm::ui::Align::Start});
}

void ZombieCollectionCardInfoState::InitState() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Open); }

void ZombieCollectionCardInfoState::Dispose() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Close); }

void ZombieCollectionCardInfoState::Close() {
    const std::function<void()> onClose = Widget().OnClose;  // a copy: closing pops the route
    if (onClose) onClose();
}

void ZombieCollectionCardInfoState::Upgrade() {
    Analytics::SendClick(kPlacement, "card_upgrade");
    // Must come before either way of opening the window, since the window's constructor throws
    // when no card is prepared.
    zombieCards_.PrepareForUpgrade(Widget().ZombieCardKey);
    // The nearest host above the popup takes precedence, and the return keeps the root flow from
    // opening a second window.
    if (auto* host = Context().FindAncestorState<IZombieCardUpgradeHost>()) {
        host->ShowZombieCardUpgrade();
        return;
    }
    AppFlowState* flow = AppFlowState::Of(Context());
    if (!flow) throw hm::core::InvalidOperationException("No root flow above " + TypeName() + " to rank the card up");
    flow->ShowZombieCardUpgrade();
}

// ---- ZombieCardUpgradeWindowState ----

ZombieCardUpgradeWindowState::ZombieCardUpgradeWindowState(hm::ui::ViewReference view,
                                                           ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards,
                                                           const ECS::Code::Units::UnitsModel& units)
    : ViewState(std::move(view)), zombieCards_(zombieCards), units_(units) {
    // This call also fills key_, so it has to precede each use of key_ below, including the lookup
    // of the card.
    if (!zombieCards_.TryGetUpgradePreview(key_))
        throw hm::core::InvalidOperationException("The rank-up window needs a card prepared for the rank-up");
    const ECS::Code::ZombieCollection::ZombieCardModel& card = zombieCards_.Get(key_);
    // Stored once so that StartRank and the tiles stay at the starting rank even after Close has
    // ranked the card up.
    rank_ = card.Rank();
    // A negative point count is treated as zero and gives no part tiles. A card at rank 2 that
    // needs 3 points gets three tiles at rank 2 and a result tile at rank 3.
    const std::int32_t parts = std::max(0, card.PointsForRankUp());
    for (std::int32_t i = 0; i < parts; ++i) {
        // Key and rank are captured by value, so a tile that is rebuilt shows the same rank
        // whatever the model holds by then.
        parts_.push_back(&CreateChild([key = key_, rank = rank_](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
            return std::make_shared<ZombieCollectionCardUpgradeWidget>(key, rank);
        }));
    }
    result_ = &CreateChild([key = key_, rank = rank_](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
        return std::make_shared<ZombieCollectionCardUpgradeWidget>(key, rank + 1);
    });
    // Unlike the tiles, this child captures the state and reads the card and unit when it is
    // built.
    parameters_ = &CreateChild([this](hm::ui::BuildContext&) -> hm::ui::WidgetPtr {
        return std::make_shared<hm::ui::Grid>(hm::ui::Grid::Setup{
            .children = ZombieCardParametersUtils::GetUpgradeParametersWidgets(ZombieCard(), Unit()),
            .maxCrossAxisExtent = kWidth,
            .crossAlign = hm::ui::Align::Center});
    });
}

void ZombieCardUpgradeWindowState::InitState() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Open); }

void ZombieCardUpgradeWindowState::Dispose() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Close); }

void ZombieCardUpgradeWindowState::Close() {
    // The order matters: the upgrade comes first so that the save includes the new rank, and the
    // completion callback comes last because it may take this window down.
    ZombieCard().Upgrade();
    // The new rank is progress: saved now rather than at the next pause.
    Skerrow::Globals::GlobalsSaveControl::Save();
    // Copied for the same reason as in the popup's Close: the widget that owns the callback may go
    // away while it runs.
    const std::function<void()> onComplete = Widget().OnComplete;
    if (onComplete) onComplete();
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
