#pragma once
// The game back-end service as the game uses it: player logins (custom id, device ids, the games
// service's one-time auth code) that create the player when asked, display names, player
// statistics with versions, and leaderboards over a statistic (top entries and entries around
// the player, with 0-based positions and display names).
//
// Every call answers through exactly one of its two callbacks. Errors carry the back end's
// numeric code, the HTTP status, a message and per-field details. Implementations:
// `SqliteGameBackend` (the local one, a database in the data directory) and `FakeGameBackend`
// (tests: the same rules in memory, scripted errors and answer timing).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hm::sdk {

// Error codes the game reads.
enum class BackendErrorCode : int {
    InvalidParams = 1000,
    AccountNotFound = 1001,
    AccountBanned = 1002,
    InvalidUsernameOrPassword = 1003,
    InvalidUsername = 1007,
    UsernameNotAvailable = 1009,
    NameNotAvailable = 1058,
    ProfaneDisplayName = 1234,
    // Ours: calls that need a player before any login, and updates of an old statistic version.
    NotLoggedIn = 1100,
    StatisticVersionMismatch = 1101,
    InternalError = 1500,
};

struct BackendError {
    BackendErrorCode error = BackendErrorCode::InternalError;
    int httpCode = 500;
    std::string httpStatus = "InternalServerError";
    std::string errorMessage{};
    std::map<std::string, std::vector<std::string>> errorDetails{};  // field name -> problems

    // The message and every detail, one per line, for logs.
    std::string GenerateErrorReport() const;
};

enum class LoginKind { CustomId, AndroidDeviceId, IosDeviceId, GamesServiceAuthCode };

// What to return with a login.
struct PlayerInfoRequest {
    bool getPlayerProfile = false;  // with the display name
    bool getPlayerStatistics = false;
    bool getUserAccountInfo = false;
};

struct StatisticValue {
    std::string statisticName{};
    int32_t value = 0;
    uint32_t version = 0;
};

struct PlayerProfile {
    std::string playerId{};
    std::string displayName{};  // empty when the player has none
};

struct UserAccountInfo {
    std::string playerId{};
    long long created = 0;   // Unix seconds
    std::string customId{};  // the custom id the account was created with, if any
};

struct LoginResult {
    std::string playerId{};
    bool newlyCreated = false;
    std::optional<PlayerProfile> playerProfile{};
    std::optional<std::vector<StatisticValue>> playerStatistics{};
    std::optional<UserAccountInfo> accountInfo{};
};

struct LeaderboardEntry {
    std::string playerId{};
    std::string displayName{};
    int position = 0;  // 0-based
    int32_t statValue = 0;
};

struct LeaderboardResult {
    std::vector<LeaderboardEntry> leaderboard{};
    uint32_t version = 0;  // the statistic version the entries belong to
};

struct StatisticUpdate {
    std::string statisticName{};
    int32_t value = 0;
    std::optional<uint32_t> version{};  // none: the current version
};

// Leaderboard requests return at most this many entries.
inline constexpr int kMaxLeaderboardResults = 100;

template <typename T>
using BackendCallback = std::function<void(const T&)>;
using BackendErrorCallback = std::function<void(const BackendError&)>;

class IGameBackend {
public:
    virtual ~IGameBackend() = default;

    // Logs in with `id` of `kind`. Without an account for it, creates one when `createAccount`
    // is set, else answers AccountNotFound.
    virtual void Login(LoginKind kind, const std::string& id, bool createAccount, const PlayerInfoRequest& info,
                       BackendCallback<LoginResult> onSuccess, BackendErrorCallback onError) = 0;
    // Sets the logged-in player's display name; answers with the stored name.
    virtual void UpdateDisplayName(const std::string& displayName, BackendCallback<std::string> onSuccess,
                                   BackendErrorCallback onError) = 0;
    // A player's profile (empty id: the logged-in player).
    virtual void GetPlayerProfile(const std::string& playerId, BackendCallback<PlayerProfile> onSuccess,
                                  BackendErrorCallback onError) = 0;
    // Sets the logged-in player's values; an update naming another than the current version of
    // its statistic fails with StatisticVersionMismatch and changes nothing.
    virtual void UpdatePlayerStatistics(const std::vector<StatisticUpdate>& updates, std::function<void()> onSuccess,
                                        BackendErrorCallback onError) = 0;
    // The logged-in player's current-version values of the named statistics (all when empty).
    virtual void GetPlayerStatistics(const std::vector<std::string>& names,
                                     BackendCallback<std::vector<StatisticValue>> onSuccess,
                                     BackendErrorCallback onError) = 0;
    // Entries from `startPosition` on, best first; ties by the earlier update.
    virtual void GetLeaderboard(const std::string& statisticName, int startPosition, int maxResultsCount,
                                std::optional<uint32_t> version, BackendCallback<LeaderboardResult> onSuccess,
                                BackendErrorCallback onError) = 0;
    // Up to `maxResultsCount` entries around the logged-in player, the player included (with
    // value 0 after everyone else when the player has no value in that version).
    virtual void GetLeaderboardAroundPlayer(const std::string& statisticName, int maxResultsCount,
                                            std::optional<uint32_t> version,
                                            BackendCallback<LeaderboardResult> onSuccess,
                                            BackendErrorCallback onError) = 0;
};

}  // namespace hm::sdk
