#pragma once
// The attribution service's SDK, as the publisher layer's attribution tracker drives it: debug
// mode, the customer's user id, anonymisation, initialisation with a dev key, an app id and a
// receiver of the SDK's callbacks, a wait for the tracking permission, the start, the SDK's
// device id, in-app events (among them the standard purchase event) and the SDK's response
// notifications.
//
//   LocalAttributionKit kit({.dataDirectory = dataDir});
//   kit.InitSdk(devKey, appId, &receiver);
//   kit.StartSdk();                          // conversion data reach `receiver` at the next drain
//   kit.SendEvent(IAttributionKit::kPurchaseEvent, {{IAttributionKit::kRevenue, "1.99"}, ...});
//
// `LocalAttributionKit` is the desktop's and the tests' stand-in: it records every call it is
// given, in order (`Sent()`, the last kMaxKeptCalls), and writes each to the analytics record once one is attached, as
//   {"service": "attribution", "name": "sdk_start", "args": {}}
//   {"service": "attribution", "name": "purchase", "args": {"currency": "USD", ...}}
// (in-app events under their own name, the SDK's calls as "sdk_..."; the dev key masked).
// Records made before the first `SetRecord` wait for it (at most kMaxWaitingRecords). Once
// started, it answers with the conversion data of an install without attribution
// (`conversionDataOnStart`; none: no answer), posted to the main-thread queue it was given.
// The device id is made once per installation and kept in <data directory>/attribution_id
// (without a data directory: one per run). Main thread only.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Signal.h"
#include "platform/sdk/AnalyticsTransport.h"
#include "platform/sdk/AttributionService.h"
#include "platform/sdk/MainThreadQueue.h"

namespace hm::sdk {

// Where the SDK's callbacks arrive; texts are the SDK's JSON or error texts.
class IAttributionCallbacks {
public:
    virtual ~IAttributionCallbacks() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
    virtual void onInviteLinkGenerated(const std::string& link) = 0;
    virtual void onInviteLinkGeneratedFailure(const std::string& error) = 0;
    virtual void onOpenStoreLinkGenerated(const std::string& link) = 0;
};

// What the SDK reports of one request to its service.
struct AttributionResponse {
    enum class Kind { Request, InApp };
    Kind kind = Kind::Request;
    int statusCode = 200;
    std::string errorDescription{};
};

class IAttributionKit {
public:
    // The standard purchase event and its parameters.
    static constexpr const char* kPurchaseEvent = "purchase";
    static constexpr const char* kCurrency = "currency";
    static constexpr const char* kRevenue = "revenue";
    static constexpr const char* kQuantity = "quantity";
    static constexpr const char* kContentType = "content_type";

    virtual ~IAttributionKit() = default;
    virtual void SetIsDebug(bool debug) = 0;
    virtual void SetCustomerUserId(const std::string& userId) = 0;
    virtual void AnonymizeUser(bool anonymize) = 0;
    // `receiver` is kept (not owned) until the next InitSdk; null: callbacks go nowhere.
    virtual void InitSdk(const std::string& devKey, const std::string& appId, IAttributionCallbacks* receiver) = 0;
    virtual void WaitForTrackingAuthorization(int seconds) = 0;
    virtual void StartSdk() = 0;
    virtual std::string GetDeviceId() = 0;
    // An empty name throws ArgumentException.
    virtual void SendEvent(const std::string& name, const AttributionValues& values) = 0;
    virtual core::Signal<const AttributionResponse&>& Responses() = 0;

    // A callback's JSON text as an object; none for anything else (bad JSON, another value, or
    // longer than kMaxCallbackBytes).
    static constexpr size_t kMaxCallbackBytes = 256 * 1024;
    static std::optional<nlohmann::ordered_json> CallbackStringToDictionary(const std::string& text);
};

class LocalAttributionKit final : public IAttributionKit {
public:
    static constexpr size_t kMaxWaitingRecords = 1000;
    static constexpr size_t kMaxKeptCalls = 10000;
    static constexpr const char* kDeviceIdFileName = "attribution_id";
    static constexpr const char* kOrganicConversionData = R"({"install_status":"organic","is_first_launch":"true"})";

    struct Setup {
        std::filesystem::path dataDirectory{};
        MainThreadQueue* mainThread = nullptr;  // null: the task scheduler's queue
        std::optional<std::string> conversionDataOnStart = std::string(kOrganicConversionData);
    };

    // One call as it was made: an in-app event's name and values, or "sdk_..." and its arguments.
    struct Call {
        std::string name;
        AttributionValues values;
    };

    explicit LocalAttributionKit(Setup setup);
    ~LocalAttributionKit() override;
    LocalAttributionKit(const LocalAttributionKit&) = delete;
    LocalAttributionKit& operator=(const LocalAttributionKit&) = delete;

    void SetIsDebug(bool debug) override;
    void SetCustomerUserId(const std::string& userId) override;
    void AnonymizeUser(bool anonymize) override;
    void InitSdk(const std::string& devKey, const std::string& appId, IAttributionCallbacks* receiver) override;
    void WaitForTrackingAuthorization(int seconds) override;
    void StartSdk() override;
    std::string GetDeviceId() override;
    void SendEvent(const std::string& name, const AttributionValues& values) override;
    core::Signal<const AttributionResponse&>& Responses() override { return responses_; }

    // Where calls are recorded (not owned); null: nowhere from now on. The first call gives the
    // waiting records to it.
    void SetRecord(IAnalyticsTransport* record);
    const std::deque<Call>& Sent() const { return sent_; }
    bool Started() const { return started_; }
    IAttributionCallbacks* Receiver() const { return receiver_; }

private:
    void Record(std::string name, AttributionValues values);
    void Write(const Call& call);

    Setup setup_;
    std::deque<Call> sent_;
    std::vector<Call> waiting_;
    IAnalyticsTransport* record_ = nullptr;
    bool recordGiven_ = false;
    IAttributionCallbacks* receiver_ = nullptr;
    bool started_ = false;
    std::string deviceId_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    core::Signal<const AttributionResponse&> responses_;
};

}  // namespace hm::sdk
