#pragma once
// Points for the champion's rank, earned by the damage it deals; its points system applies them.

#include "foundation/globals/GlobalEvents.h"
#include "foundation/numeric/BigDouble.h"

namespace BWK::Hollowmere::ECS::Code::Progression {

struct AddMegaKnightPointsEventArgs {
    Skerrow::Numeric::BigDouble pointToAdd = Skerrow::Numeric::BigDouble::Zero;
};

class AddMegaKnightPointsEvent final : public Skerrow::Globals::NextFrameEvent<AddMegaKnightPointsEventArgs> {
public:
    using Args = AddMegaKnightPointsEventArgs;
    AddMegaKnightPointsEvent() : NextFrameEvent("AddMegaKnightPointsEvent") {}
};

}  // namespace BWK::Hollowmere::ECS::Code::Progression
