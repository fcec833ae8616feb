#pragma once
// The city's constructions as scene objects.
//
//   ConstructionSpawnPointsProvider  one group of construction slots: its own transform and every
//       transform below it, in hierarchy order {"type": "ConstructionSpawnPointsProvider"}
//       (or "vantorTransforms": [paths below it]); keeps an entity with
//       ConstructionSpawnPointsComponent while it lives
//   ConstructionProvider             on a construction template: keeps an entity with
//       ConstructionComponent while it lives, and marks it selected when its button is tapped
//       {"type": "ConstructionProvider", "colliderButton": "", "renderers": ["Body", "Roof"],
//        "lockMaterial": "materials/ConstructionLocked", "unlockMaterial": "materials/ConstructionUnlocked"}
//       (paths below the template's root, "" the root; without "colliderButton" and "renderers"
//       the button on its own object and every renderer below it)
//   ConstructionInfo                 on the info template placed over each construction: where
//       its name, lock badge and progress bar stand {"type": "ConstructionInfo",
//       "nameTransform": "Name", "lockTransform": "Lock", "progressTransform": "Progress"}
//       (each may be left out)
//
// The city's systems over these are in ConstructionSpawnSystems.h.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/field/levelmap/ColliderButton.h"
#include "foundation/globals/GlobalEvents.h"
#include "foundation/globals/InlineVariable.h"
#include "platform/core/Connection.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Construction {

class ConstructionInfo final : public hm::engine::Component {
public:
    hm::engine::Ref<hm::engine::SceneObject> nameTransform{};
    hm::engine::Ref<hm::engine::SceneObject> lockTransform{};
    hm::engine::Ref<hm::engine::SceneObject> progressTransform{};

    void Load(hm::engine::ComponentReader& reader) override;
};

struct ConstructionComponent {
    hm::engine::Ref<hm::engine::BoxCollider> collider{};
    hm::engine::Ref<ConstructionInfo> constructionInfo{};
    std::vector<hm::engine::Ref<hm::engine::Renderer>> renderers{};
    std::shared_ptr<const hm::engine::Material> lockMaterial{};
    std::shared_ptr<const hm::engine::Material> unlockMaterial{};
    // The badge flag: new for every placement, shared with the spawn system's key map.
    std::shared_ptr<Skerrow::InlineVariable<bool>> notification{};
    std::string constructionType{};  // the construction key
};

struct ConstructionSelectedMarker {};

struct ConstructionSpawnPointsComponent {
    std::vector<hm::engine::Ref<hm::engine::SceneObject>> vantorTransforms{};
};

struct ConstructionSpawnPointUsedMarker {};

class ConstructionProvider final : public hm::engine::Component {
public:
    // The construction's entity; null before Awake and after OnDestroy.
    hm::ecs::Entity Entity() const { return entity_; }
    hm::engine::Ref<Simulation::ColliderButton> colliderButton{};

    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ConstructionComponent defaults_;
    std::vector<std::string> rendererPaths_;
    bool renderersGiven_ = false;
    bool buttonGiven_ = false;
    hm::ecs::Entity entity_{};
    hm::core::Connection click_;
};

class ConstructionSpawnPointsProvider final : public hm::engine::Component {
public:
    hm::ecs::Entity Entity() const { return entity_; }
    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<std::string> paths_;
    bool transformsGiven_ = false;
    hm::ecs::Entity entity_{};
};

// A construction to place at a slot, read one frame after it was raised.
struct ConstructionSpawnRequestedEventArgs {
    std::string constructionType{};
    glm::vec3 spawnPoint{0.0f};
    std::optional<glm::quat> rotation{};
    std::string customPrefab{};  // a template's asset name; empty: the row's own
    hm::engine::Ref<hm::engine::SceneObject> spawnPointObject{};
};

class ConstructionSpawnRequestedEvent final
    : public Skerrow::Globals::NextFrameEvent<ConstructionSpawnRequestedEventArgs> {
public:
    using Args = ConstructionSpawnRequestedEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

}  // namespace BWK::Hollowmere::ECS::Code::Construction
