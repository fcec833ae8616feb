#pragma once
// The unit table asset: rows of UnitDef keyed by `key` (assets/tables/Units.json, type
// "UnitDataTable").

#include "meta/models/KeyedTabrelTable.h"
#include "meta/models/units/UnitDef.h"

namespace BWK::Hollowmere::ECS::Code::Units {

class UnitDataTable final : public Models::KeyedTabrelTable<UnitDef, UnitDataTable> {};

}  // namespace BWK::Hollowmere::ECS::Code::Units
