/*
 * Turns each unused spawn point of a level into one spawn request, and saves and restores the
 * living units of a location. Units with a persistent guid come back through their spawn point,
 * where OnUpdate looks the guid up among the saved requests; units without one come back through
 * RespawnAllDynamicallyCreatedUnits. Both paths use ApplyOverrides to put saved position,
 * rotation, health and feature count on the request. OnAwake must run before the first OnUpdate,
 * as it builds the filter the update walks. File errors are logged and end in empty data or false,
 * while a bad location key throws.
 */
#include "battle/field/spawn/UnitSpawnPointUseSystem.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <vector>

#include "battle/field/spawn/SceneStateFile.h"
#include "battle/field/spawn/UnitSpawnPoints.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitHealthComponents.h"
#include "battle/units/components/UnitMarkers.h"
#include "meta/models/units/UnitModel.h"
#include "platform/engine/Engine.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/scene/Transform.h"

namespace BWK::Hollowmere::ECS::Code::UnitSpawn {

using Args = Simulation::Events::UnitSpawnRequestedEventArgs;

void UnitSpawnPointUseSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.unitSpawnRequestedEvent =
        &Skerrow::Globals::ScriptableGlobal<Simulation::Events::UnitSpawnRequestedEvent>::Read(reader, "unitSpawnRequestedEvent");
    if (reader.Has("location"))
        setup_.location = &Skerrow::Globals::ScriptableGlobal<Skerrow::Globals::GlobalVariableString>::Read(reader, "location");
}

void UnitSpawnPointUseSystem::OnAwake() {
    if (setup_.unitSpawnRequestedEvent == nullptr)
        throw hm::core::InvalidOperationException("UnitSpawnPointUseSystem needs its unitSpawnRequestedEvent");
    // The used marker takes a point out of this filter, which is how each point gets handled only
    // once.
    pointsFilter_ = &World().With<UnitSpawnPointComponent>().Without<UnitSpawnPointUsedMarker>().Build();
}

// On a type mismatch the request is left as it was, so a spawn point still spawns its own unit
// with the level's values and none of the saved ones.
void UnitSpawnPointUseSystem::ApplyOverrides(Args& request, const SerializedUnitSpawnRequest& saved) {
    if (saved.unitType != request.unitType) {
        hm::core::Log::Error("UnitSpawnPointUseSystem", "SpawnUnit unitType mismatch");
        return;
    }
    request.spawnPoint = saved.position;
    request.rotation = saved.rotation;
    request.featureCountOverride = saved.featureCount;
    request.healthOverride = saved.health;
}

void UnitSpawnPointUseSystem::OnUpdate(float) {
    std::vector<std::shared_ptr<Simulation::PersistentEvent>> endFrameActions;
    // A copy, because adding the used marker below changes what the filter matches while the loop
    // runs.
    const std::vector<hm::ecs::Entity> pending(pointsFilter_->begin(), pointsFilter_->end());
    for (hm::ecs::Entity entity : pending) {
        const UnitSpawnPointComponent& point = entity.Get<UnitSpawnPointComponent>();
        // An event without listeners is treated like no event: it is neither passed on with the
        // request nor invoked for a dead unit.
        const bool hasListener = point.unitDestroyEvent && point.unitDestroyEvent->GetPersistentEventCount() > 0;
        if (const hm::engine::SceneObject* object = point.vantorTransform.Get()) {
            const hm::engine::Transform& transform = object->GetTransform();
            // An empty optional leaves that value open: the rotation when the point does not fix
            // it, and the feature count when it is 0.
            Args request{.unitType = point.unitType,
                         .spawnPoint = transform.Position(),
                         .rotation = point.fixedRotation ? std::optional<glm::quat>(transform.Rotation()) : std::nullopt,
                         .customPrefab = point.customPrefab,
                         .healthOverride = std::nullopt,
                         .featureCountOverride =
                             point.featureCount != 0 ? std::optional<std::int32_t>(point.featureCount) : std::nullopt,
                         .destroyEvent = hasListener ? point.unitDestroyEvent : nullptr,
                         .allowSpawnInNonWalkableArea = false,
                         .spawnType = Args::SpawnType::LevelLoad,
                         .isRankBonusUnit = false,
                         .persistentGuid = point.persistentGuid};
            bool spawn = true;
            // With no saved requests every point spawns as the level defines it. Once there are
            // some, a point whose guid is missing from them stays empty, while a point without a
            // guid still spawns.
            if (!point.persistentGuid.empty() && !persistentSpawnRequests_.empty()) {
                const auto saved = persistentSpawnRequests_.find(point.persistentGuid);
                if (saved == persistentSpawnRequests_.end()) {
                    spawn = false;  // its unit had died before the save
                    // The unit will not spawn and so cannot die again, yet whatever listens for
                    // its death must still hear of it.
                    if (hasListener) endFrameActions.push_back(point.unitDestroyEvent);
                } else {
                    ApplyOverrides(request, saved->second);
                }
            }
            if (spawn) setup_.unitSpawnRequestedEvent->NextFrame(std::move(request));
        }
        // Added even when the scene object is gone or the unit was dead, so the point is not
        // looked at again next frame.
        entity.Add<UnitSpawnPointUsedMarker>();
    }
    // Run after the loop, when all pending points are marked, so a listener cannot disturb the
    // walk. The shared pointers keep the events alive until then.
    for (const auto& action : endFrameActions) action->Invoke();
}

// ---- The scene-state file ----

namespace {

constexpr const char* kTag = "UnitSpawnPointUseSystem";

}  // namespace

