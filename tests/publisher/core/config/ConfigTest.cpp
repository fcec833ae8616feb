/*
 * Checks how publisher keys are looked up by path and which sources can supply them: hand-made
 * groups, the shipped asset, a local override file and a remote config. Some tests replace the
 * shared Config instance directly, others let the engine start load it. In the latter case the
 * override file and the log capture must be in place before StartEngine. The last test covers
 * typed optional settings, which refuse edits once the engine runs.
 */
#include "publisher/core/config/Config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/publisher/PublisherFixture.h"

namespace Quenmark {
namespace {

using Path = std::vector<std::string>;

// Builds a configuration from groups alone, with no asset or engine. The caller receives ownership
// and passes it on to SetInstanceForTests.
std::unique_ptr<Config> Groups(std::vector<ConfigGroup> groups) {
    auto config = std::make_unique<Config>();
    config->serialisedData = std::move(groups);
    return config;
}

class ConfigTest : public test::PublisherFixture {};

TEST_F(ConfigTest, AKeyPathFindsTheItemOfTheFirstGroupWithThatPath) {
    // The last part of a path names the item and the parts before it must equal the whole path of
    // a group. {"other", "dovik", "api_key"} fits two groups here and the first one wins.
    Config::SetInstanceForTests(Groups({
        {{}, {{"qm_api_key", "top"}}},
        {{"other"}, {{"api_key", "other only"}}},
        {{"other", "dovik"}, {{"api_key", "dovik"}, {"qm_api_key", "nested"}}},
        {{"other", "dovik"}, {{"api_key", "second group"}}},
    }));
    // Matching is exact: "Other" fails on case and an empty part is not skipped. {"other",
    // "dovik"} asks group {"other"} for an item named dovik, which it lacks.
    const struct {
        Path path;
        std::optional<std::string> value;
    } cases[] = {
        {{"other", "dovik", "api_key"}, "dovik"},
        {{"other", "api_key"}, "other only"},
        {{"qm_api_key"}, "top"},  // not the item of a group with a non-empty path
        {{"Other", "dovik", "api_key"}, std::nullopt},
        {{"other", "dovik"}, std::nullopt},
        {{"", "dovik", "api_key"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Config::GetKey(c.path), c.value) << ::testing::PrintToString(c.path);
    EXPECT_EQ(Config::GetKey(), std::nullopt);
}

TEST_F(ConfigTest, TheShippedAssetHasEveryKeyThePublisherReads) {
    StartEngine();
    const Path paths[] = {
        {"qm_api_key"},
        {"qmGameName"},
        {"qmGameId"},
        {"qmSystemId"},
        {"qmGameIdAbbr"},
        {"configurationKey"},
        {"google_store_key"},
        {"other", "dovik", "api_key"},
        {"ads", "wendral", "app_key", "android"},
        {"ads", "wendral", "app_key", "android_coppa"},
        {"attribution", "corvell", "dev_key"},
        {"customersupport", "halvery", "url"},
        {"customersupport", "halvery", "app_id"},
        {"customersupport", "halvery", "client_id"},
        {"crm", "marrowby", "app_id"},
        {"crm", "marrowby", "dev_key"},
        {"crm", "marrowby", "sandbox_prod_key"},
        {"hosts", "registration"},
        {"hosts", "time"},
        {"hosts", "currency"},
    };
    for (const Path& path : paths) {
        const std::optional<std::string> value = Config::GetKey(path);
        // Stops the test here, since the next line would otherwise dereference an empty optional.
        ASSERT_TRUE(value) << ::testing::PrintToString(path);
        EXPECT_FALSE(value->empty()) << ::testing::PrintToString(path);
    }
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // that leaves the port open.
    EXPECT_EQ(Config::GetKey("hosts", "registration")->rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_FALSE(Config::SandboxMode());
    EXPECT_TRUE(Config::LocalSettings().BlackListedEvents().empty());
}

TEST_F(ConfigTest, ALocalFileOverridesKnownKeysOnly) {
    {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the engine reads it. Its keys are paths joined with slashes.
        std::ofstream(dataDir / Config::kLocalOverrideFileName)
            << R"({"hosts/registration": "https://register.example:8443", "hosts/registraton": "x", "qm_api_key": 5})";
    }
    hm::core::ScopedLogCapture log;
    StartEngine();
    EXPECT_EQ(Config::GetKey("hosts", "registration"), "https://register.example:8443");
    // A key that the local file leaves out keeps the value of the asset, and so does one whose
    // override has the wrong kind, as the next check shows.
    EXPECT_EQ(Config::GetKey("hosts", "time"), "http://127.0.0.1:8472");
    EXPECT_EQ(Config::GetKey("qm_api_key"), "hm-local-7d2c41f0b9a84e6c");
    EXPECT_TRUE(log->ContainsFragment("the configuration has no key 'hosts/registraton'; skipped"));
    EXPECT_TRUE(log->ContainsFragment("'qm_api_key' is not a text"));
}

TEST_F(ConfigTest, WithoutTheAssetEverythingReadsAsEmpty) {
    hm::core::ScopedLogCapture log;
    hm::engine::Assets assets(dataDir.Path());  // no QuenmarkSDKConfig here
    Config::SetInstanceForTests(Config::Load(assets, {}));
    EXPECT_EQ(Config::QmGameName(), std::nullopt);
    EXPECT_FALSE(Config::SandboxMode());
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Warning,
                              "[Config] No QuenmarkSDKConfig asset: every publisher key reads as empty"));
    Config::SetSandboxMode(true);
    EXPECT_TRUE(Config::SandboxMode());
    // A group with an empty path holds top-level keys, so this one answers QmGameName even though
    // no asset was loaded.
    Config::SetRemoteConfig({{{}, {{"qmGameName", "Remote"}}}});
    EXPECT_EQ(Config::QmGameName(), "Remote");
}

TEST_F(ConfigTest, OptionalSettingsAreReadInAnyKindAndEditedOnlyOutsideAGame) {
    LocalSettings settings;
    EXPECT_TRUE(settings.SetOptionalSetting("delay", std::int32_t{3}, false));
    // With false as the last argument an id that already has a value is refused, and 3 stays.
    EXPECT_FALSE(settings.SetOptionalSetting("delay", std::int32_t{4}, false));
    // The float is kept beside the int under the same id, so neither replaces the other. A read
    // picks the value by the kind of its fallback.
    EXPECT_TRUE(settings.SetOptionalSetting("delay", 2.5f, true));
    EXPECT_EQ(settings.GetOptionalSetting("delay", std::int32_t{0}), 3);  // the int stays
    EXPECT_FLOAT_EQ(settings.GetOptionalSetting("delay", 0.0f), 2.5f);
    EXPECT_EQ(settings.GetOptionalSetting("delay", "fallback"), "fallback");
    EXPECT_TRUE(settings.GetOptionalSetting("missing", true));

    hm::core::ScopedLogCapture log;
    EXPECT_FALSE(settings.SetOptionalSetting(" ", true, true));
    EXPECT_TRUE(log->Contains("[LocalSettings] Attempt to set settings with id == 'null' or empty!"));
    StartEngine();
    // The last argument is true, as in the accepted float write, so only the running engine can be
    // the reason for the refusal.
    EXPECT_FALSE(settings.SetOptionalSetting("delay", true, true));
    EXPECT_TRUE(log->Contains("[LocalSettings] Attempt to set settings in Play mode!"));
    // Deleting still works while the engine runs: the int 3 is gone and the fallback of -1 comes
    // back.
    settings.DeleteOptionalSetting("delay");
    EXPECT_EQ(settings.GetOptionalSetting("delay", std::int32_t{-1}), -1);
}

}  // namespace
}  // namespace Quenmark
