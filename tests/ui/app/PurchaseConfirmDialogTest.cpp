/*
 * Checks that the purchase dialog asks one question at a time and gives each question one answer.
 * The fixture's Ask puts a product to the dialog and writes the answer into a shared list, so a
 * test reads both who was answered and in what order. Most checks click nodes by name through the
 * recording backend; the modal test taps at pixels through ImGui instead, because covering depends
 * on what is drawn. Destroying the dialog is itself an answer, so the fixture does it while the
 * list still exists.
 */
#include "ui/app/PurchaseConfirmDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/reactive/Runtime.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "tests/ui/app/GameBelow.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using hm::sdk::ConfirmerAnswer;
using hm::sdk::PurchaseDecision;

constexpr const char* kView = PurchaseConfirmDialog::kTemplateName;

hm::sdk::StoreProduct Product(std::string id, std::string title, std::string price) {
    hm::sdk::StoreProduct product;
    product.id = std::move(id);
    product.metadata.localizedTitle = std::move(title);
    product.metadata.localizedPriceString = std::move(price);
    return product;
}

// The switch has no default, so a compiler can warn when a decision is added; "?" is left for a
// value outside the enumerators.
const char* NameOf(PurchaseDecision decision) {
    switch (decision) {
        case PurchaseDecision::Confirm: return "Confirm";
        case PurchaseDecision::Cancel: return "Cancel";
        case PurchaseDecision::Fail: return "Fail";
        case PurchaseDecision::Never: return "Never";
    }
    return "?";
}

class PurchaseConfirmDialogTest : public ::testing::Test {
protected:
    ~PurchaseConfirmDialogTest() override {
        // Destroying the dialog cancels open questions, and those callbacks write to answers.
        // Members are destroyed in reverse order, so answers would go before dialog if this were
        // left to them.
        dialog.reset();
        hm::reactive::ResetForTests();
    }

    // Asks about `product`; its answers are written to `answers` as "<id> <decision>".
    void Ask(const hm::sdk::StoreProduct& product) {
        // The id is copied into the callback, because the product is often a temporary that is
        // gone by the time the player answers.
        dialog->Ask(product, [this, id = product.id](const ConfirmerAnswer& answer) {
            answers.push_back(id + " " + NameOf(answer.decision));
        });
    }
    std::string Shown(const char* node) const { return screen.Text(kView, node); }

    hm::ui::TemplateLibrary views = hm::ui::TemplateLibrary::FromFolder(HM_ASSETS_DIR "/views");
    // The order matters from here on: the panel, the backend and the dialog are all built on ui,
    // which must therefore come first and go last.
    hm::ui::UiRuntime ui;
    hm::ui::ViewPanel& overlays = ui.AddPanel();
    hm::ui::RecordingBackend screen{ui};
    std::unique_ptr<PurchaseConfirmDialog> dialog = std::make_unique<PurchaseConfirmDialog>(overlays, views.Get(kView));
    std::vector<std::string> answers;
};

TEST_F(PurchaseConfirmDialogTest, ShowsTheProductAndEachButtonGivesItsAnswer) {
    const struct {
        const char* button;
        const char* answer;
    } cases[] = {{"confirmPurchaseButton", "gems_sack Confirm"}, {"cancelPurchaseButton", "gems_sack Cancel"}};
    // Both rounds use the same dialog, so the second also shows that it can ask again after it has
    // closed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        answers.clear();
        Ask(Product("gems_sack", "Sack of gems", "$4.99"));
        ASSERT_TRUE(screen.Shows(kView)) << screen.Dump();
        EXPECT_EQ(Shown("purchaseTitle"), "Sack of gems");
        EXPECT_EQ(Shown("purchasePrice"), "$4.99");
        EXPECT_TRUE(answers.empty());  // nothing is answered before the player chooses

        ASSERT_TRUE(screen.Click(c.button));
        EXPECT_EQ(answers, std::vector<std::string>{c.answer});
        EXPECT_FALSE(screen.Shows(kView));
        EXPECT_FALSE(screen.Click(c.button));  // a second click has nothing to answer
        EXPECT_EQ(answers.size(), 1u);
        EXPECT_EQ(dialog->Waiting(), 0u);
    }
}

