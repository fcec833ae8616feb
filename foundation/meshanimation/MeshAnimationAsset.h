#pragma once
// A unit's baked animations: the skeletal clips of a rigged model were baked beforehand into a
// texture (a run of frames per animation) that a vertex shader reads; playing an animation only
// writes two material properties (MeshAnimationAssetExtensions::Play). The bake is an editor
// step; at run time the asset is read-only and only `animationData` matters.
//
//   { "kind": "meshAnimation", "skin": "templates/ZombieRig", "shader": "VertexAnimation",
//     "materialPreset": "materials/Zombie", "npotBakedTexture": false,
//     "animationClips": [ {"name": "Walk"}, {"name": "Idle", "legacy": false}, null ],
//     "extraMaterials": [ {"name": "Burning", "preset": "materials/Burning"} ],
//     "bakedTexture": "textures/ZombieBaked", "bakedMaterial": "materials/ZombieBaked",
//     "extraMaterialData": [ {"name": "Burning", "material": "materials/BurningBaked"} ],
//     "animationData": [ {"name": "Walk", "startFrame": 0, "lengthFrames": 30, "lengthSeconds": 1,
//                         "looping": true} ] }
// Every field but "kind" may be left out. Shaders and textures are named, not loaded (nothing
// draws them here); skin and materials are asset references. A null clip is a missing one.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/assets/Asset.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/scene/SceneTemplate.h"

namespace hm::engine {
class AssetReader;
}

namespace Velloran::MeshAnimation {

class MeshAnimationAsset final : public hm::engine::Asset {
public:
    static constexpr std::string_view kAssetKind = "meshAnimation";

    struct ExtraMaterial {
        std::string name;
        std::shared_ptr<const hm::engine::Material> preset;
    };
    struct ExtraMaterialData {
        std::string name;
        std::shared_ptr<const hm::engine::Material> material;
    };
    struct AnimationData {
        std::string name;
        float startFrame = 0.0f;     // first frame of the run in the baked texture
        float lengthFrames = 0.0f;   // frames in the run
        float lengthSeconds = 0.0f;  // duration at speed 1
        bool looping = false;
    };
    // A source clip of the bake; `legacy` marks the engine's old animation kind, which the bake
    // cannot read.
    struct AnimationClip {
        std::string name;
        bool legacy = false;
    };

    std::shared_ptr<const hm::engine::SceneTemplate> skin;
    std::string shader;
    std::shared_ptr<const hm::engine::Material> materialPreset;
    bool npotBakedTexture = false;
    std::vector<std::optional<AnimationClip>> animationClips;  // empty entry: a missing clip
    std::vector<ExtraMaterial> extraMaterials;
    std::string bakedTexture;
    std::shared_ptr<const hm::engine::Material> bakedMaterial;
    std::vector<ExtraMaterialData> extraMaterialData;
    std::vector<AnimationData> animationData;

    // The first problem the bake would hit, or none: "No animation clips", "Animation clip is
    // null", "Legacy Animation clips not supported", "shader is null", "skin is null", then
    // "Skin has no SkinnedMeshRenderer", "Skin has no Animator", "Skin Animator has no controller".
    std::optional<std::string> GetValidationMessage() const;
    bool IsInvalid() const { return GetValidationMessage().has_value(); }

    static std::shared_ptr<MeshAnimationAsset> FromAsset(hm::engine::AssetReader& reader);
};

}  // namespace Velloran::MeshAnimation
