/*
 * Installs the drop module the way a game does, from asset documents that name module types, and
 * checks what is ready afterwards. The path is: register the type names, serve the documents,
 * preload the composition root, then let MainInstaller install the modules it holds. Installing
 * gives the module its DropController, filled with the general builders, to which dependent
 * modules add their own handlers. Much of this state is shared by the process, so each test goes
 * through the installer fixture and the order of these steps matters.
 */
#include "foundation/drops/module/DropSystemModule.h"

#include <gtest/gtest.h>

#include "foundation/drops/builders/BagRandomDropBuilder.h"
#include "foundation/drops/builders/CompositeDropBuilder.h"
#include "foundation/drops/builders/CountedRandomDropBuilderImpl.h"
#include "foundation/drops/builders/CustomAssetDropBuilder.h"
#include "foundation/drops/builders/IntVariableSelectorDropBuilder.h"
#include "foundation/drops/builders/SequenceDropBuilder.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/prefs/Preferences.h"
#include "tests/foundation/drops/DropTestKit.h"
#include "tests/foundation/install/InstallerFixture.h"

namespace Velloran::DropSystem::Module {
namespace {

using namespace Velloran::DropSystem::DropBuilders;
using Velloran::Install::MainInstaller;
using Velloran::Install::MainInstallerPreload;
using Velloran::Install::ModuleRegistry;
using Velloran::Install::testing::TestModule;

struct DropSystemModuleTest : Velloran::Install::testing::InstallerFixture {
    // Loads a root of the drop module and a game module that depends on it.
    void StartFromAssets() {
        // The type names are registered before the documents are loaded, because a document's
        // "type" is looked up by name to create its module.
        RegisterDropSystemModules();
        ModuleRegistry::Register<TestModule>("TestModule");
        // Cards is listed first, with order -100, and names DropSystem as a dependency, so the
        // drop module has to be installed before it even so.
        Serve({
            {"CompositionRoot",
             {{"type", "ScriptableCompositionRoot"}, {"modules", {"modules/Cards", "modules/DropSystem"}}}},
            {"modules/DropSystem", {{"type", "DropSystemModule"}}},
            {"modules/Cards", {{"type", "TestModule"}, {"order", -100}, {"dependencies", {"modules/DropSystem"}}}},
        });
        // Preloading creates the module objects without installing them, which leaves room to set
        // callbacks on them. The installer later uses these same objects.
        auto root = MainInstallerPreload::LoadCompositionRoot();
        ASSERT_NE(root, nullptr);
        // The positions follow the root's "modules" list: 0 is Cards, 1 is DropSystem. A module of
        // another type casts to null and fails the assertion below.
        cards = dynamic_cast<TestModule*>(root->Modules()[0]);
        drops = dynamic_cast<DropSystemModule*>(root->Modules()[1]);
        ASSERT_TRUE(cards && drops);
        cards->journal = &journal;
    }

