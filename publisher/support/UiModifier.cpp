/*
 * Runs the delete-my-data request on the support desk's own screens. Modify and
 * SendDeleteDataRequest are the ways in: each sets the mode, lets PreModification pick the texts,
 * then adds the buttons or sends at once. Button callbacks carry the flow on to
 * CreateDeleteDataRequest, whose outcome comes back to TicketCreationCallback. The steps share one
 * static State, and callbacks look the desk up again because closing the screens destroys it.
 */
#include "publisher/support/UiModifier.h"

#include <optional>

#include "platform/core/Log.h"
#include "publisher/support/CustomFields.h"

namespace Quenmark::Halvery {
namespace {

constexpr const char* kTag = "Halvery";
constexpr const char* kPanel = "ModifiedUiPanel";
constexpr const char* kPanelTitle = "ModifiedUiPanelTitle";
constexpr const char* kPanelYes = "ModifiedUiPanelYesButton";
constexpr const char* kPanelNo = "ModifiedUiPanelNoButton";
constexpr const char* kFooter = "TicketsFooter";
constexpr const char* kFooterButton = "TicketsFooterDeleteUserData";
constexpr const char* kNoTicketsButton = "NoTicketPanelButtonDeleteUserData";

// The optional tells "not loaded" from "loaded but empty": loading an empty source still counts as
// loaded, and lookups then give the built-in texts.
struct Translations {
    std::vector<UiTranslation> source;
    std::optional<std::vector<UiTranslation>> instance;
};

Translations& T() {
    static Translations translations;
    return translations;
}

struct State {
    UiTranslation translation;
    // Set when a failure panel goes up and kept through retries, so a later success counts as
    // CreatedAfterError; PreModification clears it.
    bool hasRequestErrors = false;
    bool isSilent = false;
    bool footerWasActive = false;
    hm::core::SignalToken disabledToken = 0;
    hm::core::Signal<DeleteDataRequestResult> onResult;
};

State& S() {
    static State state;
    return state;
}

hm::sdk::SupportDesk* Desk() { return HalveryAdapter::HalveryMain(); }

void Report(DeleteDataRequestResult result) { S().onResult.InvokeIsolated(kTag, result); }

}  // namespace

// ---- UiTranslations ----

void UiTranslations::Load() { T().instance = T().source; }
void UiTranslations::Unload() { T().instance.reset(); }
bool UiTranslations::Loaded() { return T().instance.has_value(); }
void UiTranslations::SetSource(std::vector<UiTranslation> translations) { T().source = std::move(translations); }

UiTranslation UiTranslations::GetTranslation(int locale) {
    if (!T().instance) return UiTranslation{};
    for (const UiTranslation& entry : *T().instance)
        if (entry.Locales == locale) return entry;
    for (const UiTranslation& entry : *T().instance)
        if (entry.Locales == HalveryLocales::English) return entry;
    return UiTranslation{};
}

// ---- UiModifier ----

hm::core::Signal<DeleteDataRequestResult>& UiModifier::OnResult() { return S().onResult; }

void UiModifier::Modify(int locale) {
    S().isSilent = false;
    PreModification(locale);
    ModifyFooter();
    ModifyNoTicketsPanel();
}

void UiModifier::SendDeleteDataRequest(int locale) {
    S().isSilent = true;
    PreModification(locale);
    CreateDeleteDataRequest();
}

void UiModifier::PreModification(int locale) {
    State& s = S();
    s.hasRequestErrors = false;
    if (!Desk()) return;
    // Drop the earlier subscription first, so that modifying twice does not leave two handlers.
    HalveryAdapter::OnUiDisabled().Unsubscribe(s.disabledToken);
    s.disabledToken = HalveryAdapter::OnUiDisabled().Subscribe([] { OnUiDisabled(); });
    if (!UiTranslations::Loaded()) UiTranslations::Load();
    // Held as a copy, so the panels keep their texts after OnUiDisabled unloads the list.
    s.translation = UiTranslations::GetTranslation(locale);
}

// The desk's screens already hold the two buttons: the modification labels, binds and shows them.
void UiModifier::ModifyFooter() {
    hm::sdk::SupportDesk* desk = Desk();
    if (!desk) return;
    desk->SetText(kFooterButton, S().translation.DeleteUserDataButton);
    desk->Bind(kFooterButton, [] { ShowConfirmation(); });
    desk->SetActive(kFooterButton, true);  // inside the footer: shown and hidden with it
}

void UiModifier::ModifyNoTicketsPanel() {
    hm::sdk::SupportDesk* desk = Desk();
    if (!desk) return;
    desk->SetText(kNoTicketsButton, S().translation.DeleteUserDataButton);
    desk->Bind(kNoTicketsButton, [] { ShowConfirmation(); });
    desk->SetActive(kNoTicketsButton, true);
}

void UiModifier::ShowConfirmation() {
    hm::sdk::SupportDesk* desk = Desk();
    if (!desk) return;
    // Read before the next line hides the footer; read later, it would be false and answering No
    // could not bring the footer back.
    S().footerWasActive = desk->IsActive(kFooter);
    desk->SetActive(kFooter, false);
    const UiTranslation& t = S().translation;
    ShowTwoButtonPanel(t.ConfirmationMessage, t.ConfirmationYesButton, t.ConfirmationNoButton, [](bool yes) {
        if (yes) {
            // The click handler hid the panel before this call, so a panel that is active
            // afterwards belongs to an answer. An eraser that fails at once, for example, leaves
            // the failure panel up, and ShowProcessing must not overwrite it.
            CreateDeleteDataRequest();
            // An answer that came at once has put up its own panel already.
            if (Desk() && !Desk()->IsActive(kPanel)) ShowProcessing();
        } else if (Desk()) {
            Desk()->SetActive(kFooter, S().footerWasActive);
        }
    });
}

void UiModifier::ShowTwoButtonPanel(const std::string& message, const std::string& yes, const std::string& no,
                                    std::function<void(bool)> callback) {
    hm::sdk::SupportDesk* desk = Desk();
    if (!desk) return;
    desk->SetText(kPanelTitle, message);
    desk->SetText(kPanelYes, yes);
    desk->SetText(kPanelNo, no);
    // ShowOneButtonPanel hides this button on the shared panel, so it has to be shown again.
    desk->SetActive(kPanelNo, true);
    desk->Bind(kPanelYes, [callback] {
        // Hide first, then call back: the callback may put up the next panel, which would vanish
        // in the other order.
        if (Desk()) Desk()->SetActive(kPanel, false);
        callback(true);
    });
    desk->Bind(kPanelNo, [callback] {
        if (Desk()) Desk()->SetActive(kPanel, false);
        callback(false);
    });
    desk->SetActive(kPanel, true);
}

// Shares the two-button panel: the single button is the Yes button with another label and handler,
// and No is hidden.
void UiModifier::ShowOneButtonPanel(const std::string& message, const std::string& button, std::function<void()> callback) {
    hm::sdk::SupportDesk* desk = Desk();
    if (!desk) return;
    desk->SetText(kPanelTitle, message);
    desk->SetText(kPanelYes, button);
    desk->SetActive(kPanelNo, false);
    desk->Bind(kPanelYes, [callback] {
        if (Desk()) Desk()->SetActive(kPanel, false);
        callback();
    });
    desk->SetActive(kPanel, true);
}

void UiModifier::ShowProcessing() {
    ShowOneButtonPanel(S().translation.ProcessingMessage, S().translation.CloseButton, [] { CloseHalveryUi(); });
}

void UiModifier::CloseHalveryUi() {
    if (Desk()) Desk()->CloseSupport();
    HalveryAdapter::DestroyHalveryInstance();
}

// Erases first and sends only when the eraser's error text is empty; without an eraser it sends at
// once. Retry starts here again, so the eraser also runs again, even if it succeeded before and
// only the sending failed.
void UiModifier::CreateDeleteDataRequest() {
    const auto send = [] {
        hm::sdk::SupportDesk* desk = Desk();
        // The eraser may finish after the player has closed the screens, so a missing desk is
        // turned into a failed request and listeners still get a result.
        if (!desk) return TicketCreationCallback({.isError = true, .errorReason = "the support desk is gone"});
        hm::sdk::SupportDeskRequest request{.commentBody = S().translation.RequestBody,
                                            .subject = S().translation.RequestSubject,
                                            .tags = {kRequestTag}};
        for (const auto& field : CustomFields::CachedCustomFields()) request.customFields.push_back(field);
        desk->CreateRequest(request, [](const hm::sdk::SupportDeskResponse& response) { TicketCreationCallback(response); });
    };
    const HalveryAdapter::DataEraser& eraser = HalveryAdapter::DataEraserOrNone();
    if (!eraser) return send();
    eraser([send](const std::string& error) {
        if (!error.empty()) return TicketCreationCallback({.isError = true, .errorReason = "the saved game was not erased: " + error});
        send();
    });
}

// Takes the desk's answers and the errors built in CreateDeleteDataRequest alike. A failure is
// final at once in silent mode or without a desk; otherwise the result waits until the player
// retries or closes. Error, Retry, success gives CreatedAfterError; success at the first try gives
// Created.
void UiModifier::TicketCreationCallback(const hm::sdk::SupportDeskResponse& response) {
    State& s = S();
    if (response.isError) {
        hm::core::Log::Warning(kTag, "Request response error: " + response.errorReason);
        if (!Desk() || s.isSilent) return Report(DeleteDataRequestResult::CanceledAfterError);
        s.hasRequestErrors = true;
        const UiTranslation& t = s.translation;
        ShowTwoButtonPanel(t.FailedRequestMessage, t.RetryRequestButton, t.CloseButton, [](bool retry) {
            if (retry) {
                CreateDeleteDataRequest();
                if (Desk() && !Desk()->IsActive(kPanel)) ShowProcessing();
                return;
            }
            CloseHalveryUi();
            Report(DeleteDataRequestResult::CanceledAfterError);
        });
        return;
    }
    if (s.isSilent) {
        Report(DeleteDataRequestResult::Created);
        return CloseHalveryUi();
    }
    ShowOneButtonPanel(s.translation.SuccessfulRequestMessage, s.translation.CloseButton, [] { CloseHalveryUi(); });
    // Reported as soon as the answer is in, without waiting for the player to press Close.
    Report(s.hasRequestErrors ? DeleteDataRequestResult::CreatedAfterError : DeleteDataRequestResult::Created);
}

// Unsubscribes itself, so it runs once per modification; the next PreModification subscribes
// again.
void UiModifier::OnUiDisabled() {
    State& s = S();
    HalveryAdapter::OnUiDisabled().Unsubscribe(s.disabledToken);
    s.disabledToken = 0;
    if (hm::sdk::SupportDesk* desk = Desk()) {
        desk->SetActive(kPanel, false);
        // The confirmation may have left the footer hidden, so its state follows the tickets panel
        // here, not footerWasActive.
        desk->SetActive(kFooter, desk->IsActive("TicketsPanel"));
    }
    UiTranslations::Unload();
}

void UiModifier::ResetForTests() {
    State& s = S();
    s.onResult.Clear();
    s.disabledToken = 0;
    s.hasRequestErrors = false;
    s.isSilent = false;
    s.translation = UiTranslation{};
    T().instance.reset();
    T().source.clear();
}

}  // namespace Quenmark::Halvery
