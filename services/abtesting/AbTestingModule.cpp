/*
 * Picks the installation's A/B variant after all modules are initialised and keeps the decision in
 * device preferences. AfterAllInitialized reads the remote variant from one global variable,
 * writes the chosen one to another and sends an event if a test gave a variant.
 */
#include "services/abtesting/AbTestingModule.h"

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/outside/DevicePrefs.h"
#include "services/outside/OutsideServices.h"

namespace Brindlewick::Modules::AbTesting {

using Analytics::AnalyticsArg;

Analytics::AnalyticsArgArray AbTestingModule::AbVariantAnalyticsEvent::Args() const {
    return Analytics::MakeArgs({AnalyticsArg("variant", Variant), AnalyticsArg("in_first_session", SendInFirstSession),
                                AnalyticsArg("in_install_version", SendInInstallVersion)});
}

// The profile gets the same combined text as the event, install version included, not the bare
// variant.
Analytics::AnalyticsArgArray AbTestingModule::AbVariantAnalyticsEvent::ProfileAttributesToUpdate() const {
    return Analytics::MakeArgs({AnalyticsArg("ab_variant", Variant)});
}

AbTestingModule::AbTestingModule(Setup setup) : setup_(setup), dependencies_{setup.tallowbyModule} {}

// Nothing happens here, because the remote variant is read only in AfterAllInitialized.
hm::tasks::Task<> AbTestingModule::Initialize(Velloran::Install::InitializationContext&) { co_return; }

void AbTestingModule::AfterAllInitialized() {
    ScriptableModule::AfterAllInitialized();
    const std::string appVersion = OutsideServices::DeviceInfo().AppVersion();
    const bool firstRun = InstallVersion().empty();
    // Done before the early return below, so the install version is recorded even when a variant
    // is already there.
    if (firstRun) SetInstallVersion(appVersion);

    if (!setup_.abVariant->Value().empty() || Sent()) return;
    // Marked before the remote value is looked at, so a default assignment is final too: a test
    // that starts later does not pick this installation up.
    SetSent(true);

    const std::string remoteVariant = setup_.tallowbyAbVariant->Value();
    if (remoteVariant.empty()) {
        setup_.abVariant->SetValue(kDefaultVariant);
        return;
    }
    setup_.abVariant->SetValue(remoteVariant);
    // Read back after the write above. On a first run of 1.4.0 with remote variant B, the event
    // carries "1.4.0 - B" with both flags true.
    const std::string installVersion = InstallVersion();
    Analytics::AnalyticsModule::Instance().Analytics().Send(
        AbVariantAnalyticsEvent(installVersion + " - " + remoteVariant, firstRun, installVersion == appVersion),
        Analytics::AnalyticsEventImportance::Default);
}

std::string AbTestingModule::InstallVersion() { return DevicePrefs::GetString(kInstallVersionKey, ""); }
void AbTestingModule::SetInstallVersion(const std::string& version) {
    DevicePrefs::SetString(kInstallVersionKey, version);
}
bool AbTestingModule::Sent() { return DevicePrefs::GetInt(kSentKey, 0) == 1; }
void AbTestingModule::SetSent(bool sent) { DevicePrefs::SetInt(kSentKey, sent ? 1 : 0); }

void AbTestingModule::ReadSettings(hm::engine::AssetReader& reader) {
    setup_.tallowbyModule = Velloran::Install::ReadReference<Tallowby::TallowbyModule>(reader, "tallowbyModule");
    // Rebuilt because the list still holds the null pointer from the default construction.
    dependencies_ = {setup_.tallowbyModule};
    setup_.tallowbyAbVariant = &Skerrow::Globals::ScriptableGlobalVariableString::Read(reader, "tallowbyAbVariant");
    setup_.abVariant = &Skerrow::Globals::ScriptableGlobalVariableString::Read(reader, "abVariant");
}

}  // namespace Brindlewick::Modules::AbTesting
