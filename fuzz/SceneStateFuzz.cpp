// The scene-state file lies in the data folder where anything may have written it: any bytes
// must either be rejected with a FormatException or read as data that writes back and reads
// again to the same data (floats compared by their bits: a NaN in the file stays that NaN).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "battle/field/spawn/SceneStateFile.h"
#include "platform/core/Exceptions.h"

using BWK::Hollowmere::ECS::Code::UnitSpawn::ReadSceneState;
using BWK::Hollowmere::ECS::Code::UnitSpawn::SerializedUnitSpawnData;
using BWK::Hollowmere::ECS::Code::UnitSpawn::SerializedUnitSpawnRequest;
using BWK::Hollowmere::ECS::Code::UnitSpawn::WriteSceneState;

namespace {

bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

bool Same(const SerializedUnitSpawnRequest& a, const SerializedUnitSpawnRequest& b) {
    return a.unitType == b.unitType && a.hasGuid == b.hasGuid && a.guid == b.guid && Same(a.position.x, b.position.x) &&
           Same(a.position.y, b.position.y) && Same(a.position.z, b.position.z) && Same(a.rotation.x, b.rotation.x) &&
           Same(a.rotation.y, b.rotation.y) && Same(a.rotation.z, b.rotation.z) && Same(a.rotation.w, b.rotation.w) &&
           Same(a.health, b.health) && a.featureCount == b.featureCount;
}

bool Same(const SerializedUnitSpawnData& a, const SerializedUnitSpawnData& b) {
    if (a.Scene != b.Scene || a.Requests.size() != b.Requests.size()) return false;
    for (std::size_t i = 0; i < a.Requests.size(); ++i)
        if (!Same(a.Requests[i], b.Requests[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SerializedUnitSpawnData read;
    try {
        read = ReadSceneState(std::span<const std::uint8_t>(data, size));
    } catch (const hm::core::FormatException&) {
        return 0;
    }
    const std::vector<std::uint8_t> written = WriteSceneState(read);
    const SerializedUnitSpawnData again = ReadSceneState(written);
    if (!Same(again, read) || WriteSceneState(again) != written) std::abort();
    return 0;
}
