/*
 * Runs device registration against a test web server and checks when the request leaves, what it
 * carries, and what the reply does to the stored id, the test-device flag and the log. Most tests
 * give the consents, start the kit and run frames until DeviceRegistered completes. A reply
 * completes it even when it cannot be decoded, while a failed request leaves it pending and leads
 * to a retry. The sandbox alert and the base64 record format are tested on their own, without a
 * registration.
 */
#include "publisher/core/registration/DeviceRegistration.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "publisher/core/device/DeviceInfo.h"
#include "publisher/core/native/DialogConfig.h"
#include "publisher/core/properties/Properties.h"
#include "tests/publisher/PublisherWebFixture.h"

namespace Quenmark {
namespace {

using namespace test;

constexpr const char* kGaid = "38400000-8cf0-11bd-b23e-10b96e40000d";  // FakeNativeDevice's
constexpr const char* kAndroidId = "a1b2c3d4e5f60718";

class DeviceRegistrationTest : public test::PublisherWebFixture {
protected:
    // The server also receives the time request, so its plain request count would not tell how
    // many registrations were sent.
    std::vector<PublisherWebServer::Request> Registrations() const {
        std::vector<PublisherWebServer::Request> posts;
        for (const auto& request : server.Requests())
            if (PublisherWebServer::RouteOf(request.method, request.path) == Route::Registration)
                posts.push_back(request);
        return posts;
    }
    // True for both outcomes, so a reply that could not be decoded counts here too. Tests that
    // care about the outcome also ask False().
    bool Registered() const { return DeviceRegistration::DeviceRegistered().IsComplete(); }
    std::string AllLogText() const {
        std::string text;
        for (const auto& record : log->Records()) text += record.message + "\n";
        return text;
    }
    // Other native calls may be recorded as well; only those whose text names showAlert add one.
    size_t AlertsShown() const {
        size_t shown = 0;
        for (const std::string& call : device.calls) shown += call.find(".showAlert(") != std::string::npos;
        return shown;
    }
};

TEST_F(DeviceRegistrationTest, NothingLeavesBeforeTheDataConsentAndTheDeviceWaitsForTheAgeAnswer) {
    StartKit();
    RunFrames(40);  // ten seconds
    EXPECT_EQ(server.RequestCount(), 0u) << "neither time nor registration before the consent";
    EXPECT_FALSE(log->ContainsFragment("Registering device"));

    SDK::DataConsent().SetValue(true);
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() >= 1; }));
    // Eight more frames, two seconds, give a premature registration time to show up.
    RunFrames(8);
    EXPECT_TRUE(Registrations().empty()) << "the device is described only once the age answer is known";
    EXPECT_EQ(server.Requests()[0].path, "/");

    SDK::Age13OrAboveConsent().SetValue(false);  // any answer will do
    ASSERT_TRUE(RunUntil([&] { return Registered(); }));
    EXPECT_EQ(Registrations().size(), 1u);
}

