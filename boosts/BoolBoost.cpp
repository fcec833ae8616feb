/*
 * Folds the filter's gates into one flag per row, with kProduct choosing both the starting value
 * and the operator. The flags stay in list_ until the next calculation, and At hands them to
 * ApplyMul and ApplyAdd, which therefore see gate changes only after a new calculation.
 */
#include "boosts/BoolBoost.h"

#include <algorithm>
#include <string>

#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::ECS::Code::Boosts {

template <bool kProduct>
void BoolBoost::Calculate(std::int32_t maxCount) {
    list_.ResizeUninitialized(maxCount);
    // The neutral value of the operator, true for AND and false for OR; it also clears the
    // previous calculation's flags.
    std::fill(list_.begin(), list_.end(), kProduct);
    const int count = list_.Length();
    filter_->ForEach<BoolBoostComponent>([this, count](const BoolBoostComponent& gate) {
        if (gate.index < 0 || gate.index >= count) {
            throw hm::core::ArgumentOutOfRangeException("A gate at row " + std::to_string(gate.index) +
                                                        " is outside the " + std::to_string(count) +
                                                        " rows being calculated");
        }
        const std::vector<bool>& values = gate.boosts->Value();
        // Register turns empty lists away, but a list can empty later; last would then be -1 and
        // clamp's bounds reversed.
        if (values.empty()) {
            throw hm::core::ArgumentOutOfRangeException("The gate at row " + std::to_string(gate.index) +
                                                        " has an empty value list");
        }
        // With three values last is 2, so level 7 reads entry 2.
        const std::int32_t last = static_cast<std::int32_t>(values.size()) - 1;
        const std::int32_t level = std::clamp(gate.boostIndex.Value(), 0, last);
        bool& row = list_[gate.index];
        if constexpr (kProduct) {
            row = values[static_cast<size_t>(level)] && row;
        } else {
            row = values[static_cast<size_t>(level)] || row;
        }
    });
}

void BoolBoost::CalculateMul(std::int32_t maxCount) { Calculate<true>(maxCount); }

void BoolBoost::CalculateAdd(std::int32_t maxCount) { Calculate<false>(maxCount); }

// After CalculateMul(3), rows 0 to 2 can be read and row 3 throws.
bool BoolBoost::At(std::int32_t index) const {
    if (index < 0 || index >= list_.Length()) {
        throw hm::core::ArgumentOutOfRangeException("Row " + std::to_string(index) + " is outside the " +
                                                    std::to_string(list_.Length()) + " rows of the last calculation");
    }
    return list_[index];
}

}  // namespace BWK::Hollowmere::ECS::Code::Boosts
