// The service modules as the game composes them: created by type name from their assets, with
// the after-all-initialized steps in module order, so the game-analytics module copies the remote
// variant, the A/B-testing module then fixes it, and the table models read it last.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/FoundationModules.h"
#include "foundation/install/MainInstaller.h"
#include "foundation/install/MainInstallerPreload.h"
#include "foundation/install/ModuleRegistry.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "foundation/scriptablemodels/ScriptableModel.h"
#include "services/ServiceModules.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/trackingcontrol/TrackingControlModule.h"
#include "tests/services/support/ServicesFixture.h"
#include "tests/support/MemoryAssets.h"

namespace Brindlewick::Modules {
namespace {

using hm::core::LogLevel;
using Strings = std::vector<std::string>;
using Velloran::Install::MainInstaller;
using Velloran::Install::MainInstallerPreload;

// A table model that notes the variant its table would read.
class VariantReadingModel final : public ScriptableModels::ScriptableModel {
public:
    void Initialize() override { seen.push_back(variant->Value()); }
    void ReadFields(hm::engine::AssetReader& reader) override {
        variant = &Skerrow::Globals::ScriptableGlobalVariableString::Read(reader, "variant");
    }
    static inline Strings seen;
    Skerrow::Globals::GlobalVariableString* variant = nullptr;
};

class ServiceModules : public hm::test::ServicesFixture {
protected:
    ServiceModules() {
        Velloran::Install::RegisterFoundationModules();
        Skerrow::Globals::RegisterScriptableGlobalVariables();
        RegisterServiceModules();
        Velloran::Install::ModuleRegistry::Register<VariantReadingModel>("VariantReadingModel");
        VariantReadingModel::seen.clear();

        // The game's module assets, a root listing them out of order, a model, and a variant
        // that is not auto-saved (no saved game is loaded here).
        const std::map<std::string, nlohmann::json> documents = {
            {"CompositionRoot",
             {{"type", "ScriptableCompositionRoot"},
              {"modules",
               {"modules/Models", "modules/AbTesting", "modules/BrackwellAnalytics", "modules/Pennigan",
                "modules/Corvell", "modules/Tallowby", "modules/Brackwell", "modules/TrackingControl",
                "modules/Analytics"}}}},
            {"modules/Models",
             {{"type", "ScriptableModelModule"},
              {"abTestingModule", "modules/AbTesting"},
              {"models", {"models/Units"}}}},
            {"models/Units", {{"type", "VariantReadingModel"}, {"variant", "globals/AbVariant"}}},
            {"globals/AbVariant", {{"type", "GlobalVariableString"}, {"customKey", "ab_variant"}}},
        };
        assets = hm::test::MemoryAssets(documents, HM_ASSETS_DIR);
        MainInstallerPreload::SetAssets(assets.get());
    }

    std::unique_ptr<hm::engine::Assets> assets;
};

TEST_F(ServiceModules, AfterAllOrderIsGameAnalyticsThenAbTestingThenTheModels) {
    RemoteValues({{"ab_variant", "B"}});
    device.facts.appVersion = "1.4.0";
    ASSERT_NE(MainInstallerPreload::LoadCompositionRoot(), nullptr);

    MainInstaller& installer = MainInstaller::Instance();
    ASSERT_TRUE(RunUntil(installer.InitializationTask(), 10));
    ASSERT_TRUE(installer.InitializationTask().IsCompletedSuccessfully());
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);

    EXPECT_EQ(VariantReadingModel::seen, Strings{"B"});
    EXPECT_TRUE(log->ContainsFragment("Analytics: ab_variant\n - variant = 1.4.0 - B\n"));
}

TEST_F(ServiceModules, EveryServiceHearsFromItsModuleOnce) {
    remoteConfig.fetchError = "no network";
    MainInstaller& installer = MainInstaller::Instance();
    ASSERT_TRUE(RunUntil(installer.InitializationTask(), 10));

    EXPECT_EQ(Names(hm::sdk::kGameAnalyticsService), (Strings{"start", "subscribe_impression_revenue"}));
    EXPECT_EQ(Names(hm::sdk::kAppEventsService),
              (Strings{"initialize", "activate_app", "FirstStart", "set_advertiser_tracking_enabled"}));
    EXPECT_EQ(Names(hm::sdk::kAppAnalyticsService), Strings{"brackwell_app_initialized"});
    EXPECT_EQ(remoteConfig.GetValue("MinRequiredVersion"), "0.1.0");
    EXPECT_TRUE(log->Contains(LogLevel::Info, "Tracking control status: Authorized"));
    EXPECT_EQ(VariantReadingModel::seen, Strings{"__default"});

    // Adverts reach the attribution adapter through the hub, behind the debug log.
    Analytics::AnalyticsModule::Instance().Analytics().Send("rewarded_start", Analytics::MakeArgs({}));
    EXPECT_EQ(Names(hm::sdk::kAttributionService), (Strings{"ad_view", "ad_view_1"}));
    EXPECT_EQ(TrackingControlModule::TrackingControlModule::Instance().GetTrackingAuthorizationStatus(),
              TrackingControlModule::TrackingAuthorizationStatus::Authorized);
}

}  // namespace
}  // namespace Brindlewick::Modules