// Plain ASCII ranges keep the result independent of the locale. "level_2-b" passes, while "../x"
// fails at its first character because dots and slashes are not allowed.
bool UnitSpawnPointUseSystem::IsValidLocationKey(const std::string& key) {
    if (key.empty()) return false;
    for (const char c : key) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_' && c != '-') return false;
    }
    return true;
}

// Without a location variable the key is empty and this throws, so a caller must be ready for
// that. The key "harbor" gives scene_state_harbor.bin in the chosen folder.
std::filesystem::path UnitSpawnPointUseSystem::GetSavesFilePath() const {
    const std::string key = setup_.location ? setup_.location->Value() : std::string();
    // The key becomes part of a file name: nothing that could leave the folder.
    if (!IsValidLocationKey(key))
        throw hm::core::ArgumentException("The location key '" + key +
                                          "' may only hold letters, digits, '_' and '-' to name a scene state file");
    const std::filesystem::path folder = setup_.persistentDataPath.empty()
                                             ? hm::engine::Engine::Instance().GetApplication().PersistentDataPath()
                                             : setup_.persistentDataPath;
    return folder / ("scene_state_" + key + ".bin");
}

// A file that does not exist yields empty data without a log line, as before a first save. Other
// failures, including a format error from ReadSceneState, are logged and yield the same empty
// data, so the caller cannot tell the cases apart.
SerializedUnitSpawnData UnitSpawnPointUseSystem::LoadPersistentRequests(const std::filesystem::path& file) {
    try {
        std::error_code error;
        if (!std::filesystem::exists(file, error)) return {};
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (error) throw hm::core::InvalidOperationException("cannot size it: " + error.message());
        // Checked before reading, so an oversized file is never pulled into memory.
        if (size > kMaxFileBytes)
            throw hm::core::FormatException(std::to_string(size) + " bytes is more than a scene state holds");
        std::ifstream in(file, std::ios::binary);
        if (!in) throw hm::core::InvalidOperationException("cannot open it");
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) throw hm::core::InvalidOperationException("cannot read it");
        return ReadSceneState(bytes);
    } catch (const std::exception& e) {
        hm::core::Log::Error(kTag, "Cannot read the scene state '" + file.string() + "', using empty data: " + e.what());
        return {};
    }
}

// Writes a temporary file beside the target and renames it over the old one, so a failure halfway
// leaves the previous save whole. Both paths share a folder, which keeps the rename within one
// file system.
bool UnitSpawnPointUseSystem::SavePersistentRequests(const std::filesystem::path& file, const SerializedUnitSpawnData& data) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    try {
        const std::vector<std::uint8_t> bytes = WriteSceneState(data);
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            if (!out) throw hm::core::InvalidOperationException("cannot create '" + temporary.string() + "'");
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            // Pushes buffered bytes out first, so that a full disk shows in the stream state
            // checked next.
            out.flush();
            if (!out) throw hm::core::InvalidOperationException("cannot write '" + temporary.string() + "'");
        }
        std::error_code error;
        // The block above has closed the stream by now; Windows may refuse to rename a file that
        // is still open.
        std::filesystem::rename(temporary, file, error);
        if (error) throw hm::core::InvalidOperationException("cannot put it in place: " + error.message());
        return true;
    } catch (const std::exception& e) {
        hm::core::Log::Error(kTag, "Cannot save the scene state '" + file.string() + "': " + e.what());
        std::error_code ignored;  // the old file stays; only our own temporary goes
        std::filesystem::remove(temporary, ignored);
        return false;
    }
}

// Takes only units that have all three components and no dead marker. Leaving the dead out
// matters: OnUpdate reads a missing guid as a unit that died.
std::vector<SerializedUnitSpawnRequest> UnitSpawnPointUseSystem::CreateSerializedRequestsFromWorld(hm::ecs::World& world) {
    using namespace Simulation::Components;
    std::vector<SerializedUnitSpawnRequest> records;
    hm::ecs::Filter& units = world.With<UnitComponent, TransformComponent, HealthComponent>()
                                 .Without<Simulation::Markers::UnitDeadMarker>()
                                 .Build();
    for (hm::ecs::Entity entity : units) {
        const UnitComponent& unit = entity.Get<UnitComponent>();
        const TransformComponent& transform = entity.Get<TransformComponent>();
        // A unit without a model is saved with an empty type. The flag hasGuid follows from the
        // guid, so the two always agree in these records.
        records.push_back({.unitType = unit.model ? unit.model->Key() : std::string(),
                           .guid = unit.persistentGuid,
                           .hasGuid = !unit.persistentGuid.empty(),
                           .position = transform.position,
                           .rotation = transform.rotation,
                           .health = entity.Get<HealthComponent>().health,
                           .featureCount = unit.featureCount});
    }
    return records;
}

void UnitSpawnPointUseSystem::RespawnAllDynamicallyCreatedUnits(const std::vector<SerializedUnitSpawnRequest>& requests) {
    if (setup_.unitSpawnRequestedEvent == nullptr) return;
    for (const SerializedUnitSpawnRequest& saved : requests) {
        // Units with a guid belong to a spawn point, and requesting them here as well would spawn
        // them twice.
        if (saved.hasGuid) continue;
        Args request{.unitType = saved.unitType, .spawnType = Args::SpawnType::LevelLoad};
        // The types match by construction, since the request was just given the saved type, so the
        // overrides are applied each time.
        ApplyOverrides(request, saved);
        setup_.unitSpawnRequestedEvent->NextFrame(std::move(request));
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::UnitSpawn
