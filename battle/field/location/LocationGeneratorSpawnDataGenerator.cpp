/*
 * Spreads a requested number of humans over the elements of a location and returns the planned
 * counts. Generate makes one town record per element, in the same order, counts the points held by
 * other kinds, then calls GenerateHumanInElements once per human. Each call sees the totals left
 * by the calls before it, so the towns fill up step by step. The town methods derive load, limits
 * and lock state afresh from the element and its entries, with nothing cached.
 */
#include "battle/field/location/LocationGeneratorSpawnDataGenerator.h"

#include <algorithm>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Random.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::Scripts::LocationGenerator {

namespace {

// Null when the reference is unset or has no instantiated data. Both limits then read as 0, so
// IsMaxHumans is true and the town gets no humans.
const LocationGeneratorElement* ElementOf(const LevelGeneratorElementSpawnData& town) {
    const LocationGeneratorElementReference* reference = town.reference.Get();
    return reference ? reference->InstantiatedData() : nullptr;
}

// A stable sort by a fresh random key per item.
template <class T>
void ShuffleStable(std::vector<T>& items) {
    // Pairing each item with its key draws the key once, so the comparison stays consistent during
    // the sort. Only the keys are compared, which lets T be a type without an ordering. Items with
    // equal keys keep the order they came in.
    std::vector<std::pair<float, T>> keyed;
    keyed.reserve(items.size());
    for (T& item : items) keyed.emplace_back(hm::core::Rng().Value(), std::move(item));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    items.clear();
    for (auto& [key, item] : keyed) items.push_back(std::move(item));
}

}  // namespace

// ---- A town ----

std::int32_t LevelGeneratorElementSpawnData::MinCount() const {
    const LocationGeneratorElement* element = ElementOf(*this);
    return element ? element->HumansMinCount() : 0;
}

std::int32_t LevelGeneratorElementSpawnData::MaxCount() const {
    const LocationGeneratorElement* element = ElementOf(*this);
    return element ? element->HumansMaxCount() : 0;
}

// Includes the reserved entry, so points held by other kinds use up room under the maximum.
std::int32_t LevelGeneratorElementSpawnData::TotalHumansToSpawn() const {
    std::int32_t total = 0;
    for (const LevelGeneratorElementHumanData& entry : spawnPoints) total += entry.unitToSpawn;
    return total;
}

// Uses >= because reserved points alone can exceed the maximum: 5 reserved with a maximum of 3 is
// full before any human is placed.
bool LevelGeneratorElementSpawnData::IsMaxHumans() const { return TotalHumansToSpawn() >= MaxCount(); }

float LevelGeneratorElementSpawnData::LoadPercent() const {
    const std::int32_t min = MinCount();
    const std::int32_t max = MaxCount();
    // Equal limits would divide by zero below.
    if (min == max) return 0.0f;
    // With limits 2 and 6, a total of 3 gives (3 - 2) / (6 - 2) = 0.25. A total of 1 gives -0.25,
    // which the clamp raises to 0.
    const float load = static_cast<float>(TotalHumansToSpawn() - min) / static_cast<float>(max - min);
    return std::clamp(load, 0.0f, 1.0f);
}

bool LevelGeneratorElementSpawnData::HumansCountUnderMinLimit() const { return TotalHumansToSpawn() < MinCount(); }

bool LevelGeneratorElementSpawnData::HasLockArea() const {
    const LocationGeneratorElementReference* reference = this->reference.Get();
    const hm::engine::SceneObject* instance = reference ? reference->InstantiatedElement() : nullptr;
    // A town without an instantiated element has no lock area and so falls among the free ones.
    if (instance == nullptr) return false;
    for (const hm::engine::BoxCollider* collider : instance->GetComponentsInChildren<hm::engine::BoxCollider>(false))
        if (collider->Enabled() && collider->GetSceneObject().Layer() == kLockAreaLayer) return true;
    return false;
}

// Matches by prefab name rather than by asset, so entries of different assets that share a prefab
// name add up. The reserved entry has no unit and is left out.
std::int32_t LevelGeneratorElementSpawnData::GetTotalHumansToSpawnByType(const std::string& unitType) const {
    std::int32_t total = 0;
    for (const LevelGeneratorElementHumanData& entry : spawnPoints)
        if (entry.unit != nullptr && entry.unit->SpawnPointPrefabName() == unitType) total += entry.unitToSpawn;
    return total;
}

// ---- The distribution ----