TEST_F(PurchaseConfirmDialogTest, ASecondQuestionWaitsUntilTheFirstIsAnswered) {
    Ask(Product("gems_pile", "", "$1.99"));  // no store title: the id stands in
    Ask(Product("no_ads", "No adverts", "$3.99"));
    // The question on screen counts as waiting too: two are open although one dialog is drawn.
    EXPECT_EQ(dialog->Waiting(), 2u);
    size_t dialogs = 0;
    for (const auto& view : screen.Views()) dialogs += view.templateName == kView;
    EXPECT_EQ(dialogs, 1u);
    EXPECT_EQ(Shown("purchaseTitle"), "gems_pile");

    // No frame is run between this click and the checks, so the next question has to replace the
    // first within the click itself.
    ASSERT_TRUE(screen.Click("confirmPurchaseButton"));
    EXPECT_EQ(answers, std::vector<std::string>{"gems_pile Confirm"});
    ASSERT_TRUE(screen.Shows(kView));
    EXPECT_EQ(Shown("purchaseTitle"), "No adverts");
    EXPECT_EQ(Shown("purchasePrice"), "$3.99");

    ASSERT_TRUE(screen.Click("cancelPurchaseButton"));
    EXPECT_EQ(answers, (std::vector<std::string>{"gems_pile Confirm", "no_ads Cancel"}));
    EXPECT_FALSE(screen.Shows(kView));
}

TEST_F(PurchaseConfirmDialogTest, TearingItDownCancelsEveryOpenQuestionOnce) {
    Ask(Product("gems_pile", "Pile of gems", "$1.99"));
    Ask(Product("no_ads", "No adverts", "$3.99"));
    // Both the question on screen and the one queued behind it are cancelled, in the order they
    // were asked.
    dialog.reset();
    EXPECT_EQ(answers, (std::vector<std::string>{"gems_pile Cancel", "no_ads Cancel"}));
    EXPECT_FALSE(screen.Shows(kView));
}

// The store's side may fail while it takes the answer; the line goes on.
TEST_F(PurchaseConfirmDialogTest, AnAnswerThatThrowsIsLoggedAndTheNextQuestionShows) {
    hm::core::ScopedLogCapture log;
    // Asked directly, not through the fixture's Ask, so this question leaves nothing in answers.
    dialog->Ask(Product("gems_pile", "Pile of gems", "$1.99"),
                [](const ConfirmerAnswer&) { throw std::runtime_error("listener broke"); });
    Ask(Product("no_ads", "No adverts", "$3.99"));
    ASSERT_TRUE(screen.Click("confirmPurchaseButton"));
    EXPECT_TRUE(log->ContainsFragment("listener broke"));
    EXPECT_EQ(Shown("purchaseTitle"), "No adverts");
    dialog.reset();
    // Only the second question is cancelled here; the one whose listener threw counts as answered
    // and is not asked or answered again.
    EXPECT_EQ(answers, std::vector<std::string>{"no_ads Cancel"});
}

TEST_F(PurchaseConfirmDialogTest, IsModalOverTheGame) {
    int taps = 0;
    hm::reactive::LifetimeController game;
    ui.Panel().RunApp(std::make_shared<Testing::GameBelow>(taps), game.Lifetime());
    Testing::ImGuiTaps input(ui);
    Ask(Product("gems_pile", "Pile of gems", "$1.99"));
    // Taps are in pixels of a 540 by 960 screen: this one is at the top left corner, the next at
    // the centre, 270 by 480. Neither hits a button of the dialog, so the question stays open.
    input.Tap({4, 4});                                                               // on the dark panel
    input.Tap({Testing::ImGuiTaps::kWidth / 2, Testing::ImGuiTaps::kHeight / 2});  // on the card
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(dialog->Waiting(), 1u);

    // Centre reads the layout of the last drawn frame, which the taps above have produced. The tap
    // closes the dialog, and the game's button below must still not count it.
    input.Tap(input.Centre(overlays, "confirmPurchaseButton"));
    EXPECT_EQ(answers, std::vector<std::string>{"gems_pile Confirm"});
    EXPECT_EQ(taps, 0);
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
