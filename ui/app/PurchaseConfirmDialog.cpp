/*
 * Asks the player to confirm purchases, one dialog at a time, in the order the questions came. Ask
 * queues a question and ShowFirst puts the front one on screen if nothing is up. A button press
 * goes from the view to the state's Choose and on to Resolve, which takes the question off the
 * queue, closes its dialog, shows the next and only then calls the asker back. While a dialog is
 * up, its question stays at the front of the queue.
 */
#include "ui/app/PurchaseConfirmDialog.h"

#include <exception>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ui/core/Widget.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewContext.h"
#include "platform/ui/views/ViewReference.h"
#include "platform/ui/views/ViewState.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using hm::sdk::PurchaseDecision;
using Answer = std::function<void(PurchaseDecision)>;

// Carries one question's texts and its answer function to the state and view; it knows nothing of
// the queue.
class DialogWidget final : public hm::ui::StatefulWidget {
public:
    DialogWidget(hm::ui::ViewTemplatePtr view, std::string title, std::string price, Answer answer)
        : view_(std::move(view)), title_(std::move(title)), price_(std::move(price)), answer_(std::move(answer)) {}
    std::unique_ptr<hm::ui::State> CreateState() override;
    const std::string& Title() const { return title_; }
    const std::string& Price() const { return price_; }
    const Answer& GetAnswer() const { return answer_; }

private:
    hm::ui::ViewTemplatePtr view_;
    std::string title_;
    std::string price_;
    Answer answer_;
};

class DialogState final : public hm::ui::ViewState<DialogWidget> {
public:
    using ViewState::ViewState;
    void Choose(PurchaseDecision decision) const {
        // Answering takes this dialog off the screen: the state is gone when the call returns.
        const Answer answer = Widget().GetAnswer();
        answer(decision);
    }
};

class DialogView final : public hm::ui::ViewOf<DialogState> {
protected:
    void Awake() override {
        Node("purchaseTitle", hm::ui::NodeKind::Text);
        Node("purchasePrice", hm::ui::NodeKind::Text);
        Bind("confirmPurchaseButton", PurchaseDecision::Confirm);
        Bind("cancelPurchaseButton", PurchaseDecision::Cancel);
    }
    void Render(DialogState& state) override {
        Context().TrySetString("title", state.Widget().Title());
        Context().TrySetString("price", state.Widget().Price());
    }

private:
    void Bind(const char* button, PurchaseDecision decision) {
        Node(button, hm::ui::NodeKind::Button).OnClick().Subscribe([this, decision] {
            // A press that arrives when the view has no state is ignored.
            if (const DialogState* state = Current()) state->Choose(decision);
        });
    }
};

std::unique_ptr<hm::ui::State> DialogWidget::CreateState() {
    return std::make_unique<DialogState>(hm::ui::ViewReference::Of<DialogView>(view_));
}

}  // namespace

PurchaseConfirmDialog::PurchaseConfirmDialog(hm::ui::ViewPanel& panel, hm::ui::ViewTemplatePtr view)
    : panel_(panel), view_(std::move(view)) {
    if (!view_) throw hm::core::ArgumentNullException("view");
}

// Questions still open are answered with Cancel, in the order asked, so no asker is left waiting.
// The queue is emptied first: a late press then finds nothing in Resolve, and each question gets
// one answer.
PurchaseConfirmDialog::~PurchaseConfirmDialog() {
    std::deque<Question> open;
    open.swap(questions_);
    if (onScreen_) onScreen_->Dispose();
    for (Question& question : open) Deliver(question, PurchaseDecision::Cancel);
}

// A product without a localized title is shown by its id.
std::string PurchaseConfirmDialog::TitleOf(const hm::sdk::StoreProduct& product) {
    return product.metadata.localizedTitle.empty() ? product.id : product.metadata.localizedTitle;
}

void PurchaseConfirmDialog::Ask(const hm::sdk::StoreProduct& product,
                                std::function<void(const hm::sdk::ConfirmerAnswer&)> answer) {
    questions_.push_back(Question{++lastQuestionId_, TitleOf(product), product.metadata.localizedPriceString,
                                  std::move(answer)});
    ShowFirst();
}

void PurchaseConfirmDialog::ShowFirst() {
    // Does nothing while a dialog is up; Resolve calls this again once the screen is free.
    if (onScreen_ || questions_.empty()) return;
    const Question& first = questions_.front();
    onScreen_ = std::make_unique<hm::reactive::LifetimeController>();
    // The callback keeps the id and not a reference to `first`, because Resolve removes that entry
    // from the queue.
    const std::uint64_t id = first.id;
    panel_.RunApp(std::make_shared<DialogWidget>(view_, first.title, first.price,
                                                 [this, id](PurchaseDecision decision) { Resolve(id, decision); }),
                  onScreen_->Lifetime());
}

// With questions 1 and 2 waiting, Confirm on 1 removes it, closes its dialog, opens the one for 2
// and then reports Confirm to the asker of 1.
void PurchaseConfirmDialog::Resolve(std::uint64_t questionId, PurchaseDecision decision) {
    // A second press on a dialog carries an id that is no longer at the front, so it cannot answer
    // the next purchase by mistake.
    if (questions_.empty() || questions_.front().id != questionId) return;  // answered already
    Question question = std::move(questions_.front());
    questions_.pop_front();
    // Moved out so that `onScreen_` is empty; ShowFirst below would otherwise return without
    // opening the next dialog.
    const std::unique_ptr<hm::reactive::LifetimeController> screen = std::move(onScreen_);
    if (screen) screen->Dispose();
    ShowFirst();
    // Last, when queue and screen are in order again, because the callback may call Ask.
    // `question` is a local by now, so changes to the queue do not touch it.
    Deliver(question, decision);
}

void PurchaseConfirmDialog::Deliver(Question& question, PurchaseDecision decision) {
    // Calling an empty std::function would throw.
    if (!question.answer) return;
    // An exception from one asker is logged and goes no further, so the destructor can still
    // answer the questions after it.
    try {
        question.answer(hm::sdk::ConfirmerAnswer{.decision = decision});
    } catch (const std::exception& error) {
        hm::core::Log::Exception(error);
    }
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
