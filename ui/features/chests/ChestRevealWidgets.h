#pragma once
// The chest reveal's pages, pushed by the pending-drop unlocking flow: the chest background, and
// one reveal card per reward (a champion card, a currency or gems, a zombie card). Each card calls
// `OnClose` when the player closes it. Their states come from the state registry; the chest
// reveal screens' module registers them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/numeric/BigDouble.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class ChestWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<ChestWidget>(); }
};

class ChestMegaKnightCardDropWidget final : public hm::ui::StatefulWidget {
public:
    ChestMegaKnightCardDropWidget(std::string cardKey, std::int32_t cardRank)
        : CardKey(std::move(cardKey)), CardRank(cardRank) {}
    std::unique_ptr<hm::ui::State> CreateState() override {
        return hm::ui::StateProvider::Create<ChestMegaKnightCardDropWidget>();
    }

    std::string CardKey;
    std::int32_t CardRank;
    std::function<void()> OnClose{};
};

class ChestResourceCardDropWidget final : public hm::ui::StatefulWidget {
public:
    // `resourceType`: "currency" or "hard_currency".
    ChestResourceCardDropWidget(std::string resourceType, std::string resourceKey, Skerrow::Numeric::BigDouble amount)
        : ResourceType(std::move(resourceType)), ResourceKey(std::move(resourceKey)), Amount(amount) {}
    std::unique_ptr<hm::ui::State> CreateState() override {
        return hm::ui::StateProvider::Create<ChestResourceCardDropWidget>();
    }

    std::string ResourceType;
    std::string ResourceKey;
    Skerrow::Numeric::BigDouble Amount;
    std::function<void()> OnClose{};
};

class ChestZombieCardDropWidget final : public hm::ui::StatefulWidget {
public:
    ChestZombieCardDropWidget(std::string zombieCardKey, std::int32_t amount)
        : ZombieCardKey(std::move(zombieCardKey)), Amount(amount) {}
    std::unique_ptr<hm::ui::State> CreateState() override {
        return hm::ui::StateProvider::Create<ChestZombieCardDropWidget>();
    }

    std::string ZombieCardKey;
    std::int32_t Amount;  // card points
    std::function<void()> OnClose{};
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
