/*
 * Picks one drop from a list by wrapping the round number around its length, and logs a warning
 * when the list is empty.
 */
#include "ui/app/drops/RoundDrop.h"

#include <string>

#include "platform/core/Log.h"

namespace BWK::Hollowmere::UI::Code {

std::optional<Velloran::DropSystem::Drop> RoundDrop::Pick(const std::vector<Velloran::DropSystem::Drop>& drops,
                                                          std::int32_t round, std::string_view owner) {
    if (drops.empty()) {
        hm::core::Log::Warning("Drops", "'" + std::string(owner) + "' has no drops for round " + std::to_string(round) +
                                            ": nothing is granted");
        return std::nullopt;
    }
    const auto count = static_cast<std::int64_t>(drops.size());
    // C++ remainders keep the dividend's sign, hence the second wrap: with 3 drops, round 4 gives
    // 1, and round -1 gives -1, then 2.
    const std::int64_t index = ((static_cast<std::int64_t>(round) % count) + count) % count;
    return drops[static_cast<size_t>(index)];
}

}  // namespace BWK::Hollowmere::UI::Code
