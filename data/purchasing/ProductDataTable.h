#pragma once
// The product table. The purchasing providers always read it as itself (`SelfApi`).

#include <memory>
#include <string>

#include "data/purchasing/ProductDef.h"
#include "data/tabrel/TabrelTable.h"

namespace Brindlewick::Modules::Purchasing {

class ProductDataTable final : public Skerrow::TabrelEditorV2::TabrelTable<ProductDef> {
public:
    const std::string& SelectKey(const ProductDef& row) const override { return row.key; }

protected:
    std::unique_ptr<TabrelTableBase> CopyAsset() const override { return std::make_unique<ProductDataTable>(*this); }
};

}  // namespace Brindlewick::Modules::Purchasing
