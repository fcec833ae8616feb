#pragma once
// The chest reveal's pages, pushed by the pending-drop unlocking flow: the chest background, and
// one reveal card per reward (a champion card, a currency or gems, a zombie card). Each card calls
// `OnClose` when the player closes it. Inside a card, a counter runs from the amount held before
// the reward to the amount after it: a currency counter, or a zombie card's points bar. Their
// states come from the state registry (ChestRevealStates.h); the drop menu module registers them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/drops/DropAmountType.h"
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

// A currency counter that counts from `PrevAmount` up to `Amount`; `DropType` Int shows whole
// numbers, any other the compact big-number text.
class ChestResourceCardCounterWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override {
        return hm::ui::StateProvider::Create<ChestResourceCardCounterWidget>();
    }

    Skerrow::Numeric::BigDouble Amount = Skerrow::Numeric::BigDouble::Zero;
    Skerrow::Numeric::BigDouble PrevAmount = Skerrow::Numeric::BigDouble::Zero;
    std::string CurrencyKey{};
    bool ShowIcon = false;
    Velloran::DropSystem::DropAmountType DropType = Velloran::DropSystem::DropAmountType::BigDouble;
};

// A zombie card's points counter and bar, from `PrevAmount` up to `Amount` of `Max` points (the
// points for the next rank); `ShowNotification` lets the upgrade mark show once the count
// reaches `Max`.
class ChestZombieCardCounterWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override {
        return hm::ui::StateProvider::Create<ChestZombieCardCounterWidget>();
    }

    std::int32_t Amount = 0;
    std::int32_t PrevAmount = 0;
    std::int32_t Max = 0;
    bool ShowNotification = false;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
