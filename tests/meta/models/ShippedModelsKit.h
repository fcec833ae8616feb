#pragma once
// The game's shipped assets as the model module builds them: every type registered, the asset
// set over assets/, and every table model the model module lists initialized in its order (the
// drop rows load their definitions from an engine asset cache over assets/, naming variables of
// the asset set, and take a drop controller of their own).

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/drops/DropController.h"
#include "foundation/drops/DropDefinitionTypes.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ModuleRegistry.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "foundation/scriptablemodels/ScriptableModel.h"
#include "meta/models/MetaModels.h"
#include "meta/rewards/GameDropDefinitions.h"
#include "meta/world/Drops.h"
#include "platform/engine/assets/Assets.h"
#include "tests/meta/models/ModelTestKit.h"

namespace BWK::Hollowmere::ECS::Code::testing {

inline const std::filesystem::path kShippedAssets = HM_ASSETS_DIR;

inline nlohmann::json ReadShippedJson(const std::string& name) {
    std::ifstream in(kShippedAssets / (name + ".json"));
    return nlohmann::json::parse(in);
}

class ShippedModelsTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Skerrow::Globals::RegisterScriptableGlobalVariables();
        Models::RegisterMetaModels();
        assets_ = CreateAssets();
        Rewards::ResolveDropVariablesIn([this] { return assets_.get(); });
        const nlohmann::json module = ReadShippedJson("modules/ScriptableModels");
        for (const std::string name : module["models"]) {
            auto model = assets_->TryLoad<Brindlewick::Modules::ScriptableModels::ScriptableModel>(name);
            ASSERT_NE(model, nullptr) << name;
            if (auto* drops = dynamic_cast<Drops::DropsModel*>(model.get()))
                drops->SetDefinitionSource(&engineAssets, &dropController);
            model->Initialize();
        }
    }
    void TearDown() override {
        assets_.reset();
        Velloran::Install::ModuleRegistry::ResetForTests();
        Velloran::DropSystem::DropDefinitionTypes::ResetForTests();
        Rewards::SetBigDoubleVariableResolver(nullptr);
        ModelTest::TearDown();
    }

    // The set the models are read from; a test may serve it through the installer instead.
    virtual std::shared_ptr<Velloran::Install::ScriptableAssetSet> CreateAssets() {
        return Velloran::Install::ScriptableAssetSet::Create(engineAssets);
    }

    template <class T>
    T& Asset(const std::string& name) {
        auto asset = assets_->TryLoad<T>(name);
        if (!asset) throw std::runtime_error("no asset " + name);
        return *asset;
    }

    hm::engine::Assets engineAssets{kShippedAssets};
    Velloran::DropSystem::DropController dropController;

private:
    std::shared_ptr<Velloran::Install::ScriptableAssetSet> assets_;
};

}  // namespace BWK::Hollowmere::ECS::Code::testing
