#pragma once
// The battle's visual effects: one small update system per kind of unit event, each placing the
// effect template the unit's row names (UnitModel::Effects(), asset names; empty: none).
// Effects are fire-and-forget: a placed copy comes from the object pool and goes back when the
// lifetime on its template runs out (LifetimeProvider).
//
//   system                               event                        template
//   SpawnDeathEffectOnKillSystem         UnitKilledEvent              target's Death
//   SpawnDestroyEffectOnDestroySystem    UnitDestroyRequestedEvent    Destroy
//   SpawnDisableEffectOnDisableSystem    UnitDisableRequestedEvent    Disable
//   SpawnDodgeEffectOnDodgeSystem        UnitDodgedEvent              target's Dodge, 1 unit up
//   SpawnSpawnEffectOnSpawnSystem        UnitSpawnedEvent             Spawn (spawn type Unknown),
//                                                                     Resurrect (Resurrect), else none
//   SpawnSpecialEffectOnRequestSystem    SpecialEffectRequestedEvent  the request's own
//   SpawnAttackEffectOnAttackSystem      UnitAttackedEvent            attacker's SplashAttack / Attack
//   SpawnDamageEffectOnDamageSystem      UnitDamagedEvent             target's CritDamage / Damage
//   ShieldEffectSystem                   shield added / removed       Shield, on the unit's body
//   SpawnEffectOnBuffSystem              buff added / removed         (BuffEffectComponent only)
//
// Each placing system makes its root "<Kind> Effects (RUNTIME)" when it awakes (kept across scene
// loads) and destroys it with everything under it when disposed. An attack template whose root
// has a LineRenderer is a beam from the attacker's effect point to the target; a damage template
// with a ParticleSystemBatchedEmitter is instantiated once (not pooled) and only emits for every
// later hit. The systems that read destroy requests stand before the destroy rule, while their
// units still resolve. A template that fails to load is logged once and shows nothing. Ids that
// no longer resolve are skipped (the special effect names none). Main thread only.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/units/components/UnitEvents.h"
#include "platform/ecs/EntityID.h"
#include "platform/ecs/System.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/SceneTemplate.h"

namespace BWK::Hollowmere::ECS::Code::Effects {

class ParticleSystemBatchedEmitter;
namespace Events = Simulation::Events;

// The events the effect systems read; each requires the one it reads (a missing one throws
// ArgumentNullException naming the system and the field).
struct EffectSetup {
    Events::UnitKilledEvent* unitKilledEvent = nullptr;
    Events::UnitDestroyRequestedEvent* unitDestroyRequestedEvent = nullptr;
    Events::UnitDisableRequestedEvent* unitDisableRequestedEvent = nullptr;
    Events::UnitDodgedEvent* unitDodgedEvent = nullptr;
    Events::UnitSpawnedEvent* unitSpawnedEvent = nullptr;
    Events::SpecialEffectRequestedEvent* specialEffectRequestedEvent = nullptr;
    Events::UnitAttackedEvent* unitAttackedEvent = nullptr;
    Events::UnitDamagedEvent* unitDamagedEvent = nullptr;
    Events::UnitShieldAddedEvent* unitShieldAddedEvent = nullptr;
    Events::UnitShieldRemovedEvent* unitShieldRemovedEvent = nullptr;
    Events::UnitBuffAddedEvent* unitBuffAddedEvent = nullptr;
    Events::UnitBuffRemovedEvent* unitBuffRemovedEvent = nullptr;
};

using TemplatePtr = std::shared_ptr<const hm::engine::SceneTemplate>;

// The shared part: the setup, the template cache and (with a root name) the runtime root.
class EffectSystem : public hm::ecs::UpdateSystem {
public:
    void OnAwake() override;
    void Dispose() override;
    hm::engine::SceneObject* Root() const { return root_.Get(); }

protected:
    EffectSystem(const char* name, const char* rootName, EffectSetup setup) : name_(name), rootName_(rootName), setup_(setup) {}
    template <class T>
    void Require(const T* reference, const char* field) const {
        if (!reference) ThrowMissing(field);
    }
    [[noreturn]] void ThrowMissing(const char* field) const;
    // The template of an asset name; null for an empty name or one that failed to load.
    const TemplatePtr& Template(const std::string& name);
    // A pooled copy under the root.
    hm::engine::SceneObject& Place(const TemplatePtr& prefab, glm::vec3 position, glm::quat rotation);
    // Places the template `slot` picks from a live unit's effects at the unit's place (plus
    // `raise`) and rotation; nothing when the unit does not resolve or names no template.
    // Defined beside the systems that use it.
    template <class TSlot>
    void PlaceOnUnit(hm::ecs::EntityID id, TSlot slot, glm::vec3 raise = glm::vec3(0.0f));

