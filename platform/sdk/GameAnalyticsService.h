#pragma once
// The game-analytics service: level progression, store purchases as business events, design
// events and advert events going out; remote values (text by key, with a default) coming in once
// the service reports them ready. Recorded under "game-analytics" as:
//   "start" {}, "subscribe_impression_revenue" {},
//   "progression" {"status": "start"|"complete"|"fail", "world", "level", "phase" (the parts
//                  given), "score" (only when given)},
//   "business"    {"store": "android", "currency", "amount", "itemType", "itemId", "cartType",
//                  "receipt", "signature"},
//   "design"      {"eventId", "value" (only when given)},
//   "ad"          {"action", "type", "sdkName", "placement"}.
//
// Remote values are ready once the service has answered `Start` (through the transport, so at
// once with the local recorder, later or never with a scripted fake). The local service has no
// remote side: its values are the ones given at construction, and every other key reads as the
// caller's default. `IsRemoteConfigsReady` may be read from any thread.

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/AnalyticsTransport.h"

namespace hm::sdk {

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AdType { Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };

std::string_view ToString(ProgressionStatus status);
std::string_view ToString(AdAction action);
std::string_view ToString(AdType type);

struct BusinessEvent {
    std::string currency;  // ISO 4217
    int amount = 0;        // in the currency's cents
    std::string itemType;
    std::string itemId;
    std::string cartType;
    std::string receipt;
    std::string signature;
};

class IGameAnalyticsService {
public:
    virtual ~IGameAnalyticsService() = default;
    virtual void Start() = 0;
    // Lets the service listen to the ad network's impression-revenue reports itself.
    virtual void SubscribeToImpressionRevenue() = 0;
    virtual bool IsRemoteConfigsReady() const = 0;
    virtual std::string GetRemoteConfigsValueAsString(const std::string& key,
                                                      const std::string& defaultValue) const = 0;
    // `parts` holds one to three texts: world, level, phase. Other counts throw ArgumentException.
    virtual void NewProgressionEvent(ProgressionStatus status, const std::vector<std::string>& parts,
                                     std::optional<int32_t> score = std::nullopt) = 0;
    // A purchase in the Android store.
    virtual void NewBusinessEventAndroid(const BusinessEvent& event) = 0;
    virtual void NewDesignEvent(const std::string& eventId, std::optional<double> value = std::nullopt) = 0;
    virtual void NewAdEvent(AdAction action, AdType type, const std::string& sdkName, const std::string& placement) = 0;
};

class GameAnalyticsService final : public IGameAnalyticsService {
public:
    explicit GameAnalyticsService(IAnalyticsTransport& transport, std::map<std::string, std::string> remoteValues = {})
        : transport_(transport), remoteValues_(std::move(remoteValues)) {}

    void Start() override;
    void SubscribeToImpressionRevenue() override;
    bool IsRemoteConfigsReady() const override { return ready_.load(); }
    std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) const override;
    void NewProgressionEvent(ProgressionStatus status, const std::vector<std::string>& parts,
                             std::optional<int32_t> score = std::nullopt) override;
    void NewBusinessEventAndroid(const BusinessEvent& event) override;
    void NewDesignEvent(const std::string& eventId, std::optional<double> value = std::nullopt) override;
    void NewAdEvent(AdAction action, AdType type, const std::string& sdkName, const std::string& placement) override;

private:
    IAnalyticsTransport& transport_;
    const std::map<std::string, std::string> remoteValues_;
    std::atomic<bool> ready_{false};
};

}  // namespace hm::sdk
