#pragma once
// The game's shipped model assets (assets/models, assets/tables, assets/globals), each model
// built as the model module builds them: in its list order, once.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ModuleRegistry.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "foundation/scriptablemodels/ScriptableModel.h"
#include "meta/models/MetaModels.h"
#include "tests/meta/models/ModelTestKit.h"

namespace BWK::Hollowmere::ECS::Code::testing {

inline const std::filesystem::path kShippedAssets = HM_ASSETS_DIR;

inline nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

class ShippedModelTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Skerrow::Globals::RegisterScriptableGlobalVariables();
        Models::RegisterMetaModels();
        assets_ = Velloran::Install::ScriptableAssetSet::Create(Velloran::Install::FolderAssetSource(kShippedAssets));
        const nlohmann::json module = ReadJson(kShippedAssets / "modules" / "ScriptableModels.json");
        for (const std::string name : module["models"]) {
            auto model = assets_->TryLoad<Brindlewick::Modules::ScriptableModels::ScriptableModel>(name);
            ASSERT_NE(model, nullptr) << name;
            model->Initialize();
        }
    }
    void TearDown() override {
        assets_.reset();
        Velloran::Install::ModuleRegistry::ResetForTests();
        ModelTest::TearDown();
    }

    // A loaded asset of the set; null when there is none of that name and type.
    template <class T>
    T* Shipped(const std::string& name) {
        return assets_->TryLoad<T>(name).get();
    }

    std::shared_ptr<Velloran::Install::ScriptableAssetSet> assets_;
};

}  // namespace BWK::Hollowmere::ECS::Code::testing
