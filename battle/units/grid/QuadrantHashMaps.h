#pragma once
// The grid's per-side maps of units by cell, and the range query over them.
//
// DoubleBufferedEntityDataHashMap: two multi-hash maps, `current` (filled by this grid step and
// read by its jobs) and `buffered` (the previous step's, read by range queries on the main thread
// while the jobs run, emptied by a job that the after-frame step schedules). The two maps never
// move: swapping exchanges which one is which, so a clearing job's map stays where it was.
//
// RangeEntityCollection / RangeEntitiesEnumerator: the units of one map whose planar distance to
// a centre is below a range, at most `maxTargets` of them, in scan order: cell rows from offset
// -q to +q, each from column offset -q to +q (q = QuantizeRange(range), counted from the centre's
// cell), a cell's entries in the order they were added. Cells outside the grid are skipped, never
// wrapped into the neighbouring row; a centre outside the grid counts from its border cell, where
// the grid keeps the units standing out there. A range that is not above 0 finds nothing.
//
//   for (const EntityData& unit : grid.GetEnemiesInRange(center, 5.0f, true, 0)) { ... }
//
// A collection reads its map when iterated: use it within the frame it was made in.

#include <climits>
#include <iterator>

#include <glm/glm.hpp>

#include "battle/units/grid/QuadrantGrid.h"
#include "platform/jobs/JobHandle.h"
#include "platform/jobs/NativeMultiHashMap.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {

using QuadrantEntityHashMap = hm::jobs::NativeMultiHashMap<QuadrantEntityHashMapData>;

class DoubleBufferedEntityDataHashMap {
public:
    DoubleBufferedEntityDataHashMap() = default;
    DoubleBufferedEntityDataHashMap(int capacity, hm::jobs::Allocator allocator)
        : maps_{QuadrantEntityHashMap(capacity, allocator), QuadrantEntityHashMap(capacity, allocator)} {}

    QuadrantEntityHashMap& Current() { return maps_[current_]; }
    const QuadrantEntityHashMap& Current() const { return maps_[current_]; }
    QuadrantEntityHashMap& Buffered() { return maps_[1 - current_]; }
    const QuadrantEntityHashMap& Buffered() const { return maps_[1 - current_]; }
    bool IsCreated() const { return maps_[0].IsCreated(); }

    // When `current` holds fewer than n entries' room, it grows to max(n, twice its capacity);
    // `buffered` is left alone.
    void SetCapacity(int n) {
        QuadrantEntityHashMap& map = Current();
        const int old = map.Capacity();
        if (old < n) map.SetCapacity(n > 2 * old ? n : 2 * old);
    }
    void SwapBuffer() { current_ = 1 - current_; }
    // Empties `buffered` on a worker once `dependency` has finished.
    hm::jobs::JobHandle ScheduleClearBuffered(const hm::jobs::JobHandle& dependency = {}) {
        return Buffered().ScheduleClear(dependency);
    }
    void Dispose() {
        maps_[0].Dispose();
        maps_[1].Dispose();
    }

private:
    QuadrantEntityHashMap maps_[2];
    int current_ = 0;
};

class RangeEntitiesEnumerator {
public:
    RangeEntitiesEnumerator() = default;
    // `maxTargets` is taken as given (the collection has turned "no limit" into INT_MAX).
    RangeEntitiesEnumerator(const QuadrantEntityHashMap* map, glm::vec3 point, float range, int maxTargets)
        : hashMap_(map),
          center_(point.x, point.z),
          rangeSq_(range * range),
          maxTargets_(maxTargets),
          quantizedRange_(range > 0.0f ? QuadrantGrid::QuantizeRange(range) : -1),
          centerHash_(QuadrantGrid::ClampedHash({point.x, point.z})) {
        Reset();
    }

