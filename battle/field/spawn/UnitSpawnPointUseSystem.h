#pragma once
// Turns every scene-placed spawn point into one unit spawn request, on the first frame it sees
// the point: spawn type LevelLoad, the point's position, its rotation only with fixedRotation,
// its feature count unless 0, its destroy event only when the scene set up a listener, its id.
// The point is then marked used, so each point spawns once per scene load.
//
//   {"type": "UnitSpawnPointUseSystem", "unitSpawnRequestedEvent": "globals/UnitSpawnRequestedEvent"}
//
// Saved requests (SetPersistentRequests, keyed by a point's id) replace what a point spawns: a
// point whose id has no saved record spawns nothing and its destroy event is invoked at the end
// of the update, as if its unit had died; a record of another unit type logs
// "SpawnUnit unitType mismatch" and is ignored. The game saves none, so points spawn as placed.
//
// The scene-state file (SceneStateFile.h) can record every living unit of a location and bring
// it back; nothing in the game calls it yet. It is "scene_state_<location key>.bin" in the
// persistent data folder; a key with anything but letters, digits, "_" and "-" has no file
// (GetSavesFilePath throws ArgumentException). Loading never throws: a missing file, another
// version, or any read error (logged, naming the file) gives empty data. Saving writes a
// temporary file beside it and renames it over the old one, so a failed save (logged) leaves the
// old file as it was and no partial file behind.

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/units/components/UnitEvents.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::UnitSpawn {

struct SerializedUnitSpawnRequest {
    std::string unitType{};
    std::string guid{};  // empty: the unit came from no spawn point
    bool hasGuid = false;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float health = 0.0f;
    std::int32_t featureCount = 0;
    Simulation::Events::UnitSpawnRequestedEventArgs::SpawnType spawnType =
        Simulation::Events::UnitSpawnRequestedEventArgs::SpawnType::LevelLoad;  // not saved
};

struct SerializedUnitSpawnData {
    std::string Scene{};
    std::vector<SerializedUnitSpawnRequest> Requests{};
};

class UnitSpawnPointUseSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr std::int32_t PERSISTENT_FILE_VERSION = 3;
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;  // a bigger file is not ours: empty data
    using SerializedUnitSpawnData = UnitSpawn::SerializedUnitSpawnData;

    struct Setup {
        Simulation::Events::UnitSpawnRequestedEvent* unitSpawnRequestedEvent = nullptr;
        Skerrow::Globals::GlobalVariableString* location = nullptr;  // the current location's key
        std::filesystem::path persistentDataPath{};  // empty: the application's
    };
    UnitSpawnPointUseSystem() = default;
    explicit UnitSpawnPointUseSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    void SetPersistentRequests(std::unordered_map<std::string, SerializedUnitSpawnRequest> requests) {
        persistentSpawnRequests_ = std::move(requests);
    }

    // The saved record's position, rotation, feature count and health, when its unit type matches.
    static void ApplyOverrides(Simulation::Events::UnitSpawnRequestedEventArgs& request,
                               const SerializedUnitSpawnRequest& saved);

    static SerializedUnitSpawnData LoadPersistentRequests(const std::filesystem::path& file);
    // False when the file could not be written (logged); the old file is then untouched.
    static bool SavePersistentRequests(const std::filesystem::path& file, const SerializedUnitSpawnData& data);
    // One record per living unit (UnitComponent, TransformComponent, HealthComponent, not dead).
    static std::vector<SerializedUnitSpawnRequest> CreateSerializedRequestsFromWorld(hm::ecs::World& world);
    // Requests again, as LevelLoad spawns, the units that came from no spawn point.
    void RespawnAllDynamicallyCreatedUnits(const std::vector<SerializedUnitSpawnRequest>& requests);
    std::filesystem::path GetSavesFilePath() const;
    static bool IsValidLocationKey(const std::string& key);

private:
    Setup setup_;
    hm::ecs::Filter* pointsFilter_ = nullptr;
    std::unordered_map<std::string, SerializedUnitSpawnRequest> persistentSpawnRequests_;
};

}  // namespace BWK::Hollowmere::ECS::Code::UnitSpawn
