/*
 * Turns lists of component conditions into a filter and walks its members. The builder normalises
 * the lists and asks the world for the filter, whose constructor splits them into conditions an
 * archetype answers and conditions tested by entity index. Iteration then has two modes: with a
 * "with" tag it scans that tag's entity indices, otherwise it goes through the rows of the
 * matching archetypes. Both modes share Settle, which stops on the next member or on the position
 * that equals end().
 */
#include "platform/ecs/Filter.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"

namespace hm::ecs {

// ---- FilterBuilder ----

FilterBuilder::FilterBuilder(World* world, std::vector<ComponentTypeId> with, std::vector<ComponentTypeId> without)
    : world_(world), with_(std::move(with)), without_(std::move(without)) {}

void FilterBuilder::AddWith(ComponentTypeId type) {
    if (std::find(with_.begin(), with_.end(), type) == with_.end()) with_.push_back(type);
}

void FilterBuilder::AddWithout(ComponentTypeId type) {
    if (std::find(without_.begin(), without_.end(), type) == without_.end()) without_.push_back(type);
}

Filter& FilterBuilder::Build() && {
    // Sorting makes With<A, B> and With<B, A> ask for identical lists, and the binary searches
    // here and in RequireWith depend on it.
    std::sort(with_.begin(), with_.end());
    std::sort(without_.begin(), without_.end());
    for (ComponentTypeId type : with_) {
        if (std::binary_search(without_.begin(), without_.end(), type)) {
            throw core::InvalidOperationException("[ECS] A filter cannot be both with and without '" +
                                                  ShortTypeName(ComponentType(type).name) + "'");
        }
    }
    return world_->FindOrCreateFilter(std::move(with_), std::move(without_));
}

// ---- Filter ----

Filter::Filter(World* world, std::vector<ComponentTypeId> with, std::vector<ComponentTypeId> without)
    : world_(world), with_(std::move(with)), without_(std::move(without)) {
    for (ComponentTypeId type : with_) {
        if (OutsideArchetypes(ComponentType(type))) {
            tagWith_.push_back(&world_->TagColumnFor(type));
        } else {
            archetypeWith_.push_back(type);
        }
    }
    for (ComponentTypeId type : without_) {
        if (OutsideArchetypes(ComponentType(type))) {
            tagWithout_.push_back(&world_->TagColumnFor(type));
        } else {
            archetypeWithout_.push_back(type);
        }
    }
}

bool Filter::Matches(const detail::Archetype& archetype) const {
    for (ComponentTypeId type : archetypeWith_) {
        if (!archetype.Contains(type)) return false;
    }
    for (ComponentTypeId type : archetypeWithout_) {
        if (archetype.Contains(type)) return false;
    }
    return true;
}

void Filter::AddArchetype(detail::Archetype* archetype) {
    archetypes_.push_back(archetype);
    // Archetype orders may skip numbers: adding order 5 to a table of size 2 grows it to 6 and
    // leaves 2 to 4 at zero, not covered.
    if (archetype->Order() >= covered_.size()) covered_.resize(archetype->Order() + 1, 0);
    covered_[archetype->Order()] = 1;
}

// Members need every "with" tag, so scanning the smallest set is enough: counts of 40 and 3 pick
// the 3. A count of 0 gives null, as nothing can match.
const detail::TagColumn* Filter::Driver() const {
    const detail::TagColumn* driver = nullptr;
    for (const detail::TagColumn* tag : tagWith_) {
        if (!driver || tag->SeenCount() < driver->SeenCount()) driver = tag;
    }
    return driver && driver->SeenCount() > 0 ? driver : nullptr;
}

Filter::Iterator Filter::begin() const {
    if (tagWith_.empty()) return Iterator(this, 0, 0, nullptr);
    const detail::TagColumn* driver = Driver();
    return driver ? Iterator(this, 0, 0, driver) : end();
}

Filter::Iterator Filter::end() const {
    return tagWith_.empty() ? Iterator(this, archetypes_.size(), 0, nullptr) : Iterator(this, kEnd, 0, nullptr);
}

// Leaves a valid position alone, so the increment must step first. The row found goes into atRow_,
// because by index row_ stays 0 and equality compares it.
void Filter::Iterator::Settle() {
    if (driver_) {
        while (position_ != kEnd) {
            const uint32_t index = driver_->NextSeen(static_cast<uint32_t>(position_));
            if (index == detail::TagColumn::kNone) break;
            position_ = index;
            uint32_t row = 0;
            const detail::Archetype* archetype = filter_->world_->PlacedArchetype(index, row);
            // The driver lists entities of any archetype, so the archetype conditions and the
            // remaining tags are still checked for each index.
            if (archetype && filter_->Covers(*archetype) && filter_->Admits(index)) {
                at_ = archetype;
                atRow_ = row;
                return;
            }
            ++position_;
        }
        position_ = kEnd;
        row_ = 0;
        return;
    }
    if (position_ == kEnd) return;  // the end of a filter by index, made without a driver
    const auto& archetypes = filter_->archetypes_;
    while (position_ < archetypes.size()) {
        const detail::Archetype* archetype = archetypes[position_];
        if (row_ < archetype->RowCount()) {
            const EntityID id = archetype->IdAt(row_);
            // A row whose entity is gone holds the invalid id and is passed over.
            if (!id.IsInvalid() && filter_->Admits(static_cast<uint32_t>(id.index))) {
                at_ = archetype;
                atRow_ = row_;
                return;
            }
            ++row_;
        } else {
            ++position_;
            row_ = 0;
        }
    }
    row_ = 0;
}

bool Filter::IsEmpty() const {
    // Live counts are enough only without tag conditions: an archetype with 10 live rows may have
    // none that carries the tag.
    if (tagWith_.empty() && tagWithout_.empty()) {
        for (const detail::Archetype* archetype : archetypes_) {
            if (archetype->LiveCount() > 0) return false;
        }
        return true;
    }
    return begin() == end();
}

size_t Filter::Count() const {
    if (tagWith_.empty() && tagWithout_.empty()) {
        size_t count = 0;
        for (const detail::Archetype* archetype : archetypes_) count += archetype->LiveCount();
        return count;
    }
    size_t count = 0;
    for (Iterator it = begin(), last = end(); it != last; ++it) ++count;
    return count;
}

Entity Filter::First() const {
    Iterator first = begin();
    // The end iterator has no archetype to read from, so it must not be dereferenced.
    return first == end() ? Entity() : *first;
}

void Filter::RequireWith(ComponentTypeId type) const {
    if (!std::binary_search(with_.begin(), with_.end(), type)) {
        throw core::InvalidOperationException("[ECS] ForEach reads '" + ShortTypeName(ComponentType(type).name) +
                                              "', which the filter does not require");
    }
}

}  // namespace hm::ecs
