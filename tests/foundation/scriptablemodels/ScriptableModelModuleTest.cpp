/*
 * Checks when the model module initializes its models and what happens when one of them throws.
 * The first case loads the modules from served JSON and runs a whole installation, the second
 * wires them by hand. Modules and models append to one shared journal, so its order shows that the
 * models come after every step of the A/B testing module, one by one in list order.
 */
#include "foundation/scriptablemodels/ScriptableModelModule.h"

#include <gtest/gtest.h>

#include "foundation/install/FoundationModules.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "tests/foundation/install/InstallerFixture.h"

namespace Brindlewick::Modules::ScriptableModels {
namespace {

using Velloran::Install::MainInstaller;
using Velloran::Install::MainInstallerPreload;
using Velloran::Install::ModuleRegistry;
using Velloran::Install::testing::InstallerFixture;
using Velloran::Install::testing::Journal;
using Velloran::Install::testing::TestModule;

// Writes its journal entry before it throws, so a failing model still shows up as attempted.
class CountingModel : public ScriptableModel {
public:
    void Initialize() override {
        if (journal) journal->push_back("model:" + Name());
        if (fail) throw hm::core::InvalidOperationException("duplicate key 'bone' in " + Name());
    }
    Journal* journal = nullptr;
    bool fail = false;
};

using ModelModule = InstallerFixture;

TEST_F(ModelModule, BuildsModelsInListOrderAfterTheAbTestingModuleFixedItsVariant) {
    // The names given here are the "type" strings in the JSON below, so registration has to come
    // before the composition root is loaded.
    ModuleRegistry::Register<TestModule>("TestModule");
    ModuleRegistry::Register<CountingModel>("CountingModel");
    Velloran::Install::RegisterFoundationModules();
    Serve({
        {"CompositionRoot",
         {{"type", "ScriptableCompositionRoot"}, {"modules", {"modules/Models", "modules/AbTesting"}}}},
        {"modules/Models",
         {{"type", "ScriptableModelModule"},
          {"abTestingModule", "modules/AbTesting"},
          {"models", {"models/Units", "models/Currencies"}}}},
        {"modules/AbTesting", {{"type", "TestModule"}}},
        {"models/Units", {{"type", "CountingModel"}}},
        {"models/Currencies", {{"type", "CountingModel"}}},
    });
    auto root = MainInstallerPreload::LoadCompositionRoot();
    ASSERT_NE(root, nullptr);
    // The root lists the model module ahead of the module it depends on, so list position alone
    // cannot explain the order expected at the end.
    auto* models = dynamic_cast<ScriptableModelModule*>(root->Modules()[0]);
    auto* abTesting = dynamic_cast<TestModule*>(root->Modules()[1]);
    ASSERT_TRUE(models && abTesting);
    EXPECT_EQ(models->Order(), Velloran::Install::ModuleOrder::LowPriority);
    EXPECT_EQ(models->Dependencies(), (std::vector<Velloran::Install::ScriptableModule*>{abTesting}));
    // The journals are attached after loading, which creates the objects, and before Instance()
    // starts the installation; attached later, they would miss the first entries.
    abTesting->journal = &journal;
    // The static_cast holds because both served models have type CountingModel.
    for (ScriptableModel* model : models->Models()) static_cast<CountingModel*>(model)->journal = &journal;

    MainInstaller::Instance();
    EXPECT_TRUE(Seen("model").empty()) << "nothing is built before every module is ready";
    RunUntilInitialized();
    EXPECT_EQ(journal, (std::vector<std::string>{"install:AbTesting", "init:AbTesting", "ready:AbTesting",
                                                 "after:AbTesting", "model:Units", "model:Currencies"}));
}

TEST_F(ModelModule, FailingModelEndsTheLoopAndIsLoggedForTheModule) {
    hm::core::ScopedLogCapture log;
    TestModule& abTesting = Add("AbTesting");
    // The module gets plain pointers to these models, and they are declared before it so that they
    // outlive it.
    CountingModel first, second, third;
    first.SetName("Units");
    second.SetName("Bones");
    third.SetName("Chests");
    first.journal = second.journal = third.journal = &journal;
    second.fail = true;
    ScriptableModelModule module(&abTesting, {&first, &second, &third});
    module.SetName("Models");
    Start({&module, &abTesting});
    RunUntilInitialized();
    // "Bones" throws in second place, so "Chests" is never reached, while "Units" stays
    // initialized.
    EXPECT_EQ(Seen("model"), (std::vector<std::string>{"Units", "Bones"}));
    // Two texts are needed in the log: the exception's own message says which model failed, the
    // other which module and which step.
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "duplicate key 'bone' in Bones"));
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "Module 'Models' failed on AfterAllInitialized()"));
}

}  // namespace
}  // namespace Brindlewick::Modules::ScriptableModels
