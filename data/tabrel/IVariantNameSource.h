#pragma once
// The tables' variant global (see foundation/globals/IVariantNameSource.h): in the game, the
// string global variable a table asset names in "variantName".

#include "foundation/globals/IVariantNameSource.h"

namespace Skerrow::TabrelEditorV2 {

using Skerrow::Globals::IVariantNameSource;

}  // namespace Skerrow::TabrelEditorV2
