/*
 * Shows queued alerts one by one in a view panel. Show appends to the queue and ShowFirst puts its
 * front on screen as a widget with a lifetime of its own. A tapped button goes from the view
 * through the state to the widget's answer callback, which calls Resolve with the alert's id.
 * Resolve takes the alert off, brings up the next one and only then tells the caller.
 */
#include "publisher/core/native/NativeAlertDialog.h"

#include <exception>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ui/core/Widget.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewContext.h"
#include "platform/ui/views/ViewReference.h"
#include "platform/ui/views/ViewState.h"

namespace Quenmark {
namespace {

using Answer = std::function<void(bool)>;

class AlertWidget final : public hm::ui::StatefulWidget {
public:
    AlertWidget(hm::ui::ViewTemplatePtr view, hm::sdk::AlertRequest request, Answer answer)
        : view_(std::move(view)), request_(std::move(request)), answer_(std::move(answer)) {}
    std::unique_ptr<hm::ui::State> CreateState() override;
    const hm::sdk::AlertRequest& Request() const { return request_; }
    const Answer& GetAnswer() const { return answer_; }

private:
    hm::ui::ViewTemplatePtr view_;
    hm::sdk::AlertRequest request_;
    Answer answer_;
};

class AlertState final : public hm::ui::ViewState<AlertWidget> {
public:
    using ViewState::ViewState;
    void Choose(bool positive) const {
        // Answering takes this alert off the screen: the state is gone when the call returns.
        const Answer answer = Widget().GetAnswer();
        answer(positive);
    }
};

class AlertView final : public hm::ui::ViewOf<AlertState> {
protected:
    void Awake() override {
        Node("alertTitle", hm::ui::NodeKind::Text);
        Node("alertMessage", hm::ui::NodeKind::Text);
        Bind("alertPositiveButton", true);
        Bind("alertNegativeButton", false);
    }
    void Render(AlertState& state) override {
        const hm::sdk::AlertRequest& request = state.Widget().Request();
        Context().TrySetString("title", request.title);
        Context().TrySetString("message", request.message);
        Node("alertPositiveButton").SetText(request.positiveLabel);
        hm::ui::ViewNode& negative = Node("alertNegativeButton");
        negative.SetText(request.negativeLabel);
        negative.SetActive(!request.negativeLabel.empty());
    }

private:
    // The state is looked up at the time of the click, not captured here, so a click with no
    // current state does nothing.
    void Bind(const char* button, bool positive) {
        Node(button, hm::ui::NodeKind::Button).OnClick().Subscribe([this, positive] {
            if (const AlertState* state = Current()) state->Choose(positive);
        });
    }
};

std::unique_ptr<hm::ui::State> AlertWidget::CreateState() {
    return std::make_unique<AlertState>(hm::ui::ViewReference::Of<AlertView>(view_));
}

}  // namespace

NativeAlertDialog::NativeAlertDialog(hm::ui::ViewPanel& panel, hm::ui::ViewTemplatePtr view)
    : panel_(panel), view_(std::move(view)) {
    // Checks the member, since the parameter has already been moved from.
    if (!view_) throw hm::core::ArgumentNullException("view");
}

NativeAlertDialog::~NativeAlertDialog() {
    // The queue goes first: an answer that arrived while the screen is being disposed would find
    // no alert in Resolve and be dropped.
    alerts_.clear();
    if (onScreen_) onScreen_->Dispose();
}

void NativeAlertDialog::Show(const hm::sdk::AlertRequest& request, std::function<void(bool)> answer) {
    alerts_.push_back(Alert{++lastAlertId_, request, std::move(answer)});
    ShowFirst();
}

void NativeAlertDialog::ShowFirst() {
    // onScreen_ doubles as the "busy" mark, so Show can call this at any time; a waiting alert
    // comes up when Resolve calls it again.
    if (onScreen_ || alerts_.empty()) return;
    const Alert& first = alerts_.front();
    onScreen_ = std::make_unique<hm::reactive::LifetimeController>();
    const std::uint64_t id = first.id;
    panel_.RunApp(
        std::make_shared<AlertWidget>(view_, first.request, [this, id](bool positive) { Resolve(id, positive); }),
        onScreen_->Lifetime());
}

void NativeAlertDialog::Resolve(std::uint64_t alertId, bool positive) {
    // Ids tell a late tap from a fresh one. With alerts 1 and 2 queued, the first tap on 1 removes
    // it; a second tap still carrying id 1 finds 2 at the front and is ignored.
    if (alerts_.empty() || alerts_.front().id != alertId) return;  // answered already
    Alert alert = std::move(alerts_.front());
    alerts_.pop_front();
    // Moving the controller out leaves onScreen_ null, without which ShowFirst below would take
    // the old alert for still open and return.
    const std::unique_ptr<hm::reactive::LifetimeController> screen = std::move(onScreen_);
    if (screen) screen->Dispose();
    ShowFirst();
    if (!alert.answer) return;
    try {
        // Runs last, on an alert already out of the queue, so a Show made from inside the answer
        // lines up behind the alerts that are waiting.
        alert.answer(positive);
    } catch (const std::exception& error) {
        hm::core::Log::Exception(error);
    }
}

}  // namespace Quenmark