    // Moves to the next unit in range; false when there is none (or the target count is used up).
    bool MoveNext() {
        if (!hashMap_ || quantizedRange_ < 0 || ended_) return false;
        for (;;) {
            QuadrantEntityHashMapData entry;
            bool found;
            if (hasIterator_) {
                found = hashMap_->TryGetNextValue(entry, iterator_);
            } else {
                if (!NextCell()) {
                    current_ = {};
                    ended_ = true;
                    return false;
                }
                found = hashMap_->TryGetFirstValue(currentHash_, entry, iterator_);
                hasIterator_ = found;
            }
            if (!found) {
                hasIterator_ = false;
                continue;
            }
            const glm::vec2 d = entry.entityPosition - center_;
            if (!(d.x * d.x + d.y * d.y < rangeSq_)) continue;
            if (targetsLeft_ > 0) {
                --targetsLeft_;
                current_ = entry;
                return true;
            }
            current_ = {};
            ended_ = true;
            return false;
        }
    }
    EntityData Current() const { return {current_.entityID, QuadrantGrid::Float2ToFloat3(current_.entityPosition)}; }
    void Reset() {
        horEnd_ = verEnd_ = quantizedRange_;
        horOffset_ = -quantizedRange_ - 1;
        verOffset_ = -quantizedRange_;
        currentHash_ = 0;
        targetsLeft_ = maxTargets_;
        hasIterator_ = false;
        ended_ = false;
        current_ = {};
    }
    void Dispose() {}

private:
    // The next cell of the scan that lies inside the grid; false at the end of the scan.
    bool NextCell() {
        const int column = QuadrantGrid::ColumnOf(centerHash_);
        const int row = QuadrantGrid::RowOf(centerHash_);
        for (;;) {
            if (++horOffset_ > horEnd_) {
                horOffset_ = -quantizedRange_;
                if (++verOffset_ > verEnd_) return false;
            }
            if (!QuadrantGrid::IsCell(column + horOffset_, row + verOffset_)) continue;
            currentHash_ = QuadrantGrid::HashToHashRelative(centerHash_, {horOffset_, verOffset_});
            return true;
        }
    }

    const QuadrantEntityHashMap* hashMap_ = nullptr;
    glm::vec2 center_{0.0f};
    float rangeSq_ = 0.0f;
    int maxTargets_ = 0;
    int quantizedRange_ = -1;  // -1: nothing to scan
    int centerHash_ = 0;
    int horEnd_ = 0, verEnd_ = 0, horOffset_ = 0, verOffset_ = 0, currentHash_ = 0;
    bool hasIterator_ = false;
    bool ended_ = false;
    int targetsLeft_ = 0;
    QuadrantEntityHashMapData current_{};
    QuadrantEntityHashMap::Iterator iterator_{};
};

class RangeEntityCollection {
public:
    // A sentinel-ended input iterator over the enumerator, for range-for.
    class Iterator {
    public:
        using value_type = EntityData;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(RangeEntitiesEnumerator enumerator) : enumerator_(enumerator) {
            done_ = !enumerator_.MoveNext();
        }
        EntityData operator*() const { return enumerator_.Current(); }
        Iterator& operator++() {
            done_ = !enumerator_.MoveNext();
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it.done_; }

    private:
        RangeEntitiesEnumerator enumerator_{};
        bool done_ = true;
    };

    RangeEntityCollection() = default;
    // `maxTargets` of 0 or less: no limit.
    RangeEntityCollection(const QuadrantEntityHashMap* map, glm::vec3 point, float searchRange, int targets)
        : hashMap(map), center(point), range(searchRange), maxTargets(targets > 0 ? targets : INT_MAX) {}

    RangeEntitiesEnumerator GetEnumerator() const {
        return RangeEntitiesEnumerator(hashMap, center, range, maxTargets);
    }
    Iterator begin() const { return Iterator(GetEnumerator()); }
    std::default_sentinel_t end() const { return {}; }

    const QuadrantEntityHashMap* hashMap = nullptr;  // null: finds nothing
    glm::vec3 center{0.0f};
    float range = 0.0f;
    int maxTargets = INT_MAX;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems
