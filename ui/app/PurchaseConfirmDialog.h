#pragma once
// The local store's question to the player, as a modal dialog: the product's title and price text
// with "Buy" and "Cancel" over a dark full-screen panel that takes every tap. Buy answers Confirm,
// Cancel answers Cancel; the same dialog runs headless, where scripted clicks answer it.
//
//   hm::ui::ViewPanel& overlays = ui.AddPanel();          // above the root panel
//   PurchaseConfirmDialog dialog(overlays, views.Get(PurchaseConfirmDialog::kTemplateName));
//   LocalInAppStore store(dataDir / "store_purchases.json", dialog);
//
// One question at a time: an `Ask` while one is on screen waits in line and is shown when the one
// before it is answered. The template is "PurchaseConfirmDialog" (nodes "purchaseDialog",
// "purchaseTitle", "purchasePrice", "confirmPurchaseButton", "cancelPurchaseButton"; variables
// "title" and "price").
//
// Destroying the dialog answers Cancel to every question still open, so no purchase waits for
// ever when the app quits: destroy it while whoever asked (the store and its listener) still
// exists. An answer callback that throws is logged. The panel and the template must outlive the
// dialog. Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/reactive/Lifetime.h"
#include "platform/sdk/PurchaseConfirmer.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/views/ViewTemplate.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class PurchaseConfirmDialog final : public hm::sdk::IPurchaseConfirmer {
public:
    static constexpr const char* kTemplateName = "PurchaseConfirmDialog";

    PurchaseConfirmDialog(hm::ui::ViewPanel& panel, hm::ui::ViewTemplatePtr view);
    ~PurchaseConfirmDialog() override;
    PurchaseConfirmDialog(const PurchaseConfirmDialog&) = delete;
    PurchaseConfirmDialog& operator=(const PurchaseConfirmDialog&) = delete;

    void Ask(const hm::sdk::StoreProduct& product, std::function<void(const hm::sdk::ConfirmerAnswer&)> answer) override;

    bool IsShown() const { return onScreen_ != nullptr; }
    // Questions asked and not answered yet, the one on screen included.
    size_t Waiting() const { return questions_.size(); }

    // What the dialog calls the product: the store's title, else the product id.
    static std::string TitleOf(const hm::sdk::StoreProduct& product);

private:
    struct Question {
        std::uint64_t id = 0;
        std::string title;
        std::string price;
        std::function<void(const hm::sdk::ConfirmerAnswer&)> answer;
    };

    void ShowFirst();
    void Resolve(std::uint64_t questionId, hm::sdk::PurchaseDecision decision);
    static void Deliver(Question& question, hm::sdk::PurchaseDecision decision);

    hm::ui::ViewPanel& panel_;
    hm::ui::ViewTemplatePtr view_;
    std::deque<Question> questions_;  // the first one is on screen
    std::uint64_t lastQuestionId_ = 0;
    std::unique_ptr<hm::reactive::LifetimeController> onScreen_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
