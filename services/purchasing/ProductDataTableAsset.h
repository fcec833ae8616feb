#pragma once
// The product table as a scriptable asset, so that provider assets can name it:
//
//   assets/tables/Products.json:  {"type": "ProductDataTable", "items": [...]}
//   assets/providers/Dummy.json:  {"type": "DummyPurchasingProvider", "productDataTable": "tables/Products"}
//
// It reads the same document the table loader reads; references to variants are not resolved
// (the providers always read the table itself). Registered as "ProductDataTable" by
// `RegisterPurchasingModules`.

#include <string_view>

#include "data/purchasing/ProductDataTable.h"
#include "foundation/install/ScriptableAsset.h"

namespace Velloran::Install {
class ScriptableReader;
}

namespace Brindlewick::Modules::Purchasing {

class ProductDataTableAsset final : public Velloran::Install::ScriptableAsset {
public:
    const ProductDataTable& Table() const { return table_; }

    // Throws ScriptableAssetException naming the asset for a document the table loader rejects.
    void ReadFields(Velloran::Install::ScriptableReader& reader) override;

    // The table a field of another asset names; a missing or null reference is an asset error.
    static const ProductDataTable& Read(const Velloran::Install::ScriptableReader& reader, std::string_view key);

private:
    ProductDataTable table_;
};

}  // namespace Brindlewick::Modules::Purchasing
