/*
 * Puts scripted errors in front of an inner backend. Each request is noted in calls, then either
 * fails with the next error queued for its kind or goes on to inner_. Both kinds of outcome travel
 * through Later to answers_, so answerMode governs when and how the caller hears of them.
 */
#include "platform/sdk/FakeGameBackend.h"

namespace hm::sdk {

BackendError FakeGameBackend::Error(BackendErrorCode code, std::string message) {
    // Tests choose only the code and the message; the status and its name are the same for every
    // scripted error.
    return BackendError{code, 400, "BadRequest", std::move(message), {}};
}

bool FakeGameBackend::Scripted(BackendCall call, const BackendErrorCallback& onError) {
    // Noted before the script is consulted, so requests that are made to fail appear in calls too.
    calls.push_back(call);
    auto found = scripted_.find(call);
    // An entry stays in the map after its last error is used, so an empty queue has to count as no
    // script.
    if (found == scripted_.end() || found->second.empty()) return false;
    // The error leaves the queue before it is answered, because an immediate answer may run code
    // that makes the same request again.
    BackendError error = std::move(found->second.front());
    found->second.pop_front();
    LaterError(onError)(error);
    return true;
}

template <typename T>
BackendCallback<T> FakeGameBackend::Later(BackendCallback<T> callback) {
    // The value is copied into the answer, since the reference may be gone by the time a held
    // answer is delivered. answerMode is read when the inner backend replies, not when the request
    // is made. The wrapper holds this, so the fake must outlive any reply.
    return [this, callback = std::move(callback)](const T& value) {
        answers_.Answer(answerMode, [callback, value] {
            if (callback) callback(value);
        });
    };
}

BackendErrorCallback FakeGameBackend::LaterError(BackendErrorCallback callback) {
    // Errors take the same path as results, so a held or threaded mode applies to them as well.
    return Later<BackendError>(std::move(callback));
}

void FakeGameBackend::Login(LoginKind kind, const std::string& id, bool createAccount, const PlayerInfoRequest& info,
                            BackendCallback<LoginResult> onSuccess, BackendErrorCallback onError) {
    // Scripted copies onError instead of taking it, so it can still be moved below when nothing
    // was scripted. When it returns true, inner_ never sees the request and its state is
    // unchanged; the other requests follow the same pattern.
    if (Scripted(BackendCall::Login, onError)) return;
    inner_.Login(kind, id, createAccount, info, Later(std::move(onSuccess)), LaterError(std::move(onError)));
}

void FakeGameBackend::UpdateDisplayName(const std::string& displayName, BackendCallback<std::string> onSuccess,
                                        BackendErrorCallback onError) {
    if (Scripted(BackendCall::UpdateDisplayName, onError)) return;
    // The request itself reaches inner_ at once in every answerMode; only the answer is subject to
    // it.
    inner_.UpdateDisplayName(displayName, Later(std::move(onSuccess)), LaterError(std::move(onError)));
}

void FakeGameBackend::GetPlayerProfile(const std::string& playerId, BackendCallback<PlayerProfile> onSuccess,
                                       BackendErrorCallback onError) {
    if (Scripted(BackendCall::GetPlayerProfile, onError)) return;
    inner_.GetPlayerProfile(playerId, Later(std::move(onSuccess)), LaterError(std::move(onError)));
}

void FakeGameBackend::UpdatePlayerStatistics(const std::vector<StatisticUpdate>& updates,
                                             std::function<void()> onSuccess, BackendErrorCallback onError) {
    if (Scripted(BackendCall::UpdatePlayerStatistics, onError)) return;
    // This success has no value but Later needs one, so a bool is sent through it and ignored at
    // the end.
    auto done = Later<bool>([onSuccess = std::move(onSuccess)](const bool&) {
        if (onSuccess) onSuccess();
    });
    inner_.UpdatePlayerStatistics(
        updates, [done] { done(true); }, LaterError(std::move(onError)));
}

void FakeGameBackend::GetPlayerStatistics(const std::vector<std::string>& names,
                                          BackendCallback<std::vector<StatisticValue>> onSuccess,
                                          BackendErrorCallback onError) {
    if (Scripted(BackendCall::GetPlayerStatistics, onError)) return;
    inner_.GetPlayerStatistics(names, Later(std::move(onSuccess)), LaterError(std::move(onError)));
}

void FakeGameBackend::GetLeaderboard(const std::string& statisticName, int startPosition, int maxResultsCount,
                                     std::optional<uint32_t> version, BackendCallback<LeaderboardResult> onSuccess,
                                     BackendErrorCallback onError) {
    if (Scripted(BackendCall::GetLeaderboard, onError)) return;
    inner_.GetLeaderboard(statisticName, startPosition, maxResultsCount, version, Later(std::move(onSuccess)),
                          LaterError(std::move(onError)));
}

void FakeGameBackend::GetLeaderboardAroundPlayer(const std::string& statisticName, int maxResultsCount,
                                                 std::optional<uint32_t> version,
                                                 BackendCallback<LeaderboardResult> onSuccess,
                                                 BackendErrorCallback onError) {
    // Errors are queued per kind of call, so one meant for GetLeaderboard does not fail this
    // request.
    if (Scripted(BackendCall::GetLeaderboardAroundPlayer, onError)) return;
    inner_.GetLeaderboardAroundPlayer(statisticName, maxResultsCount, version, Later(std::move(onSuccess)),
                                      LaterError(std::move(onError)));
}

}  // namespace hm::sdk
