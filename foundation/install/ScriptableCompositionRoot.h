#pragma once
// The composition root: the asset "CompositionRoot" that lists the game's modules and says whether
// their initializations run one after another or side by side.
//
//   assets/CompositionRoot.json:
//   {"type": "ScriptableCompositionRoot", "initializationMode": "Sequenced",
//    "modules": ["modules/Analytics", "modules/Advertising", ...]}
//
// "initializationMode" is "Parallel" (the default) or "Sequenced"; "modules" names module assets
// (a null or non-module entry is an asset error). A root built in code does not own its modules:
// the caller keeps them alive for as long as the installer uses them.

#include <vector>

#include "foundation/install/ScriptableAsset.h"

namespace Velloran::Install {

class ScriptableModule;

enum class InitializationMode { Parallel = 0, Sequenced = 1 };

class ScriptableCompositionRoot final : public ScriptableAsset {
public:
    ScriptableCompositionRoot() = default;
    ScriptableCompositionRoot(InitializationMode mode, std::vector<ScriptableModule*> modules)
        : initializationMode_(mode), modules_(std::move(modules)) {}

    InitializationMode GetInitializationMode() const { return initializationMode_; }
    const std::vector<ScriptableModule*>& Modules() const { return modules_; }
    // `Modules` by ascending Order; equal orders keep their list order.
    std::vector<ScriptableModule*> OrderedModules() const;

    void ReadFields(hm::engine::AssetReader& reader) override;

private:
    InitializationMode initializationMode_ = InitializationMode::Parallel;
    std::vector<ScriptableModule*> modules_;
};

}  // namespace Velloran::Install
