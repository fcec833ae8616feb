#pragma once
// RegisterMetaModels is spread over a few files so that no one compile grows too large: each
// table type instantiates its whole reader.

#include <string>

#include "data/tabrel/TabrelTableAsset.h"
#include "data/tabrel/TabrelTableTypes.h"

namespace BWK::Hollowmere::ECS::Code::Models {

// Registers Table as a table asset, or, given types, adds it to that stand-alone type list.
template <class Table>
void RegisterTable(const std::string& typeName, Skerrow::TabrelEditorV2::TabrelTableTypes* types) {
    if (types != nullptr) {
        types->Add<Table>(typeName);
    } else {
        Skerrow::TabrelEditorV2::TabrelTableAsset<Table>::Register(typeName);
    }
}

void RegisterUnitTables(Skerrow::TabrelEditorV2::TabrelTableTypes* types);
void RegisterEconomyTables(Skerrow::TabrelEditorV2::TabrelTableTypes* types);
void RegisterWorldTables(Skerrow::TabrelEditorV2::TabrelTableTypes* types);
void RegisterProgressionTables(Skerrow::TabrelEditorV2::TabrelTableTypes* types);

void RegisterShopAndSupportTypes();
void RegisterUpgradeTypes();

}  // namespace BWK::Hollowmere::ECS::Code::Models
