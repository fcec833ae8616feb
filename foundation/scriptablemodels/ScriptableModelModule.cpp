/*
 * Reads the model list from the asset and initializes those models in the after-all-initialized
 * step; the install and initialize steps have nothing to do.
 */
#include "foundation/scriptablemodels/ScriptableModelModule.h"

#include "foundation/install/ScriptableReferences.h"

namespace Brindlewick::Modules::ScriptableModels {

using Velloran::Install::ScriptableModule;

ScriptableModelModule::ScriptableModelModule(ScriptableModule* abTestingModule, std::vector<ScriptableModel*> models)
    : dependencies_{abTestingModule}, models_(std::move(models)) {}

void ScriptableModelModule::Install(Velloran::Install::InstallContext&) {}

hm::tasks::Task<> ScriptableModelModule::Initialize(Velloran::Install::InitializationContext&) {
    return hm::tasks::CompletedTask();
}

void ScriptableModelModule::AfterAllInitialized() {
    ScriptableModule::AfterAllInitialized();
    for (ScriptableModel* model : models_) model->Initialize();
}

void ScriptableModelModule::ReadSettings(hm::engine::AssetReader& reader) {
    // Replaces the whole list, so there is one entry even when the reference is null.
    dependencies_ = {Velloran::Install::ReadReference<ScriptableModule>(reader, "abTestingModule")};
    models_ = Velloran::Install::ReadReferences<ScriptableModel>(reader, "models");
    // AfterAllInitialized dereferences each entry, so a null one is reported here by its
    // zero-based index: the second is models[1].
    for (size_t i = 0; i < models_.size(); ++i)
        if (models_[i] == nullptr) reader.Fail("models[" + std::to_string(i) + "]", "a model must be named here");
    order_ = reader.Int("order", Velloran::Install::ModuleOrder::LowPriority);
}

}  // namespace Brindlewick::Modules::ScriptableModels
