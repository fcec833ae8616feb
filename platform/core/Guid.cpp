/*
 * Writes random 128-bit identifiers as text and checks whether a text has that shape. NewGuid
 * draws two words from one process-wide generator and passes them to FormatGuidV4; SeedGuids
 * reseeds that same generator, so it fixes the draws that follow.
 */
#include "platform/core/Guid.h"

#include <random>

namespace hm::core {
namespace {

// Seeded on first use; random_device gives 32 bits a call, so two draws make up the 64-bit seed.
std::mt19937_64& Engine() {
    static std::mt19937_64 engine{(static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}()};
    return engine;
}

}  // namespace

std::string FormatGuidV4(std::uint64_t high, std::uint64_t low) {
    high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
    low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;    // RFC 4122 variant
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    auto put = [&](std::uint64_t bits, int nibbles) {
        // Highest nibble first; bits above the asked count are left out, so put(high, 4) writes
        // just the low 16 bits.
        for (int i = nibbles - 1; i >= 0; --i) text += hex[(bits >> (i * 4)) & 0xF];
    };
    put(high >> 32, 8);
    text += '-';
    put(high >> 16, 4);
    text += '-';
    put(high, 4);
    text += '-';
    put(low >> 48, 4);
    text += '-';
    put(low, 12);
    return text;
}

std::string NewGuid() {
    auto& engine = Engine();
    // Separate statements fix the draw order, which function arguments would leave unspecified.
    const std::uint64_t high = engine();
    const std::uint64_t low = engine();
    return FormatGuidV4(high, low);
}

void SeedGuids(std::uint64_t seed) { Engine().seed(seed); }

// Checks length, dashes and lower-case hex digits; the version and variant digits are not looked
// at.
bool IsGuidText(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace hm::core
