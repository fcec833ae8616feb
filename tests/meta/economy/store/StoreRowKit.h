#pragma once
// Store tests: a store row with its five saved variables ("Store.<key>.<field>"), each at its
// type's default.

#include "meta/economy/store/StoreItemDefComponent.h"
#include "tests/meta/economy/EconomyTestKit.h"

namespace BWK::Hollowmere::ECS::Code::testing {

inline Store::StoreItemDefComponent WithSavedVariables(Store::StoreItemDefComponent row) {
    const std::string at = "Store." + row.key + ".";
    row.currentEnabled = SavedOf<Skerrow::SavedVariableBool>(at + "currentEnabled");
    row.purchaseCount = SavedOf<Skerrow::SavedVariableInt>(at + "purchaseCount");
    row.breakTime = SavedOf<Skerrow::SavedVariableDateTime>(at + "breakTime");
    row.notify = SavedOf<Skerrow::SavedVariableBool>(at + "notify");
    row.revealExpirationTime = SavedOf<Skerrow::SavedVariableDateTime>(at + "revealExpirationTime");
    return row;
}

}  // namespace BWK::Hollowmere::ECS::Code::testing
