#pragma once
// The game back end for tests: the local back end's rules on an in-memory database, with
// scripted errors and answer timing. A scripted error answers the next call of its kind without
// touching the data; answers come at once, later (`DeliverHeld`), never, or on another thread
// (see ScriptedAnswers). Every call is recorded by kind, in order.

#include <deque>
#include <map>
#include <vector>

#include "platform/sdk/ScriptedAnswers.h"
#include "platform/sdk/SqliteGameBackend.h"

namespace hm::sdk {

enum class BackendCall {
    Login,
    UpdateDisplayName,
    GetPlayerProfile,
    UpdatePlayerStatistics,
    GetPlayerStatistics,
    GetLeaderboard,
    GetLeaderboardAroundPlayer,
};

class FakeGameBackend final : public IGameBackend {
public:
    AnswerMode answerMode = AnswerMode::Immediate;
    std::vector<BackendCall> calls;

    FakeGameBackend() : inner_(":memory:") {}

    // Queues an error for the next call of `call`; several queue in order.
    void ScriptError(BackendCall call, BackendError error) { scripted_[call].push_back(std::move(error)); }
    // An error with `code`, HTTP 400 and `message`.
    static BackendError Error(BackendErrorCode code, std::string message);
    // The data behind the fake, to arrange players and statistics.
    SqliteGameBackend& Inner() { return inner_; }

    void Login(LoginKind kind, const std::string& id, bool createAccount, const PlayerInfoRequest& info,
               BackendCallback<LoginResult> onSuccess, BackendErrorCallback onError) override;
    void UpdateDisplayName(const std::string& displayName, BackendCallback<std::string> onSuccess,
                           BackendErrorCallback onError) override;
    void GetPlayerProfile(const std::string& playerId, BackendCallback<PlayerProfile> onSuccess,
                          BackendErrorCallback onError) override;
    void UpdatePlayerStatistics(const std::vector<StatisticUpdate>& updates, std::function<void()> onSuccess,
                                BackendErrorCallback onError) override;
    void GetPlayerStatistics(const std::vector<std::string>& names,
                             BackendCallback<std::vector<StatisticValue>> onSuccess,
                             BackendErrorCallback onError) override;
    void GetLeaderboard(const std::string& statisticName, int startPosition, int maxResultsCount,
                        std::optional<uint32_t> version, BackendCallback<LeaderboardResult> onSuccess,
                        BackendErrorCallback onError) override;
    void GetLeaderboardAroundPlayer(const std::string& statisticName, int maxResultsCount,
                                    std::optional<uint32_t> version, BackendCallback<LeaderboardResult> onSuccess,
                                    BackendErrorCallback onError) override;

    int DeliverHeld() { return answers_.DeliverHeld(); }
    size_t HeldCount() const { return answers_.HeldCount(); }
    void JoinThreads() { answers_.JoinThreads(); }

private:
    // Records the call; answers a scripted error and returns true when one is queued.
    bool Scripted(BackendCall call, const BackendErrorCallback& onError);
    template <typename T>
    BackendCallback<T> Later(BackendCallback<T> callback);
    BackendErrorCallback LaterError(BackendErrorCallback callback);

    SqliteGameBackend inner_;
    std::map<BackendCall, std::deque<BackendError>> scripted_;
    ScriptedAnswers answers_;
};

}  // namespace hm::sdk
