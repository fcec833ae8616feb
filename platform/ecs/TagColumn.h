#pragma once
// Internal to the world: one tag type's members as a bit per entity index. Tags stay out of the
// archetypes, so adding or removing one moves no entity and allocates nothing once the bits
// cover the entity table. Two sets: what Has sees at once, and what filters see (the state at the
// last refresh, when the world commits the indices it was told of).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hm::ecs::detail {

class TagColumn {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    bool Has(uint32_t index) const { return Bit(now_, index); }
    bool Seen(uint32_t index) const { return Bit(seen_, index); }
    // Members at the last refresh.
    size_t SeenCount() const { return seenCount_; }

    // Returns whether the bit changed (the world then queues the index for the refresh).
    bool Set(uint32_t index, bool on) {
        if (Has(index) == on) return false;
        Flip(now_, index);
        return true;
    }
    // The refresh: filters see the index as Has does now.
    void Commit(uint32_t index) {
        const bool on = Has(index);
        if (Seen(index) == on) return;
        Flip(seen_, index);
        if (on) {
            ++seenCount_;
        } else {
            --seenCount_;
        }
    }

    // The first index at or after `from` that filters see, or kNone.
    uint32_t NextSeen(uint32_t from) const {
        size_t word = from >> 6;
        if (word >= seen_.size()) return kNone;
        uint64_t bits = seen_[word] & (~uint64_t{0} << (from & 63u));
        while (bits == 0) {
            if (++word >= seen_.size()) return kNone;
            bits = seen_[word];
        }
        return static_cast<uint32_t>(word * 64 + static_cast<size_t>(std::countr_zero(bits)));
    }

private:
    static bool Bit(const std::vector<uint64_t>& bits, uint32_t index) {
        const size_t word = index >> 6;
        return word < bits.size() && ((bits[word] >> (index & 63u)) & 1u) != 0;
    }
    static void Flip(std::vector<uint64_t>& bits, uint32_t index) {
        const size_t word = index >> 6;
        if (word >= bits.size()) bits.resize(word + 1, 0);  // geometric: the table grew
        bits[word] ^= uint64_t{1} << (index & 63u);
    }

    std::vector<uint64_t> now_;
    std::vector<uint64_t> seen_;
    size_t seenCount_ = 0;
};

}  // namespace hm::ecs::detail
