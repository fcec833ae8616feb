#pragma once
// How many humans of one kind each element of a generated town (a "town" here) should get,
// within each element's humansMinCount .. humansMaxCount, in elements with a lock area (a
// collider on layer 10) or without one, each human either alone (the town with the fewest of
// its kind) or spread at random (ties to the lower load). Places nothing itself; nothing in the
// game calls it yet.
//
//   LevelGeneratorLocationHumanData request{.unit = &police, .count = 4, .spawnInFreeArea = true};
//   std::vector<LevelGeneratorElementSpawnData> towns =
//       LocationGeneratorSpawnDataGenerator::Generate(control.Elements(), request, "Police");
//
// Throws InvalidOperationException "this.elements == null || this.elements.Length == 0" for no
// elements, and "failed to find town with lock area to spawn" (lock areas asked) or "failed to
// find town with free area to spawn" when no town has room; the towns filled so far keep their
// counts and `LeftToSpawn` its value at the throw. Random keys come from the engine's shared
// generator (hm::core::Random). Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/field/location/LocationGeneratorElement.h"
#include "platform/engine/scene/Ref.h"

namespace BWK::Hollowmere::Scripts::LocationGenerator {

struct LevelGeneratorLocationHumanData {
    const LocationGeneratorUnitAsset* unit = nullptr;
    std::int32_t count = 0;        // humans to place
    std::int32_t LeftToSpawn = 0;  // still to place while the distribution runs
    bool alonePosition = false;
    bool spawnInLockArea = false;
    bool spawnInFreeArea = false;
};

struct LevelGeneratorElementHumanData {
    const LocationGeneratorUnitAsset* unit = nullptr;  // none: points reserved for other kinds
    std::int32_t unitToSpawn = 0;
};

struct LevelGeneratorElementSpawnData {
    static constexpr int kLockAreaLayer = 10;

    hm::engine::Ref<LocationGeneratorElementReference> reference{};
    std::vector<LevelGeneratorElementHumanData> spawnPoints{};

    std::int32_t TotalHumansToSpawn() const;
    bool IsMaxHumans() const;
    // (total - min) / (max - min) within [0, 1]; 0 when min equals max.
    float LoadPercent() const;
    bool HumansCountUnderMinLimit() const;
    // An active collider on layer 10 on the element's copy or below it.
    bool HasLockArea() const;
    std::int32_t GetTotalHumansToSpawnByType(const std::string& unitType) const;

private:
    std::int32_t MinCount() const;
    std::int32_t MaxCount() const;
};

class LocationGeneratorSpawnDataGenerator {
public:
    using Elements = std::vector<hm::engine::Ref<LocationGeneratorElementReference>>;
    using Towns = std::vector<LevelGeneratorElementSpawnData>;

    static Towns Generate(const Elements& elements, LevelGeneratorLocationHumanData& humanData,
                          const std::string& unitType);
    static void GenerateHumanInElements(Towns& towns, LevelGeneratorLocationHumanData& humanData,
                                        const std::string& unitType);
};

}  // namespace BWK::Hollowmere::Scripts::LocationGenerator
