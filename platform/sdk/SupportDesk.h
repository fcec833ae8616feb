#pragma once
// A local stand-in for the support-desk service's client library ("the desk"), which the
// publisher's support adapter drives. One `SupportDesk` is one live instance of the desk:
//
// - Settings the adapter fills: the service's address, the application and client ids, whether
//   to pause the game while the desk is open and whether to take the language from the desk's own
//   stored settings (this desk does neither), and the locale number.
// - Initialisation: InProgress when made, then, one frame later, Initialised when the address and
//   both ids are set, else Failed.
// - Its screens: the view template "SupportDeskView" run on the overlay panel it is given, as
//   named elements the adapter may relabel, show, hide and bind (`SetText`, `SetActive`, `Bind`):
//   "HeaderPanelTitle"; the support centre "SupportScreen" with "NoTicketPanel" (shown while the
//   player has written no request; its "NoTicketPanelButtonStartConversation" opens the form) or
//   "TicketsPanel" ("TicketsText" counts the requests) and its footer "TicketsFooter"; the form
//   "ConversationPanel" ("ConversationInput", "SendConversationButton"), whose request carries
//   the invisible custom fields; the help centre "HelpCenterScreen" ("HelpCenterFooter",
//   "HelpCenterFooterButton"); "CloseSupportButton". Hidden until an adapter shows them:
//   "NoTicketPanelButtonDeleteUserData", "TicketsFooterDeleteUserData" and the message panel
//   "ModifiedUiPanel" ("ModifiedUiPanelTitle", "ModifiedUiPanelYesButton",
//   "ModifiedUiPanelNoButton"). `Enabled` / `Disabled` follow the screens coming and going,
//   `Destroyed` the instance's end.
// - Requests: `CreateRequest` hands the request to the transport and passes its answer on. The
//   player's requests never reach the log, nor do their fields: only the count and the tags.
//
// Main thread only. The panel and the template must outlive the desk.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/Lifetime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/views/ViewTemplate.h"

namespace hm::sdk {

struct SupportDeskRequest {
    std::string requester{};
    std::string commentBody{};
    std::string subject{};
    std::vector<std::string> tags{};
    std::vector<std::pair<std::int64_t, std::string>> customFields{};
};

struct SupportDeskResponse {
    bool isError = false;
    std::string errorReason{};
};

using SupportDeskAnswer = std::function<void(const SupportDeskResponse&)>;
using SupportDeskTransport = std::function<void(const SupportDeskRequest&, SupportDeskAnswer)>;

// The desk's statuses, as the desk numbers them.
enum class SupportDeskStatus : int { NotInitialised = 0, InProgress = 1, Initialised = 2, Failed = 3 };

// Keeps every request as one JSON line in a file readable by its owner only (the desk's outbox:
// this build sends nothing anywhere); a request that cannot be written is answered as an error.
class LocalSupportDeskTransport {
public:
    explicit LocalSupportDeskTransport(std::filesystem::path file) : file_(std::move(file)) {}
    void operator()(const SupportDeskRequest& request, const SupportDeskAnswer& answer) const;

private:
    std::filesystem::path file_;
};

class SupportDesk {
public:
    static constexpr const char* kTemplateName = "SupportDeskView";
    static constexpr const char* kRequestSubject = "Support request";

    struct Element {
        bool active = true;
        std::optional<std::string> text;  // none: the template's
        std::function<void()> action;     // buttons: what a click does
    };

    SupportDesk(hm::ui::ViewPanel& panel, hm::ui::ViewTemplatePtr view, SupportDeskTransport transport);
    ~SupportDesk();
    SupportDesk(const SupportDesk&) = delete;
    SupportDesk& operator=(const SupportDesk&) = delete;

    // ---- Settings ----
    std::string serviceUrl, appId, clientId;
    bool pauseGameWhileOpen = true;
    bool languageFromSettings = true;
    int locale = 10;
    SupportDeskStatus Status() const { return status_; }
    void ClearStoredSettings() { ++settingsCleared_; }
    int StoredSettingsCleared() const { return settingsCleared_; }

    // ---- Screens ----
    bool IsShown() const { return shown_ != nullptr; }
    bool builtInOpenButtons = true;
    void FinishLoading() { loaded_ = true; }
    bool Loaded() const { return loaded_; }
    // The support centre; `text` starts the form with it when not empty.
    void OpenSupport(const std::string& text);
    // The help centre, its articles filtered to `categoryId` (0: all).
    void OpenHelpCenter(std::int64_t categoryId = 0);
    bool articleVotes = false;
    std::int64_t CategoryFilter() const { return categoryFilter_; }
    void CloseSupport();
    void SetInvisibleCustomFields(std::map<std::int64_t, std::string> fields) { customFields_ = std::move(fields); }
    const std::map<std::int64_t, std::string>& InvisibleCustomFields() const { return customFields_; }

    bool Has(const std::string& name) const { return elements_.contains(name); }
    bool IsActive(const std::string& name) const;
    std::string Text(const std::string& name) const;
    void SetText(const std::string& name, std::string text);
    void SetActive(const std::string& name, bool active);
    // Replaces what a click on the button does (an empty action: nothing).
    void Bind(const std::string& name, std::function<void()> action);
    // What the view calls for a click and a submitted text; unknown names do nothing.
    void Click(const std::string& name);
    void SubmitText(const std::string& name, const std::string& text);
    const std::map<std::string, Element>& Elements() const { return elements_; }
    // Changes with every change of an element: the view re-renders on it.
    std::uint64_t Version() const { return version_.Value(); }

    // ---- Requests ----
    void CreateRequest(const SupportDeskRequest& request, SupportDeskAnswer answer);
    int RequestsWritten() const { return requestsWritten_; }

    hm::core::Signal<> Enabled;
    hm::core::Signal<> Disabled;
    hm::core::Signal<> Destroyed;

private:
    void Show();
    void ShowScreen(const std::string& screen);
    void Changed() { version_.SetValue(version_.Value() + 1); }
    void SendConversation();

    hm::ui::ViewPanel& panel_;
    hm::ui::ViewTemplatePtr view_;
    SupportDeskTransport transport_;
    SupportDeskStatus status_ = SupportDeskStatus::InProgress;
    std::map<std::string, Element> elements_;
    std::map<std::int64_t, std::string> customFields_;
    std::string conversationText_;
    hm::reactive::Atom<std::uint64_t> version_;
    std::unique_ptr<hm::reactive::LifetimeController> alive_;
    std::unique_ptr<hm::reactive::LifetimeController> shown_;
    std::int64_t categoryFilter_ = 0;
    int settingsCleared_ = 0;
    int requestsWritten_ = 0;
    bool loaded_ = false;
};

}  // namespace hm::sdk
