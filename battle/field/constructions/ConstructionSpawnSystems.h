#pragma once
// The city's constructions on the map: the systems the city scene's installer runs, each a
// scriptable asset (assets/systems/<Name>.json):
//
//   ConstructionSpawnPointUseSystem   {"constructions": "models/Constructions",
//                                      "constructionSpawnRequestedEvent": "globals/ConstructionSpawnRequestedEvent"}
//       once, when the systems start: deals the visible constructions, in table order, to the
//       slots of every slot group not dealt yet (group by group, slot by slot), one spawn
//       request each; keys beyond the slots are not placed, slots beyond the keys stay empty
//   ConstructionSpawnSystem           {"constructions", "constructionSpawnRequestedEvent",
//                                      "activeConstructionKeys": "globals/ActiveConstructionKeys",
//                                      "constructionContext": "contexts/Construction"}
//       places each requested construction from its pool under "Constructions (RUNTIME)", with
//       the context's info template over it, keeps the first placement of every key, publishes
//       the placed keys, and answers where each one's anchors stand
//   ConstructionSelectSystem          {}: hands a tapped construction's key to `SelectConstruction`
//   ConstructionLockSystem            {"constructions"}: the locked or unlocked material
//   ConstructionNotificationSystem    {"constructions"}: the badge flag
//
// A request that cannot be placed (a key missing from the table, a template without a
// ConstructionProvider) is logged as "[ConstructionSpawnSystem] Construction '<key>' was not
// placed: <why>" and the rest of the batch is placed. A row without a template is skipped
// quietly: its slot stays active and empty. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "battle/field/constructions/ConstructionComponents.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/economy/ConstructionContext.h"
#include "meta/economy/ConstructionsModel.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Construction {

class ConstructionSpawnPointUseSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        const ConstructionsModel* constructions = nullptr;
        ConstructionSpawnRequestedEvent* constructionSpawnRequestedEvent = nullptr;
    };
    ConstructionSpawnPointUseSystem() = default;
    explicit ConstructionSpawnPointUseSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float) override {}

private:
    Setup setup_;
};

class ConstructionSpawnSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr const char* kRootName = "Constructions (RUNTIME)";

    struct Setup {
        const ConstructionsModel* constructions = nullptr;
        ConstructionSpawnRequestedEvent* constructionSpawnRequestedEvent = nullptr;
        Skerrow::Globals::GlobalVariableListString* activeConstructionKeys = nullptr;
        const ConstructionContext* constructionContext = nullptr;
    };
    ConstructionSpawnSystem() = default;
    explicit ConstructionSpawnSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

    // World positions of the placed construction's anchors; the zero vector when the key is not
    // placed or the anchor is missing. The build button stands at the name anchor.
    glm::vec3 GetNamePosition(std::string_view key) const;
    glm::vec3 GetLockPosition(std::string_view key) const;
    glm::vec3 GetProgressPosition(std::string_view key) const;
    glm::vec3 GetBuildButtonPosition(std::string_view key) const { return GetNamePosition(key); }
    // The placed construction's badge flag; false when the key is not placed.
    bool GetNotify(std::string_view key) const;

    hm::engine::SceneObject* Root() const { return root_.Get(); }
    // The component placed first under each key.
    const std::unordered_map<std::string, ConstructionComponent>& Constructions() const { return constructionsDict_; }

private:
    void Place(const ConstructionSpawnRequestedEvent::Args& request);
    glm::vec3 AnchorPosition(std::string_view key, hm::engine::Ref<hm::engine::SceneObject> ConstructionInfo::*anchor) const;

    Setup setup_;
    hm::ecs::Filter* constructionsFilter_ = nullptr;
    hm::engine::Ref<hm::engine::SceneObject> root_;
    std::unordered_map<std::string, ConstructionComponent> constructionsDict_;
};

class ConstructionSelectSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    // Set by the app flow; called once per tap with the construction's key.
    std::function<void(const std::string&)> SelectConstruction{};

    void ReadFields(hm::engine::AssetReader&) override {}
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    hm::ecs::Filter* selectedFilter_ = nullptr;
};

// The base of the per-frame looks of every placed construction: the table model and the filter
// of construction entities.
class ConstructionEntitiesSystem : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    ConstructionEntitiesSystem() = default;
    explicit ConstructionEntitiesSystem(const ConstructionsModel* constructions) : constructions_(constructions) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;

protected:
    const ConstructionsModel* constructions_ = nullptr;
    hm::ecs::Filter* constructionsFilter_ = nullptr;
};

class ConstructionLockSystem final : public ConstructionEntitiesSystem {
public:
    using ConstructionEntitiesSystem::ConstructionEntitiesSystem;
    void OnUpdate(float deltaTime) override;
};

// Raises a construction's badge when its next rank may begin (builders aside) and it is not
// building. The upgrades and gem upgrades that belong to a construction do not raise it yet:
// their purchase rules come with the upgrade shop.
class ConstructionNotificationSystem final : public ConstructionEntitiesSystem {
public:
    using ConstructionEntitiesSystem::ConstructionEntitiesSystem;
    void OnUpdate(float deltaTime) override;
};

}  // namespace BWK::Hollowmere::ECS::Code::Construction
