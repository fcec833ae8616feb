/*
 * Chooses the tile for a card and carries out the taps on it. A collection tile builds as revealed
 * or locked, as the model says. The revealed tile's actions report a click first, then change the
 * selection or deck through the cards model or open the info popup, which both kinds of tile reach
 * through PushInfo.
 */
#include "ui/features/cards/ZombieCardTileStates.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/ui/navigation/Navigator.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using ECS::Code::ZombieCollection::ZombieCardModel;

namespace {

void PushInfo(const hm::ui::State& tile, const std::string& key) {
    hm::ui::NavigatorState* navigator = hm::ui::NavigatorState::Of(tile.Context());
    // A tile outside a navigator fails with its type and card key, so the tap is not silently
    // lost.
    if (!navigator) throw hm::core::InvalidOperationException("No navigator above " + tile.TypeName() + " to show the card '" + key + "'");
    navigator->Push(ZombieCollectionCardInfoWidget::BuildRoute(key)).Forget();
}

}  // namespace

// The style name is the enum's number, so reordering the rarities would change the style a card
// gets.
std::string RarityStyle(const ZombieCardModel& card) { return std::to_string(static_cast<int>(card.Rarity())); }

hm::ui::WidgetPtr ZombieCollectionCardState::Build(hm::ui::BuildContext&) {
    const ZombieCollectionCardWidget& widget = Widget();
    if (zombieCards_.Get(widget.ZombieCardKey).Revealed())
        return std::make_shared<ZombieCollectionCardRevealedWidget>(widget.ZombieCardKey, widget.Interactable);
    return std::make_shared<ZombieCollectionCardLockedWidget>(widget.ZombieCardKey, widget.Interactable);
}

float ZombieCollectionCardRevealedState::PointsFill(std::int32_t points, std::int32_t totalPoints) {
    if (totalPoints <= 0) return 1.0f;  // no points needed: nothing to fill toward
    // 30 of 120 points give 0.25, and 150 of 120 stop at 1.
    return std::clamp(static_cast<float>(static_cast<double>(points) / totalPoints), 0.0f, 1.0f);
}

void ZombieCollectionCardRevealedState::Select() {
    Analytics::SendClick(kPlacement, "select");
    Cards().SelectCard(&ZombieCard());
}

void ZombieCollectionCardRevealedState::Use() {
    Analytics::SendClick(kPlacement, "use");
    Cards().AddCardToDeck(ZombieCard());
}

void ZombieCollectionCardRevealedState::Info() {
    Analytics::SendClick(kPlacement, "info");
    Cards().SelectCard(nullptr);
    PushInfo(*this, Widget().ZombieCardKey);
}

void ZombieCollectionCardRevealedState::Upgrade() {
    Analytics::SendClick(kPlacement, "upgrade");
    // Info reports its own click, so one tap sends "upgrade" and then "info".
    Info();  // the rank-up starts from the popup
}

void ZombieCollectionCardRevealedState::Remove() {
    Analytics::SendClick(kPlacement, "remove");
    Cards().RemoveCardFromDeck(ZombieCard());
}

// Opens the popup directly, with no click event and no change of selection.
void ZombieCollectionCardLockedState::Select() { PushInfo(*this, Widget().ZombieCardKey); }

}  // namespace BWK::Hollowmere::UI::Code::Widgets
