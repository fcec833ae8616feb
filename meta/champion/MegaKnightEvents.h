#pragma once
// The champion's events besides its points (meta/progression/AddMegaKnightPointsEvent.h), all
// raised for the next frame:
//   MegaKnightRankUpEvent          the new rank, once per rank gained (the points system)
//   MegaKnightMergeEquipmentEvent  a merge finished (the merge popup)
//   MegaKnightUseEquipmentEvent    a piece was worn (the inventory model)

#include <cstdint>

#include "foundation/globals/GlobalEvents.h"

namespace BWK::Hollowmere::ECS::Code::MegaKnight {

struct MegaKnightRankUpEventArgs {
    std::int32_t rank = 0;
};
struct MegaKnightEmptyEventArgs {};

class MegaKnightRankUpEvent final : public Skerrow::Globals::NextFrameEvent<MegaKnightRankUpEventArgs> {
public:
    using Args = MegaKnightRankUpEventArgs;
    MegaKnightRankUpEvent() : NextFrameEvent("MegaKnightRankUpEvent") {}
};

class MegaKnightMergeEquipmentEvent final : public Skerrow::Globals::NextFrameEvent<MegaKnightEmptyEventArgs> {
public:
    MegaKnightMergeEquipmentEvent() : NextFrameEvent("MegaKnightMergeEquipmentEvent") {}
};

class MegaKnightUseEquipmentEvent final : public Skerrow::Globals::NextFrameEvent<MegaKnightEmptyEventArgs> {
public:
    MegaKnightUseEquipmentEvent() : NextFrameEvent("MegaKnightUseEquipmentEvent") {}
};

}  // namespace BWK::Hollowmere::ECS::Code::MegaKnight
