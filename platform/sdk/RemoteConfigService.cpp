/*
 * Serves text settings by key from two layers, activated values first and defaults second. Fetched
 * values are held apart until Activate copies them over, so a fetch alone does not change what
 * GetValue returns. The local service reads a JSON override file and calls back before it returns.
 * The fake hands its callbacks to answers_ under the chosen answerMode, so it guards its value
 * maps with a mutex.
 */
#include "platform/sdk/RemoteConfigService.h"

#include <nlohmann/json.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/sdk/AtomicFile.h"

namespace hm::sdk {
namespace {

constexpr size_t kMaxOverrideFileBytes = 1 << 20;
constexpr size_t kMaxKeys = 10000;

// A key in neither map gives an empty string, so callers cannot tell it from a key set to empty
// text. An empty active value still hides the default.
std::string Lookup(const RemoteValues& active, const RemoteValues& defaults, const std::string& key) {
    if (const auto found = active.find(key); found != active.end()) return found->second;
    if (const auto found = defaults.find(key); found != defaults.end()) return found->second;
    return {};
}

}  // namespace

std::string_view ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached by a value that no case names; with no default label, compilers can warn when an
    // enumerator is left out.
    return "UnavailableOther";
}

// All or nothing: values changes only on success, and problem only on failure. One value that is
// not a string rejects the whole text, so {"a":"1","b":2} leaves values as it was.
bool ParseRemoteValues(std::string_view text, RemoteValues& values, std::string& problem) {
    const auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        problem = "not valid JSON";
        return false;
    }
    if (!json.is_object()) {
        problem = "not a JSON object";
        return false;
    }
    if (json.size() > kMaxKeys) {
        problem = "more than " + std::to_string(kMaxKeys) + " keys";
        return false;
    }
    // Filled apart from values, so a bad entry late in the object leaves no half-read result.
    RemoteValues parsed;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) {
            problem = "the value of \"" + key + "\" is not a text";
            return false;
        }
        parsed[key] = value.get<std::string>();
    }
    values = std::move(parsed);
    return true;
}

// -------------------------------------------------------------------------------------------
// LocalRemoteConfigService

void LocalRemoteConfigService::SetDefaults(RemoteValues defaults, std::function<void()> done) {
    defaults_ = std::move(defaults);
    done();
}

void LocalRemoteConfigService::Fetch(std::chrono::seconds cacheExpiration,
                                     std::function<void(const FetchResult&)> done) {
    const double now = core::Clocks::RealTime();
    // Within the cache time the call succeeds without reading the file. After a fetch at 100 s
    // with an expiration of 60 s, a call at 150 s is answered here and one at 160 s reads again.
    // Nothing new is then waiting for Activate.
    if (lastFetchTime_ && now - *lastFetchTime_ < static_cast<double>(cacheExpiration.count())) {
        done(FetchResult{true, {}});
        return;
    }
    lastProblem_.clear();
    const auto file = ReadFileText(overrideFile_, kMaxOverrideFileBytes);
    RemoteValues values;
    // A status other than Failed or Read leaves values empty with no problem set. That counts as a
    // successful fetch of no overrides, and once activated every key falls back to its default.
    if (file.status == FileText::Status::Failed) {
        lastProblem_ = file.error;
    } else if (file.status == FileText::Status::Read) {
        std::string problem;
        if (!ParseRemoteValues(file.text, values, problem)) lastProblem_ = overrideFile_.string() + ": " + problem;
    }
    if (!lastProblem_.empty()) {
        core::Log::Error("RemoteConfig", "Ignoring the override file: " + lastProblem_);
        // fetched_ and lastFetchTime_ keep their earlier state, so a failure neither loses good
        // values nor starts a new cache period.
        done(FetchResult{false, lastProblem_});
        return;
    }
    fetched_ = std::move(values);
    hasUnactivated_ = true;
    lastFetchTime_ = now;
    // Called after the state is updated, so the callback can go straight on to Activate.
    done(FetchResult{true, {}});
}

void LocalRemoteConfigService::Activate(std::function<void(bool)> done) {
    const bool activated = hasUnactivated_;
    if (activated) {
        // Replaces the whole map, so a key missing from the newest fetch returns to its default. A
        // second Activate without a new fetch reports false.
        active_ = fetched_;
        hasUnactivated_ = false;
    }
    done(activated);
}

std::string LocalRemoteConfigService::GetValue(const std::string& key) const { return Lookup(active_, defaults_, key); }

// -------------------------------------------------------------------------------------------
// FakeRemoteConfigService

void FakeRemoteConfigService::ThrowIfFailing() const {
    // Runs first in the fake's service calls, so a failing call throws at once, counts nothing and
    // never calls done.
    if (failure) throw core::InvalidOperationException(*failure);
}

void FakeRemoteConfigService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    ThrowIfFailing();
    // The status is copied now, so changing dependencyStatus later does not alter an answer still
    // waiting.
    answers_.Answer(answerMode, [status = dependencyStatus, done = std::move(done)] { done(status); });
}

void FakeRemoteConfigService::SetDefaults(RemoteValues defaults, std::function<void()> done) {
    ThrowIfFailing();
    answers_.Answer(answerMode, [this, defaults = std::move(defaults), done = std::move(done)]() mutable {
        {
            std::lock_guard lock(mutex_);
            defaults_ = std::move(defaults);
        }
        // Runs after the lock is released, because the callback may call GetValue, which takes the
        // same mutex.
        done();
    });
}

void FakeRemoteConfigService::Fetch(std::chrono::seconds cacheExpiration,
                                    std::function<void(const FetchResult&)> done) {
    ThrowIfFailing();
    ++fetches;
    // Only recorded for the test; the fake has no cache, so each call that gets this far is
    // answered from the error and values set at that moment.
    lastCacheExpiration = cacheExpiration;
    answers_.Answer(answerMode, [this, error = fetchError, values = remoteValues, done = std::move(done)]() mutable {
        if (error) {
            // An error leaves the previously fetched values and their pending flag untouched.
            done(FetchResult{false, *error});
            return;
        }
        {
            std::lock_guard lock(mutex_);
            fetched_ = std::move(values);
            hasUnactivated_ = true;
        }
        done(FetchResult{true, {}});
    });
}

void FakeRemoteConfigService::Activate(std::function<void(bool)> done) {
    ThrowIfFailing();
    ++activations;
    answers_.Answer(answerMode, [this, done = std::move(done)] {
        bool activated = false;
        {
            std::lock_guard lock(mutex_);
            // Decided when the answer runs, not when Activate is called, so a fetch answered in
            // between is included.
            activated = hasUnactivated_;
            if (activated) active_ = fetched_;
            hasUnactivated_ = false;
        }
        done(activated);
    });
}

std::string FakeRemoteConfigService::GetValue(const std::string& key) const {
    ThrowIfFailing();
    std::lock_guard lock(mutex_);
    return Lookup(active_, defaults_, key);
}

}  // namespace hm::sdk
