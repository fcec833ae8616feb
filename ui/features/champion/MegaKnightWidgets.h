#pragma once
// The champion item screens: the inventory overlay (route "mega_knight_inventory") with its
// equipment panel, merge panel, cards header and card tiles, the locked-slot placeholder, the
// merge result popup, the card info popup, the hero selection screen with its hero tiles and the
// store's champion-card tile. Their states come from the state registry (MegaKnightStates.h,
// MegaKnightScreenStates.h); the champion menu module registers them. The read-only preview cards
// are in ui/features/cards/RewardCardWidgets.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "meta/champion/MegaKnightItemCategory.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"
#include "platform/ui/navigation/Route.h"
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

// The merge result popup (route "mega_knight_merge_process"): the pick, the card it becomes and
// what changes; closing it carries the merge out, then `OnComplete`.
class MegaKnightMergeProcessWidget final : public RegisteredMegaKnightWidget<MegaKnightMergeProcessWidget> {
public:
    static constexpr const char* kRoute = "mega_knight_merge_process";
    static constexpr float kFade = 0.2f;  // seconds, in and out
    std::function<void()> OnComplete{};
};

// What one item card does at its rank (route "mega_knight_card_info").
class MegaKnightCardInfoWidget final : public RegisteredMegaKnightWidget<MegaKnightCardInfoWidget> {
public:
    static constexpr const char* kRoute = "mega_knight_card_info";
    static constexpr float kFade = 0.1f;  // seconds, in and out
    MegaKnightCardInfoWidget(std::string cardKey, std::int32_t cardRank, std::int32_t cardLevel)
        : CardKey(std::move(cardKey)), CardRank(cardRank), CardLevel(cardLevel) {}
    // The popup route whose page closes it.
    static hm::ui::RoutePtr BuildRoute(std::string cardKey, std::int32_t cardRank, std::int32_t cardLevel);

    std::string CardKey;
    std::int32_t CardRank;
    std::int32_t CardLevel;
    std::function<void()> OnClose{};
};

// The hero selection screen (route "select_hero").
class MegaKnightSelectHeroWidget final : public RegisteredMegaKnightWidget<MegaKnightSelectHeroWidget> {
public:
    std::function<void()> OnClose{};
};

// One hero of the selection grid; a tap previews it.
class MegaKnightHeroWidget final : public RegisteredMegaKnightWidget<MegaKnightHeroWidget> {
public:
    MegaKnightHeroWidget(bool locked, std::string heroKey, std::function<void(const std::string&)> onSelect)
        : Locked(locked), HeroKey(std::move(heroKey)), OnSelect(std::move(onSelect)) {
        SetKey(HeroKey);
    }
    bool Locked;
    std::string HeroKey;
    std::function<void(const std::string&)> OnSelect;
};

// How many champion cards of one rank a store chest holds.
class MegaKnightStoreCardWidget final : public RegisteredMegaKnightWidget<MegaKnightStoreCardWidget> {
public:
    MegaKnightStoreCardWidget(std::int32_t cardRank, std::int32_t count) : CardRank(cardRank), Count(count) {}
    std::int32_t CardRank;
    std::int32_t Count;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
