#pragma once
// Boolean boosts: gates on entities, combined once per frame into one flag per row, either as a
// product (every gate of the row must be on) or as a sum (one gate suffices).
//
//   // start-up: a gate on offer row 2, on from rank 1 of the construction
//   BoolBoost::Register<AdOfferVisibleMultiplyBoostMarker>(world, 2, constructionRank, falseThenTrue);
//   // the owning system: Create in OnAwake, every frame
//   visibility.CalculateMul(offerCount);
//   bool visible = baseVisible; visibility.ApplyMul(row, visible);
//   // and Dispose with the system
//
// A row without gates is true in product mode and false in sum mode. Gates join the filter at the
// world's next refresh. The per-row list is native memory of the given allocator, resized (not
// reallocated) while the row count is stable, so a steady frame allocates nothing.
//
// Failures (hm::core::ArgumentOutOfRangeException, the list then partly calculated): a gate whose
// value list has become empty, or whose row is negative or not below the count calculated; ApplyMul
// and ApplyAdd for a row outside the last calculation. Main thread only.

#include <cstdint>

#include "boosts/BoolBoostComponent.h"
#include "boosts/IBoostMarker.h"
#include "foundation/globals/GlobalVariables.h"
#include "platform/ecs/World.h"
#include "platform/jobs/Allocator.h"
#include "platform/jobs/NativeList.h"

namespace BWK::Hollowmere::ECS::Code::Boosts {

class BoolBoost {
public:
    static constexpr int kInitialCapacity = 8;

    // Creates a gate entity with the marker and {index, the level's reactive value, boosts}, when
    // `boosts` holds at least one value; an empty list creates nothing.
    template <BoolBoostMarker TBoostMarker>
    static void Register(hm::ecs::World& world, std::int32_t index, Skerrow::Globals::GlobalVariableInt& boostIndex,
                         Skerrow::Globals::GlobalVariableListBool& boosts) {
        if (boosts.Value().empty()) return;
        hm::ecs::Entity gate = world.CreateEntity();
        gate.Add<TBoostMarker>();
        gate.Set(BoolBoostComponent{index, boostIndex.AtomValue(), &boosts});
    }

    // An evaluator over the marker's gates in `world`.
    template <BoolBoostMarker TBoostMarker>
    static BoolBoost Create(hm::ecs::World& world, hm::jobs::Allocator allocator) {
        return BoolBoost(world.With<BoolBoostComponent, TBoostMarker>().Build(), allocator);
    }

    BoolBoost(BoolBoost&&) noexcept = default;
    BoolBoost& operator=(BoolBoost&&) noexcept = default;

    // Rows 0 .. maxCount-1 start true; each gate ANDs its value into its row.
    void CalculateMul(std::int32_t maxCount);
    // Rows start false; each gate ORs its value into its row.
    void CalculateAdd(std::int32_t maxCount);
    void ApplyMul(std::int32_t index, bool& value) const { value = At(index) && value; }
    void ApplyAdd(std::int32_t index, bool& value) const { value = At(index) || value; }
    // Releases the list; a later calculation starts a new one.
    void Dispose() { list_.Dispose(); }

    int Count() const { return list_.Length(); }
    int Capacity() const { return list_.Capacity(); }

private:
    BoolBoost(hm::ecs::Filter& filter, hm::jobs::Allocator allocator)
        : filter_(&filter), list_(kInitialCapacity, allocator) {}

    template <bool kProduct>
    void Calculate(std::int32_t maxCount);
    bool At(std::int32_t index) const;

    hm::ecs::Filter* filter_;
    hm::jobs::NativeList<bool> list_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Boosts
