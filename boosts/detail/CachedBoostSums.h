#pragma once
// Internals of the cached evaluators of FloatBoost and BigDoubleBoost: the per-row sums of one
// registry, recomputed by one scan per frame.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "boosts/BoostHandle.h"

namespace BWK::Hollowmere::ECS::Code::Boosts::detail {

[[noreturn]] void ThrowHandleOutOfRange(std::int32_t index, std::size_t count);
[[noreturn]] void ThrowRowOutOfRange(std::int32_t index, std::size_t count);

template <class TValue>
class CachedBoostSums {
public:
    using List = std::vector<std::shared_ptr<BoostHandle<TValue>>>;
    static constexpr std::size_t kInitialCapacity = 8;

    explicit CachedBoostSums(const List& boosts) : boosts_(&boosts) { list_.reserve(kInitialCapacity); }

    // Entries only grow, and the capacity is a power of two, so a steady frame allocates nothing.
    // A handle at or past the entry count throws; the sums before it stay, partial.
    void Calculate(std::int32_t maxCount, const TValue& zero) {
        const std::size_t count = maxCount > 0 ? static_cast<std::size_t>(maxCount) : 0;
        if (list_.capacity() < count) list_.reserve(std::bit_ceil(count));
        for (TValue& entry : list_) entry = zero;
        if (list_.size() < count) list_.resize(count, zero);
        for (const auto& handle : *boosts_) {
            if (handle->index < 0) continue;
            const auto index = static_cast<std::size_t>(handle->index);
            if (index >= list_.size()) ThrowHandleOutOfRange(handle->index, list_.size());
            list_[index] = list_[index] + handle->boost.Value();
        }
    }

    const TValue& At(std::int32_t index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= list_.size()) ThrowRowOutOfRange(index, list_.size());
        return list_[static_cast<std::size_t>(index)];
    }

    std::size_t Count() const { return list_.size(); }
    std::size_t Capacity() const { return list_.capacity(); }

private:
    const List* boosts_;
    std::vector<TValue> list_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Boosts::detail
