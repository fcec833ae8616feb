#pragma once
// A template asset (kind "template"): one object entry (see ObjectBuilder.h) that the engine
// copies into a scene with `Engine::Instantiate`. Its instance id identifies it for pools.
// Component types and fields are checked when the template is first instantiated.

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/assets/Asset.h"

namespace hm::engine {

class AssetReader;

class SceneTemplate final : public Asset {
public:
    static constexpr std::string_view kAssetKind = "template";
    static std::shared_ptr<SceneTemplate> FromAsset(AssetReader& reader);

    const nlohmann::json& Document() const { return document_; }

private:
    friend class ObjectBuilder;
    nlohmann::json document_;
    mutable bool fieldsChecked_ = false;
};

}  // namespace hm::engine
