/*
 * Loads the building blocks of a location and turns each reference into a placed copy of its
 * template. Actualize makes the copy, checks that it carries element data and stores it;
 * UpdateInstantiated then derives the cell from the reference's position, centres the footprint on
 * it and picks the angle. The copy is held by a Ref, so the code tests it before use and copes
 * with one that was destroyed. Spawn points tie a unit spawn entity to the life of their marker,
 * and the unit asset takes its kind from a template path.
 */
#include "battle/field/location/LocationGeneratorElement.h"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "battle/field/location/LocationControl.h"
#include "battle/field/spawn/UnitSpawnPoints.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/assets/AssetReader.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"

namespace BWK::Hollowmere::Scripts::LocationGenerator {

namespace {

constexpr std::array<std::pair<std::string_view, Rotation>, 5> kRotationNames{{{"Auto", Rotation::Auto},
                                                                               {"Top", Rotation::Top},
                                                                               {"Right", Rotation::Right},
                                                                               {"Bottom", Rotation::Bottom},
                                                                               {"Left", Rotation::Left}}};

// A missing key means Auto, while an unknown name is an error. Names must match exactly, including
// case. No value is returned after Fail, so this relies on Fail not coming back.
Rotation ReadRotation(const hm::engine::AssetReader& reader, std::string_view key) {
    if (!reader.Has(key)) return Rotation::Auto;
    const std::string name = reader.String(key);
    for (const auto& [text, value] : kRotationNames)
        if (text == name) return value;
    reader.Fail(key, "'" + name + "' is no rotation (Auto, Top, Right, Bottom or Left)");
}

}  // namespace

// ---- Element ----

void LocationGeneratorElement::Load(hm::engine::ComponentReader& reader) {
    width_ = reader.Int("width", 1);
    height_ = reader.Int("height", 1);
    safeArea_ = reader.Int("safeArea", 0);
    humansMinCount_ = reader.Int("humansMinCount", 0);
    humansMaxCount_ = reader.Int("humansMaxCount", 0);
    rotationOverride_ = ReadRotation(reader, "rotationOverride");
    // UpdateInstantiated shifts the copy by half its width and height, so a size below one cell
    // would put its centre on or before the cell's corner.
    if (width_ < 1 || height_ < 1) reader.FailHere("an element covers at least one cell each way");
}

// ---- Reference ----

void LocationGeneratorElementReference::Load(hm::engine::ComponentReader& reader) {
    // The element may be null after loading; Actualize tests for that when the town is generated.
    element_ = reader.OptionalAsset<hm::engine::SceneTemplate>("element");
    rotation_ = ReadRotation(reader, "rotation");
    unitTypes_ = reader.Strings("unitTypes");
}

// Looked up anew on each call, so null covers both a copy that is gone and one without element
// data.
const LocationGeneratorElement* LocationGeneratorElementReference::InstantiatedData() const {
    const hm::engine::SceneObject* instance = instantiatedElement_.Get();
    return instance ? instance->GetComponent<LocationGeneratorElement>() : nullptr;
}

void LocationGeneratorElementReference::Actualize(hm::engine::Transform& root) {
    // Makes repeated generation harmless. An existing copy is not moved either: after moving the
    // reference or changing its rotation, call UpdateInstantiated.
    if (instantiatedElement_) return;
    const std::string& name = GetSceneObject().Name();
    if (!element_) {
        // Logged and skipped: one broken reference must not stop the whole town.
        hm::core::Log::Error("Null element on '" + name + "'. Please FIX or REMOVE it");
        return;
    }
    hm::engine::SceneManager& scenes = hm::engine::Engine::Instance().Scenes();
    hm::engine::SceneObject& instance = scenes.Instantiate(*element_, &root);
    // Checked on the copy, before it is stored. A rejected copy leaves the reference empty, so the
    // next generation tries again and logs again.
    if (instance.GetComponent<LocationGeneratorElement>() == nullptr) {
        hm::core::Log::Error("Element '" + instance.Name() + "' on '" + name +
                             "' has no LocationGeneratorElement. Please FIX or REMOVE it");
        scenes.Destroy(instance);
        return;
    }
    instance.SetTag(kEditorOnlyTag);
    // Must be set before UpdateInstantiated, which finds the copy through this field and does
    // nothing when it is empty.
    instantiatedElement_ = &instance;
    UpdateInstantiated();
}

void LocationGeneratorElementReference::UpdateInstantiated() {
    hm::engine::SceneObject* instance = instantiatedElement_.Get();
    const LocationGeneratorElement* element = InstantiatedData();
    if (instance == nullptr || element == nullptr) return;
    // The hash packs column and row into one number, and the next two lines unpack it into signed
    // cells. For (-10, 0, 7.5) it is -4 + 3 * 60 + 1830 = 2006; 2006 % 60 - 30 gives cx = -4 and
    // 2006 / 60 - 30 gives cz = 3. The position must lie inside the grid: at x = 75 the column
    // would wrap into the next row.
    const int hash = LocationControl::PosToHash(GetTransform().Position());
    const int cx = hash % LocationControl::FIELD_WIDTH - LocationControl::FIELD_WIDTH_HALF;
    const int cz = hash / LocationControl::FIELD_WIDTH - LocationControl::FIELD_HEIGHT_HALF;
    const float step = LocationControl::FIELD_STEP;
    // The cell's corner plus half the footprint, always at height 0 whatever the reference's y. A
    // 3 x 3 element on cell (-4, 3) is centred at (-6.25, 0, 11.25).
    const glm::vec3 target{static_cast<float>(cx) * step + static_cast<float>(element->Width()) * step * 0.5f, 0.0f,
                           static_cast<float>(cz) * step + static_cast<float>(element->Height()) * step * 0.5f};
    // The template's own rotation wins over the reference's. If both are Auto, the angle comes
    // from the footprint's centre, not from the reference's position; the example above gets 180.
    const Rotation choice = element->RotationOverride() != Rotation::Auto ? element->RotationOverride() : rotation_;
    const float angle = GetRotationAngle(target, choice);
    // Only the running game is built here: the editor's tolerance for hand-moved copies has no use.
    instance->GetTransform().SetPositionAndRotation(
        target, glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 1.0f, 0.0f)));
}

