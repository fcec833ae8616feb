/*
 * Holds the one publisher configuration, built on first use from a JSON asset and then adjusted by
 * an optional local file. `GetKey` goes through `GetInstance`, which calls `Load` once; `Load`
 * parses with `FromAsset`, falls back to an empty configuration on failure, and applies the
 * override last. Lookups and overrides both walk `serialisedData` from the front, so they agree on
 * which item a path means.
 */
#include "publisher/core/config/Config.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/assets/AssetReader.h"
#include "platform/engine/assets/Assets.h"
#include "platform/sdk/AtomicFile.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "Config";

// A null pointer means not loaded yet. The function-local static is made at its first use, so
// callers need not care about the order in which globals are initialised.
std::unique_ptr<Config>& Instance() {
    static std::unique_ptr<Config> instance;
    return instance;
}

// "hosts/registration" gives {"hosts", "registration"}, and text without a slash gives one name.
// Empty parts are kept: "a//b" gives three names, and empty text gives one empty name.
std::vector<std::string> SplitPath(const std::string& text) {
    std::vector<std::string> names;
    size_t start = 0;
    while (true) {
        const size_t slash = text.find('/', start);
        names.push_back(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) return names;
        start = slash + 1;
    }
}

OptionalSettingType ReadSettingType(const hm::engine::AssetReader& reader) {
    const std::string type = reader.String("type");
    if (type == "bool") return OptionalSettingType::Bool;
    if (type == "string") return OptionalSettingType::String;
    if (type == "int") return OptionalSettingType::Int;
    if (type == "float") return OptionalSettingType::Float;
    // No return follows, so this function relies on `Fail` to throw.
    reader.Fail("type", "is '" + type + "'; use bool, string, int or float");
}

}  // namespace

Config& Config::GetInstance() {
    std::unique_ptr<Config>& instance = Instance();
    if (!instance) {
        hm::engine::Engine* engine = hm::engine::Engine::Current();
        // Whichever result comes first is kept, including the empty one made when no engine runs;
        // later calls do not load again until the instance is reset to null.
        instance = engine ? Load(engine->GetAssets(), engine->GetApplication().PersistentDataPath())
                          : std::make_unique<Config>();
    }
    return *instance;
}

// Destroys the previous configuration, so references obtained from `GetInstance` before this call
// must not be used after it.
void Config::SetInstanceForTests(std::unique_ptr<Config> config) { Instance() = std::move(config); }

std::optional<std::string> Config::GetKey(const std::vector<std::string>& path) {
    // Checked before `GetInstance`, so an unusable path does not trigger the load.
    if (path.empty() || path.front().empty()) return std::nullopt;
    return GetInstance().Find(path);
}

std::optional<std::string> Config::Find(const std::vector<std::string>& path) const {
    if (path.empty() || path.front().empty()) return std::nullopt;
    for (const ConfigGroup& group : serialisedData)
        if (const ConfigItem* item = group.FindKey(path)) return item->Value;
    return std::nullopt;
}

std::unique_ptr<Config> Config::FromAsset(hm::engine::AssetReader& reader) {
    auto config = std::make_unique<Config>();
    for (const hm::engine::AssetReader& groupReader : reader.Objects("serialisedData")) {
        ConfigGroup group;
        group.Path = groupReader.Strings("path");
        for (const hm::engine::AssetReader& itemReader : groupReader.Objects("items"))
            group.Items.push_back({itemReader.String("key"), itemReader.String("value")});
        config->serialisedData.push_back(std::move(group));
    }
    if (const std::optional<hm::engine::AssetReader> local = reader.OptionalObject("local")) {
        // The type needs its namespace here, because inside `Config` the plain name means the
        // static method `LocalSettings`.
        Quenmark::LocalSettings& settings = config->local;
        settings.isSandbox = local->Bool("isSandbox", false);
        if (const auto log = local->OptionalObject("logSettings"))
            settings.logSettings.trackEvents = log->Bool("trackEvents", false);
        settings.blackListedEvents = local->Strings("blackListedEvents");
        for (const hm::engine::AssetReader& settingReader : local->Objects("optionalSettings")) {
            OptionalSetting setting;
            setting.Id = settingReader.String("id");
            setting.Type = ReadSettingType(settingReader);
            // All four values are read whatever the type is; a missing one becomes false, empty
            // text or zero.
            setting.BoolValue = settingReader.Bool("boolValue", false);
            setting.StringValue = settingReader.String("stringValue", "");
            setting.IntValue = settingReader.Int("intValue", 0);
            setting.FloatValue = settingReader.Float("floatValue", 0.0f);
            settings.optionalSettings.push_back(std::move(setting));
        }
    }
    return config;
}