TEST_F(DeviceRegistrationTest, AFirstRunRegistersStoresTheNewIdAndLogsNoIdentifier) {
    GiveConsents();
    StartKit();
    ASSERT_TRUE(RunUntil([&] { return Registered(); }));
    EXPECT_FALSE(DeviceRegistration::DeviceRegistered().False());

    ASSERT_EQ(Registrations().size(), 1u);
    const PublisherWebServer::Request post = Registrations()[0];
    EXPECT_EQ(post.Header("x-api-key"), kApiKey);
    EXPECT_EQ(post.Header("Content-Type"), "application/x-www-form-urlencoded");
    // Both sides are ordered_json, so the order of the keys is compared too; plain json would sort
    // them and hide a change. The qmdid is empty because nothing is stored on a first run.
    EXPECT_EQ(nlohmann::ordered_json::parse(post.DecodedRecord()).dump(),
              nlohmann::ordered_json({{"qmdid", ""},
                                      {"primary_id", kGaid},
                                      {"secondary_id", kAndroidId},
                                      {"platform", "android"},
                                      {"device_name", "desktop"},
                                      {"device_model", "desktop"}})
                  .dump());

    const std::string id = SDK::Properties().Qmdid();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(prefs.GetString(SDK::kQmDIdKey), id);
    // Setting the id is not enough: it must also be saved, since a later run sends the stored one.
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    EXPECT_FALSE(SDK::Properties().DeviceIsTest());
    EXPECT_EQ(AlertsShown(), 0u) << "no sandbox, no test device: no alert";

    // Identifiers are logged as four asterisks and their last four characters, so the advertising
    // id ending in 000d appears as ****000d.
    EXPECT_TRUE(
        log->ContainsFragment("[SDK] Registering device with properties:\n{\"qmdid\":\"\",\"primary_id\":\"****000d\","
                              "\"secondary_id\":\"****0718\""));
    EXPECT_TRUE(log->ContainsFragment("[SDK] Registration JSON reponse:{\"qmdid\":\"****" + id.substr(id.size() - 4)));
    const std::string logged = AllLogText();
    // Searches the whole log rather than the two registration messages, so a full identifier
    // printed by some other message fails the test as well.
    for (const std::string& secret : {std::string(kGaid), std::string(kAndroidId), id})
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret << " in\n" << logged;
}

TEST_F(DeviceRegistrationTest, ALaterRunSendsItsStoredIdAndWithoutAnAdvertisingIdTheInstallId) {
    prefs.SetString(SDK::kQmDIdKey, "qm-stored-0000042");
    device.advertisingId.reset();
    GiveConsents();
    StartKit();
    ASSERT_TRUE(RunUntil([&] { return Registered(); }));
    const nlohmann::json record = nlohmann::json::parse(Registrations().at(0).DecodedRecord());
    EXPECT_EQ(record["qmdid"], "qm-stored-0000042");
    EXPECT_EQ(record["primary_id"], DeviceInfo::InstallId());
    EXPECT_EQ(prefs.GetString(SDK::kQmDIdKey), "qm-stored-0000042");
    // The loaded id is expected in the log of development builds; for other builds nothing is
    // checked.
    if (SDK::IsDevelopmentBuild()) {
        EXPECT_TRUE(log->Contains("[SDK] Loaded QMDID: ****0042"));
    }
}

// Four failures wait 1 s each, then 2, 4, 8 and 16 s four times each, then 32 s for good.
TEST_F(DeviceRegistrationTest, FailedRegistrationsBackOffUpTo32Seconds) {
    // A default reply answers each registration with the error, whereas a scripted one is used up
    // by a single request.
    server.SetDefault(Route::Registration, PublisherWebServer::FaultReply(Route::Registration, Fault::ServerError));
    GiveConsents();
    StartKit();
    std::vector<double> attempts, failures;
    size_t seen = 0;
    const bool done = RunUntil(
        [&] {
            // The index seen lives outside the lambda, so each record is examined once. It gets
            // the clock time of the poll that first sees it, as the time of an attempt or of a
            // failure.
            for (const auto& records = log->Records(); seen < records.size(); ++seen) {
                const std::string& message = records[seen].message;
                if (message.rfind("[SDK] Registering device with properties:", 0) == 0) attempts.push_back(Now());
                if (message.rfind("[SDK] Unable to register device: HTTP error 503", 0) == 0) failures.push_back(Now());
            }
            // 23 attempts give 22 waits: four each of 1, 2, 4, 8 and 16 s make 20, and two of 32 s
            // show that the wait stops growing.
            return attempts.size() >= 23;
        },
        3000);
    ASSERT_TRUE(done) << attempts.size() << " attempts";
    std::vector<double> waits;
    // A wait runs from a failure to the next attempt, so the time the request itself takes is left
    // out. The loop stops one short because the last attempt has no successor, and its failure may
    // not be logged yet.
    for (size_t k = 0; k + 1 < attempts.size(); ++k) waits.push_back(attempts[k + 1] - failures[k]);
    const std::vector<double> expected{1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16, 32, 32};
    EXPECT_EQ(waits, expected);
    // The interval is kept in milliseconds, so the 32 s limit reads 32000.
    EXPECT_EQ(DeviceRegistration::CurrentRetryInterval(), 32000);
    EXPECT_FALSE(Registered()) << "failed requests keep the registration pending";
    EXPECT_EQ(AlertsShown(), 0u);
}

