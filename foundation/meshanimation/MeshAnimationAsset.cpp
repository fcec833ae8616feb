/*
 * Loads a mesh animation asset from its JSON and tells whether the bake could use it. FromAsset
 * rejects malformed clips but keeps gaps, such as a missing skin or a null clip, which
 * GetValidationMessage reports when asked. That check reads the skin's JSON document directly,
 * looking for component entries by type, so no scene object has to be created.
 */
#include "foundation/meshanimation/MeshAnimationAsset.h"

#include <nlohmann/json.hpp>

#include "platform/engine/assets/AssetReader.h"

namespace Velloran::MeshAnimation {
namespace {

using Json = nlohmann::json;

// Looks at this entry's own components only and stops at the first match. `found` is written only
// on success and points into the caller's document, so it must not outlive it.
bool HasComponent(const Json& entry, std::string_view type, const Json** found = nullptr) {
    if (!entry.is_object() || !entry.contains("components") || !entry["components"].is_array()) return false;
    for (const Json& component : entry["components"]) {
        if (component.is_object() && component.value("type", std::string()) == type) {
            if (found) *found = &component;
            return true;
        }
    }
    return false;
}

// Depth-first search that tests the entry itself before its children, at any depth.
bool HasComponentInChildren(const Json& entry, std::string_view type) {
    if (HasComponent(entry, type)) return true;
    if (!entry.is_object() || !entry.contains("children") || !entry["children"].is_array()) return false;
    for (const Json& child : entry["children"])
        if (HasComponentInChildren(child, type)) return true;
    return false;
}

}  // namespace

std::optional<std::string> MeshAnimationAsset::GetValidationMessage() const {
    if (animationClips.empty()) return "No animation clips";
    for (const auto& clip : animationClips) {
        // Must come before the `legacy` test, which would otherwise dereference an empty optional.
        if (!clip) return "Animation clip is null";
        if (clip->legacy) return "Legacy Animation clips not supported";
    }
    if (shader.empty()) return "shader is null";
    if (!skin) return "skin is null";
    const Json& root = skin->Document();
    // The renderer may sit anywhere in the skin's tree, while the Animator below must be on the
    // root entry itself.
    if (!HasComponentInChildren(root, "SkinnedMeshRenderer")) return "Skin has no SkinnedMeshRenderer";
    const Json* animator = nullptr;
    if (!HasComponent(root, "Animator", &animator)) return "Skin has no Animator";
    // `contains` has to come first: operator[] on a const Json with a missing key is undefined
    // behaviour. A controller that is present but null counts as none.
    if (!animator->contains("controller") || (*animator)["controller"].is_null())
        return "Skin Animator has no controller";
    return std::nullopt;
}

std::shared_ptr<MeshAnimationAsset> MeshAnimationAsset::FromAsset(hm::engine::AssetReader& reader) {
    auto asset = std::make_shared<MeshAnimationAsset>();
    asset->skin = reader.OptionalAsset<hm::engine::SceneTemplate>("skin");
    asset->shader = reader.String("shader", "");
    asset->materialPreset = reader.OptionalAsset<hm::engine::Material>("materialPreset");
    asset->npotBakedTexture = reader.Bool("npotBakedTexture", false);
    // An absent list still loads; it leaves animationClips empty, which validation reports as "No
    // animation clips".
    if (reader.Has("animationClips")) {
        reader.Skip("animationClips");
        const Json& clips = reader.Json()["animationClips"];
        if (!clips.is_array()) reader.Fail("animationClips", "must be a list");
        for (size_t i = 0; i < clips.size(); ++i) {
            const Json& clip = clips[i];
            if (clip.is_null()) {
                // Adds an empty optional, so the null keeps its place in the list and validation
                // can find it.
                asset->animationClips.emplace_back();
                continue;
            }
            // The name is checked before it is read, and `legacy` may be absent but not of another
            // type: for 1 instead of true, `value` below would throw the JSON library's own error,
            // which lacks the field path, here "animationClips[i]".
            if (!clip.is_object() || !clip.contains("name") || !clip["name"].is_string() ||
                (clip.contains("legacy") && !clip["legacy"].is_boolean()))
                reader.Fail("animationClips[" + std::to_string(i) + "]",
                            "must be null or {\"name\": text, \"legacy\": true/false}");
            asset->animationClips.push_back(
                AnimationClip{clip["name"].get<std::string>(), clip.value("legacy", false)});
        }
    }
    for (hm::engine::AssetReader& entry : reader.Objects("extraMaterials"))
        asset->extraMaterials.push_back(
            {entry.String("name", ""), entry.OptionalAsset<hm::engine::Material>("preset")});
    asset->bakedTexture = reader.String("bakedTexture", "");
    asset->bakedMaterial = reader.OptionalAsset<hm::engine::Material>("bakedMaterial");
    for (hm::engine::AssetReader& entry : reader.Objects("extraMaterialData"))
        asset->extraMaterialData.push_back(
            {entry.String("name", ""), entry.OptionalAsset<hm::engine::Material>("material")});
    // Numbers are stored as given, with no range check. A lengthSeconds of 0 is accepted, and Play
    // puts a lower bound on it before dividing.
    for (hm::engine::AssetReader& entry : reader.Objects("animationData"))
        asset->animationData.push_back({.name = entry.String("name", ""),
                                        .startFrame = entry.Float("startFrame", 0.0f),
                                        .lengthFrames = entry.Float("lengthFrames", 0.0f),
                                        .lengthSeconds = entry.Float("lengthSeconds", 0.0f),
                                        .looping = entry.Bool("looping", false)});
    return asset;
}

}  // namespace Velloran::MeshAnimation
