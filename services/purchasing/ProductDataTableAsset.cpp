#include "services/purchasing/ProductDataTableAsset.h"

#include <exception>

#include "data/tabrel/TabrelJson.h"
#include "foundation/install/ScriptableReader.h"

namespace Brindlewick::Modules::Purchasing {
void ProductDataTableAsset::ReadFields(Velloran::Install::ScriptableReader& reader) {
    // The table loader checks every member itself.
    for (const auto& [key, value] : reader.Json().items()) reader.Skip(key);
    table_.SetName(Name());
    try {
        // Tables named by provider assets stand alone: no other table or global is known here.
        Skerrow::TabrelEditorV2::ReadTabrelTable(table_, reader.Json(), Skerrow::TabrelEditorV2::NoTabrelReferences());
    } catch (const std::exception& e) {
        reader.FailHere(e.what());
    }
}

const ProductDataTable& ProductDataTableAsset::Read(const Velloran::Install::ScriptableReader& reader,
                                                    std::string_view key) {
    const auto* asset = reader.Reference<ProductDataTableAsset>(key);
    if (asset == nullptr) reader.Fail(key, "needs a product table");
    return asset->Table();
}

}  // namespace Brindlewick::Modules::Purchasing