TEST_F(DeviceRegistrationTest, ARefusedConnectionIsRetriedUntilTheServiceAnswers) {
    server.SetRefusing(true);
    GiveConsents();
    StartKit();
    ASSERT_TRUE(RunUntil([&] { return log->ContainsFragment("[SDK] Unable to register device: "); }));
    // The 0 stands where an HTTP status would be, as no answer came. The text after it is left
    // open.
    EXPECT_TRUE(log->ContainsFragment("[RESTRequest] FAILED " + server.Url() + "/v3  (0, "));
    // Nothing is restarted here: the pending registration has to succeed through its own retry.
    server.SetRefusing(false);
    ASSERT_TRUE(RunUntil([&] { return Registered(); }));
    EXPECT_FALSE(SDK::Properties().Qmdid().empty());
}

// What each kind of reply does to the outcome, the stored id and the test-device flag.
struct ReplyCase {
    const char* name;
    Fault fault;
    const char* logged;  // a warning or message, by its start
    bool decoded;        // DeviceRegistered completes true
    const char* storedId;
    bool testDevice;
};

class RegistrationReplies : public DeviceRegistrationTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(RegistrationReplies, DecideTheOutcomeWithoutRetrying) {
    const ReplyCase& c = GetParam();
    // An id from an earlier run is in place so that each case shows whether the reply keeps or
    // replaces it. Of the cases below, only TestDevice brings a new one.
    prefs.SetString(SDK::kQmDIdKey, "qm-earlier-0001");
    server.Script(Route::Registration, PublisherWebServer::FaultReply(Route::Registration, c.fault));
    GiveConsents();
    StartKit();
    ASSERT_TRUE(RunUntil([&] { return Registered(); }));
    RunFrames(12);  // three seconds: a retry would have come

    // A 200 with an unusable body is final, unlike a 503 or a refused connection. The first retry
    // would follow after 1 s, well within the three seconds just run.
    EXPECT_EQ(Registrations().size(), 1u);
    EXPECT_TRUE(log->ContainsFragment(c.logged)) << AllLogText();
    // EmptyQmdid shows that decoding and storing are separate: the reply decodes, so the outcome
    // is true, yet the earlier id stays.
    EXPECT_EQ(DeviceRegistration::DeviceRegistered().False(), !c.decoded);
    EXPECT_EQ(prefs.GetString(SDK::kQmDIdKey), c.storedId);
    EXPECT_EQ(SDK::Properties().DeviceIsTest(), c.testDevice);
    EXPECT_EQ(SDK::IsTestMode(), c.testDevice);
}

