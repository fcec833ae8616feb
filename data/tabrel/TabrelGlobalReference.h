#pragma once
// A row field that names a global variable (or event) asset, shared with every system that names
// the same asset:
//
//   struct CurrencyDef {
//       Skerrow::Globals::GlobalVariableBigDouble* amount = nullptr;   // "amount": "globals/Energy"
//   };
//
// The field holds the asset's variable, which lives as long as the asset set; copies of the row
// point at the one variable. null leaves the field empty. A name that the resolver does not know,
// or an asset of another kind, is a load error naming the row and the field. A resolver that
// resolves no assets (a stand-alone table, ITabrelAssetResolver.h) leaves the field empty too:
// whoever needs the variable reports its absence.

#include <string>
#include <type_traits>

#include "data/tabrel/TabrelValueReader.h"
#include "foundation/globals/BaseGlobal.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/SimpleTypeName.h"

namespace Skerrow::TabrelEditorV2 {

template <typename TGlobal>
struct TabrelValueReader<TGlobal*, std::enable_if_t<std::is_base_of_v<Skerrow::Globals::BaseGlobal, TGlobal>>> {
    static const std::string& Expected() {
        static const std::string what =
            "the asset name of a " + Velloran::Install::SimpleTypeName<TGlobal>() + " or null";
        return what;
    }

    static void Read(TabrelScalar& value, TGlobal*& field, TabrelReadContext& context) {
        if (value.kind == TabrelScalar::Kind::Null) {
            field = nullptr;
            return;
        }
        if (value.kind != TabrelScalar::Kind::String) context.FailExpected(Expected(), value);
        field = nullptr;
        const ITabrelAssetResolver& resolver = context.Resolver();
        if (!resolver.ResolvesAssets()) return;
        Velloran::Install::ScriptableAsset* asset = nullptr;
        try {
            asset = &resolver.FindAsset(*value.text);
        } catch (const std::exception& e) {
            context.Fail(e.what());
        }
        auto* global = dynamic_cast<Skerrow::Globals::ScriptableGlobal<TGlobal>*>(asset);
        if (global == nullptr)
            context.Fail("asset '" + *value.text + "' is not a " + Velloran::Install::SimpleTypeName<TGlobal>());
        try {
            field = &global->Global();
        } catch (const std::exception& e) {
            context.Fail(e.what());
        }
    }
};

}  // namespace Skerrow::TabrelEditorV2
