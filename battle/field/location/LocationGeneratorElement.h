#pragma once
// The blocks a battle town is made of, and the references that place them.
//
//   LocationGeneratorElement           on an element template (assets/location/<Name>): its
//       footprint in cells and how many humans it should hold
//       {"type": "LocationGeneratorElement", "width": 3, "height": 3, "humansMinCount": 1,
//        "humansMaxCount": 3, "rotationOverride": "Auto", "safeArea": 0}
//   LocationGeneratorElementReference  below a location's control root: which template stands
//       on the reference's cell, turned which way
//       {"type": "LocationGeneratorElementReference", "element": "location/House", "rotation": "Auto",
//        "unitTypes": ["Civilian"]}
//   LocationGeneratorSpawnPoint        a marker inside an element template: a unit of `unitType`
//       stands here {"type": "LocationGeneratorSpawnPoint", "unitType": "Police"}
//   LocationGeneratorUnitAsset         a unit kind of the human spawn distribution: its name is
//       that of its spawn-point template {"type": "LocationGeneratorUnitAsset",
//       "spawnPointPrefab": "location/points/Police"}
//
// An element covers width x height cells from the reference's cell toward +x and +z, centred on
// that footprint; its front (local +z) faces the field's centre unless a rotation is chosen.
// Rotations are written by name ("Auto", "Top", "Right", "Bottom", "Left").

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "foundation/install/ScriptableAsset.h"
#include "platform/ecs/World.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/SceneTemplate.h"

namespace BWK::Hollowmere::Scripts::LocationGenerator {

class LocationGeneratorElementReference;

enum class Rotation : std::int32_t { Auto = 0, Top = 1, Right = 2, Bottom = 3, Left = 4 };

class LocationGeneratorElement final : public hm::engine::Component {
public:
    std::int32_t Width() const { return width_; }    // cells along x
    std::int32_t Height() const { return height_; }  // cells along z
    std::int32_t SafeArea() const { return safeArea_; }
    std::int32_t HumansMinCount() const { return humansMinCount_; }
    std::int32_t HumansMaxCount() const { return humansMaxCount_; }
    Rotation RotationOverride() const { return rotationOverride_; }

    // Tests and tools build elements in code.
    void Set(std::int32_t width, std::int32_t height, std::int32_t humansMin = 0, std::int32_t humansMax = 0,
             Rotation rotationOverride = Rotation::Auto) {
        width_ = width;
        height_ = height;
        humansMinCount_ = humansMin;
        humansMaxCount_ = humansMax;
        rotationOverride_ = rotationOverride;
    }

    void Load(hm::engine::ComponentReader& reader) override;

private:
    std::int32_t width_ = 1;
    std::int32_t height_ = 1;
    std::int32_t safeArea_ = 0;
    std::int32_t humansMinCount_ = 0;
    std::int32_t humansMaxCount_ = 0;
    Rotation rotationOverride_ = Rotation::Auto;
};

class LocationGeneratorElementReference final : public hm::engine::Component {
public:
    static constexpr const char* kEditorOnlyTag = "EditorOnly";

    const std::shared_ptr<const hm::engine::SceneTemplate>& Element() const { return element_; }
    void Setup(std::shared_ptr<const hm::engine::SceneTemplate> element) { element_ = std::move(element); }
    Rotation GetRotation() const { return rotation_; }
    void SetRotation(Rotation rotation) { rotation_ = rotation; }
    const std::vector<std::string>& UnitTypes() const { return unitTypes_; }
    void SetUnitTypes(std::vector<std::string> unitTypes) { unitTypes_ = std::move(unitTypes); }
    // The copy of the element, or null before Actualize (and once it was destroyed).
    hm::engine::SceneObject* InstantiatedElement() const { return instantiatedElement_.Get(); }
    // The element component of the copy; null without a copy.
    const LocationGeneratorElement* InstantiatedData() const;

    // Creates the copy under `root` unless there is one. A reference without an element logs
    // "Null element on '<name>'. Please FIX or REMOVE it" and gets none; so does a template
    // without a LocationGeneratorElement (its own message), whose copy is removed again.
    void Actualize(hm::engine::Transform& root);
    // Snaps the copy to the reference's cell and turns it (see the header); nothing without one.
    void UpdateInstantiated();

    // Degrees about the vertical axis: Auto faces the centre from the nearer side.
    static float GetRotationAngle(glm::vec3 position, Rotation rotation);

    void Load(hm::engine::ComponentReader& reader) override;

private:
    std::shared_ptr<const hm::engine::SceneTemplate> element_;
    Rotation rotation_ = Rotation::Auto;
    std::vector<std::string> unitTypes_;
    hm::engine::Ref<hm::engine::SceneObject> instantiatedElement_;
};

class LocationGeneratorSpawnPoint final : public hm::engine::Component {
public:
    const std::string& UnitType() const { return unitType_; }
    void SetUnitType(std::string unitType) { unitType_ = std::move(unitType); }
    void Load(hm::engine::ComponentReader& reader) override;

protected:
    // A marker with a unit type is a unit spawn point of the town while it lives.
    void Awake() override;
    void OnDestroy() override;

private:
    std::string unitType_;
    hm::ecs::Entity entity_{};
};

class LocationGeneratorUnitAsset final : public Velloran::Install::ScriptableAsset {
public:
    // The spawn-point template's asset name ("location/points/Police").
    const std::string& SpawnPointPrefab() const { return spawnPointPrefab_; }
    // The unit kind: the template's own name, the last part of its asset name ("Police").
    std::string SpawnPointPrefabName() const;
    void SetSpawnPointPrefab(std::string prefab) { spawnPointPrefab_ = std::move(prefab); }

    void ReadFields(hm::engine::AssetReader& reader) override;

private:
    std::string spawnPointPrefab_;
};

}  // namespace BWK::Hollowmere::Scripts::LocationGenerator
