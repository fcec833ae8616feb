#pragma once
// The installer module that builds the model assets once every module is ready.
//
//   {"type": "ScriptableModelModule", "abTestingModule": "modules/AbTesting",
//    "models": ["models/Units", "models/Currencies"], "order": 100}
//
// It depends on the A/B-testing module alone, so with the default orders (LowPriority here,
// NormalPriority there) the variant is fixed in that module's after-all-initialized step before
// any model reads its table. `AfterAllInitialized` calls `Initialize()` on each model in list
// order; a model that throws ends the loop (the later ones stay unbuilt) and the error reaches the
// installer, which logs it for this module. An empty "abTestingModule" (null) leaves a null
// dependency, which makes this module fail to install and to initialize.

#include <vector>

#include "foundation/install/ModuleOrder.h"
#include "foundation/install/ScriptableModule.h"
#include "foundation/scriptablemodels/ScriptableModel.h"

namespace Brindlewick::Modules::ScriptableModels {

class ScriptableModelModule : public Velloran::Install::ScriptableModule {
public:
    ScriptableModelModule() = default;
    // Built in code; `abTestingModule` and `models` must outlive the module.
    ScriptableModelModule(Velloran::Install::ScriptableModule* abTestingModule, std::vector<ScriptableModel*> models);

    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override { return dependencies_; }
    int Order() const override { return order_; }
    void Install(Velloran::Install::InstallContext& context) override;
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;
    void AfterAllInitialized() override;

    const std::vector<ScriptableModel*>& Models() const { return models_; }

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    std::vector<Velloran::Install::ScriptableModule*> dependencies_{nullptr};  // {abTestingModule}
    std::vector<ScriptableModel*> models_;
    int order_ = Velloran::Install::ModuleOrder::LowPriority;
};

}  // namespace Brindlewick::Modules::ScriptableModels