std::unique_ptr<Config> Config::Load(hm::engine::Assets& assets, const std::filesystem::path& dataDirectory) {
    std::unique_ptr<Config> config;
    if (!assets.Exists(ConfigAssetName)) {
        hm::core::Log::Warning(kTag,
                               std::string("No ") + ConfigAssetName + " asset: every publisher key reads as empty");
    } else {
        try {
            // Held in a local so that the document stays alive while the reader works on it.
            const std::shared_ptr<const nlohmann::json> document = assets.LoadJson(ConfigAssetName);
            hm::engine::AssetReader reader(ConfigAssetName, *document, &assets);
            if (reader.String("kind") != kAssetKind) reader.Fail("kind", std::string("is not '") + kAssetKind + "'");
            config = FromAsset(reader);
            // Must follow `FromAsset`, which does the reading that this check looks at.
            reader.CheckAllFieldsRead();
        } catch (const std::exception& error) {
            hm::core::Log::Error(
                kTag, std::string("The publisher configuration is broken, every key reads as empty: ") + error.what());
            // `config` may already be filled if the last check is what threw; dropping it keeps a
            // rejected asset from being used in part.
            config.reset();
        }
    }
    if (!config) config = std::make_unique<Config>();
    // Runs even after a failed load, but an override cannot add keys, so on an empty configuration
    // each entry is skipped.
    if (!dataDirectory.empty()) config->ApplyLocalOverride(dataDirectory / kLocalOverrideFileName);
    return config;
}

void Config::ApplyLocalOverride(const std::filesystem::path& file) {
    const hm::sdk::FileText text = hm::sdk::ReadFileText(file, kMaxOverrideFileBytes);
    if (text.status == hm::sdk::FileText::Status::Missing) return;
    if (text.status == hm::sdk::FileText::Status::Failed) {
        hm::core::Log::Warning(kTag, text.error + "; the publisher configuration keeps its own values");
        return;
    }
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object, so the next check covers both cases.
    const nlohmann::json overrides = nlohmann::json::parse(text.text, nullptr, false);
    if (!overrides.is_object()) {
        hm::core::Log::Warning(kTag, file.string() + " is not a JSON object of key path to text; it is ignored");
        return;
    }
    for (const auto& [path, value] : overrides.items()) {
        // The type test comes first because `get_ref` throws on a value that is not a string. The
        // size is counted in bytes: 2048 pass, 2049 do not. A bad entry skips only itself, and the
        // others still apply.
        if (!value.is_string() || value.get_ref<const std::string&>().size() > kMaxOverrideValueLength) {
            hm::core::Log::Warning(kTag, file.string() + ": '" + path + "' is not a text of at most " +
                                             std::to_string(kMaxOverrideValueLength) + " characters; skipped");
            continue;
        }
        const std::vector<std::string> names = SplitPath(path);
        ConfigItem* found = nullptr;
        // Searches in the same order as `Find`, so when two groups hold the path, the item changed
        // is the one that lookups return.
        for (ConfigGroup& group : serialisedData) {
            if (const ConfigItem* item = group.FindKey(names)) {
                // The item lives in `serialisedData`, which is not const here, so writing through
                // the cast pointer is allowed.
                found = const_cast<ConfigItem*>(item);
                break;
            }
        }
        if (!found) {
            hm::core::Log::Warning(kTag, file.string() + ": the configuration has no key '" + path + "'; skipped");
            continue;
        }
        found->Value = value.get<std::string>();
        hm::core::Log::Info(kTag, "'" + path + "' set by " + file.string());
    }
}

}  // namespace Quenmark
