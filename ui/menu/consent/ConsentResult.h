#pragma once
// The consent screen's answer, handed to `ConsentWidget::OnContinue`.

#include <cstdint>

namespace BWK::Hollowmere::UI::Code::Widgets::Consent {

struct ConsentResult {
    static constexpr int32_t kNoAge = -1;

    bool policyAccepted = false;             // the privacy-policy and terms toggle
    bool adPersonalizationAccepted = false;  // the personalised-adverts toggle
    int32_t age = kNoAge;                    // the chosen age; a continued screen always has one

    bool operator==(const ConsentResult&) const = default;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets::Consent
