#pragma once
// Internal to the world: the values of one component type kept beside the archetypes, by entity
// index, in pages that never move (a reference stays valid while the world lives). Membership is
// the type's tag column; a value stays in its slot after a remove, until the next add overwrites
// it, so a slot that came and went before takes new values without allocating.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace hm::ecs::detail {

class BesideValuesBase {
public:
    virtual ~BesideValuesBase() = default;
};

template <class T>
class BesideValues final : public BesideValuesBase {
public:
    static constexpr uint32_t kPageSize = 256;

    T& At(uint32_t index) {
        const size_t page = index / kPageSize;
        if (page >= pages_.size()) pages_.resize(page + 1);
        if (!pages_[page]) pages_[page] = std::make_unique<Page>();
        return (*pages_[page])[index % kPageSize];
    }

private:
    using Page = std::array<T, kPageSize>;
    std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace hm::ecs::detail
