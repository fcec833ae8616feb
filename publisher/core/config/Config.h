#pragma once
// The publisher configuration: every key, id and switch the publisher layer needs, from the
// asset "QuenmarkSDKConfig" (assets/QuenmarkSDKConfig.json), loaded on first use.
//
//   Config::GetKey("qm_api_key");                          // a top-level item
//   Config::GetKey("other", "dovik", "api_key");           // the item api_key of group other/dovik
//   Config::GetKey(ConfigKeys::Hosts, ConfigKeys::RegistrationHost);   // "http://127.0.0.1:8471"
//   Config::SandboxMode();
//
// A value is found by its key path: the first group (in asset order) whose path is all but the
// last name and that holds an item keyed by the last name. A missing key, an empty path or an
// empty first name gives none (callers decide: an empty API key goes out empty). A missing
// asset gives an empty configuration (logged once); a malformed one too, logged as an error.
// The service hosts in the asset are loopback defaults; a deployment points them elsewhere with
// the local file "quenmark_sdk_config_override.json" in the data folder: one JSON object of key
// path ("hosts/registration") to text, each naming an item that the asset has (others are
// logged and skipped). Main thread only.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "publisher/core/config/ConfigGroup.h"
#include "publisher/core/config/LocalSettings.h"

namespace hm::engine {
class AssetReader;
class Assets;
}  // namespace hm::engine

namespace Quenmark {

// Names of well-known keys and sections.
struct ConfigKeys {
    static constexpr const char* QmApiKey = "qm_api_key";
    static constexpr const char* VantorUdpID = "vantor_udp_id";
    static constexpr const char* CustomerSupport = "customersupport";
    static constexpr const char* Attribution = "attribution";
    static constexpr const char* Crm = "crm";
    static constexpr const char* Ads = "ads";
    // The publisher's web services: the section and its three hosts (scheme, host and port).
    static constexpr const char* Hosts = "hosts";
    static constexpr const char* RegistrationHost = "registration";
    static constexpr const char* TimeHost = "time";
    static constexpr const char* CurrencyHost = "currency";
};

class Config {
public:
    static constexpr const char* ConfigAssetName = "QuenmarkSDKConfig";
    static constexpr const char* kAssetKind = "quenmarkSdkConfig";
    static constexpr const char* kLocalOverrideFileName = "quenmark_sdk_config_override.json";
    static constexpr size_t kMaxOverrideFileBytes = 64 * 1024;
    static constexpr size_t kMaxOverrideValueLength = 2048;

    std::vector<ConfigGroup> serialisedData;
    Quenmark::LocalSettings local;

    // The configuration: loaded from the running engine's assets at the first call (with the
    // override file of its data folder); empty when no engine runs or the asset is missing.
    static Config& GetInstance();

    static std::optional<std::string> GetKey(const std::vector<std::string>& path);
    template <class... Names>
    static std::optional<std::string> GetKey(const Names&... names) {
        return GetKey(std::vector<std::string>{std::string(names)...});
    }

    static bool SandboxMode() { return GetInstance().local.isSandbox; }
    static void SetSandboxMode(bool sandbox) { GetInstance().local.isSandbox = sandbox; }
    static Quenmark::LocalSettings& LocalSettings() { return GetInstance().local; }
    static std::optional<std::string> QmSystemId() { return GetKey("qmSystemId"); }
    static std::optional<std::string> QmGameName() { return GetKey("qmGameName"); }
    static std::optional<std::string> QmGameId() { return GetKey("qmGameId"); }
    static std::optional<std::string> QmGameIdAbbr() { return GetKey("qmGameIdAbbr"); }
    static std::optional<std::string> ConfigurationKey() { return GetKey("configurationKey"); }
    // Replaces every group.
    static void SetRemoteConfig(std::vector<ConfigGroup> groups) { GetInstance().serialisedData = std::move(groups); }

    // The value at `path` in this configuration.
    std::optional<std::string> Find(const std::vector<std::string>& path) const;

    // The asset's content; throws hm::engine::AssetException naming a bad field.
    static std::unique_ptr<Config> FromAsset(hm::engine::AssetReader& reader);
    // The asset from `assets` (empty when missing or malformed, logged), then the override file
    // in `dataDirectory` (none when empty).
    static std::unique_ptr<Config> Load(hm::engine::Assets& assets, const std::filesystem::path& dataDirectory);
    // Applies an override file; problems are logged and the configuration keeps its values.
    void ApplyLocalOverride(const std::filesystem::path& file);

    // The configuration `GetInstance` gives from now on (null: load again at the next call).
    static void SetInstanceForTests(std::unique_ptr<Config> config);
    static void ResetForTests() { SetInstanceForTests(nullptr); }
};

}  // namespace Quenmark
