/*
 * Turns emission calls into world-space records held in a ring. The count-only Emit and the burst
 * in OnEnable both go through the Emit that takes params, which settles position, size and colour
 * at the call, so moving the system later leaves stored records where they were. Play and Stop
 * only flip a flag that Emit does not consult. Load must come before OnEnable for the asset's
 * playOnAwake and burst to apply.
 */
#include "platform/engine/render/ParticleSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/SceneObject.h"

namespace hm::engine {

Transform* ParticleSystem::CustomSimulationSpace() const {
    SceneObject* o = customSpace_.Get();
    return o ? &o->GetTransform() : nullptr;
}

void ParticleSystem::SetCustomSimulationSpace(Transform* space) {
    customSpace_ = space ? &space->GetSceneObject() : nullptr;
}

glm::vec3 ParticleSystem::ToWorld(glm::vec3 p) const {
    switch (space_) {
        case SimulationSpace::Local: return GetTransform().TransformPoint(p);
        case SimulationSpace::Custom:
            if (const Transform* t = CustomSimulationSpace()) return t->TransformPoint(p);
            // With no custom transform the point is taken as already in world space.
            return p;
        case SimulationSpace::World: return p;
    }
    return p;
}

glm::vec3 ParticleSystem::FromWorld(glm::vec3 p) const {
    switch (space_) {
        case SimulationSpace::Local: return GetTransform().InverseTransformPoint(p);
        case SimulationSpace::Custom:
            if (const Transform* t = CustomSimulationSpace()) return t->InverseTransformPoint(p);
            return p;
        case SimulationSpace::World: return p;
    }
    return p;
}

void ParticleSystem::EmitRecord::push_back(const Emitted& e) {
    if (items_.size() < kKeptEmits) {
        if (items_.capacity() < kKeptEmits) items_.reserve(kKeptEmits);
        items_.push_back(e);
        return;
    }
    // When full, the new record overwrites the oldest slot and the start moves on: the 257th goes
    // to slot 0 and oldest_ becomes 1, so index 0 reads slot 1 and index 255 reads slot 0.
    items_[oldest_] = e;
    oldest_ = (oldest_ + 1) % kKeptEmits;
}

void ParticleSystem::Emit(int count) { Emit(EmitParams{}, count); }

void ParticleSystem::Emit(const EmitParams& params, int count) {
    if (count <= 0) return;
    Emitted e;
    e.worldPosition = params.position ? ToWorld(*params.position) : GetTransform().Position();
    e.count = count;
    e.size = params.startSize.value_or(startSize_);
    e.color = params.startColor.value_or(startColor_);
    // Without a current engine, time and frame stay 0.
    if (Engine* engine = Engine::Current()) {
        e.time = engine->GetTime().UnscaledTime();
        e.frame = engine->GetTime().FrameCount();
    }
    emits_.push_back(e);
    // Counts particles, not records, and Clear leaves it alone: two calls of Emit(5) add 2 records
    // and 10 here.
    total_ += count;
}

void ParticleSystem::OnEnable() {
    Drawable::OnEnable();
    if (!playOnAwake_) return;
    playing_ = true;
    if (burst_ > 0) Emit(burst_);
}

void ParticleSystem::Load(ComponentReader& reader) {
    // An absent field resets the space to local, while the fields below keep their current values.
    const std::string space = reader.String("simulationSpace", "local");
    if (space == "local")
        space_ = SimulationSpace::Local;
    else if (space == "world")
        space_ = SimulationSpace::World;
    else
        reader.Fail("simulationSpace", "expected \"local\" or \"world\", found \"" + space + "\"");
    startSize_ = reader.Float("startSize", startSize_);
    startColor_ = reader.Color("startColor", startColor_);
    lifetime_ = reader.Float("lifetime", lifetime_);
    shapeRadius_ = reader.Float("shapeRadius", shapeRadius_);
    playOnAwake_ = reader.Bool("playOnAwake", playOnAwake_);
    burst_ = reader.Int("burst", burst_);
    if (burst_ < 0) reader.Fail("burst", "must not be negative");
}

}  // namespace hm::engine
