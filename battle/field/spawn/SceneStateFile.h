#pragma once
// The scene-state file: every living unit of a location, to restore it later (version 3).
// Little-endian; a string is its UTF-8 byte count in 7-bit groups (low group first, the high bit
// set on every byte but the last) and then the bytes; a bool is one byte, 0 or 1. Bytes after
// the last record are ignored.
//
//   int32 version (3) | string scene | int32 count | count x record
//   record: string unitType | bool hasGuid | string guid (only with hasGuid)
//           | float32 position x, y, z | float32 rotation x, y, z, w | float32 health | int32 featureCount
//
// The file is outside input. ReadSceneState throws hm::core::FormatException naming what is
// wrong and where: a cut file, a string length or a record count that the rest of the file
// cannot hold, a length in more than five groups or above int32, a bool other than 0 or 1.
// Another version is not an error: it reads as empty data.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "battle/field/spawn/UnitSpawnPointUseSystem.h"

namespace BWK::Hollowmere::ECS::Code::UnitSpawn {

std::vector<std::uint8_t> WriteSceneState(const SerializedUnitSpawnData& data);
SerializedUnitSpawnData ReadSceneState(std::span<const std::uint8_t> bytes);

}  // namespace BWK::Hollowmere::ECS::Code::UnitSpawn
