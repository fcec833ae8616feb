/*
 * Turns each analytics call into one named record with text-keyed arguments and hands it to the
 * transport, which decides what becomes of it. Bad arguments throw before anything is sent. The
 * one thing flowing back is the answer to `Start`, which opens the remote values given at
 * construction to readers.
 */
#include "platform/sdk/GameAnalyticsService.h"

#include "platform/core/Exceptions.h"

namespace hm::sdk {

// These texts end up in the records, so changing one changes the recorded data. The switch has no
// default, which lets compilers warn about an unhandled enumerator; "unknown" is left for values
// cast from outside the enum.
std::string_view ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "unknown";
}

std::string_view ToString(AdAction action) {
    switch (action) {
        case AdAction::Clicked:
            return "clicked";
        case AdAction::Show:
            return "show";
        case AdAction::FailedShow:
            return "failed_show";
        case AdAction::RewardReceived:
            return "reward_received";
        case AdAction::Request:
            return "request";
        case AdAction::Loaded:
            return "loaded";
    }
    return "unknown";
}

std::string_view ToString(AdType type) {
    switch (type) {
        case AdType::Video:
            return "video";
        case AdType::RewardedVideo:
            return "rewarded_video";
        case AdType::Playable:
            return "playable";
        case AdType::Interstitial:
            return "interstitial";
        case AdType::OfferWall:
            return "offer_wall";
        case AdType::Banner:
            return "banner";
    }
    return "unknown";
}

namespace {
// Starts a record with no arguments; each event method adds its own before sending.
AnalyticsRecord Record(const char* name) { return AnalyticsRecord{std::string(kGameAnalyticsService), name}; }
}  // namespace

void GameAnalyticsService::Start() {
    transport_.Send(Record("start"));
    // The flag flips when the transport runs this answer, which may be later or on another thread,
    // hence the atomic. The lambda holds `this`, so the service must outlive a pending answer.
    transport_.Answer([this] { ready_.store(true); });
}

void GameAnalyticsService::SubscribeToImpressionRevenue() { transport_.Send(Record("subscribe_impression_revenue")); }

std::string GameAnalyticsService::GetRemoteConfigsValueAsString(const std::string& key,
                                                                const std::string& defaultValue) const {
    // Until ready, even a key that has a value reads as the default. With "speed" set to "2" and a
    // default of "1", the result is "1" before the answer and "2" after. The map is const, so
    // lookups need no lock.
    if (!ready_.load()) return defaultValue;
    const auto found = remoteValues_.find(key);
    return found == remoteValues_.end() ? defaultValue : found->second;
}

void GameAnalyticsService::NewProgressionEvent(ProgressionStatus status, const std::vector<std::string>& parts,
                                               std::optional<int32_t> score) {
    // This check also keeps the index into `kPartNames` within its three entries.
    if (parts.empty() || parts.size() > 3)
        throw core::ArgumentException("A progression event has one to three parts, not " +
                                      std::to_string(parts.size()));
    static constexpr const char* kPartNames[] = {"world", "level", "phase"};
    auto record = Record("progression");
    record.args["status"] = ToString(status);
    // Names go by position: parts "3" and "12" give world "3" and level "12", with no phase key at
    // all.
    for (size_t i = 0; i < parts.size(); ++i) record.args[kPartNames[i]] = parts[i];
    // Tests for presence, not for zero, so a score of 0 is still recorded.
    if (score) record.args["score"] = *score;
    transport_.Send(record);
}

void GameAnalyticsService::NewBusinessEventAndroid(const BusinessEvent& event) {
    auto record = Record("business");
    record.args["store"] = "android";
    record.args["currency"] = event.currency;
    // Passed on unconverted, in cents: a price of 4.99 has to arrive as 499.
    record.args["amount"] = event.amount;
    record.args["itemType"] = event.itemType;
    record.args["itemId"] = event.itemId;
    record.args["cartType"] = event.cartType;
    record.args["receipt"] = event.receipt;
    record.args["signature"] = event.signature;
    transport_.Send(record);
}

void GameAnalyticsService::NewDesignEvent(const std::string& eventId, std::optional<double> value) {
    if (eventId.empty()) throw core::ArgumentException("Design event id is empty");
    auto record = Record("design");
    record.args["eventId"] = eventId;
    // As with the score, a given 0.0 is recorded and an absent value leaves the key out.
    if (value) record.args["value"] = *value;
    transport_.Send(record);
}

void GameAnalyticsService::NewAdEvent(AdAction action, AdType type, const std::string& sdkName,
                                      const std::string& placement) {
    auto record = Record("ad");
    // Both enums go out as text, so a failed rewarded video reads "failed_show" and
    // "rewarded_video".
    record.args["action"] = ToString(action);
    record.args["type"] = ToString(type);
    record.args["sdkName"] = sdkName;
    record.args["placement"] = placement;
    transport_.Send(record);
}

}  // namespace hm::sdk
