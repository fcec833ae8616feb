/*
 * Feeds the reward popups of a chest with their two child widgets, a preview of the reward and a
 * counter, and reports the opening and closing of the chest screen. The counter builders take the
 * amount held now from the models, add the reward and hand both ends to a counter widget, whose
 * view animates between them. On mount a popup reads the autoplay flag and, when it is on, goes
 * straight to the same `Close` a tap uses.
 */
#include "ui/features/chests/ChestRevealStates.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "foundation/numeric/BigString.h"
#include "platform/reactive/UntrackedScope.h"
#include "platform/ui/layout/Layouts.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/app/drops/DropItemTypes.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using Analytics::AnalyticsNavigationEventAction;
using Skerrow::Numeric::BigDouble;
using Velloran::DropSystem::DropAmountType;

// A counter filling the popup's counter panel.
hm::ui::WidgetPtr Stretched(hm::ui::WidgetPtr counter) {
    return std::make_shared<hm::ui::Container>(hm::ui::Container::Setup{.child = std::move(counter)});
}

// Points past the 32-bit range stay at its end instead of wrapping.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    // The sum is formed in 64 bits, where two 32-bit values cannot overflow: 2147483647 + 1 is
    // clamped back to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// ---- ChestState ----

void ChestState::InitState() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Open); }

void ChestState::Dispose() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Close); }

// ---- The reward popups ----

template <class TWidget>
void ChestDropState<TWidget>::InitState() {
    bool autoPlay = false;
    {
        // Reads the flag without subscribing to it, so a later toggle does not act on an open
        // popup. The inner block ends the scope before `Close` runs, keeping the callback outside
        // it.
        hm::reactive::UntrackedScope untracked;
        autoPlay = autoPlayFeature_.Value();
    }
    if (autoPlay) Close();
}

template <class TWidget>
void ChestDropState<TWidget>::Close() {
    // A copy: closing pops the popup's route, which may let go of its widget.
    const std::function<void()> onClose = this->Widget().OnClose;
    if (onClose) onClose();
}

// The template's bodies live in this source, so each widget type used with it must be instantiated
// here or linking fails.
template class ChestDropState<ChestResourceCardDropWidget>;
template class ChestDropState<ChestZombieCardDropWidget>;
template class ChestDropState<ChestMegaKnightCardDropWidget>;

hm::ui::WidgetPtr ChestResourceCardDropState::BuildPreview() {
    return std::make_shared<ResourceCardWidget>(Widget().ResourceKey, Skerrow::Numeric::BigString::ToString(Widget().Amount));
}

hm::ui::WidgetPtr ChestResourceCardDropState::BuildCounter() {
    const ChestResourceCardDropWidget& widget = Widget();
    hm::reactive::UntrackedScope untracked;  // the amounts held now; a later change does not restart the count
    auto counter = std::make_shared<ChestResourceCardCounterWidget>();
    if (widget.ResourceType == DropItemTypes::kCurrency) {
        counter->PrevAmount = currencies_.Get(widget.ResourceKey).Amount();
        counter->DropType = DropAmountType::BigDouble;
    } else if (widget.ResourceType == DropItemTypes::kHardCurrency) {
        // Converted so that both kinds share one counter widget; `DropType` tells the view to
        // print whole numbers.
        counter->PrevAmount = BigDouble(hardCurrencies_.Get(widget.ResourceKey).Amount());
        counter->DropType = DropAmountType::Int;
    } else {
        return std::make_shared<hm::ui::Empty>();
    }
    counter->CurrencyKey = widget.ResourceKey;
    // Both branches that get here have set `PrevAmount`: with 120 held and a reward of 30 the
    // counter runs from 120 to 150.
    counter->Amount = counter->PrevAmount + widget.Amount;
    counter->ShowIcon = true;
    return Stretched(std::move(counter));
}

std::string ChestZombieCardDropState::Style() const {
    return std::to_string(static_cast<int>(zombieCards_.Get(Widget().ZombieCardKey).Rarity()));
}

hm::ui::WidgetPtr ChestZombieCardDropState::BuildPreview() {
    return std::make_shared<ZombieCardWidget>(Widget().ZombieCardKey, Widget().Amount);
}

hm::ui::WidgetPtr ChestZombieCardDropState::BuildCounter() {
    const ChestZombieCardDropWidget& widget = Widget();
    hm::reactive::UntrackedScope untracked;
    const ECS::Code::ZombieCollection::ZombieCardModel& card = zombieCards_.Get(widget.ZombieCardKey);
    const std::int32_t points = card.Points();
    const std::int32_t max = card.PointsForRankUp();
    auto counter = std::make_shared<ChestZombieCardCounterWidget>();
    counter->PrevAmount = points;
    counter->Amount = SaturatingAdd(points, widget.Amount);
    counter->Max = max;
    // A card at its maximum rank gets no mark however many points it holds. Below that, with 8
    // points, a reward of 5 and 10 needed, 13 >= 10 allows it; the view still waits until the
    // running count reaches 10.
    counter->ShowNotification = card.Rank() < card.MaxRank() && counter->Amount >= max;
    return Stretched(std::move(counter));
}

hm::ui::WidgetPtr ChestMegaKnightCardDropState::BuildPreview() {
    return std::make_shared<MegaKnightPreviewCardWidget>(Widget().CardKey, Widget().CardRank, 0);
}

hm::ui::WidgetPtr ChestMegaKnightCardDropState::BuildCounter() { return std::make_shared<hm::ui::Empty>(); }

}  // namespace BWK::Hollowmere::UI::Code::Widgets
