#pragma once
// The small cards that show one reward: a currency or gems amount, a champion card, a zombie card,
// each in the full form (the reward card, the store's drop preview) and, for the cards, the
// location drop marker's compact form. Their states come from the state registry; the drop,
// champion and zombie-card modules register them.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

// Registry-made state for widget type W.
template <class W>
class RegisteredCardWidget : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<W>(); }
};

class ResourceCardWidget final : public RegisteredCardWidget<ResourceCardWidget> {
public:
    // `amount`: the amount as shown ("1.50K").
    ResourceCardWidget(std::string resourceKey, std::string amount)
        : ResourceKey(std::move(resourceKey)), Amount(std::move(amount)) {}
    std::string ResourceKey;
    std::string Amount;
};

class MegaKnightPreviewCardWidget final : public RegisteredCardWidget<MegaKnightPreviewCardWidget> {
public:
    MegaKnightPreviewCardWidget(std::string cardKey, std::int32_t cardRank, std::int32_t cardLevel)
        : CardKey(std::move(cardKey)), CardRank(cardRank), CardLevel(cardLevel) {}
    std::string CardKey;
    std::int32_t CardRank;
    std::int32_t CardLevel;
};

class LocationMegaKnightPreviewCardWidget final : public RegisteredCardWidget<LocationMegaKnightPreviewCardWidget> {
public:
    LocationMegaKnightPreviewCardWidget(std::string cardKey, std::int32_t cardRank, std::int32_t cardLevel)
        : CardKey(std::move(cardKey)), CardRank(cardRank), CardLevel(cardLevel) {}
    std::string CardKey;
    std::int32_t CardRank;
    std::int32_t CardLevel;
};

class ZombieCardWidget final : public RegisteredCardWidget<ZombieCardWidget> {
public:
    ZombieCardWidget(std::string zombieCardKey, std::int32_t amount)
        : ZombieCardKey(std::move(zombieCardKey)), Amount(amount) {}
    std::string ZombieCardKey;
    std::int32_t Amount;
};

class LocationZombieCardWidget final : public RegisteredCardWidget<LocationZombieCardWidget> {
public:
    std::string ZombieCardKey{};
    std::int32_t Amount = 0;
};

// The store's preview of a zombie card reward (no icon of its own).
class ZombieStoreCardWidget final : public RegisteredCardWidget<ZombieStoreCardWidget> {
public:
    ZombieStoreCardWidget(std::string zombieCardKey, std::int32_t amount)
        : ZombieCardKey(std::move(zombieCardKey)), Amount(amount) {}
    std::string ZombieCardKey;
    std::int32_t Amount;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
