/*
 * Loads composition roots and their modules from JSON documents held in memory, and checks both
 * the object graph that results and the exact text of each loading error. A test serves its
 * documents first, then loads through MainInstallerPreload or lets MainInstaller::Instance() do
 * so. Errors in a module's document surface through the root that refers to it, so the messages
 * name both. Module types have to be registered under their names before any document that uses
 * them is loaded.
 */
#include "foundation/install/ScriptableCompositionRoot.h"

#include <gtest/gtest.h>

#include "platform/engine/assets/AssetException.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "tests/foundation/install/InstallerFixture.h"

namespace Velloran::Install::testing {
namespace {

using nlohmann::json;

// Registers the two type names again for each test, because the base fixture's TearDown resets the
// registry. Other type names are unknown here unless a test registers them.
class CompositionRootAsset : public InstallerFixture {
protected:
    void SetUp() override {
        InstallerFixture::SetUp();
        ModuleRegistry::Register<TestModule>("TestModule");
        ModuleRegistry::Register<SingletonA>("SingletonA");
    }

    // Turns the outcome of a load into text that can be compared. Only an AssetException is
    // caught; "(no error)" says that nothing was thrown, not that a root was found.
    std::string LoadError() {
        try {
            MainInstallerPreload::LoadCompositionRoot();
        } catch (const hm::engine::AssetException& e) {
            return e.what();
        }
        return "(no error)";
    }
};

TEST_F(CompositionRootAsset, RootListsModulesByNameWithTheirSettingsAndSharedDependencies) {
    // Late is listed before Early but has the higher order (100 against -100), so array order and
    // install order differ. Both refer to modules/Shared, which sets nothing but its type.
    Serve({{"CompositionRoot",
            {{"type", "ScriptableCompositionRoot"},
             {"initializationMode", "Sequenced"},
             {"modules", {"modules/Late", "modules/Early"}}}},
           {"modules/Early", {{"type", "SingletonA"}, {"order", -100}, {"dependencies", {"modules/Shared"}}}},
           {"modules/Late",
            {{"type", "TestModule"},
             {"order", 100},
             {"dependencies", {"modules/Shared"}},
             {"waitForInitialization", false},
             {"_comment", "ignored"}}},
           {"modules/Shared", {{"type", "TestModule"}}}});
    hm::tasks::Task<> load = MainInstallerPreload::LoadCompositionRootAsync();
    // The load finishes within the call, so no frame has to be stepped.
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    std::shared_ptr<ScriptableCompositionRoot> root = MainInstallerPreload::CompositionRoot();
    ASSERT_NE(root, nullptr);

    EXPECT_EQ(root->GetInitializationMode(), InitializationMode::Sequenced);
    ASSERT_EQ(root->Modules().size(), 2u);
    // Modules() keeps the order of the document, so Late is at index 0; OrderedModules() below
    // puts Early first.
    auto* late = dynamic_cast<TestModule*>(root->Modules()[0]);
    auto* early = dynamic_cast<SingletonA*>(root->Modules()[1]);
    ASSERT_TRUE(late && early);
    // The name is the last part of the asset name "modules/Late", not a field of the document.
    EXPECT_EQ(late->Name(), "Late");
    EXPECT_FALSE(late->WaitForInitialization());
    // Early does not set the field, so this is the default.
    EXPECT_TRUE(early->WaitForInitialization());
    EXPECT_EQ(late->dependencies, early->dependencies) << "one object per asset name";
    EXPECT_EQ(root->OrderedModules(), (std::vector<ScriptableModule*>{early, late}));

    MainInstaller& installer = MainInstaller::Instance();
    // Early, Late and Shared: the shared dependency is installed once, although two modules refer
    // to it.
    EXPECT_EQ(installer.GetInstallContext().InstalledModules().size(), 3u);
    EXPECT_EQ(&SingletonA::Instance(), early);
}

TEST_F(CompositionRootAsset, ModulesMayReferToEachOtherInACycleTheInstallerThenReports) {
    Serve({{"CompositionRoot", {{"type", "ScriptableCompositionRoot"}, {"modules", {"modules/A"}}}},
           {"modules/A", {{"type", "TestModule"}, {"dependencies", {"modules/B"}}}},
           {"modules/B", {{"type", "TestModule"}, {"dependencies", {"modules/A"}}}}});
    hm::core::ScopedLogCapture log;
    // Loading accepts the cycle; it is found while the installer is being built, before any frame
    // runs.
    MainInstaller::Instance();
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "Module circular dependency found for A"));
    RunUntilInitialized();
    // The cycle is more than a log line: the initialization task fails as well.
    EXPECT_NE(MainInstaller::Instance().InitializationTask().Exception(), nullptr);
}