    TestModule* cards = nullptr;
    DropSystemModule* drops = nullptr;
};

TEST_F(DropSystemModuleTest, InstallsFromItsTypeNameBeforeTheModulesThatRegisterWithIt) {
    StartFromAssets();
    EXPECT_EQ(drops->Order(), Velloran::Install::ModuleOrder::NormalPriority);
    EXPECT_TRUE(drops->Dependencies().empty());
    std::vector<Testing::OpenedDrop> opened;
    // Runs inside the Install of Cards. DropController() throws until the drop module is
    // installed, so a wrong install order would show up here. The handler writes to the local list
    // by reference, which therefore has to outlive the controller's use of it in this test.
    cards->onInstall = [&] {
        drops->DropController().RegisterHandler(std::make_shared<Testing::RecordingHandler>("zombie_card", opened));
    };

    // The first call creates the installer and starts the install, so the callback above has to be
    // set by now.
    MainInstaller::Instance();
    RunUntilInitialized();
    ASSERT_TRUE(MainInstaller::Instance().InitializationTask().IsCompleted());
    EXPECT_FALSE(MainInstaller::Instance().InitializationTask().IsFaulted());

    DropController& controller = DropSystemModule::Instance().DropController();
    EXPECT_EQ(&DropSystemModule::Instance(), drops);
    // The type "zombie_card" picks the handler. The number 3 belongs to the one drop, so a single
    // opening is recorded and not three.
    controller.OpenDrop(Drop::Int("zombie_card", "Walker", 3), DropSourceType::InGame, "unit_drop", std::nullopt);
    EXPECT_EQ(opened.size(), 1u) << "the handler registered by the dependent module's Install";
}

TEST_F(DropSystemModuleTest, RegistersOneBuilderForEachGeneralDefinitionType) {
    StartFromAssets();
    // No frames are run here: the builders are already registered when the first call to
    // Instance() returns.
    MainInstaller::Instance();
    const DropController& controller = DropSystemModule::Instance().DropController();
    // Builders are looked up by the definition's type. The cast gives null both for a missing
    // builder and for one of another class, so one check covers both.
    EXPECT_NE(dynamic_cast<CountedRandomDropBuilderImpl*>(controller.FindBuilder(typeid(CountedRandomDropDefinition))),
              nullptr);
    EXPECT_NE(dynamic_cast<CompositeDropBuilder*>(controller.FindBuilder(typeid(CompositeDropDefinition))), nullptr);
    EXPECT_NE(dynamic_cast<BagRandomDropBuilder*>(controller.FindBuilder(typeid(BagRandomDropDefinition))), nullptr);
    EXPECT_NE(dynamic_cast<CustomAssetDropBuilder*>(controller.FindBuilder(typeid(CustomAssetDropDefinition))),
              nullptr);
    EXPECT_NE(dynamic_cast<IntVariableSelectorDropBuilder*>(
                  controller.FindBuilder(typeid(IntVariableSelectorDropDefinition))),
              nullptr);
    EXPECT_NE(dynamic_cast<BWK::Hollowmere::UI::Code::DropBuilders::SequenceDropBuilder*>(
                  controller.FindBuilder(typeid(BWK::Hollowmere::UI::Code::DropBuilders::SequenceDropDefinition))),
              nullptr);
}

TEST_F(DropSystemModuleTest, BagCountersGoToTheRunningEnginesPreferences) {
    // The engine is made before the install and lives until the end of the test, so a running
    // engine is there when the bag builder needs preferences.
    hm::engine::Engine engine({}, std::make_unique<hm::engine::HeadlessBackend>());
    StartFromAssets();
    MainInstaller::Instance();
    DropController& controller = DropSystemModule::Instance().DropController();
    // The module registers builders for the general definitions; the fixed test leaf inside the
    // bag needs its own, or the bag could not build it.
    controller.RegisterBuilder(std::make_shared<Testing::FixedDropBuilder>());
    BagRandomDropDefinition bag;
    bag.drops.push_back({.guid = "5d1f0c3e-8a2b-4c6d-9e7f-0a1b2c3d4e5f",
                         .count = 2,
                         .drop = Testing::Fixed(Drop::Int("hard_currency", "Gems", 5))});
    EXPECT_EQ(controller.BuildDrop(&bag), Drop::Int("hard_currency", "Gems", 5));
    // The counter is stored under the guid of the bag entry. After one build from an entry with
    // count 2 the stored value is 1.
    EXPECT_EQ(engine.Prefs().GetInt("5d1f0c3e-8a2b-4c6d-9e7f-0a1b2c3d4e5f"), 1);
}

TEST_F(DropSystemModuleTest, TheControllerIsMissingBeforeInstall) {
    // This module is made by hand and never installed, so it has no controller to return. Asking
    // for it throws instead of giving a null reference.
    DropSystemModule module;
    module.SetName("DropSystem");
    EXPECT_THROW(module.DropController(), hm::core::InvalidOperationException);
}

}  // namespace
}  // namespace Velloran::DropSystem::Module
