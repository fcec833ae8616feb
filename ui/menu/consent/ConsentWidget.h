#pragma once
// The start-up consent screen: the player's age (0 to 60, shown "60+" at the top), acceptance of
// the privacy policy and terms (needed to continue) and of personalised adverts (optional), and
// links to the publisher's terms and privacy pages. Runs before the installer, so it makes its own
// state instead of asking the state registry.
//
//   auto consent = std::make_shared<ConsentWidget>(templates.Get(ConsentWidget::kTemplateName));
//   consent->OnContinue = [source](const ConsentResult& answer) { source.TrySetResult(answer); };
//   panel.RunApp(consent, consentApp.Lifetime());
//
// The screen stores nothing and never closes itself: its owner ends the app once `OnContinue`
// came, and stores the answers. Every callback is optional. `OnContinue` runs inside the player's
// click, so an owner that removes the screen does it after the click has returned.

#include <functional>
#include <memory>

#include "platform/ui/core/Widget.h"
#include "platform/ui/views/ViewTemplate.h"
#include "ui/menu/consent/ConsentResult.h"

namespace BWK::Hollowmere::UI::Code::Widgets::Consent {

class ConsentWidget final : public hm::ui::StatefulWidget {
public:
    static constexpr const char* kTemplateName = "ConsentView";

    explicit ConsentWidget(hm::ui::ViewTemplatePtr view) : view_(std::move(view)) {}

    // A new ConsentState each time.
    std::unique_ptr<hm::ui::State> CreateState() override;
    const hm::ui::ViewTemplatePtr& View() const { return view_; }

    std::function<void(const ConsentResult&)> OnContinue{};  // the player continued with a valid answer
    std::function<void()> OnAgeSet{};                        // the first time an age is stored
    std::function<void(bool)> OnAdConsentChanged{};
    std::function<void(bool)> OnPolicyConsentChanged{};
    std::function<void()> OnTermsOfUseOpened{};     // before the terms page opens
    std::function<void()> OnPrivacyPolicyOpened{};  // before the privacy page opens

private:
    hm::ui::ViewTemplatePtr view_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets::Consent
