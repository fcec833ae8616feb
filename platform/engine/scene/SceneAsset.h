#pragma once
// A scene asset: the root objects of a scene as object entries (see ObjectBuilder.h).
//   { "kind": "scene", "objects": [ ...root object entries... ] }
// The scene manager builds it when the scene loads; component types and fields are checked then.

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/assets/Asset.h"

namespace hm::engine {

class AssetReader;

class SceneAsset final : public Asset {
public:
    static constexpr std::string_view kAssetKind = "scene";
    static std::shared_ptr<SceneAsset> FromAsset(AssetReader& reader);

    // The whole document; its "objects" array holds the root entries.
    const nlohmann::json& Document() const { return document_; }
    // Roots and all their descendants; the loader's measure of progress.
    size_t ObjectCount() const { return objectCount_; }

private:
    nlohmann::json document_;
    size_t objectCount_ = 0;
};

}  // namespace hm::engine