float LocationGeneratorElementReference::GetRotationAngle(glm::vec3 position, Rotation rotation) {
    switch (rotation) {
        case Rotation::Auto:
            // The axis with the larger distance decides, and a tie goes to z. A positive angle
            // turns +z toward +x, so an element at x = -20, z = 5 gets 90 and faces +x, toward the
            // centre.
            if (std::fabs(position.x) > std::fabs(position.z)) return position.x > 0.0f ? -90.0f : 90.0f;
            return position.z > 0.0f ? 180.0f : 0.0f;
        case Rotation::Top:
            return 0.0f;
        case Rotation::Right:
            return 90.0f;
        case Rotation::Bottom:
            return 180.0f;
        case Rotation::Left:
            return -90.0f;
    }
    // Reached only by a value outside the named rotations, such as one made by a cast.
    return 0.0f;
}

// ---- Spawn point and unit asset ----

void LocationGeneratorSpawnPoint::Load(hm::engine::ComponentReader& reader) {
    unitType_ = reader.String("unitType", "");
}

void LocationGeneratorSpawnPoint::Awake() {
    // The type is read once, here, so SetUnitType has an effect on the spawn entity only before
    // Awake. Without a type no entity is made.
    if (unitType_.empty()) return;
    entity_ = ECS::Code::UnitSpawn::CreateUnitSpawnPoint(GetSceneObject(), {.unitType = unitType_});
}

// Also runs when Awake made no entity, so DestroySpawnEntity has to accept the default one.
void LocationGeneratorSpawnPoint::OnDestroy() { ECS::Code::UnitSpawn::DestroySpawnEntity(entity_); }

std::string LocationGeneratorUnitAsset::SpawnPointPrefabName() const {
    const std::size_t slash = spawnPointPrefab_.rfind('/');
    // Without a slash the whole text is the name; a path ending in a slash gives an empty name.
    return slash == std::string::npos ? spawnPointPrefab_ : spawnPointPrefab_.substr(slash + 1);
}

void LocationGeneratorUnitAsset::ReadFields(hm::engine::AssetReader& reader) {
    spawnPointPrefab_ = reader.String("spawnPointPrefab", "");
}

}  // namespace BWK::Hollowmere::Scripts::LocationGenerator
