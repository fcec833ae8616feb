#pragma once
// The champion item screens: the inventory overlay (route "mega_knight_inventory") with its
// equipment panel, merge panel, cards header and card tiles, the locked-slot placeholder and the
// store's champion-card tile. Their states come from the state registry (MegaKnightStates.h); the
// champion menu module registers them. The read-only preview cards are in
// ui/features/cards/RewardCardWidgets.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "meta/champion/MegaKnightItemCategory.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"
#include "ui/features/champion/MegaKnightInventoryModel.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

template <class W>
class RegisteredMegaKnightWidget : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<W>(); }
};

class MegaKnightInventoryWidget final : public RegisteredMegaKnightWidget<MegaKnightInventoryWidget> {
public:
    std::function<void()> OnClose{};
};

class MegaKnightCardsHeaderWidget final : public RegisteredMegaKnightWidget<MegaKnightCardsHeaderWidget> {};
class MegaKnightEquipmentWidget final : public RegisteredMegaKnightWidget<MegaKnightEquipmentWidget> {};
class MegaKnightMergeWidget final : public RegisteredMegaKnightWidget<MegaKnightMergeWidget> {};

class MegaKnightLockedSlotWidget final : public RegisteredMegaKnightWidget<MegaKnightLockedSlotWidget> {
public:
    explicit MegaKnightLockedSlotWidget(ECS::Code::MegaKnight::MegaKnightItemCategory category) : Category(category) {}
    ECS::Code::MegaKnight::MegaKnightItemCategory Category;
};

// One owned card: the inventory grid, an equipment slot or a merge slot.
class MegaKnightCardWidget final : public RegisteredMegaKnightWidget<MegaKnightCardWidget> {
public:
    using Mode = MegaKnight::MegaKnightInventoryModel::InventoryMode;
    MegaKnightCardWidget(std::string cardId, bool canNotify) : CardId(std::move(cardId)), CanNotify(canNotify) {
        SetKey(CardId);
    }
    std::string CardId;
    bool CanNotify;
    Mode InventoryMode = Mode::Equipment;
};

// How many champion cards of one rank a store chest holds.
class MegaKnightStoreCardWidget final : public RegisteredMegaKnightWidget<MegaKnightStoreCardWidget> {
public:
    MegaKnightStoreCardWidget(std::int32_t cardRank, std::int32_t count) : CardRank(cardRank), Count(count) {}
    std::int32_t CardRank;
    std::int32_t Count;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
