#pragma once
// Makes the advert offers' asset types resolvable by name: the offer table, its initializers and
// systems, the bonus chest system and their events. With `types` given, only adds the table to
// that stand-alone type list.

#include "data/tabrel/TabrelTableTypes.h"

namespace BWK::Hollowmere::ECS::Code::AdOffers {

void RegisterAdOffersTypes(Skerrow::TabrelEditorV2::TabrelTableTypes* types);

}  // namespace BWK::Hollowmere::ECS::Code::AdOffers
