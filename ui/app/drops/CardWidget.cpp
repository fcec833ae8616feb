/*
 * Picks the card that shows a drop. Each state reads the drop held by its widget, compares the
 * item type with the known ones in turn and builds the full or the compact card for the first
 * match. A champion card first has its item key unpacked into key and rank. A type that matches
 * nothing ends in an empty widget, so both builds hand back a widget, not a null pointer.
 */
#include "ui/app/drops/DropItemTypes.h"
#include "ui/app/drops/CardWidget.h"

#include <cstdint>
#include <string>

#include "platform/ui/layout/Layouts.h"
#include "ui/app/drops/handlers/MegaKnightCardDropHandler.h"
#include "ui/features/cards/RewardCardWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using DropHandlers::MegaKnightCardDropHandler;
using Velloran::DropSystem::Drop;

namespace {

hm::ui::WidgetPtr Nothing() { return std::make_shared<hm::ui::Empty>(); }

// Shared by both states, so the full and the compact champion card read key and rank in the same
// way; `TCard` must be constructible from key, rank and an integer.
template <class TCard>
hm::ui::WidgetPtr ChampionCard(const Drop& drop) {
    std::string key;
    std::int32_t rank = 0;
    MegaKnightCardDropHandler::Unpack(drop.ItemKey(), key, rank);
    return std::make_shared<TCard>(key, rank, 0);
}

}  // namespace

std::unique_ptr<hm::ui::State> CardWidget::CreateState() { return std::make_unique<CardState>(); }
std::unique_ptr<hm::ui::State> LocationCardWidget::CreateState() { return std::make_unique<LocationCardState>(); }

hm::ui::WidgetPtr CardState::Build(hm::ui::BuildContext&) {
    const Drop& drop = Widget().Drop;
    if (drop.ItemTypeIs(DropItemTypes::kCurrency) || drop.ItemTypeIs(DropItemTypes::kHardCurrency))
        return std::make_shared<ResourceCardWidget>(drop.ItemKey(), drop.GetStringAmount());
    if (drop.ItemTypeIs(DropItemTypes::kMegaKnightCard)) return ChampionCard<MegaKnightPreviewCardWidget>(drop);
    if (drop.ItemTypeIs(DropItemTypes::kZombieCard)) return std::make_shared<ZombieCardWidget>(drop.ItemKey(), drop.IntAmount());
    return Nothing();
}

hm::ui::WidgetPtr LocationCardState::Build(hm::ui::BuildContext&) {
    const Drop& drop = Widget().Drop;
    // Currencies end in the same empty widget as an unknown type.
    if (drop.ItemTypeIs(DropItemTypes::kCurrency) || drop.ItemTypeIs(DropItemTypes::kHardCurrency)) return Nothing();
    if (drop.ItemTypeIs(DropItemTypes::kMegaKnightCard))
        return ChampionCard<LocationMegaKnightPreviewCardWidget>(drop);
    if (drop.ItemTypeIs(DropItemTypes::kZombieCard)) {
        // The compact card is filled through its fields after construction, where the full one
        // takes the same key and amount as arguments.
        auto card = std::make_shared<LocationZombieCardWidget>();
        card->ZombieCardKey = drop.ItemKey();
        card->Amount = drop.IntAmount();
        return card;
    }
    return Nothing();
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
