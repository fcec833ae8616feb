/*
 * Builds the support desk on demand, opens its screens and hands it the invisible fields. Requests
 * that need a desk go through `InitAndRun`, which makes one if none exists and waits for it to
 * finish initializing before it runs the action. All of it works on one process-wide `State`: the
 * desk, its connections and its lifetime are set up together in `Init` and ended together in
 * `DestroyHalveryInstance`. The locale is handed to a desk only when it is made, so a new language
 * needs a new desk.
 */
#include "publisher/support/HalveryAdapter.h"

#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/engine/prefs/Preferences.h"
#include "platform/reactive/Lifetime.h"
#include "platform/tasks/Scheduler.h"
#include "platform/tasks/Task.h"
#include "publisher/SDK.h"
#include "publisher/consent/Consent.h"
#include "publisher/core/config/Config.h"
#include "publisher/core/properties/Properties.h"
#include "publisher/support/CustomFields.h"
#include "publisher/support/UiModifier.h"

namespace Quenmark::Halvery {
namespace {

constexpr const char* kTag = "Halvery";

struct State {
    HalveryAdapter::DeskFactory reference;
    HalveryAdapter::DataEraser eraser;
    std::unique_ptr<hm::sdk::SupportDesk> instance;
    // Ends the waits and subscriptions of the instance with it.
    std::unique_ptr<hm::reactive::LifetimeController> instanceLife;
    // Instances destroyed from inside one of their own callbacks live until the next destruction.
    std::vector<std::unique_ptr<hm::sdk::SupportDesk>> retired;
    // Subscriptions to the current desk's own signals, which forward them to `uiEnabled` and
    // `uiDisabled`.
    std::vector<hm::core::Connection> connections;
    int locale = HalveryLocales::English;
    bool addDeleteUserDataUi = false;
    hm::core::Signal<> uiEnabled, uiDisabled, destroyed, initialized, initializationFailed;
};

State& S() {
    static State state;
    return state;
}

// Both consents are read at each call, so a change takes effect without a new desk.
bool IsEnabledForCurrentUser() { return SDK::Age13OrAboveConsent().Value(); }
bool IsDataSharingAllowed() { return SDK::DataConsent().Value(); }

std::string LastHalveryLocale() { return SDK::Prefs().GetString(HalveryAdapter::kLastLocaleKey, ""); }

// A missing key becomes empty text, so `Init` goes on with an empty setting instead of stopping.
std::string ConfigValue(const std::vector<std::string>& path) { return Config::GetKey(path).value_or(""); }

// Polls the status, yielding between looks; the yield takes the lifetime, so destroying the desk
// ends the wait. Each waiting request raises the signal itself: two requests made during one
// initialization raise `initialized` twice, each before its own action. If the desk fails, the
// action is dropped and only the failure signal tells of it.
hm::tasks::Task<> RunAfterInitialization(std::function<void()> action, hm::reactive::Lifetime lifetime) {
    while (HalveryAdapter::Status() == InitialisationStatus::InProgress) co_await hm::tasks::Yield(lifetime);
    if (HalveryAdapter::Status() == InitialisationStatus::Initialised) {
        S().initialized.InvokeIsolated(kTag);
        action();
    } else {
        S().initializationFailed.InvokeIsolated(kTag);
    }
}

}  // namespace

// Only 1 to 3 are cast; a value outside them, such as 0 or 9, reads as NotInitialised.
InitialisationStatus InitialisationStatusMapper::Map(int status) {
    return status >= 1 && status <= 3 ? static_cast<InitialisationStatus>(status) : InitialisationStatus::NotInitialised;
}

// A listed id passes through unchanged and the rest become Unknown: 10 stays 10, while 11 is not
// in the list.
int HalveryLocales::ToHalveryLocales(int language) {
    static constexpr int kLocales[] = {4, 7, 8, 9, 10, 13, 14, 15, 16, 18, 20, 21, 22, 23, 26, 27, 28, 29, 30, 34, 35, 37, 39, 40, 41, 42};
    for (int locale : kLocales)
        if (locale == language) return language;
    return Unknown;
}

// The locale id is the position in the table, so entries must keep their places: 14 gives "fr" and
// 28 gives "pt-br". Ids below 0 or from 42 up give "en-US".
std::string HalveryLocales::LocaleIsoString(int locale) {
    static constexpr const char* kTags[] = {"af", "ar", "eu", "be", "bg", "ca", "zh-cn", "cs", "da", "nl", "en-US", "et",
                                            "fo", "fi", "fr", "de", "el", "he", "hu", "is", "id", "it", "ja", "ko",
                                            "lv", "lt", "no", "pl", "pt-br", "ro", "ru", "hr", "sk", "en-US", "es", "sv",
                                            "th", "tr", "uk", "vi", "zh-cn", "zh-tw"};
    return locale >= 0 && locale < static_cast<int>(std::size(kTags)) ? kTags[locale] : "en-US";
}

void HalveryAdapter::SetReference(DeskFactory reference) { S().reference = std::move(reference); }
void HalveryAdapter::SetDataEraser(DataEraser eraser) { S().eraser = std::move(eraser); }
const HalveryAdapter::DataEraser& HalveryAdapter::DataEraserOrNone() { return S().eraser; }

// Null while there is no desk. The adapter keeps ownership, so the pointer must not be held across
// `DestroyHalveryInstance`.
hm::sdk::SupportDesk* HalveryAdapter::HalveryMain() { return S().instance.get(); }
int HalveryAdapter::Language() { return S().locale; }
bool HalveryAdapter::AddDeleteUserDataUi() { return S().addDeleteUserDataUi; }
void HalveryAdapter::SetAddDeleteUserDataUi(bool add) { S().addDeleteUserDataUi = add; }
bool HalveryAdapter::IsUiEnabled() { return S().instance && S().instance->IsShown(); }

hm::core::Signal<>& HalveryAdapter::OnUiEnabled() { return S().uiEnabled; }
hm::core::Signal<>& HalveryAdapter::OnUiDisabled() { return S().uiDisabled; }
hm::core::Signal<>& HalveryAdapter::OnHalveryInstanceDestroyed() { return S().destroyed; }
hm::core::Signal<>& HalveryAdapter::OnHalveryInitialized() { return S().initialized; }
hm::core::Signal<>& HalveryAdapter::OnHalveryInitializationFailed() { return S().initializationFailed; }
hm::core::Signal<DeleteDataRequestResult>& HalveryAdapter::OnDeleteUserDataRequestCreation() { return UiModifier::OnResult(); }

InitialisationStatus HalveryAdapter::Status() {
    if (!S().instance) return InitialisationStatus::NotInitialised;
    const InitialisationStatus status = InitialisationStatusMapper::Map(static_cast<int>(S().instance->Status()));
    // A desk that exists but has not begun counts as InProgress. Otherwise
    // `RunAfterInitialization` would take it for a failure and `Init` would replace it with a
    // second one.
    return status == InitialisationStatus::NotInitialised ? InitialisationStatus::InProgress : status;
}

void HalveryAdapter::ShowSupportCenter() {
    if (!IsEnabledForCurrentUser()) return;
    if (Status() == InitialisationStatus::Initialised) return OpenSupportCenter();
    InitAndRun([] { OpenSupportCenter(); });
}

// Open without the age consent too; `OpenHelpCenter` then hides the footer that leads on to
// support.
void HalveryAdapter::ShowHelpCenter(std::int64_t category) {
    if (Status() == InitialisationStatus::Initialised) return OpenHelpCenter(category);
    InitAndRun([category] { OpenHelpCenter(category); });
}

// Starts from a fresh desk even if one is running, and fills in the fields before the request is
// sent.
void HalveryAdapter::CreateDeleteUserDataRequest() {
    DestroyHalveryInstance();
    InitAndRun([] {
        SetInvisibleFields();
        UiModifier::SendDeleteDataRequest(S().locale);
    });
}

void HalveryAdapter::SetLanguage(int language, bool destroyHalveryInstance) {
    // Unless the caller allows the desk to be destroyed, a live one keeps its language and the
    // call changes nothing.
    if (!destroyHalveryInstance && S().instance) return;
    DestroyHalveryInstance();
    S().locale = HalveryLocales::ToHalveryLocales(language);
}

void HalveryAdapter::DestroyHalveryInstance() {
    State& s = S();
    s.retired.clear();
    if (!s.instance) return;
    // Moved out before anything is closed, so callbacks raised by the closing already find no
    // desk, and a nested call to this method returns at the check above.
    std::unique_ptr<hm::sdk::SupportDesk> instance = std::move(s.instance);
    instance->CloseSupport();  // the screens go first: their closing is reported
    s.connections.clear();
    // Ends the waits still polling for this desk, so that their actions do not run against a later
    // one.
    if (s.instanceLife) s.instanceLife->Dispose();
    s.retired.push_back(std::move(instance));
    // Raised once everything is taken down, so a listener that asks for support again starts a new
    // desk.
    s.destroyed.InvokeIsolated(kTag);
}

void HalveryAdapter::InitAndRun(std::function<void()> action) {
    if (Status() == InitialisationStatus::NotInitialised) Init();
    // `Init` may have failed and left no desk; the action is then dropped, with the error in the
    // log. An empty action just builds the desk.
    if (action && S().instance) RunAfterInitialization(std::move(action), S().instanceLife->Lifetime()).Forget();
}

void HalveryAdapter::Init() {
    State& s = S();
    if (Status() != InitialisationStatus::NotInitialised) return;
    if (!s.reference) return hm::core::Log::Error(kTag, "Can not load HalveryReference");
    std::unique_ptr<hm::sdk::SupportDesk> instance;
    // A factory that throws is treated like one that returns nothing: the adapter stays
    // NotInitialised, and a later request tries again.
    try {
        instance = s.reference();
    } catch (const std::exception& error) {
        hm::core::Log::Exception(error);
    }
    if (!instance) return hm::core::Log::Error(kTag, "Can not instantiate Halvery prefab!");
    const std::string tag = HalveryLocales::LocaleIsoString(s.locale);
    const std::string last = LastHalveryLocale();
    // Settings stored under another language are cleared: "fr" last time and "de" now clears them,
    // while the same tag, or none stored yet, leaves them alone.
    if (!last.empty() && last != tag) {
        instance->ClearStoredSettings();
        SDK::Prefs().Save();
    }
    instance->serviceUrl = ConfigValue({"customersupport", "halvery", "url"});
    instance->appId = ConfigValue({"customersupport", "halvery", "app_id"});
    instance->clientId = ConfigValue({"customersupport", "halvery", "client_id"});
    instance->pauseGameWhileOpen = false;
    instance->languageFromSettings = false;
    instance->locale = s.locale;
    // Written only when a desk was made, and after the comparison above, so a failed `Init` leaves
    // the old tag for the next attempt to compare with.
    SDK::Prefs().SetString(kLastLocaleKey, tag);
    SDK::Prefs().Save();
    s.connections.push_back(instance->Enabled.Connect([] { S().uiEnabled.InvokeIsolated(kTag); }));
    s.connections.push_back(instance->Disabled.Connect([] { S().uiDisabled.InvokeIsolated(kTag); }));
    instance->builtInOpenButtons = false;
    s.instanceLife = std::make_unique<hm::reactive::LifetimeController>();
    // Stored last, so that a desk the others can see is fully configured and has the lifetime
    // `InitAndRun` takes from it.
    s.instance = std::move(instance);
}

void HalveryAdapter::OpenSupportCenter() {
    hm::sdk::SupportDesk* desk = HalveryMain();
    if (!desk) return hm::core::Log::Error(kTag, "Can not get instance of HalveryUI component!");
    desk->FinishLoading();
    desk->OpenSupport("");
    // Gathered again at each opening, so that the desk gets the present values rather than those
    // from when it was made.
    SetInvisibleFields();
    if (AddDeleteUserDataUi()) UiModifier::Modify(S().locale);
}

void HalveryAdapter::OpenHelpCenter(std::int64_t category) {
    hm::sdk::SupportDesk* desk = HalveryMain();
    if (!desk) return hm::core::Log::Error(kTag, "Can not get instance of HalveryUI component!");
    // The button looks up the desk when it is pressed instead of capturing the pointer, so it
    // cannot reach a destroyed one.
    if (IsEnabledForCurrentUser())
        desk->Bind("HelpCenterFooterButton", [] { OpenSupportCenter(); });
    else
        desk->SetActive("HelpCenterFooter", false);
    desk->articleVotes = true;
    desk->OpenHelpCenter(category);
    SetInvisibleFields();
}

void HalveryAdapter::SetInvisibleFields() {
    Properties& props = SDK::Properties();
    const bool development = SDK::IsDevelopmentBuild();
    const std::string clientKeyName = development ? "dev_key" : "sandbox_prod_key";
    // Spending, device and payer fields are written only under this consent; the identifiers and
    // app fields after the block are written either way.
    if (IsDataSharingAllowed()) {
        CustomFields::SetCustomField(CustomFields::UserInstallDate, props.InstallDate());
        CustomFields::SetCustomField(CustomFields::TotalSpend, hm::core::FormatShortest(props.UserTotalSpend()));
        CustomFields::SetCustomField(CustomFields::TotalNumberOfPurchases, std::to_string(props.UserTotalPurchases()));
        CustomFields::SetCustomField(CustomFields::Platform, props.PlatformName());
        CustomFields::SetCustomField(CustomFields::DeviceModel, props.DeviceModel());
        CustomFields::SetCustomField(CustomFields::OsVersion, props.PlatformVersion());
        CustomFields::SetCustomField(CustomFields::Country, props.DeviceCountry());
        CustomFields::SetCustomField(CustomFields::DeviceLanguage, props.DeviceLanguage());
        CustomFields::SetCustomField(
            CustomFields::PayerLevel,
            CustomFields::SpenderSegment(props.UserTotalSpend(), props.InstallDate(), hm::core::Clocks::Date().LocalNow()));
    }
    CustomFields::SetCustomField(CustomFields::UserId, props.UserId());
    CustomFields::SetCustomField(CustomFields::QmUserId, props.Qmdid());
    // Version name "1.4.0" with code "212" becomes "1.4.0(212)".
    CustomFields::SetCustomField(CustomFields::AppVersion, props.GameVersionName() + "(" + props.GameVersionCode() + ")");
    CustomFields::SetCustomField(CustomFields::AppId, props.GameBundleId());
    CustomFields::SetCustomField(CustomFields::MarrowbyAppId, ConfigValue({"crm", "marrowby", "app_id"}));
    CustomFields::SetCustomField(CustomFields::MarrowbyClientKey, ConfigValue({"crm", "marrowby", clientKeyName}));
    if (development) {
        // The fields name the player and hold a key: the log gets their ids and lengths only.
        std::string lines;
        for (const auto& [id, value] : CustomFields::CachedCustomFields())
            lines += std::to_string(id) + " : (" + std::to_string(value.size()) + " characters)\n";
        hm::core::Log::Info(kTag, "Invisible custom fields:\n" + lines);
    }
    // Without a desk the cache is still filled, and the next call that finds one hands it over.
    if (hm::sdk::SupportDesk* desk = HalveryMain()) desk->SetInvisibleCustomFields(CustomFields::CachedCustomFields());
}

// Cuts the connections before the desk goes, so its end raises none of the adapter's signals.
// Unlike `DestroyHalveryInstance` it closes no screen, reports nothing and frees retired desks at
// once, so it must not be called from a desk's callback.
void HalveryAdapter::ResetForTests() {
    State& s = S();
    s.connections.clear();
    if (s.instanceLife) s.instanceLife->Dispose();
    s.instance.reset();
    s.retired.clear();
    s.instanceLife.reset();
    s.reference = {};
    s.eraser = {};
    s.locale = HalveryLocales::English;
    s.addDeleteUserDataUi = false;
    // Listeners are dropped as well, or one test's handlers would still fire in the next.
    for (hm::core::Signal<>* signal : {&s.uiEnabled, &s.uiDisabled, &s.destroyed, &s.initialized, &s.initializationFailed})
        signal->Clear();
    CustomFields::ResetForTests();
    UiModifier::ResetForTests();
}

}  // namespace Quenmark::Halvery
