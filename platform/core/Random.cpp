/*
 * Supplies random numbers through one global access point, from a Mersenne engine or from scripted
 * lists. The ranged overloads reduce to the virtual Value() and Range(n), so a generator
 * implements just those two. Rng() hands out the override while one is set, else a default
 * generator built on first use.
 */
#include "platform/core/Random.h"

#include <algorithm>
#include <limits>

namespace hm::core {
namespace {

IRandom* g_override = nullptr;

MersenneRandom& DefaultRandom() {
    static MersenneRandom random;
    return random;
}

}  // namespace

int IRandom::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Width in 64 bits: INT_MIN..INT_MAX does not fit an int.
    const long long width = static_cast<long long>(maxExclusive) - min;
    if (width > std::numeric_limits<int>::max()) {
        // Value() can return exactly 1, so scaling by width - 1 keeps the top result at
        // maxExclusive - 1.
        return static_cast<int>(min + static_cast<long long>(Value() * static_cast<double>(width - 1)));
    }
    return min + Range(static_cast<int>(width));
}

float IRandom::Range(float min, float max) { return min + (max - min) * Value(); }

float MersenneRandom::Value() {
    // 2^24 + 1 evenly spaced steps, so both 0 and 1 can come out exactly.
    constexpr std::uint32_t steps = 1u << 24;
    std::uniform_int_distribution<std::uint32_t> dist(0, steps);
    return static_cast<float>(dist(engine_)) / static_cast<float>(steps);
}

int MersenneRandom::Range(int n) {
    if (n <= 0) return 0;
    std::uniform_int_distribution<int> dist(0, n - 1);
    return dist(engine_);
}

float ScriptedRandom::Value() {
    if (values_.empty()) return 0.0f;
    const float v = values_[std::min(nextValue_, values_.size() - 1)];
    if (nextValue_ < values_.size()) ++nextValue_;
    return v;
}

int ScriptedRandom::Range(int n) {
    if (n <= 0) return 0;
    // With no ints scripted, this uses up a scripted float: for n = 4, 0.5 gives 2, and 1.0 gives
    // 4, clamped to 3.
    if (ints_.empty()) return std::clamp(static_cast<int>(Value() * static_cast<float>(n)), 0, n - 1);
    const int v = ints_[std::min(nextInt_, ints_.size() - 1)];
    if (nextInt_ < ints_.size()) ++nextInt_;
    return std::clamp(v, 0, n - 1);
}

IRandom& Rng() { return g_override ? *g_override : DefaultRandom(); }
void SetRng(IRandom* random) { g_override = random; }

// Saving the previous override, null included, lets scopes nest as long as they end in reverse
// order.
ScopedRng::ScopedRng(IRandom& random) : saved_(g_override) { g_override = &random; }
ScopedRng::~ScopedRng() { g_override = saved_; }

}  // namespace hm::core
