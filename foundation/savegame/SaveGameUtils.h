#pragma once
// Helpers of the saved-game store: the run-time stamp and the cloud blob codec.
//
// The blob is the record stream a .NET-style binary formatter writes for a generic
// string-to-string dictionary: header, the dictionary class record (Version, Comparer, HashSize
// and, once it has held an entry, KeyValuePairs), the comparer record, the pair array, message
// end. `ParseByteArray` reads exactly that shape and nothing else: the blob comes from outside,
// so every length and count is checked against the bytes present and anything unexpected
// throws `hm::core::FormatException` (the caller then takes the failed-read path).
//
// Writing repeats a string by reference only for the empty string, which the original runtime
// keeps as one shared instance; every other string is written out, as fresh instances are.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/savegame/SavedGameDictionary.h"

namespace Brindlewick::Modules::SaveGame {

class SaveGameUtils {
public:
    static constexpr const char* KEY_LAST_RUN = "hwm.lastRunTime";

    // Whole seconds since 1970-01-01 00:00:00 UTC, the fraction dropped (injected clock).
    static std::int64_t GetUnixEpochTime();

    static std::vector<std::uint8_t> DataToByteArray(const SavedGameDictionary& data);
    // An empty array reads as a new empty set.
    static SavedGameDictionary ParseByteArray(std::span<const std::uint8_t> bytes);
};

}  // namespace Brindlewick::Modules::SaveGame
