#pragma once
// One champion card as a reward: a "mega_knight_card" drop "key$rank", amount 1. Fixed: the
// definition's card key; Random: any inventory item whose category can drop now, uniformly (the
// shared random generator). No drop while the champion is locked (its row's rank is 0), nor for
// Random when no item can drop. The definition is meta/rewards/MegaKnightCardDropDefinition.h.

#include "foundation/drops/DropBuilder.h"
#include "meta/rewards/MegaKnightCardDropDefinition.h"
#include "ui/app/drops/builders/MegaKnightCollectionDropBuilder.h"

namespace BWK::Hollowmere::UI::Code::DropBuilders {

using MegaKnightCardDropDefinition = ECS::Code::Rewards::MegaKnightCardDropDefinition;

class MegaKnightCardDropBuilder final : public Velloran::DropSystem::DropBuilder<MegaKnightCardDropDefinition> {
public:
    explicit MegaKnightCardDropBuilder(const IMegaKnightDropSource& champion) : champion_(champion) {}

protected:
    bool HasDrop(const MegaKnightCardDropDefinition& definition) override;
    Velloran::DropSystem::Drop Build(const MegaKnightCardDropDefinition& definition) override;

private:
    std::vector<std::string> DroppableKeys() const;

    const IMegaKnightDropSource& champion_;
};

}  // namespace BWK::Hollowmere::UI::Code::DropBuilders
