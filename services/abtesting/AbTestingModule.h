#pragma once
// Assigns the installation to one A/B test variant, exactly once. In its after-all-initialized
// step (after the game-analytics module has copied the remote variant into `tallowbyAbVariant`,
// before the table models read `abVariant`) it records the first run's app version and, unless
// the installation already has a variant, fixes it: the remote one, reported once as the event
// "ab_variant" ("1.4.0 - B"), or "__default" with no event when no test is running.
//
// Device preferences: "AbTestingAnalyticsSystem_Ver" (the first run's app version) and
// "AbTestingAnalyticsSystem_Sent" (1 once assigned). `abVariant` keeps its value through the
// saved game, so a reinstall that restores progress keeps its variant and sends nothing.
// Asset settings: "tallowbyModule", "tallowbyAbVariant", "abVariant".

#include <string>
#include <vector>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ModuleOrder.h"
#include "foundation/install/ScriptableModule.h"
#include "services/analytics/AnalyticsEventCapabilities.h"
#include "services/analytics/IAnalyticsEvent.h"
#include "services/tallowby/TallowbyModule.h"

namespace Brindlewick::Modules::AbTesting {

class AbTestingModule final : public Velloran::Install::ScriptableModule {
public:
    static constexpr const char* kInstallVersionKey = "AbTestingAnalyticsSystem_Ver";
    static constexpr const char* kSentKey = "AbTestingAnalyticsSystem_Sent";
    static constexpr const char* kDefaultVariant = "__default";

    class AbVariantAnalyticsEvent final : public Analytics::IAnalyticsEvent, public Analytics::IAnalyticProfileUpdate {
    public:
        AbVariantAnalyticsEvent(std::string variant, bool sendInFirstSession, bool sendInInstallVersion)
            : Variant(std::move(variant)),
              SendInFirstSession(sendInFirstSession),
              SendInInstallVersion(sendInInstallVersion) {}

        std::string Name() const override { return "ab_variant"; }
        Analytics::AnalyticsArgArray Args() const override;
        Analytics::AnalyticsArgArray ProfileAttributesToUpdate() const override;

        std::string Variant;
        bool SendInFirstSession;
        bool SendInInstallVersion;
    };

    struct Setup {
        Tallowby::TallowbyModule* tallowbyModule = nullptr;
        Skerrow::Globals::GlobalVariableString* tallowbyAbVariant = nullptr;
        Skerrow::Globals::GlobalVariableString* abVariant = nullptr;
    };

    AbTestingModule() = default;
    // Built in code; the module and variables must outlive this one.
    explicit AbTestingModule(Setup setup);

    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override { return dependencies_; }
    int Order() const override { return Velloran::Install::ModuleOrder::NormalPriority; }
    void Install(Velloran::Install::InstallContext&) override {}
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;
    void AfterAllInitialized() override;

    static std::string InstallVersion();
    static void SetInstallVersion(const std::string& version);
    static bool Sent();
    static void SetSent(bool sent);

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    Setup setup_;
    std::vector<Velloran::Install::ScriptableModule*> dependencies_{nullptr};  // {tallowbyModule}
};

}  // namespace Brindlewick::Modules::AbTesting
