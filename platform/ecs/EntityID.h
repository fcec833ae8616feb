#pragma once
// The 64-bit entity handle carried by events and job rows: the slot `index` in the world's entity
// table (low 32 bits) and the slot's generation `unique` (high 32 bits).
//
// Generations come from one counter per world that starts at 1, so the invalid id (0, 0) never
// resolves and an id whose slot was reused never becomes live again.

#include <cstdint>
#include <functional>

namespace hm::ecs {

struct EntityID {
    int32_t index = 0;
    int32_t unique = 0;

    constexpr uint64_t Value() const {
        return static_cast<uint64_t>(static_cast<uint32_t>(index)) |
               (static_cast<uint64_t>(static_cast<uint32_t>(unique)) << 32);
    }
    static constexpr EntityID FromValue(uint64_t value) {
        return EntityID{static_cast<int32_t>(static_cast<uint32_t>(value)),
                        static_cast<int32_t>(static_cast<uint32_t>(value >> 32))};
    }
    static constexpr EntityID Invalid() { return EntityID{}; }
    constexpr bool IsInvalid() const { return index == 0 && unique == 0; }

    friend constexpr bool operator==(EntityID a, EntityID b) = default;
};

}  // namespace hm::ecs

template <>
struct std::hash<hm::ecs::EntityID> {
    size_t operator()(hm::ecs::EntityID id) const noexcept { return std::hash<uint64_t>{}(id.Value()); }
};
