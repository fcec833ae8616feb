#pragma once
// The base of model assets: an asset that builds its models once, when asked, after every
// installer module has initialized (table models build one model per table row).
//
// Model types register in ModuleRegistry like modules, so module assets can list them by name.

#include "foundation/install/ScriptableAsset.h"

namespace Brindlewick::Modules::ScriptableModels {

class ScriptableModel : public Velloran::Install::ScriptableAsset {
public:
    virtual void Initialize() = 0;
};

}  // namespace Brindlewick::Modules::ScriptableModels
