/*
 * Supplies the default `FindAsset`, which throws for every name; a resolver that answers true from
 * `ResolvesAssets` has to override it as well.
 */
#include "data/tabrel/ITabrelAssetResolver.h"

#include <string>

#include "platform/core/Exceptions.h"

namespace Skerrow::TabrelEditorV2 {

Velloran::Install::ScriptableAsset& ITabrelAssetResolver::FindAsset(std::string_view assetName) const {
    throw hm::core::InvalidOperationException("This table loader resolves no asset references (asked for '" +
                                              std::string(assetName) + "')");
}

}  // namespace Skerrow::TabrelEditorV2
