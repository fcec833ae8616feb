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
    : world_(world), with_(std::move(with)), without_(std::move(without)) {}

bool Filter::Matches(const detail::Archetype& archetype) const {
    for (ComponentTypeId type : with_) {
        if (!archetype.Contains(type)) return false;
    }
    for (ComponentTypeId type : without_) {
        if (archetype.Contains(type)) return false;
    }
    return true;
}

bool Filter::IsEmpty() const {
    for (const detail::Archetype* archetype : archetypes_) {
        if (archetype->LiveCount() > 0) return false;
    }
    return true;
}

size_t Filter::Count() const {
    size_t count = 0;
    for (const detail::Archetype* archetype : archetypes_) count += archetype->LiveCount();
    return count;
}

Entity Filter::First() const {
    Iterator first = begin();
    return first == end() ? Entity() : *first;
}

void Filter::RequireWith(ComponentTypeId type) const {
    if (!std::binary_search(with_.begin(), with_.end(), type)) {
        throw core::InvalidOperationException("[ECS] ForEach reads '" + ShortTypeName(ComponentType(type).name) +
                                              "', which the filter does not require");
    }
}

}  // namespace hm::ecs
