#pragma once
// The particle stand-in: nothing is simulated; every emission is recorded (where, how many,
// when), and the world drawing shows recent emissions as fading dots so effects can be watched.
//
// `Emit(count)` emits at the system's own position; `Emit(params, count)` at a given position in
// the system's simulation space (local: the system's transform, custom: another transform, world).
// The emission shape's radius spreads the drawn dots around that point.
// Asset fields: "simulationSpace" ("local", "world"), "startSize" (1), "startColor" ([1, 1, 1]),
// "lifetime" (1, seconds a drawn dot lasts), "shapeRadius" (0), "playOnAwake" (true), "burst" (0,
// particles emitted each time the system is enabled while playOnAwake is set: a pooled one-shot
// effect shows its burst every time it is taken from the pool).

#include <cstddef>
#include <iterator>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/render/Drawable.h"
#include "platform/engine/scene/Ref.h"

namespace hm::engine {

class ParticleSystem : public Drawable {
public:
    ParticleSystem() : Drawable(Kind::Particles) {}

    static constexpr size_t kKeptEmits = 256;  // older records are dropped

    enum class SimulationSpace { Local, World, Custom };

    struct EmitParams {
        std::optional<glm::vec3> position{};  // in the simulation space; the system's origin when empty
        std::optional<glm::vec4> startColor{};
        std::optional<float> startSize{};
    };

    struct Emitted {
        glm::vec3 worldPosition{0.0f};
        int count = 0;
        float size = 1.0f;
        glm::vec4 color{1.0f};
        double time = 0.0;  // seconds of real frame time when emitted
        long long frame = 0;
    };

    // The last kKeptEmits records, oldest first, in storage taken at the first emission and kept:
    // a system that emits every frame allocates nothing once it has.
    class EmitRecord {
    public:
        class Iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Emitted;
            using difference_type = std::ptrdiff_t;
            using pointer = const Emitted*;
            using reference = const Emitted&;

            Iterator() = default;
            Iterator(const EmitRecord* record, size_t at) : record_(record), at_(at) {}
            const Emitted& operator*() const { return (*record_)[at_]; }
            const Emitted* operator->() const { return &(*record_)[at_]; }
            Iterator& operator++() {
                ++at_;
                return *this;
            }
            Iterator operator++(int) {
                Iterator before = *this;
                ++at_;
                return before;
            }
            friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

        private:
            const EmitRecord* record_ = nullptr;
            size_t at_ = 0;
        };

        size_t size() const { return items_.size(); }
        bool empty() const { return items_.empty(); }
        const Emitted& operator[](size_t i) const { return items_[(oldest_ + i) % items_.size()]; }
        const Emitted& front() const { return (*this)[0]; }
        const Emitted& back() const { return (*this)[items_.size() - 1]; }
        Iterator begin() const { return {this, 0}; }
        Iterator end() const { return {this, items_.size()}; }
        // Past kKeptEmits, the oldest record gives way.
        void push_back(const Emitted& e);
        void clear() {
            items_.clear();
            oldest_ = 0;
        }

    private:
        std::vector<Emitted> items_;
        size_t oldest_ = 0;
    };

    void Emit(int count);
    void Emit(const EmitParams& params, int count);
    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    void Clear() { emits_.clear(); }

    SimulationSpace GetSimulationSpace() const { return space_; }
    void SetSimulationSpace(SimulationSpace space) { space_ = space; }
    Transform* CustomSimulationSpace() const;
    void SetCustomSimulationSpace(Transform* space);
    // The world point of a point in the simulation space, and back.
    glm::vec3 ToWorld(glm::vec3 simulationPoint) const;
    glm::vec3 FromWorld(glm::vec3 worldPoint) const;

    float StartSizeMultiplier() const { return startSize_; }
    void SetStartSizeMultiplier(float size) { startSize_ = size; }
    glm::vec4 StartColor() const { return startColor_; }
    float Lifetime() const { return lifetime_; }
    float ShapeRadius() const { return shapeRadius_; }
    int Burst() const { return burst_; }

    const EmitRecord& Emits() const { return emits_; }
    long long TotalEmitted() const { return total_; }

    void Load(ComponentReader& reader) override;

protected:
    void OnEnable() override;

private:
    SimulationSpace space_ = SimulationSpace::Local;
    Ref<SceneObject> customSpace_;
    float startSize_ = 1.0f;
    glm::vec4 startColor_{1.0f};
    float lifetime_ = 1.0f;
    float shapeRadius_ = 0.0f;
    bool playOnAwake_ = true;
    int burst_ = 0;
    bool playing_ = false;
    EmitRecord emits_;
    long long total_ = 0;
};

}  // namespace hm::engine
