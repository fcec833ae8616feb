/*
 * Checks the asset that describes a baked mesh animation: the validation message for each thing
 * that can be missing, and loading from JSON files. Validation is tested on an asset filled in by
 * hand, with skins loaded from templates the test writes. Loading and validation are separate
 * steps, so an asset that would not validate can still be loaded.
 */
#include "foundation/meshanimation/MeshAnimationAsset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/assets/AssetException.h"
#include "platform/engine/assets/Assets.h"
#include "tests/support/TempDir.h"

namespace Velloran::MeshAnimation {
namespace {

using Clip = MeshAnimationAsset::AnimationClip;

class MeshAnimationAssetTest : public ::testing::Test {
protected:
    // The name may contain folders, which are created first. The stream is a temporary and closes
    // at the end of the statement, so the file is complete before anything loads it.
    void Write(const std::string& name, const std::string& json) {
        std::filesystem::create_directories((dir.Path() / name).parent_path());
        std::ofstream(dir.Path() / (name + ".json")) << json;
    }
    // Adds the "kind" field to the given JSON, writes it as a template and loads it back, so the
    // skin passes through the real asset loader.
    std::shared_ptr<const hm::engine::SceneTemplate> Skin(const std::string& name, const std::string& entry) {
        nlohmann::json document = nlohmann::json::parse(entry);
        document["kind"] = "template";
        Write("templates/" + name, document.dump());
        return assets.Load<hm::engine::SceneTemplate>("templates/" + name);
    }

    // Declared before the assets, which are built from its path and are destroyed before the
    // folder is.
    hm::test::TempDir dir;
    hm::engine::Assets assets{dir.Path()};
};

TEST_F(MeshAnimationAssetTest, ValidationNamesTheFirstProblem) {
    MeshAnimationAsset asset;
    EXPECT_EQ(asset.GetValidationMessage(), "No animation clips");
    // A null clip, a legacy clip, no shader and no skin at once: only one message comes back. From
    // here each step mends the problem just reported, which reveals the next check in line.
    asset.animationClips = {Clip{"Walk"}, std::nullopt, Clip{"Old", true}};
    EXPECT_EQ(asset.GetValidationMessage(), "Animation clip is null");
    asset.animationClips = {Clip{"Walk"}, Clip{"Old", true}};
    EXPECT_EQ(asset.GetValidationMessage(), "Legacy Animation clips not supported");
    asset.animationClips = {Clip{"Walk"}};
    EXPECT_EQ(asset.GetValidationMessage(), "shader is null");
    asset.shader = "VertexAnimation";
    EXPECT_EQ(asset.GetValidationMessage(), "skin is null");
    EXPECT_TRUE(asset.IsInvalid());

    // The Animator has its controller here, so the missing mesh renderer is the only fault of this
    // skin.
    asset.skin = Skin("NoMesh", R"({"name": "Rig", "components": [{"type": "Animator", "controller": "c"}]})");
    EXPECT_EQ(asset.GetValidationMessage(), "Skin has no SkinnedMeshRenderer");
    // The mesh renderer sits on a child object and is found there, so the check moves on to the
    // Animator.
    asset.skin = Skin("NoAnimator", R"({"name": "Rig", "children": [{"name": "Body",
        "components": [{"type": "SkinnedMeshRenderer"}]}]})");
    EXPECT_EQ(asset.GetValidationMessage(), "Skin has no Animator");
    asset.skin = Skin("NoController", R"({"name": "Rig", "components": [{"type": "Animator"}],
        "children": [{"name": "Body", "components": [{"type": "SkinnedMeshRenderer"}]}]})");
    EXPECT_EQ(asset.GetValidationMessage(), "Skin Animator has no controller");
    asset.skin = Skin("Good", R"({"name": "Rig", "components": [{"type": "Animator", "controller": "animators/Zombie"}],
        "children": [{"name": "Body", "components": [{"type": "SkinnedMeshRenderer"}]}]})");
    // No message means valid; IsInvalid() must agree with it.
    EXPECT_EQ(asset.GetValidationMessage(), std::nullopt);
    EXPECT_FALSE(asset.IsInvalid());
}

TEST_F(MeshAnimationAssetTest, LoadsFromItsAsset) {
    Write("materials/Baked", R"({"kind": "material", "color": [1, 1, 1]})");
    // The document has a null clip, a legacy clip and no skin, all of which validation rejects.
    // Loading accepts them and keeps the null as an empty entry, so positions in the list stay as
    // written.
    Write("units/Zombie", R"({"kind": "meshAnimation", "shader": "VertexAnimation", "bakedTexture": "ZombieBaked",
        "bakedMaterial": "materials/Baked", "animationClips": [{"name": "Walk"}, null, {"name": "Old", "legacy": true}],
        "extraMaterialData": [{"name": "Burning", "material": "materials/Baked"}],
        "animationData": [{"name": "Walk", "startFrame": 0, "lengthFrames": 30, "lengthSeconds": 1.5, "looping": true},
                          {"name": "Death", "startFrame": 30, "lengthFrames": 20, "lengthSeconds": 0.8}]})");
    auto asset = assets.Load<MeshAnimationAsset>("units/Zombie");
    ASSERT_EQ(asset->animationData.size(), 2u);
    EXPECT_EQ(asset->animationData[1].name, "Death");
    EXPECT_FLOAT_EQ(asset->animationData[1].lengthSeconds, 0.8f);
    // Death does not set "looping", so it takes the default.
    EXPECT_FALSE(asset->animationData[1].looping);
    ASSERT_EQ(asset->animationClips.size(), 3u);
    EXPECT_FALSE(asset->animationClips[1].has_value());
    EXPECT_TRUE(asset->animationClips[2]->legacy);
    // These compare pointers: one asset name gives one shared material, whether a field refers to
    // it or the test loads it.
    EXPECT_EQ(asset->bakedMaterial, assets.Load<hm::engine::Material>("materials/Baked"));
    EXPECT_EQ(asset->extraMaterialData[0].material, asset->bakedMaterial);

    // The misspelling is inside a list entry, so unknown fields are rejected in nested objects too
    // and the length is not silently left at its default.
    Write("units/Bad", R"({"kind": "meshAnimation", "animationData": [{"name": "Walk", "lenghtFrames": 30}]})");
    EXPECT_THROW(assets.Load<MeshAnimationAsset>("units/Bad"), hm::engine::AssetException) << "a misspelt field";
}

}  // namespace
}  // namespace Velloran::MeshAnimation
