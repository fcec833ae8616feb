#pragma once
// The rate-us prompt's rule and the player's vote.
//
// Each frame, while `autoPlayFeature` is off, thresholds remain in `showUpTime` and no prompt is
// due yet, `TimeToShowWindow` decides whether `playTime` has reached one of them; if so
// `needToShowRateUs` goes up and the app flow shows the rate-us screen after the next won level.
// Reaching a threshold consumes it and every lower one, so several passed at once give one
// prompt. A vote empties the list for good (no prompt ever again, whatever the stars); closing
// without a vote only clears the flag.
//
// The screen's operations: `OnStarVoted(5)` sends "UserReviews" {"5 stars": play time}, opens
// the game's store page and returns true; any other vote returns false (the screen then asks for
// a written opinion). `TrySendOpinion` refuses an empty text; otherwise it sends "UserReviews"
// {"<stars> stars": opinion}. `OnClose` clears the flag.
//
//   {"type": "RateUsSystem", "needToShowRateUs": "globals/NeedToShowRateUs",
//    "autoPlayFeature": "globals/AutoPlayFeature", "playTime": "globals/PlayTimeSeconds",
//    "showUpTime": "globals/RateUsShowTime"}

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "platform/ecs/System.h"
#include "services/analytics/IAnalyticsEvent.h"

namespace BWK::Hollowmere::ECS::Code::RateUs {

// "UserReviews" {"<star> stars": play time}.
class AnalyticsGoodMarkEvent final : public Brindlewick::Modules::Analytics::IAnalyticsEvent {
public:
    AnalyticsGoodMarkEvent(std::int32_t star, std::int32_t playTime) : star_(star), playTime_(playTime) {}
    std::string Name() const override { return "UserReviews"; }
    Brindlewick::Modules::Analytics::AnalyticsArgArray Args() const override;

private:
    std::int32_t star_;
    std::int32_t playTime_;
};

// "UserReviews" {"<star> stars": opinion}.
class AnalyticsUserOpinionEvent final : public Brindlewick::Modules::Analytics::IAnalyticsEvent {
public:
    AnalyticsUserOpinionEvent(std::int32_t star, std::string opinion) : star_(star), opinion_(std::move(opinion)) {}
    std::string Name() const override { return "UserReviews"; }
    Brindlewick::Modules::Analytics::AnalyticsArgArray Args() const override;

private:
    std::int32_t star_;
    std::string opinion_;
};

class RateUsSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    // The game's page in the platform's store (also where the forced update sends the player).
    static constexpr const char* URL = "https://store.hollowmere.example/app/hollowmere";
    static constexpr std::int32_t kBestVote = 5;

    struct Setup {
        Skerrow::Globals::GlobalVariableBool* needToShowRateUs = nullptr;
        Skerrow::Globals::GlobalVariableBool* autoPlayFeature = nullptr;
        Skerrow::Globals::GlobalVariableInt* playTime = nullptr;  // seconds of play
        Skerrow::Globals::GlobalVariableListInt* showUpTime = nullptr;
        // Empty: the platform's store page (AppStorePage).
        std::function<void(const std::string& url)> openStorePage{};
    };

    RateUsSystem() = default;
    explicit RateUsSystem(Setup setup) : setup_(std::move(setup)) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    bool OnStarVoted(std::int32_t star);
    bool TrySendOpinion(const std::string& opinion);
    void OnClose();

    // Consumes the highest threshold reached and every one below it; false when none is reached.
    bool TimeToShowWindow();
    std::int32_t StarCount() const { return starCount_; }

private:
    void OpenStorePage() const;

    Setup setup_;
    std::int32_t starCount_ = 0;
};

}  // namespace BWK::Hollowmere::ECS::Code::RateUs