// The last argument names each test after its case instead of its index, so the names must be
// unique and consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    DeviceRegistration, RegistrationReplies,
    ::testing::Values(
        ReplyCase{"NonBase64", Fault::NonBase64, "[SDK] Error decoding device registration response: {\"data\":", false,
                  "qm-earlier-0001", false},
        ReplyCase{"NonJson", Fault::NonJson, "[SDK] Error decoding device registration response: <html>", false,
                  "qm-earlier-0001", false},
        ReplyCase{"Empty200", Fault::Empty200, "[SDK] Error decoding device registration response: ", false,
                  "qm-earlier-0001", false},
        ReplyCase{"EmptyQmdid", Fault::EmptyQmdid, "[SDK] Returned QMDID is empty", true, "qm-earlier-0001", false},
        ReplyCase{"TestDevice", Fault::TestDevice, "[SDK] Registration message: Registered as a test device", true,
                  "qm-test-device-0001", true}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST_F(DeviceRegistrationTest, TheSandboxAlertNamesTheModeAndTheDevice) {
    // The bytes C2 B7 are a middle dot in UTF-8. The space after them also ends the hex escape,
    // which would otherwise swallow any hex digits that follow. In other builds this line is empty
    // and the message ends with a line break.
    const std::string dev = SDK::IsDevelopmentBuild() ? "\xC2\xB7 This is a development build." : "";
    struct Case {
        bool sandbox;
        bool testDevice;
        const char* title;  // nullptr: no alert
        std::string message;
    };
    // Sandbox mode decides the title, and either flag alone is enough for an alert. With the
    // sandbox off, a test device gets an extra line saying so.
    const std::vector<Case> cases{
        {false, false, nullptr, ""},
        {true, false, "Sandbox mode enabled", "\xC2\xB7 Device is NOT registered as test device.\n" + dev},
        {true, true, "Sandbox mode enabled", "\xC2\xB7 Device is registered as test device.\n" + dev},
        {false, true, "Test device",
         "\xC2\xB7 Device is registered as test device.\n\xC2\xB7 Sandbox mode is disabled.\n" + dev},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sandbox) + std::to_string(c.testDevice));
        // Calls of the previous case must go, or the count of one below would fail from the second
        // alert on.
        device.calls.clear();
        Config::SetSandboxMode(c.sandbox);
        SDK::Properties().SetDeviceIsTest(c.testDevice);
        DeviceRegistration::ShowSandboxPopup();
        // Without a title no native call may happen at all, not just no alert.
        if (!c.title) {
            EXPECT_TRUE(device.calls.empty());
            continue;
        }
        ASSERT_EQ(device.calls.size(), 1u);
        EXPECT_EQ(device.calls[0], "com.quenmark.android.VantorSupport.showAlert(" +
                                       DialogConfig(c.title, c.message, "Ok", "").ToJson() + ")");
    }
}

TEST(RegistrationRecords, RepliesDecodeOnlyFromStrictBase64OfUtf8) {
    // The platform is not set here, yet the expected JSON holds "android": the record supplies it
    // itself.
    const RegistrationData record{
        .qmdid = "q", .primary_id = "p", .secondary_id = "s", .device_name = "n", .device_model = "m"};
    const std::string wire = TransmitRegData::Wrap(record).ToJson();
    EXPECT_EQ(
        TransmitRegData::FromJson(wire).DecodedDataAsJsonString(),
        R"({"qmdid":"q","primary_id":"p","secondary_id":"s","platform":"android","device_name":"n","device_model":"m"})");
    // Each reply gives an empty string instead of an exception. "e30=" is base64 for {}; without
    // its padding or with a line break after it, it is refused. "/w==" decodes to the single byte
    // FF, which is not valid UTF-8. The rest have no data string or an empty one.
    for (const char* reply : {"", "null", "[]", R"({"data":5})", R"({"data":""})", R"({"data":"e30"})",
                              R"({"data":"e30=\n"})", R"({"data":"/w=="})", R"({"other":"e30="})"})
        EXPECT_EQ(TransmitRegData::FromJson(reply).DecodedDataAsJsonString(), "") << reply;
    EXPECT_EQ(TransmitRegData::FromJson(R"({"data":"e30="})").DecodedDataAsJsonString(), "{}");

    // Fields of the wrong type fall back to their defaults one by one: 7 is no id and "yes" is no
    // bool, but the message is still read. Text that is not JSON gives no response at all.
    const auto lenient = RegistrationResponse::FromJson(R"({"qmdid":7,"test_device":"yes","message":"hi"})");
    ASSERT_TRUE(lenient.has_value());
    EXPECT_EQ(lenient->qmdid, "");
    EXPECT_FALSE(lenient->test_device);
    EXPECT_EQ(lenient->message, "hi");
    EXPECT_FALSE(RegistrationResponse::FromJson("not json").has_value());
}

}  // namespace
}  // namespace Quenmark
