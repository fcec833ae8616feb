#pragma once
// The publisher kit's one door to the support desk (platform/sdk/SupportDesk): it makes the
// desk's instance on first use from its reference (the factory the start-up gives, standing for
// the desk's template object), configures it from the kit's configuration ("customersupport" /
// "halvery" / "url", "app_id", "client_id"), sets its language, opens the support centre or the
// help centre, and hands the desk the invisible custom fields (CustomFields.h) that describe the
// player. Only a player with the age-13 consent gets the support centre; the fields that need
// data sharing are written only with the data consent.
//
//   HalveryAdapter::SetReference([&] { return std::make_unique<hm::sdk::SupportDesk>(panel, view, transport); });
//   HalveryAdapter::ShowSupportCenter();   // the settings' contact-support button
//
// `Status`: NotInitialised without an instance, else the desk's own status (InProgress for an
// unknown number). An opening asked for while the desk initialises waits for it, one frame at a
// time, and is dropped (`OnHalveryInitializationFailed`) when the desk fails.
//
// The delete-my-data controls (UiModifier.h) are added to the support centre while
// `AddDeleteUserDataUi` is set; `CreateDeleteUserDataRequest` sends that request without them.
// A data eraser given with `SetDataEraser` runs before the request is sent (the game erases its
// saved game there); its failure is reported like a failed request.
//
// Nothing the fields hold is logged in the clear: a development build logs each field's id with
// the length of its value. Main thread only; `ResetForTests` drops everything.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Signal.h"
#include "platform/sdk/SupportDesk.h"

namespace Quenmark::Halvery {

enum class InitialisationStatus : int { NotInitialised = 0, InProgress = 1, Initialised = 2, Failed = 3 };

struct InitialisationStatusMapper {
    static InitialisationStatus Map(int status);
};

enum class DeleteDataRequestResult : int { Created = 0, CreatedAfterError = 1, CanceledAfterError = 2 };

// The desk's locales: the platform's language numbers it supports, `Unknown` (42) for the rest.
struct HalveryLocales {
    static constexpr int English = 10;
    static constexpr int Unknown = 42;
    static int ToHalveryLocales(int language);
    static std::string LocaleIsoString(int locale);
};

class HalveryAdapter {
public:
    static constexpr const char* kLastLocaleKey = "LastHalveryLocale";
    using DeskFactory = std::function<std::unique_ptr<hm::sdk::SupportDesk>()>;
    using DataEraser = std::function<void(std::function<void(const std::string& error)> done)>;

    static void SetReference(DeskFactory reference);
    static void SetDataEraser(DataEraser eraser);
    static const DataEraser& DataEraserOrNone();

    static void ShowSupportCenter();
    static void ShowHelpCenter(std::int64_t category = 0);
    static void CreateDeleteUserDataRequest();
    static void SetLanguage(int language, bool destroyHalveryInstance);
    static void DestroyHalveryInstance();
    static int Language();
    static InitialisationStatus Status();
    static bool IsUiEnabled();
    static hm::sdk::SupportDesk* HalveryMain();
    static bool AddDeleteUserDataUi();
    static void SetAddDeleteUserDataUi(bool add);

    static hm::core::Signal<>& OnUiEnabled();
    static hm::core::Signal<>& OnUiDisabled();
    static hm::core::Signal<>& OnHalveryInstanceDestroyed();
    static hm::core::Signal<>& OnHalveryInitialized();
    static hm::core::Signal<>& OnHalveryInitializationFailed();
    static hm::core::Signal<DeleteDataRequestResult>& OnDeleteUserDataRequestCreation();

    // Writes the fields into the cache and hands the whole cache to the desk.
    static void SetInvisibleFields();
    static void ResetForTests();

private:
    static void Init();
    static void InitAndRun(std::function<void()> action);
    static void OpenSupportCenter();
    static void OpenHelpCenter(std::int64_t category);
};

}  // namespace Quenmark::Halvery
