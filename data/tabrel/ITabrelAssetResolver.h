#pragma once
// How the table loader turns asset names into the assets a table refers to. The table set
// (TabrelTableSet) answers from the tables it loaded; the engine's asset system can answer too.

#include <string_view>

#include "data/tabrel/IVariantNameSource.h"

namespace Velloran::Install {
class ScriptableAsset;
}

namespace Skerrow::TabrelEditorV2 {

class TabrelTableBase;

class ITabrelAssetResolver {
public:
    virtual ~ITabrelAssetResolver() = default;
    // The table asset of that name, or null when there is none. The table may not be filled yet.
    virtual TabrelTableBase* FindTable(std::string_view assetName) const = 0;
    // The string global variable of that name, or null when there is none.
    virtual const IVariantNameSource* FindVariantGlobal(std::string_view assetName) const = 0;

    // Rows may name other assets (a global variable, an expression context). A resolver that
    // answers these says so; one that does not (a stand-alone table, read for its shape) leaves
    // such fields empty, and whoever uses the row reports the empty field.
    virtual bool ResolvesAssets() const { return false; }
    // The asset of that name; throws (naming it) when there is none. Only asked when
    // `ResolvesAssets()`.
    virtual Velloran::Install::ScriptableAsset& FindAsset(std::string_view assetName) const;
};

// For a table that stands alone: knows no other table and no global.
class NoTabrelReferences final : public ITabrelAssetResolver {
public:
    TabrelTableBase* FindTable(std::string_view) const override { return nullptr; }
    const IVariantNameSource* FindVariantGlobal(std::string_view) const override { return nullptr; }
};

}  // namespace Skerrow::TabrelEditorV2