LocationGeneratorSpawnDataGenerator::Towns LocationGeneratorSpawnDataGenerator::Generate(
    const Elements& elements, LevelGeneratorLocationHumanData& humanData, const std::string& unitType) {
    if (elements.empty()) throw hm::core::InvalidOperationException("this.elements == null || this.elements.Length == 0");
    Towns towns;
    towns.reserve(elements.size());
    for (const auto& reference : elements) {
        LevelGeneratorElementSpawnData town{.reference = reference};
        // Points already reserved for other kinds count toward the town's load.
        const hm::engine::SceneObject* instance = reference ? reference->InstantiatedElement() : nullptr;
        // Counts enabled points that name a different kind. Points with an empty type, or with the
        // requested one, stay available and reserve nothing.
        std::int32_t reserved = 0;
        if (instance != nullptr)
            for (const LocationGeneratorSpawnPoint* point :
                 instance->GetComponentsInChildren<LocationGeneratorSpawnPoint>(false))
                if (point->Enabled() && !point->UnitType().empty() && point->UnitType() != unitType) ++reserved;
        // The null unit keeps these points apart from real units, so humanData.unit has to be
        // non-null or its humans would be added to this entry.
        if (reserved > 0) town.spawnPoints.push_back({.unit = nullptr, .unitToSpawn = reserved});
        towns.push_back(std::move(town));
    }
    humanData.LeftToSpawn = humanData.count;
    for (std::int32_t i = 0; i < humanData.count; ++i) {
        // Lowered before the placement, so a throw leaves the number of humans after the failing
        // one: with a count of 4 and a failure on the third, it is 1.
        --humanData.LeftToSpawn;
        GenerateHumanInElements(towns, humanData, unitType);
    }
    return towns;
}

void LocationGeneratorSpawnDataGenerator::GenerateHumanInElements(Towns& towns,
                                                                   LevelGeneratorLocationHumanData& humanData,
                                                                   const std::string& unitType) {
    // Pointers into towns, so the sorts below leave the caller's order alone. They stay valid
    // because towns is not resized here.
    std::vector<LevelGeneratorElementSpawnData*> candidates;
    if (humanData.spawnInLockArea)
        for (LevelGeneratorElementSpawnData& town : towns)
            if (town.HasLockArea()) candidates.push_back(&town);
    // The two tests are opposites, so with both flags set each town is listed exactly once. With
    // neither set the list stays empty and the call throws.
    if (humanData.spawnInFreeArea)
        for (LevelGeneratorElementSpawnData& town : towns)
            if (!town.HasLockArea()) candidates.push_back(&town);
    // This order survives as the tie-break of the later stable sorts: among towns with equal
    // counts of the kind, the one with the fewest humans overall comes first.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto* a, const auto* b) { return a->TotalHumansToSpawn() < b->TotalHumansToSpawn(); });
    std::erase_if(candidates, [](const auto* town) { return town->IsMaxHumans(); });
    if (candidates.empty())
        throw hm::core::InvalidOperationException(humanData.spawnInLockArea ? "failed to find town with lock area to spawn"
                                                                            : "failed to find town with free area to spawn");
    if (humanData.alonePosition) {
        std::stable_sort(candidates.begin(), candidates.end(), [&unitType](const auto* a, const auto* b) {
            return a->GetTotalHumansToSpawnByType(unitType) < b->GetTotalHumansToSpawnByType(unitType);
        });
    } else {
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto* a, const auto* b) { return a->LoadPercent() < b->LoadPercent(); });
        // The random keys decide the order, and the load order matters just for equal keys.
        ShuffleStable(candidates);
    }
    LevelGeneratorElementSpawnData& town = *candidates.front();
    // One entry per unit asset: a town chosen again for the same unit raises the existing count.
    auto entry = std::find_if(town.spawnPoints.begin(), town.spawnPoints.end(),
                              [&](const LevelGeneratorElementHumanData& e) { return e.unit == humanData.unit; });
    if (entry == town.spawnPoints.end()) {
        // Mixes the earlier entries before the new one goes to the end. Both steps can invalidate
        // the iterator, so it is taken again afterwards.
        ShuffleStable(town.spawnPoints);
        town.spawnPoints.push_back({.unit = humanData.unit, .unitToSpawn = 0});
        entry = std::prev(town.spawnPoints.end());
    }
    ++entry->unitToSpawn;
}

}  // namespace BWK::Hollowmere::Scripts::LocationGenerator
