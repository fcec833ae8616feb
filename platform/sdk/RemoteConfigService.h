#pragma once
// The remote-configuration side of the app-analytics and remote-configuration service: a
// dependency check, defaults given by the caller, fetch with a cache age, activation, and values
// read by key as text. Values are outside input: this returns text and callers parse strictly.
//
// A key reads as its activated value, else its default, else the empty text. Answers arrive
// through callbacks; with the fake they may come later, never, or on another thread, so callers
// post them to the main thread (see MainThreadQueue).
//
// `LocalRemoteConfigService` has no network: a fetch reads the optional override file
// "remote_config_override.json" in the data directory (one JSON object of key -> text). A file
// that is not such an object is reported (logged, `LastFetchProblem`) and the fetch fails, so
// readers keep the values activated earlier or the defaults. A fetch within the cache age of the
// last successful one serves that one again without reading the file.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/ScriptedAnswers.h"

namespace hm::sdk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
std::string_view ToString(DependencyStatus status);

using RemoteValues = std::map<std::string, std::string>;

struct FetchResult {
    bool succeeded = false;
    std::string error;  // why it failed; empty on success
};

class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    // Replaces the defaults; `done` runs once they are taken.
    virtual void SetDefaults(RemoteValues defaults, std::function<void()> done) = 0;
    // Values fetched less than `cacheExpiration` ago may be served from the cache.
    virtual void Fetch(std::chrono::seconds cacheExpiration, std::function<void(const FetchResult&)> done) = 0;
    // Makes the last fetched values the ones read; `done` gets whether anything was activated.
    virtual void Activate(std::function<void(bool activated)> done) = 0;
    virtual std::string GetValue(const std::string& key) const = 0;
};

inline constexpr const char* kRemoteConfigOverrideFileName = "remote_config_override.json";

class LocalRemoteConfigService final : public IRemoteConfigService {
public:
    // `overrideFile` is usually <data directory>/remote_config_override.json.
    explicit LocalRemoteConfigService(std::filesystem::path overrideFile) : overrideFile_(std::move(overrideFile)) {}

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
        done(DependencyStatus::Available);
    }
    void SetDefaults(RemoteValues defaults, std::function<void()> done) override;
    void Fetch(std::chrono::seconds cacheExpiration, std::function<void(const FetchResult&)> done) override;
    void Activate(std::function<void(bool)> done) override;
    std::string GetValue(const std::string& key) const override;

    // What was wrong with the override file at the last fetch that read it; empty when nothing.
    const std::string& LastFetchProblem() const { return lastProblem_; }

private:
    std::filesystem::path overrideFile_;
    RemoteValues defaults_, fetched_, active_;
    bool hasUnactivated_ = false;
    std::optional<double> lastFetchTime_;  // real time of the last successful fetch
    std::string lastProblem_;
};

// Parses the override file's text: a JSON object whose members are all texts. Returns false and
// fills `problem` otherwise. Bounded: at most 10 000 keys.
bool ParseRemoteValues(std::string_view text, RemoteValues& values, std::string& problem);

// Scriptable stand-in for tests. Each call answers through `answerMode` (at once, held until
// `DeliverHeld`, never, or on another thread); a fetch fails with `fetchError` when set and
// otherwise fetches `remoteValues`; `failure` makes every call throw InvalidOperationException.
class FakeRemoteConfigService final : public IRemoteConfigService {
public:
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    RemoteValues remoteValues;
    std::optional<std::string> fetchError;
    std::optional<std::string> failure;
    AnswerMode answerMode = AnswerMode::Immediate;
    int fetches = 0, activations = 0;
    std::optional<std::chrono::seconds> lastCacheExpiration;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetDefaults(RemoteValues defaults, std::function<void()> done) override;
    void Fetch(std::chrono::seconds cacheExpiration, std::function<void(const FetchResult&)> done) override;
    void Activate(std::function<void(bool)> done) override;
    std::string GetValue(const std::string& key) const override;

    int DeliverHeld() { return answers_.DeliverHeld(); }
    void JoinThreads() { answers_.JoinThreads(); }

private:
    void ThrowIfFailing() const;
    mutable std::mutex mutex_;  // answers may run on another thread
    RemoteValues defaults_, fetched_, active_;
    bool hasUnactivated_ = false;
    ScriptedAnswers answers_;
};

}  // namespace hm::sdk
