#pragma once
// Random (version 4) GUIDs in their 36-character lower-case text form,
// e.g. "3f2504e0-4f89-41d3-9a0c-0305e82c3301".

#include <cstdint>
#include <string>

namespace hm::core {

std::string NewGuid();
// The text form of the given 128 bits, with the version and variant bits set.
std::string FormatGuidV4(std::uint64_t high, std::uint64_t low);
// Makes `NewGuid` repeatable; for tests.
void SeedGuids(std::uint64_t seed);
bool IsGuidText(const std::string& text);

}  // namespace hm::core
