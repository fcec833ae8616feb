/*
 * Runs the support screens as a table of named elements which a view mirrors, and keeps written
 * requests in a local file. Clicks and submitted texts travel from the view to the desk by element
 * name; the desk runs the element's action, changes elements and raises its version, which makes
 * the view render again. A request goes from the form through CreateRequest to the transport, and
 * the answer comes back to raise the request count and switch the screen. One lifetime spans the
 * desk and another each showing, so closing the screens keeps the element table, the count and the
 * custom fields.
 */
#include "platform/sdk/SupportDesk.h"

#include <sys/stat.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/tasks/Scheduler.h"
#include "platform/tasks/Task.h"
#include "platform/ui/core/Widget.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewReference.h"
#include "platform/ui/views/ViewState.h"

namespace hm::sdk {
namespace {

constexpr const char* kTag = "SupportDesk";
constexpr const char* kSupportScreen = "SupportScreen";
constexpr const char* kHelpCenterScreen = "HelpCenterScreen";
constexpr const char* kConversationPanel = "ConversationPanel";

// Every element and whether it shows at first.
const std::pair<const char*, bool> kElements[] = {
    {"HeaderPanelTitle", true},
    {kSupportScreen, false},
    {"NoTicketPanel", true},
    {"NoTicketPanelMaskImage", true},
    {"NoTicketPanelButtonStartConversation", true},
    {"NoTicketPanelButtonDeleteUserData", false},
    {"TicketsPanel", false},
    {"TicketsText", true},
    {"TicketsFooter", false},
    {"TicketsFooterButton", true},
    {"TicketsFooterDeleteUserData", false},
    {kConversationPanel, false},
    {"ConversationInput", true},
    {"SendConversationButton", true},
    {kHelpCenterScreen, false},
    {"HelpCenterFooter", true},
    {"HelpCenterFooterButton", true},
    {"ModifiedUiPanel", false},
    {"ModifiedUiPanelTitle", true},
    {"ModifiedUiPanelYesButton", true},
    {"ModifiedUiPanelNoButton", true},
    {"CloseSupportButton", true},
};

// Carries only the template and a reference to the desk. What the screens show lives in the desk,
// so a new widget for the next showing picks up where the last one ended.
class DeskWidget final : public ui::StatefulWidget {
public:
    DeskWidget(ui::ViewTemplatePtr view, SupportDesk& desk) : view_(std::move(view)), desk_(desk) {}
    std::unique_ptr<ui::State> CreateState() override;
    SupportDesk& Desk() const { return desk_; }

private:
    ui::ViewTemplatePtr view_;
    SupportDesk& desk_;
};

class DeskState final : public ui::ViewState<DeskWidget> {
public:
    using ViewState::ViewState;
};

class DeskView final : public ui::ViewOf<DeskState> {
protected:
    // Subscribes once per button and input field. The handlers ask for the current state when they
    // fire instead of holding the desk, so an event that arrives while no state is attached does
    // nothing.
    void Awake() override {
        for (const auto& [name, active] : kElements) {
            ui::ViewNode& node = Node(name);
            const std::string key = name;
            if (node.Kind() == ui::NodeKind::Button)
                node.OnClick().Subscribe([this, key] {
                    if (const DeskState* state = Current()) state->Widget().Desk().Click(key);
                });
            if (node.Kind() == ui::NodeKind::InputField)
                node.OnTextSubmitted().Subscribe([this, key](const std::string& text) {
                    if (const DeskState* state = Current()) state->Widget().Desk().SubmitText(key, text);
                });
        }
    }
    void Render(DeskState& state) override {
        SupportDesk& desk = state.Widget().Desk();
        (void)desk.Version();  // re-rendered whenever an element changes
        for (const auto& [name, element] : desk.Elements()) {
            ui::ViewNode& node = Node(name);
            node.SetActive(element.active);
            // An element without a text leaves the node's own text in place; an empty string is a
            // text and blanks it.
            if (element.text) node.SetText(*element.text);
        }
    }

};

std::unique_ptr<ui::State> DeskWidget::CreateState() {
    return std::make_unique<DeskState>(ui::ViewReference::Of<DeskView>(view_));
}

// The desk finishes initialising one frame after it was made.
hm::tasks::Task<> NextFrame(hm::reactive::Lifetime lifetime, std::function<void()> then) {
    co_await hm::tasks::Yield(lifetime);
    then();
}

}  // namespace

// ---- LocalSupportDeskTransport ----

void LocalSupportDeskTransport::operator()(const SupportDeskRequest& request, const SupportDeskAnswer& answer) const {
    nlohmann::ordered_json line{{"time", core::ToUnixSeconds(core::Clocks::UtcNow())},
                                {"subject", request.subject},
                                {"body", request.commentBody},
                                {"tags", request.tags},
                                {"customFields", nlohmann::ordered_json::array()}};
    for (const auto& [id, value] : request.customFields) line["customFields"].push_back({{"id", id}, {"value", value}});
    // Errors put in here are not examined: if the folder cannot be made, opening the file fails
    // below and the request is answered as an error.
    std::error_code ec;
    if (!file_.parent_path().empty()) std::filesystem::create_directories(file_.parent_path(), ec);
    // Has to be asked before the stream opens, because append mode creates a missing file. Only
    // the write that created the file sets its permissions.
    const bool existed = std::filesystem::exists(file_, ec);
    bool written = false;
    {
        std::ofstream out(file_, std::ios::app | std::ios::binary);
        if (out) {
            // Compact output escapes line breaks inside the body, so a request of several lines
            // still takes one line of the file.
            out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
            out.flush();
            // Flushed first, so a failure to hand the bytes over shows in the stream's state and
            // not only when the file closes.
            written = static_cast<bool>(out);
        }
    }
    // The requests name the player: nobody else on the machine may read them.
    if (written && !existed) ::chmod(file_.c_str(), S_IRUSR | S_IWUSR);
    if (!written) {
        // Only the file's name is logged, neither its folder nor anything from the request.
        core::Log::Warning(kTag, "A request could not be kept in " + file_.filename().string());
        if (answer) answer(SupportDeskResponse{.isError = true, .errorReason = "the request could not be stored"});
        return;
    }
    if (answer) answer(SupportDeskResponse{});
}

// ---- SupportDesk ----

SupportDesk::SupportDesk(ui::ViewPanel& panel, ui::ViewTemplatePtr view, SupportDeskTransport transport)
    : panel_(panel),
      view_(std::move(view)),
      transport_(std::move(transport)),
      version_("hm.sdk.SupportDesk::Version", 0),
      alive_(std::make_unique<hm::reactive::LifetimeController>()) {
    // This loop fixes the set of names: the setters look names up and never add one. Buttons given
    // no action below, such as "ModifiedUiPanelYesButton", do nothing until Bind gives them one.
    for (const auto& [name, active] : kElements) elements_[name].active = active;
    elements_["CloseSupportButton"].action = [this] { CloseSupport(); };
    elements_["NoTicketPanelButtonStartConversation"].action = [this] { ShowScreen(kConversationPanel); };
    elements_["TicketsFooterButton"].action = [this] { ShowScreen(kConversationPanel); };
    elements_["SendConversationButton"].action = [this] { SendConversation(); };
    elements_["HelpCenterFooterButton"].action = [this] { OpenSupport(""); };
    // The settings are public fields that can only be filled once the constructor has returned, so
    // checking them here directly would always find them empty. The status is decided this once;
    // settings filled after that frame do not change it.
    NextFrame(alive_->Lifetime(), [this] {
        const bool configured = !serviceUrl.empty() && !appId.empty() && !clientId.empty();
        status_ = configured ? SupportDeskStatus::Initialised : SupportDeskStatus::Failed;
        if (!configured) core::Log::Warning(kTag, "Not configured: the service's address, app id and client id are needed");
    }).Forget();
}

// The showing ends first, while the elements its view refers to still exist. Disabled is not
// raised on this path, even when the screens were open; listeners get Destroyed alone.
SupportDesk::~SupportDesk() {
    if (shown_) shown_->Dispose();
    alive_->Dispose();
    Destroyed.Invoke();
}

bool SupportDesk::IsActive(const std::string& name) const {
    const auto found = elements_.find(name);
    return found != elements_.end() && found->second.active;
}

std::string SupportDesk::Text(const std::string& name) const {
    const auto found = elements_.find(name);
    return found != elements_.end() && found->second.text ? *found->second.text : std::string();
}

// Raises the version even when the text is the same, unlike SetActive, which returns early when
// nothing changes.
void SupportDesk::SetText(const std::string& name, std::string text) {
    const auto found = elements_.find(name);
    if (found == elements_.end()) return;
    found->second.text = std::move(text);
    Changed();
}

void SupportDesk::SetActive(const std::string& name, bool active) {
    const auto found = elements_.find(name);
    if (found == elements_.end() || found->second.active == active) return;
    found->second.active = active;
    Changed();
}

// Leaves the version alone, since an action is looked up at the click and is not part of what is
// rendered.
void SupportDesk::Bind(const std::string& name, std::function<void()> action) {
    const auto found = elements_.find(name);
    if (found != elements_.end()) found->second.action = std::move(action);
}

void SupportDesk::Click(const std::string& name) {
    const auto found = elements_.find(name);
    if (found == elements_.end() || !found->second.action) return;
    const std::function<void()> action = found->second.action;  // a copy: the action may rebind it
    action();
}

// Only remembers the text; sending waits for SendConversation, which uses the last text submitted
// or the one given to OpenSupport.
void SupportDesk::SubmitText(const std::string& name, const std::string& text) {
    if (name == "ConversationInput") conversationText_ = text;
}

// A call while the screens are open does nothing, so moving between support and help centre raises
// Enabled once. The lifetime is set before the signal, so IsShown() is already true for its
// listeners.
void SupportDesk::Show() {
    if (shown_) return;
    shown_ = std::make_unique<hm::reactive::LifetimeController>();
    panel_.RunApp(std::make_shared<DeskWidget>(view_, *this), shown_->Lifetime());
    Enabled.Invoke();
}

// At most one of the three screens is active afterwards. The ticket panels follow the count: 0
// shows "NoTicketPanel", 1 shows "TicketsPanel" with "1 request sent", 2 gives "2 requests sent".
// A text set on "TicketsText" from outside is overwritten at each call.
void SupportDesk::ShowScreen(const std::string& screen) {
    const bool tickets = requestsWritten_ > 0;
    SetActive(kSupportScreen, screen == kSupportScreen);
    SetActive(kHelpCenterScreen, screen == kHelpCenterScreen);
    SetActive(kConversationPanel, screen == kConversationPanel);
    SetActive("NoTicketPanel", !tickets);
    SetActive("TicketsPanel", tickets);
    SetActive("TicketsFooter", tickets);
    SetText("TicketsText", std::to_string(requestsWritten_) + (requestsWritten_ == 1 ? " request sent" : " requests sent"));
}

void SupportDesk::OpenSupport(const std::string& text) {
    // An empty text also drops a draft left from an earlier showing.
    conversationText_ = text;
    Show();
    ShowScreen(text.empty() ? kSupportScreen : kConversationPanel);
}

void SupportDesk::OpenHelpCenter(std::int64_t categoryId) {
    categoryFilter_ = categoryId;
    Show();
    ShowScreen(kHelpCenterScreen);
}

void SupportDesk::CloseSupport() {
    if (!shown_) return;
    // Moved out before disposal, so the desk already counts as closed: a nested CloseSupport
    // returns at once, and a Disabled listener may open the desk again.
    const std::unique_ptr<hm::reactive::LifetimeController> shown = std::move(shown_);
    shown->Dispose();
    Disabled.Invoke();
}

void SupportDesk::SendConversation() {
    if (conversationText_.empty()) return;
    SupportDeskRequest request{.commentBody = conversationText_, .subject = kRequestSubject};
    for (const auto& field : customFields_) request.customFields.push_back(field);
    // The draft is cleared only on success. After an error the text and the form stay, so another
    // click sends the same request again.
    CreateRequest(request, [this](const SupportDeskResponse& response) {
        if (response.isError) return;
        conversationText_.clear();
        ShowScreen(kSupportScreen);
    });
}

void SupportDesk::CreateRequest(const SupportDeskRequest& request, SupportDeskAnswer answer) {
    std::string tags;
    for (const std::string& tag : request.tags) tags += (tags.empty() ? "" : ", ") + tag;
    core::Log::Info(kTag, "A request with " + std::to_string(request.customFields.size()) + " custom fields" +
                              (tags.empty() ? "" : " (tags: " + tags + ")"));
    // Calling an empty std::function would throw, so a desk without a transport answers with an
    // error instead.
    if (!transport_) {
        if (answer) answer(SupportDeskResponse{.isError = true, .errorReason = "the desk has no transport"});
        return;
    }
    transport_(request, [this, answer](const SupportDeskResponse& response) {
        // Counted before the answer is passed on, because SendConversation's answer calls
        // ShowScreen, which reads the count: after the first request it must see 1 to replace
        // "NoTicketPanel" with "TicketsPanel". Failed requests are not counted.
        if (!response.isError) ++requestsWritten_;
        if (answer) answer(response);
    });
}

}  // namespace hm::sdk
