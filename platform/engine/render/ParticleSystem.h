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

#include <deque>
#include <optional>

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

    const std::deque<Emitted>& Emits() const { return emits_; }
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
    std::deque<Emitted> emits_;
    long long total_ = 0;
};

}  // namespace hm::engine
