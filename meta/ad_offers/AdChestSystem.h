#pragma once
// The advert bonus chest: after a rewarded advert watched to the end (any placement), the player
// sometimes gets one wooden-chest key. The first four completed adverts
// grant, grant, skip, grant; from the fifth on a chance decides that halves after each grant
// (never below 5 %) and quadruples after each miss (never above 100 %).
//
//   {"type": "AdChestSystem", "hardCurrencies": "models/HardCurrencies", "adChestEvent": "globals/AdChestEvent"}
//
// Only a completed advert with the tuning row's `useAdBonusChests` set is judged (a cancelled or
// unavailable one, or the feature off, uses no try). A grant waits kGrantDelay seconds of real
// time (a still-paused game does not hold it), adds the key with source Ads and category
// "ad_bonus_chest", then raises `AdChestEvent` for the next frame; the wait is not cancelled by
// the system's end. The two preferences are device preferences written at once, never reset.
// A missing "Key_Wood_Chest" row fails the grant with the table model's missing-key error (logged)
// after the try was used. Main thread only.

#include <functional>
#include <memory>

#include "foundation/globals/GlobalEvents.h"
#include "foundation/install/ScriptableAsset.h"
#include "platform/core/Signal.h"
#include "platform/ecs/System.h"
#include "services/advertising/Advertisement.h"

namespace hm::engine {
class Preferences;
}
namespace BWK::Hollowmere::ECS::Code::Currencies {
class HardCurrenciesModel;
}

namespace BWK::Hollowmere::ECS::Code::AdOffers {

struct AdChestEventArgs {};

// A bonus key was granted (the main menu animates a chest).
class AdChestEvent final : public Skerrow::Globals::NextFrameEvent<AdChestEventArgs> {
public:
    using Args = AdChestEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

class AdChestSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr const char* kTriesKey = "ad_bonus_chest_tries";
    static constexpr const char* kProbabilityKey = "ad_bonus_chest_prob";
    static constexpr const char* kChestKey = "Key_Wood_Chest";
    static constexpr const char* kSourceCategory = "ad_bonus_chest";
    static constexpr float kDefaultProbability = 50.0f;  // percent
    static constexpr float kMinProbability = 5.0f, kMaxProbability = 100.0f;
    static constexpr float kSuccessFactor = 0.5f, kFailureFactor = 4.0f;
    static constexpr int kFixedTries = 4;
    static constexpr unsigned kFixedPattern = 11;  // bit t answers try t: yes, yes, no, yes
    static constexpr double kGrantDelay = 0.4;     // seconds of real time

    struct Setup {
        Currencies::HardCurrenciesModel* hardCurrencies = nullptr;
        AdChestEvent* adChestEvent = nullptr;
        Brindlewick::Modules::Advertising::Advertisement* ads = nullptr;  // null: the advertising module's
        hm::engine::Preferences* prefs = nullptr;                          // null: the engine's
        std::function<bool()> useAdBonusChests{};                          // empty: the tuning row's flag
    };

    AdChestSystem() = default;
    explicit AdChestSystem(Setup setup) : setup_(std::move(setup)) {}
    ~AdChestSystem() override { Dispose(); }

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float) override {}
    void Dispose() override;

    int Tries() const;
    void SetTries(int tries);
    float Probability() const;
    void SetProbability(float probability);

    // Judges one completed advert; uses up a try.
    bool ShouldGrantChest();
    // Development only: judges like ShouldGrantChest (using up a try) and logs the answer.
    void DebugLogNextResult();

private:
    void OnAfterRewarded(const Brindlewick::Modules::Advertising::AdResultPtr& result);
    bool UseAdBonusChests() const;
    hm::engine::Preferences& Prefs() const;

    Setup setup_;
    Brindlewick::Modules::Advertising::Advertisement* subscribedTo_ = nullptr;
    hm::core::SignalToken token_ = 0;
};

}  // namespace BWK::Hollowmere::ECS::Code::AdOffers
