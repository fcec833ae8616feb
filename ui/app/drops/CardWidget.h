#pragma once
// The reward card: one drop shown as the card of its item type, in two forms. `CardWidget` is the
// full card (the location drop window, the store's drop preview), `LocationCardWidget` the compact
// preview on a location drop marker, which shows no currency amounts:
//
//   item type                     CardWidget                               LocationCardWidget
//   "currency", "hard_currency"   ResourceCardWidget(key, amount text)     nothing
//   "mega_knight_card"            MegaKnightPreviewCardWidget(key, rank, 0) LocationMegaKnightPreviewCardWidget(...)
//   "zombie_card"                 ZombieCardWidget(key, points)            LocationZombieCardWidget
//   any other                     nothing                                  nothing
//
// The champion card's key and rank come from the drop's item key (MegaKnightCardDropHandler).
// Both widgets make their states themselves: composite states that only build the card.

#include <memory>

#include "foundation/drops/Drop.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class CardWidget final : public hm::ui::StatefulWidget {
public:
    explicit CardWidget(Velloran::DropSystem::Drop drop) : Drop(std::move(drop)) {}
    std::unique_ptr<hm::ui::State> CreateState() override;
    Velloran::DropSystem::Drop Drop;
};

class LocationCardWidget final : public hm::ui::StatefulWidget {
public:
    explicit LocationCardWidget(Velloran::DropSystem::Drop drop) : Drop(std::move(drop)) {}
    std::unique_ptr<hm::ui::State> CreateState() override;
    Velloran::DropSystem::Drop Drop;
};

class CardState final : public hm::ui::StateOf<CardWidget> {
public:
    hm::ui::WidgetPtr Build(hm::ui::BuildContext& context) override;
};

class LocationCardState final : public hm::ui::StateOf<LocationCardWidget> {
public:
    hm::ui::WidgetPtr Build(hm::ui::BuildContext& context) override;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
