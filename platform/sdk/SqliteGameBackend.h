#pragma once
// The local game back end: players, logins, display names, statistics with versions and the
// leaderboards over them, kept in the SQLite database "backend.sqlite" in the data directory.
// Every query is a prepared statement with bound values.
//
// Rules a caller can rely on:
// - Login ids are 1 to 100 bytes; a games-service auth code is kept as the player's id for that
//   kind (there is no server to exchange it with). New players get a 16-character id.
// - Display names are 3 to 25 characters of valid UTF-8 without control characters
//   (InvalidParams otherwise) and unique ignoring ASCII case (NameNotAvailable).
// - A statistic starts at version 0 when first updated; `StartNewStatisticVersion` begins the
//   next one (the reset a live back end runs on its schedule), leaving older versions readable.
// - Leaderboard counts are 1 to kMaxLeaderboardResults, start positions 0 or more
//   (InvalidParams otherwise).
//
// - A reset schedule (`SetVersionSchedule`) starts a new version of the statistics it names at
//   fixed times, as a live back end's reset does: the version due now is at least the period
//   number since the schedule's start; a version never goes back.
// - House rivals (`SetHouseRivals`): the back end's own players, standing in for the other
//   players a live back end has. Each version of every statistic that is read gets them with
//   their values once; their ids start with kHouseRivalIdPrefix and their names are reserved.
//
// Answers run inside the call, or, with a queue, are posted to it and run when the main thread
// drains it, as a remote back end answers in a later frame. Main thread only.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/sdk/GameBackend.h"
#include "platform/sdk/MainThreadQueue.h"

struct sqlite3;

namespace hm::sdk {

inline constexpr const char* kBackendFileName = "backend.sqlite";
inline constexpr const char* kHouseRivalIdPrefix = "house-";

struct HouseRival {
    std::string displayName{};  // 3 to 25 characters, as a player's
    int32_t value = 0;          // in every statistic version it is seeded into
};

class SqliteGameBackend final : public IGameBackend {
public:
    // `database` is a file path or ":memory:". Throws InvalidOperationException naming the file
    // when it cannot be opened or is not a back-end database.
    explicit SqliteGameBackend(const std::filesystem::path& database, MainThreadQueue* answers = nullptr);
    ~SqliteGameBackend() override;
    SqliteGameBackend(const SqliteGameBackend&) = delete;
    SqliteGameBackend& operator=(const SqliteGameBackend&) = delete;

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

    // Replaces the house rivals seeded from now on (versions seeded before keep theirs). Throws
    // InvalidOperationException naming a rival whose name breaks the display-name rules or whose
    // value is below 0; at most kMaxLeaderboardResults rivals.
    void SetHouseRivals(std::vector<HouseRival> rivals);
    // Statistics whose name starts with `namePrefix` reach version n at `startUnixSeconds` + n
    // periods. `nowUnixSeconds` is the clock (empty: the UTC clock). A period of 0 or less, or a
    // start that is no number, throws InvalidOperationException.
    void SetVersionSchedule(std::string namePrefix, double startUnixSeconds, double periodSeconds,
                            std::function<double()> nowUnixSeconds = {});
    // Begins the next version of a statistic; returns it.
    uint32_t StartNewStatisticVersion(const std::string& statisticName);
    // Empty before the first successful login.
    const std::string& LoggedInPlayerId() const { return playerId_; }

private:
    template <typename T, typename Work>
    void Run(Work work, BackendCallback<T> onSuccess, BackendErrorCallback onError);
    void Deliver(std::function<void()> answer);

    LoginResult DoLogin(LoginKind kind, const std::string& id, bool createAccount, const PlayerInfoRequest& info);
    std::string DoUpdateDisplayName(const std::string& displayName);
    PlayerProfile DoGetPlayerProfile(const std::string& playerId);
    void DoUpdatePlayerStatistics(const std::vector<StatisticUpdate>& updates);
    std::vector<StatisticValue> DoGetPlayerStatistics(const std::string& playerId,
                                                      const std::vector<std::string>& names);
    LeaderboardResult DoGetLeaderboard(const std::string& name, int start, int count, std::optional<uint32_t> version);
    LeaderboardResult DoGetLeaderboardAroundPlayer(const std::string& name, int count, std::optional<uint32_t> version);
    uint32_t CurrentVersion(const std::string& statisticName);
    const std::string& RequirePlayer() const;
    void Exec(const char* sql);
    void SeedHouseRivals(const std::string& statisticName, uint32_t version);

    std::vector<HouseRival> houseRivals_;
    struct VersionSchedule {
        std::string namePrefix;
        double start = 0, period = 0;  // Unix seconds, seconds
        std::function<double()> now;
    };
    std::optional<VersionSchedule> schedule_;

    sqlite3* db_ = nullptr;
    MainThreadQueue* answers_;
    std::string playerId_;
};

}  // namespace hm::sdk
