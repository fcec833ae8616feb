/*
 * Keeps the SDK's calls in memory and copies them to an analytics transport. Setters, InitSdk,
 * StartSdk and SendEvent go through Record, which adds the call to a bounded history and then
 * writes it or holds it until SetRecord is first called. The first StartSdk can also post one
 * conversion answer to a main-thread queue, for whichever receiver is set when the queue runs it.
 */
#include "platform/sdk/AttributionKit.h"

#include <exception>

#include "platform/core/Exceptions.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/sdk/DeviceInfo.h"
#include "platform/tasks/Scheduler.h"

namespace hm::sdk {
namespace {

constexpr const char* kTag = "AttributionKit";

// The dev key is a credential of the service: records show only its end.
std::string Masked(const std::string& key) {
    // A key of four characters or fewer is starred whole, since its end would be the entire key:
    // "abcd" gives "****", "abcdef" gives "****cdef".
    if (key.size() <= 4) return std::string(key.size(), '*');
    return "****" + key.substr(key.size() - 4);
}

}  // namespace

std::optional<nlohmann::ordered_json> IAttributionKit::CallbackStringToDictionary(const std::string& text) {
    if (text.size() > kMaxCallbackBytes) return std::nullopt;
    // The last two arguments turn exceptions off, so bad text comes back as a discarded value, and
    // let comments in the JSON pass.
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text, nullptr, false, true);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

LocalAttributionKit::LocalAttributionKit(Setup setup) : setup_(std::move(setup)) {}

// Posted tasks share this flag, so one that runs after the destructor sees false and leaves the
// dead object alone.
LocalAttributionKit::~LocalAttributionKit() { *alive_ = false; }

void LocalAttributionKit::SetIsDebug(bool debug) { Record("sdk_debug", {{"on", debug ? "true" : "false"}}); }

void LocalAttributionKit::SetCustomerUserId(const std::string& userId) {
    Record("sdk_customer_user_id", {{"id", userId}});
}

void LocalAttributionKit::AnonymizeUser(bool anonymize) {
    Record("sdk_anonymize_user", {{"on", anonymize ? "true" : "false"}});
}

void LocalAttributionKit::InitSdk(const std::string& devKey, const std::string& appId,
                                  IAttributionCallbacks* receiver) {
    receiver_ = receiver;
    Record("sdk_init", {{"dev_key", Masked(devKey)}, {"app_id", appId}});
}

void LocalAttributionKit::WaitForTrackingAuthorization(int seconds) {
    Record("sdk_wait_for_tracking_authorization", {{"seconds", std::to_string(seconds)}});
}

void LocalAttributionKit::StartSdk() {
    Record("sdk_start", {});
    // A repeated start is still recorded above, but the conversion answer is posted at most once.
    if (started_) return;
    started_ = true;
    if (!setup_.conversionDataOnStart) return;
    // The service answers later, as a real one does over the network.
    MainThreadQueue& queue = setup_.mainThread ? *setup_.mainThread : tasks::Scheduler::MainThread();
    // The data are copied now, but receiver_ is read when the task runs, so an InitSdk after
    // StartSdk still decides who is told. The alive flag must be tested first, because receiver_
    // belongs to the object.
    queue.Post([this, alive = alive_, data = *setup_.conversionDataOnStart] {
        if (*alive && receiver_) receiver_->onConversionDataSuccess(data);
    });
}

std::string LocalAttributionKit::GetDeviceId() {
    // An empty deviceId_ means not asked for yet. In this class kDeviceIdFileName is the member,
    // "attribution_id", which hides the namespace's "device_id".
    if (deviceId_.empty())
        deviceId_ = setup_.dataDirectory.empty()
                        ? core::NewGuid()
                        : ReadOrMakeGuidFile(setup_.dataDirectory / kDeviceIdFileName, "attribution device id");
    return deviceId_;
}

void LocalAttributionKit::SendEvent(const std::string& name, const AttributionValues& values) {
    if (name.empty()) throw core::ArgumentException("Attribution event name is empty");
    Record(name, values);
}

void LocalAttributionKit::SetRecord(IAnalyticsTransport* record) {
    record_ = record;
    // Even a first call with null counts: the waiting records then go to Write, which drops them.
    if (recordGiven_) return;
    recordGiven_ = true;
    std::vector<Call> waiting;
    waiting.swap(waiting_);
    for (const Call& call : waiting) Write(call);
}

void LocalAttributionKit::Record(std::string name, AttributionValues values) {
    sent_.push_back({std::move(name), std::move(values)});
    // The history drops its oldest call, while the waiting list below keeps its first ones and
    // turns newer ones away once full.
    if (sent_.size() > kMaxKeptCalls) sent_.pop_front();
    if (recordGiven_) {
        Write(sent_.back());
    } else if (waiting_.size() < kMaxWaitingRecords) {
        waiting_.push_back(sent_.back());
    }
}

void LocalAttributionKit::Write(const Call& call) {
    if (!record_) return;
    AnalyticsRecord record{std::string(kAttributionService), call.name};
    for (const auto& [key, value] : call.values) record.args[key] = value;
    // A transport that throws costs only this record; the caller, and the loop over waiting
    // records in SetRecord, carry on.
    try {
        record_->Send(record);
    } catch (const std::exception& error) {
        core::Log::Error(kTag, "Cannot record '" + call.name + "': " + error.what());
    }
}

}  // namespace hm::sdk
