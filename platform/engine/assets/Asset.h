#pragma once
// The base of typed assets. An asset kind is a class derived from `Asset` that declares
//   static constexpr std::string_view kAssetKind = "scene";
//   static std::shared_ptr<Scene...> FromAsset(AssetReader& reader);
// `FromAsset` reads the document through the reader (which names asset and field in its errors);
// the asset's `Name()` is the name it was loaded by. Assets are immutable once loaded and shared
// through the cache; two loads of one name give the same object.

#include "platform/engine/scene/Object.h"

namespace hm::engine {

class Asset : public Object {
public:
    Asset() = default;
};

}  // namespace hm::engine
