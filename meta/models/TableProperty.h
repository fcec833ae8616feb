#pragma once
// A table model's reference to its table asset, picked by the A/B variant each time it is read
// (`VariableProperty`): the table of the first variant entry whose name equals the variant
// global's value, else the default table.
//
//   "dataTable": {"defaultValue": "tables/Units", "variant": "globals/AbVariant",
//                 "variants": [{"name": "B", "value": "tables/Units B"}]}
//
// Every table named must be an asset of the table's type; the variant global is required.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "data/tabrel/TabrelTableAsset.h"
#include "platform/engine/assets/AssetReader.h"

namespace BWK::Hollowmere::ECS::Code::Models {

template <class TTable>
using TableProperty = Skerrow::VariableProperty<const TTable*>;

// Throws hm::engine::AssetException naming the field for anything missing or of another type.
template <class TTable>
TableProperty<TTable> ReadTableProperty(const hm::engine::AssetReader& reader, std::string_view key) {
    const hm::engine::AssetReader property = reader.Object(key);
    const TTable* defaultTable = &Skerrow::TabrelEditorV2::TabrelTableAsset<TTable>::Read(property, "defaultValue");
    Skerrow::Globals::GlobalVariableString& variant =
        Skerrow::Globals::ScriptableGlobalVariableString::Read(property, "variant");
    std::vector<typename TableProperty<TTable>::Variant> variants;
    for (const hm::engine::AssetReader& entry : property.Objects("variants"))
        variants.push_back({entry.String("name"), &Skerrow::TabrelEditorV2::TabrelTableAsset<TTable>::Read(entry, "value")});
    return TableProperty<TTable>(defaultTable, &variant, std::move(variants));
}

}  // namespace BWK::Hollowmere::ECS::Code::Models
