#pragma once
// The delete-my-data path on the support desk's own screens: a button beside the tickets footer
// and one in the no-tickets panel, a confirmation, a processing panel and a success or failure
// panel, all on the desk's message panel ("ModifiedUiPanel"). Confirming first runs the
// adapter's data eraser (the game's saved game), then sends the desk a request tagged
// "data_erasure_request" with the translation's subject and body and the player's invisible
// custom fields. The silent mode sends the same without any panel.
//
//   confirmation --yes--> processing --> success (Close: the desk closes) or failure
//   failure --Retry--> processing; --Close--> the desk closes, CanceledAfterError
//   confirmation --no--> the footer as it was
//
// An eraser that fails is reported as a failed request: nothing is sent, and the panel says so.
// Results go out on `OnResult`: Created, CreatedAfterError (a retry succeeded) or
// CanceledAfterError (silent failures, and closing after one). Texts come from `UiTranslations`.

#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/sdk/SupportDesk.h"
#include "publisher/support/HalveryAdapter.h"

namespace Quenmark::Halvery {

struct UiTranslation {
    int Locales = HalveryLocales::English;
    std::string DeleteUserDataButton = "Delete my data.";
    std::string ConfirmationMessage = "Are you sure ?";
    std::string ConfirmationYesButton = "Yes";
    std::string ConfirmationNoButton = "No";
    std::string ProcessingMessage = "Processing";
    std::string SuccessfulRequestMessage = "Request was created.";
    std::string FailedRequestMessage = "Request was failed. Try again later.";
    std::string RetryRequestButton = "Retry";
    std::string CloseButton = "Close";
    std::string RequestSubject = "Request for Data Erasure";
    std::string RequestBody = "I would like my account and all data associated with my account to be deleted.";
};

// The translations in use: none loaded gives the built-in English texts above.
class UiTranslations {
public:
    static void Load();
    static void Unload();
    static bool Loaded();
    // The first entry of `locale`, else the first English one, else the built-in texts.
    static UiTranslation GetTranslation(int locale);
    // What `Load` reads; empty: no translations (the built-in texts).
    static void SetSource(std::vector<UiTranslation> translations);
};

class UiModifier {
public:
    static constexpr const char* kRequestTag = "data_erasure_request";

    static void Modify(int locale);
    static void SendDeleteDataRequest(int locale);
    static hm::core::Signal<DeleteDataRequestResult>& OnResult();
    static void ResetForTests();

private:
    static void PreModification(int locale);
    static void ModifyFooter();
    static void ModifyNoTicketsPanel();
    static void ShowConfirmation();
    static void ShowTwoButtonPanel(const std::string& message, const std::string& yes, const std::string& no,
                                   std::function<void(bool)> callback);
    static void ShowOneButtonPanel(const std::string& message, const std::string& button, std::function<void()> callback);
    static void ShowProcessing();
    static void CloseHalveryUi();
    static void CreateDeleteDataRequest();
    static void TicketCreationCallback(const hm::sdk::SupportDeskResponse& response);
    static void OnUiDisabled();
};

}  // namespace Quenmark::Halvery
