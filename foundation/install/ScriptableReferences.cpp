/*
 * Turns asset names met in JSON into pointers to assets of the same set, found through the
 * reader's reference loader. ResolveReferences walks an array and passes each element to
 * ResolveReference; the header's templates then cast the untyped pointers and call FailWrongType
 * when a cast does not hold.
 */
#include "foundation/install/ScriptableReferences.h"

#include "foundation/install/ScriptableAssetSet.h"
#include "platform/engine/assets/AssetException.h"

namespace Velloran::Install::detail {

ScriptableAsset* ResolveReference(const hm::engine::AssetReader& reader, std::string_view fieldPath,
                                  const nlohmann::json& value) {
    if (value.is_null()) return nullptr;
    if (!value.is_string()) reader.Fail(fieldPath, "expected an asset name or null");
    // Gives null both for no loader at all and for a loader that is not a ScriptableAssetSet, so
    // the next line covers both.
    auto* set = dynamic_cast<ScriptableAssetSet*>(reader.ReferenceLoader());
    if (set == nullptr) reader.Fail(fieldPath, "asset references cannot be read here");
    const std::string name = value.get<std::string>();
    ScriptableAsset* asset = nullptr;
    try {
        asset = set->Resolve(name);
    } catch (const hm::engine::AssetException& error) {
        // A fault of this very asset, met again through a cycle, is reported as itself.
        if (error.Asset() == reader.AssetName()) throw;
        // A fault of another asset is reported against this field, with the inner message kept at
        // the end.
        reader.Fail(fieldPath, std::string("cannot load the referenced asset: ") + error.what());
    }
    if (asset == nullptr) reader.Fail(fieldPath, "no asset '" + name + "'");
    return asset;
}

std::vector<ScriptableAsset*> ResolveReferences(const hm::engine::AssetReader& reader, std::string_view key) {
    std::vector<ScriptableAsset*> result;
    if (!reader.Has(key)) return result;
    const nlohmann::json& value = reader.Raw(key);
    if (!value.is_array()) reader.Fail(key, "expected an array of asset names");
    // Nulls are pushed too, so positions match the JSON; a bad third entry of "dependencies" is
    // reported as "dependencies[2]".
    for (size_t i = 0; i < value.size(); ++i)
        result.push_back(ResolveReference(reader, std::string(key) + "[" + std::to_string(i) + "]", value[i]));
    return result;
}

void FailWrongType(const hm::engine::AssetReader& reader, std::string_view fieldPath, const ScriptableAsset& asset,
                   const std::string& expected) {
    // typeid on a reference to a polymorphic object gives its run-time type, not ScriptableAsset.
    reader.Fail(fieldPath, "asset '" + asset.Name() + "' is a '" + SimpleTypeName(typeid(asset)) + "', not a '" +
                               expected + "'");
}

}  // namespace Velloran::Install::detail