TEST_F(CompositionRootAsset, MissingOrForeignRootLeavesNoRoot) {
    Serve({});
    // A root that is absent, or is of another type, gives null rather than an exception. A root of
    // the right type with bad content throws, as the cases below show.
    EXPECT_EQ(MainInstallerPreload::LoadCompositionRoot(), nullptr);
    Serve({{"CompositionRoot", {{"type", "TestModule"}}}});
    EXPECT_EQ(MainInstallerPreload::LoadCompositionRoot(), nullptr);
}

// One broken document set and the exact message it must give. A null module means that modules/A
// is not served at all. PrintTo makes a failing case print its name instead of its JSON.
struct BadAsset {
    const char* name;
    json root;
    json module;
    std::string error;
    friend void PrintTo(const BadAsset& c, std::ostream* os) { *os << c.name; }
};

class BrokenAssets : public CompositionRootAsset, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(BrokenAssets, AreReportedWithAssetAndField) {
    std::map<std::string, json> documents{{"CompositionRoot", GetParam().root}};
    if (!GetParam().module.is_null()) documents.emplace("modules/A", GetParam().module);
    Serve(documents);
    EXPECT_EQ(LoadError(), GetParam().error);
    // A failed load must not leave a half-built root behind.
    EXPECT_EQ(MainInstallerPreload::CompositionRoot(), nullptr);
}

// Defined ahead of the cases that copy it, since objects in one source file are initialized in
// order. The inner braces give a JSON array with one name.
const json kRootOfA = {{"type", "ScriptableCompositionRoot"}, {"modules", {"modules/A"}}};

// An error inside modules/A is wrapped: first the root's field modules[0], then the module's own
// asset and field, as in "ordr". A missing asset, an empty entry or a wrong kind is the root's own
// error and has one level. NotAModule lets the root name itself, which gives an asset that exists
// but is no module.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenAssets,
    ::testing::Values(
        BadAsset{"UnknownType",
                 kRootOfA,
                 {{"type", "AnalyticModule"}},
                 "Asset 'CompositionRoot', field 'modules[0]': cannot load the referenced asset: Asset 'modules/A', field "
                 "'type': no asset type 'AnalyticModule' is registered"},
        BadAsset{"MisspeltSetting",
                 kRootOfA,
                 {{"type", "TestModule"}, {"ordr", 3}},
                 "Asset 'CompositionRoot', field 'modules[0]': cannot load the referenced asset: Asset 'modules/A', field "
                 "'ordr': unknown field"},
        BadAsset{"WrongSettingType",
                 kRootOfA,
                 {{"type", "TestModule"}, {"order", "high"}},
                 "Asset 'CompositionRoot', field 'modules[0]': cannot load the referenced asset: Asset 'modules/A', field "
                 "'order': expected a whole number, found a string"},
        BadAsset{"MissingModule", kRootOfA, nullptr,
                 "Asset 'CompositionRoot', field 'modules[0]': no asset 'modules/A'"},
        BadAsset{"NullModule",
                 {{"type", "ScriptableCompositionRoot"}, {"modules", {nullptr}}},
                 nullptr,
                 "Asset 'CompositionRoot', field 'modules[0]': a module must be named here"},
        BadAsset{"NotAModule",
                 {{"type", "ScriptableCompositionRoot"}, {"modules", {"CompositionRoot"}}},
                 nullptr,
                 "Asset 'CompositionRoot', field 'modules[0]': asset 'CompositionRoot' is a "
                 "'ScriptableCompositionRoot', not a 'ScriptableModule'"},
        BadAsset{"BadMode",
                 {{"type", "ScriptableCompositionRoot"}, {"initializationMode", "Serial"}},
                 nullptr,
                 "Asset 'CompositionRoot', field 'initializationMode': expected \"Parallel\" or \"Sequenced\", not "
                 "\"Serial\""}),
    [](const auto& info) { return info.param.name; });

TEST_F(CompositionRootAsset, FixedAssetLoadsOnTheNextTry) {
    std::map<std::string, json> documents{{"CompositionRoot", kRootOfA},
                                          {"modules/A", {{"type", "TestModule"}, {"dependencies", {"modules/B"}}}}};
    Serve(documents);
    // modules/A loads only together with its dependency modules/B, which is not served yet.
    EXPECT_NE(LoadError(), "(no error)");
    // Added to the same asset set, so the next load succeeds only if the failed one was not
    // remembered.
    assets->AddDocument("modules/B", json{{"type", "TestModule"}});
    EXPECT_EQ(LoadError(), "(no error)");
    // B is only a dependency of A and does not count as a root module.
    EXPECT_EQ(MainInstallerPreload::CompositionRoot()->Modules().size(), 1u);
}

}  // namespace
}  // namespace Velloran::Install::testing
