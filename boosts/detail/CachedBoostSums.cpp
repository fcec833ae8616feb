/*
 * Builds the range errors of CachedBoostSums out of line, so the header template needs neither
 * string formatting nor the exception type.
 */
#include "boosts/detail/CachedBoostSums.h"

#include <string>

#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::ECS::Code::Boosts::detail {

// `count` is the entries held, not the latest maxCount: after Calculate(8) then Calculate(3), row
// 5 still passes and row 8 throws.
void ThrowHandleOutOfRange(std::int32_t index, std::size_t count) {
    throw hm::core::ArgumentOutOfRangeException("A boost at row " + std::to_string(index) + " is outside the " +
                                                std::to_string(count) + " rows being calculated");
}

// Negative rows end here too, though the scan skips negative handles; before the first Calculate
// `count` is 0, so every row throws.
void ThrowRowOutOfRange(std::int32_t index, std::size_t count) {
    throw hm::core::ArgumentOutOfRangeException("Row " + std::to_string(index) + " is outside the " +
                                                std::to_string(count) + " rows of the last Calculate");
}

}  // namespace BWK::Hollowmere::ECS::Code::Boosts::detail
