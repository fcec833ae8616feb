#pragma once
// Injectable random numbers. Rules draw from `Rng()`; tests install a seeded `MersenneRandom`
// or a `ScriptedRandom` with `ScopedRng`.

#include <cstdint>
#include <random>
#include <vector>

namespace hm::core {

class IRandom {
public:
    virtual ~IRandom() = default;
    // A float in [0, 1], both ends included.
    virtual float Value() = 0;
    // An int in [0, n); 0 when n <= 0.
    virtual int Range(int n) = 0;

    // An int in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // A float in [min, max], both ends included.
    float Range(float min, float max);
};

class MersenneRandom final : public IRandom {
public:
    explicit MersenneRandom(std::uint32_t seed = std::random_device{}()) : engine_(seed) {}
    float Value() override;
    int Range(int n) override;
    using IRandom::Range;
    void Seed(std::uint32_t seed) { engine_.seed(seed); }

private:
    std::mt19937 engine_;
};

// Hands out the given values in turn, then repeats the last; for tests.
class ScriptedRandom final : public IRandom {
public:
    ScriptedRandom(std::vector<float> values, std::vector<int> ints = {}) : values_(std::move(values)), ints_(std::move(ints)) {}
    float Value() override;
    // The next scripted int, clamped into [0, n).
    int Range(int n) override;
    using IRandom::Range;

private:
    std::vector<float> values_;
    std::vector<int> ints_;
    size_t nextValue_ = 0;
    size_t nextInt_ = 0;
};

IRandom& Rng();
// Not owned; nullptr restores the default generator.
void SetRng(IRandom* random);

class ScopedRng {
public:
    explicit ScopedRng(IRandom& random);
    ~ScopedRng();
    ScopedRng(const ScopedRng&) = delete;
    ScopedRng& operator=(const ScopedRng&) = delete;

private:
    IRandom* saved_;
};

}  // namespace hm::core
