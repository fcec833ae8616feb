#pragma once
// How the table loader turns asset names into the assets a table refers to. The table set
// (TabrelTableSet) answers from the tables it loaded; the engine's asset system can answer too.

#include <string_view>

#include "data/tabrel/IVariantNameSource.h"

namespace Skerrow::TabrelEditorV2 {

class TabrelTableBase;

class ITabrelAssetResolver {
public:
    virtual ~ITabrelAssetResolver() = default;
    // The table asset of that name, or null when there is none. The table may not be filled yet.
    virtual TabrelTableBase* FindTable(std::string_view assetName) const = 0;
    // The string global variable of that name, or null when there is none.
    virtual const IVariantNameSource* FindVariantGlobal(std::string_view assetName) const = 0;
};

// For a table that stands alone: knows no other table and no global.
class NoTabrelReferences final : public ITabrelAssetResolver {
public:
    TabrelTableBase* FindTable(std::string_view) const override { return nullptr; }
    const IVariantNameSource* FindVariantGlobal(std::string_view) const override { return nullptr; }
};

}  // namespace Skerrow::TabrelEditorV2