    const char* name_;
    const char* rootName_;  // null: no root
    EffectSetup setup_;

private:
    std::unordered_map<std::string, TemplatePtr> templates_;
    hm::engine::Ref<hm::engine::SceneObject> root_;
};

class SpawnDeathEffectOnKillSystem final : public EffectSystem {
public:
    static constexpr const char* kRuntimeRootName = "Death Effects (RUNTIME)";
    explicit SpawnDeathEffectOnKillSystem(EffectSetup setup);
    void OnUpdate(float deltaTime) override;
};

class SpawnDestroyEffectOnDestroySystem final : public EffectSystem {
public:
    static constexpr const char* kRuntimeRootName = "Destroy Effects (RUNTIME)";
    explicit SpawnDestroyEffectOnDestroySystem(EffectSetup setup);
    void OnUpdate(float deltaTime) override;
};

class SpawnDisableEffectOnDisableSystem final : public EffectSystem {
public:
    static constexpr const char* kRuntimeRootName = "Disable Effects (RUNTIME)";
    explicit SpawnDisableEffectOnDisableSystem(EffectSetup setup);
    void OnUpdate(float deltaTime) override;
};

class SpawnDodgeEffectOnDodgeSystem final : public EffectSystem {
public:
    static constexpr const char* kRuntimeRootName = "Dodge Effects (RUNTIME)";
    explicit SpawnDodgeEffectOnDodgeSystem(EffectSetup setup);
    void OnUpdate(float deltaTime) override;
};

class SpawnSpawnEffectOnSpawnSystem final : public EffectSystem {
public:
    static constexpr const char* kRuntimeRootName = "Spawn Effects (RUNTIME)";
    explicit SpawnSpawnEffectOnSpawnSystem(EffectSetup setup);
    void OnUpdate(float deltaTime) override;
};

class SpawnSpecialEffectOnRequestSystem final : public EffectSystem {
public:
    static constexpr const char* kRuntimeRootName = "Special Effects (RUNTIME)";
    explicit SpawnSpecialEffectOnRequestSystem(EffectSetup setup);
    void OnUpdate(float deltaTime) override;
};

class SpawnAttackEffectOnAttackSystem final : public EffectSystem {
public:
    static constexpr const char* kRuntimeRootName = "Attack Effects (RUNTIME)";
    static constexpr const char* kNoTargetError = "Failed to get target entity for area attack";
    explicit SpawnAttackEffectOnAttackSystem(EffectSetup setup);
    void OnUpdate(float deltaTime) override;

private:
    // Whether a template's root object carries a line renderer, by template.
    std::unordered_map<const hm::engine::SceneTemplate*, bool> beams_;
};

class SpawnDamageEffectOnDamageSystem final : public EffectSystem {
public:
    static constexpr const char* kRuntimeRootName = "Damage Effects (RUNTIME)";
    explicit SpawnDamageEffectOnDamageSystem(EffectSetup setup);
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    // The shared batched emitter of each template seen, or an empty ref when it has none.
    std::unordered_map<const hm::engine::SceneTemplate*, hm::engine::Ref<ParticleSystemBatchedEmitter>> sharedEffectInstances;
};

class ShieldEffectSystem final : public EffectSystem {
public:
    explicit ShieldEffectSystem(EffectSetup setup);
    void OnUpdate(float deltaTime) override;
    void Dispose() override;
    size_t ShownCount() const { return shields_.size(); }

private:
    void Release(hm::ecs::EntityID unit);

    // The shield effect shown on each unit.
    std::unordered_map<hm::ecs::EntityID, hm::engine::Ref<hm::engine::SceneObject>> shields_;
    std::vector<hm::ecs::EntityID> gone_;  // this frame's units that went, kept to reuse its storage
};

class SpawnEffectOnBuffSystem final : public EffectSystem {
public:
    explicit SpawnEffectOnBuffSystem(EffectSetup setup);
    void OnUpdate(float deltaTime) override;
};

}  // namespace BWK::Hollowmere::ECS::Code::Effects
