/*
 * Keeps player accounts, logins, versioned statistics and leaderboards in one SQLite database. The
 * calls that take callbacks hand their work to `Run`, which does it at once on the calling thread
 * and turns the returned value or a thrown `BackendFailure` into the success or error callback,
 * directly or through the queue. Login sets the current player that name changes, statistic
 * updates and around-player boards need. Values are stored per statistic, version and player, so a
 * new version begins with an empty board. Reading a board can also write: it may advance a
 * scheduled version and add the house rivals.
 */
#include "platform/sdk/SqliteGameBackend.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Guid.h"
#include "platform/sdk/MainThreadQueue.h"

namespace hm::sdk {
namespace {

constexpr size_t kMaxLoginIdBytes = 100;
constexpr size_t kMinDisplayName = 3, kMaxDisplayName = 25;  // characters
constexpr size_t kMaxStatisticNameBytes = 100;
constexpr int kSchemaVersion = 1;

// A back-end error on its way to the error callback.
struct BackendFailure {
    BackendError error;
};

BackendFailure Failure(BackendErrorCode code, int httpCode, std::string httpStatus, std::string message,
                       std::map<std::string, std::vector<std::string>> details = {}) {
    return BackendFailure{BackendError{code, httpCode, std::move(httpStatus), std::move(message), std::move(details)}};
}

// Builds the failure without throwing it, so the `throw` stays visible at the call site. The field
// and its problem end up as one line of `GenerateErrorReport`.
BackendFailure InvalidParams(const std::string& field, const std::string& problem) {
    return Failure(BackendErrorCode::InvalidParams, 400, "BadRequest", "Invalid input parameters",
                   {{field, {problem}}});
}

// One prepared statement; values are always bound, never spliced into the text.
class Statement {
public:
    // Throwing here leaves nothing to finalize: sqlite3_prepare_v2 sets the statement to null when
    // it fails, and no destructor runs for an object whose constructor threw. For callers,
    // parameters count from 1 and columns from 0.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Throw();
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns, so a temporary
        // string may be bound.
        Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, long long value) {
        Check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    // True while there is a row to read.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Throw();
    }
    std::string Text(int column) const {
        // A NULL column gives a null pointer and reads as the empty text. The byte count is asked
        // for after the text, so it matches the UTF-8 form just produced, and it keeps embedded
        // zero bytes.
        const auto* text = sqlite3_column_text(stmt_, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }
    long long Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) Throw();
    }
    [[noreturn]] void Throw() {
        throw Failure(BackendErrorCode::InternalError, 500, "InternalServerError",
                      std::string("Back-end database error: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Rolls back unless committed.
class Transaction {
public:
    // IMMEDIATE takes the write lock at the start, so what is read inside the transaction cannot
    // be changed by another connection before the writes that depend on it. SQLite refuses a BEGIN
    // inside an open transaction, so these must not be nested.
    explicit Transaction(sqlite3* db) : db_(db) { Statement(db, "BEGIN IMMEDIATE").Step(); }
    ~Transaction() {
        // Uses sqlite3_exec and ignores its result because `Statement` reports errors by throwing,
        // and a throw from a destructor ends the program.
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        Statement(db_, "COMMIT").Step();
        // Set after COMMIT has succeeded, so a commit that throws still ends in a rollback.
        done_ = true;
    }

private:
    sqlite3* db_;
    bool done_ = false;
};

// Characters of valid UTF-8 text without control characters; nullopt when it is not such text.
std::optional<size_t> CountCharacters(const std::string& text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence and its own payload bits; each following
        // byte adds six more. Bytes C3 A9 give 3, then (3 << 6) | 0x29 = 0xE9: one character from
        // two bytes.
        size_t length = 0;
        unsigned codePoint = 0;
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F) return std::nullopt;
            length = 1;
            codePoint = c;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            codePoint = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            codePoint = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            codePoint = c & 0x07;
        } else {
            return std::nullopt;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + length > text.size()) return std::nullopt;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Smallest code point allowed for each length, indexed by that length. It refuses overlong
        // forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach. The same test drops
        // surrogates, values past the Unicode limit and the control characters 0x80 to 0x9F.
        static constexpr unsigned kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < kMinForLength[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF) ||
            (codePoint >= 0x80 && codePoint < 0xA0))
            return std::nullopt;
        i += length;
        // Counts code points, so a letter followed by a separate combining accent counts as two.
        ++count;
    }
    return count;
}

// Keeps the first 16 characters of a new GUID that are not dashes, in upper case. The cast to
// unsigned char is needed because std::toupper is undefined for negative values other than EOF.
std::string NewPlayerId() {
    std::string id;
    for (char c : core::NewGuid())
        if (c != '-' && id.size() < 16) id.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return id;
}

// Checks the length in bytes and nothing else; unlike a display name, a statistic name may hold
// any characters.
void RequireStatisticName(const std::string& name) {
    if (name.empty() || name.size() > kMaxStatisticNameBytes)
        throw InvalidParams("StatisticName", "must be 1 to " + std::to_string(kMaxStatisticNameBytes) + " bytes");
}

void RequireCount(int count) {
    if (count < 1 || count > kMaxLeaderboardResults)
        throw InvalidParams("MaxResultsCount", "must be 1 to " + std::to_string(kMaxLeaderboardResults));
}

}  // namespace

// Puts the message first, then one line per problem, for example "Invalid input parameters"
// followed by "DisplayName: must be 3 to 25 characters".
std::string BackendError::GenerateErrorReport() const {
    std::string report = errorMessage;
    for (const auto& [field, problems] : errorDetails)
        for (const auto& problem : problems) report += "\n" + field + ": " + problem;
    return report;
}

// -------------------------------------------------------------------------------------------
// Set-up and answers

SqliteGameBackend::SqliteGameBackend(const std::filesystem::path& database, MainThreadQueue* answers)
    : answers_(answers) {
    const std::string name = database.string();
    // NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use this
    // object at the same time.
    if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and that handle must be
        // closed. The reason is copied first because its text belongs to the handle; closing a
        // null handle does nothing.
        const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw core::InvalidOperationException("Cannot open the back-end database " + name + ": " + reason);
    }
    // A constructor that throws gets no destructor call, so both handlers close the database
    // themselves. By then unwinding has finalized `version`, which matters because sqlite3_close
    // refuses a connection that still has open statements.
    try {
        // SQLite keeps this setting per connection and normally starts with it off, so it has to
        // be set at each open for the REFERENCES clauses below to be enforced.
        Exec("PRAGMA foreign_keys = ON");
        Statement version(db_, "PRAGMA user_version");
        // A new database file reports 0, so it passes the check and gets its tables below.
        const long long found = version.Step() ? version.Int(0) : 0;
        if (found > kSchemaVersion)
            throw core::InvalidOperationException("The back-end database " + name + " is of a newer version (" +
                                                  std::to_string(found) + ")");
        // IF NOT EXISTS lets the set-up run at each open without touching existing rows. UNIQUE
        // still allows many NULL names, so players may stay unnamed, while NOCASE makes names that
        // differ only in ASCII case collide.
        Exec(
            "CREATE TABLE IF NOT EXISTS players(player_id TEXT PRIMARY KEY, display_name TEXT UNIQUE COLLATE NOCASE,"
            " created INTEGER NOT NULL, custom_id TEXT)");
        // The kind is part of the key, so the same text can be a custom id of one player and a
        // device id of another.
        Exec(
            "CREATE TABLE IF NOT EXISTS logins(kind INTEGER NOT NULL, login_id TEXT NOT NULL,"
            " player_id TEXT NOT NULL REFERENCES players(player_id), PRIMARY KEY(kind, login_id))");
        Exec("CREATE TABLE IF NOT EXISTS statistics(name TEXT PRIMARY KEY, version INTEGER NOT NULL)");
        // With the version in the key, values of earlier versions stay readable after a new one
        // starts. `updated` holds a running number, not a time; it settles ties between equal
        // values.
        Exec(
            "CREATE TABLE IF NOT EXISTS statistic_values(name TEXT NOT NULL, version INTEGER NOT NULL,"
            " player_id TEXT NOT NULL REFERENCES players(player_id), value INTEGER NOT NULL, updated INTEGER NOT NULL,"
            " PRIMARY KEY(name, version, player_id))");
        // Follows the order of the leaderboard query, so SQLite can read ranks from the index
        // instead of sorting. Change the two together.
        Exec(
            "CREATE INDEX IF NOT EXISTS statistic_rank ON statistic_values(name, version, value DESC, updated, "
            "player_id)");
        Exec("PRAGMA user_version = 1");
    } catch (const BackendFailure& failure) {
        sqlite3_close(db_);
        throw core::InvalidOperationException("The back-end database " + name +
                                              " cannot be used: " + failure.error.errorMessage);
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

SqliteGameBackend::~SqliteGameBackend() { sqlite3_close(db_); }

void SqliteGameBackend::Exec(const char* sql) {
    Statement statement(db_, sql);
    while (statement.Step()) {
    }
}

// Without a queue the answer runs before the public call returns, so a caller must be ready for
// its callback to arrive inside the call.
void SqliteGameBackend::Deliver(std::function<void()> answer) {
    if (answers_)
        answers_->Post(std::move(answer));
    else
        answer();
}

template <typename T, typename Work>
void SqliteGameBackend::Run(Work work, BackendCallback<T> onSuccess, BackendErrorCallback onError) {
    // The work is finished before this returns, even when the answer is queued; that is why
    // callers may capture their arguments by reference. The closures own the callbacks and the
    // result or error, as those may be used later. Just `BackendFailure` becomes an error answer;
    // another exception type passes through to the caller. Empty callbacks are skipped.
    try {
        T result = work();
        Deliver([onSuccess = std::move(onSuccess), result = std::move(result)] {
            if (onSuccess) onSuccess(result);
        });
    } catch (const BackendFailure& failure) {
        Deliver([onError = std::move(onError), error = failure.error] {
            if (onError) onError(error);
        });
    }
}

// Gives the id set by the last login and throws `NotLoggedIn` before the first. The result refers
// to the member itself, so a later login changes what it shows.
const std::string& SqliteGameBackend::RequirePlayer() const {
    if (playerId_.empty())
        throw Failure(BackendErrorCode::NotLoggedIn, 401, "Unauthorized", "Must be logged in to call this method");
    return playerId_;
}

// Returns the larger of the stored version and the number of whole periods since the schedule's
// start. A scheduled version moves forward here, when it is asked for; no timer does it. A
// statistic without a row counts as version 0.
uint32_t SqliteGameBackend::CurrentVersion(const std::string& statisticName) {
    Statement query(db_, "SELECT version FROM statistics WHERE name = ?");
    query.Bind(1, statisticName);
    const uint32_t stored = query.Step() ? static_cast<uint32_t>(query.Int(0)) : 0;
    // The schedule covers names that begin with its prefix; an empty prefix covers all of them.
    if (!schedule_ || statisticName.rfind(schedule_->namePrefix, 0) != 0) return stored;
    const double now = schedule_->now ? schedule_->now() : static_cast<double>(core::ToUnixSeconds(core::Clocks::UtcNow()));
    // With start 1000, period 100 and now 1250 this is floor(2.5) = 2, so a stored 0 becomes 2. A
    // stored 5, reached by starting versions by hand, holds until now reaches 1600.
    const double periods = std::floor((now - schedule_->start) / schedule_->period);
    // Before the start, or a clock that is no number, keeps the stored version.
    if (!(periods > static_cast<double>(stored))) return stored;
    // Capped before the cast, because converting a double too large for uint32_t is undefined.
    const auto due = static_cast<uint32_t>(std::min(periods, 4294967295.0));
    // Creates the row when the statistic is new; MAX keeps a stored version from going down.
    Statement advance(db_,
                      "INSERT INTO statistics(name, version) VALUES(?1, ?2)"
                      " ON CONFLICT(name) DO UPDATE SET version = MAX(version, excluded.version)");
    advance.Bind(1, statisticName).Bind(2, static_cast<long long>(due));
    advance.Step();
    return due;
}

void SqliteGameBackend::SetVersionSchedule(std::string namePrefix, double startUnixSeconds, double periodSeconds,
                                           std::function<double()> nowUnixSeconds) {
    // The period is a divisor in `CurrentVersion`, so zero must be refused here, along with
    // infinities and NaN.
    if (!std::isfinite(startUnixSeconds) || !std::isfinite(periodSeconds) || periodSeconds <= 0)
        throw core::InvalidOperationException("A statistic reset schedule needs a start and a period above 0");
    // Replaces the earlier schedule and leaves the database alone until `CurrentVersion` next
    // runs. An empty clock function means the system clock is used.
    schedule_ = VersionSchedule{std::move(namePrefix), startUnixSeconds, periodSeconds, std::move(nowUnixSeconds)};
}

// -------------------------------------------------------------------------------------------
// Players

void SqliteGameBackend::Login(LoginKind kind, const std::string& id, bool createAccount, const PlayerInfoRequest& info,
                              BackendCallback<LoginResult> onSuccess, BackendErrorCallback onError) {
    Run<LoginResult>([&] { return DoLogin(kind, id, createAccount, info); }, std::move(onSuccess), std::move(onError));
}

LoginResult SqliteGameBackend::DoLogin(LoginKind kind, const std::string& id, bool createAccount,
                                       const PlayerInfoRequest& info) {
    if (id.empty() || id.size() > kMaxLoginIdBytes)
        throw InvalidParams(kind == LoginKind::CustomId ? "CustomId" : "DeviceId",
                            "must be 1 to " + std::to_string(kMaxLoginIdBytes) + " bytes");
    LoginResult result;
    // The lookup and both inserts share one transaction: another connection cannot register the
    // same id in between, and a failed insert leaves no player without a login.
    Transaction transaction(db_);
    Statement find(db_, "SELECT player_id FROM logins WHERE kind = ? AND login_id = ?");
    find.Bind(1, static_cast<long long>(kind)).Bind(2, id);
    if (find.Step()) {
        result.playerId = find.Text(0);
    } else if (!createAccount) {
        throw Failure(BackendErrorCode::AccountNotFound, 400, "BadRequest", "User not found");
    } else {
        result.playerId = NewPlayerId();
        result.newlyCreated = true;
        // The player row goes in first because the login row refers to it by foreign key.
        Statement player(db_, "INSERT INTO players(player_id, created, custom_id) VALUES(?, ?, ?)");
        player.Bind(1, result.playerId).Bind(2, core::ToUnixSeconds(core::Clocks::UtcNow()));
        // A device login stores the empty text here; the device id itself is kept in `logins`
        // alone.
        player.Bind(3, kind == LoginKind::CustomId ? id : std::string());
        player.Step();
        Statement login(db_, "INSERT INTO logins(kind, login_id, player_id) VALUES(?, ?, ?)");
        login.Bind(1, static_cast<long long>(kind)).Bind(2, id).Bind(3, result.playerId);
        login.Step();
    }
    transaction.Commit();
    // Set after the commit, so a login refused or rolled back above leaves the earlier player
    // current.
    playerId_ = result.playerId;
    if (info.getPlayerProfile) result.playerProfile = DoGetPlayerProfile(result.playerId);
    // An empty name list asks for all of the player's current statistics.
    if (info.getPlayerStatistics) result.playerStatistics = DoGetPlayerStatistics(result.playerId, {});
    if (info.getUserAccountInfo) {
        Statement account(db_, "SELECT created, custom_id FROM players WHERE player_id = ?");
        account.Bind(1, result.playerId);
        if (account.Step()) result.accountInfo = UserAccountInfo{result.playerId, account.Int(0), account.Text(1)};
    }
    return result;
}

void SqliteGameBackend::UpdateDisplayName(const std::string& displayName, BackendCallback<std::string> onSuccess,
                                          BackendErrorCallback onError) {
    Run<std::string>([&] { return DoUpdateDisplayName(displayName); }, std::move(onSuccess), std::move(onError));
}

std::string SqliteGameBackend::DoUpdateDisplayName(const std::string& displayName) {
    const std::string& player = RequirePlayer();
    const auto length = CountCharacters(displayName);
    if (!length) throw InvalidParams("DisplayName", "must be text without control characters");
    if (*length < kMinDisplayName || *length > kMaxDisplayName)
        throw InvalidParams("DisplayName", "must be " + std::to_string(kMinDisplayName) + " to " +
                                               std::to_string(kMaxDisplayName) + " characters");
    // The column's NOCASE collation applies to this comparison: with `Ann` stored, `ANN` is taken.
    // Leaving out the player's own row lets them send the same name again or change its case.
    Statement taken(db_, "SELECT 1 FROM players WHERE display_name = ? AND player_id <> ?");
    taken.Bind(1, displayName).Bind(2, player);
    if (taken.Step()) throw Failure(BackendErrorCode::NameNotAvailable, 400, "BadRequest", "Name not available");
    Statement update(db_, "UPDATE players SET display_name = ? WHERE player_id = ?");
    update.Bind(1, displayName).Bind(2, player);
    update.Step();
    return displayName;
}

void SqliteGameBackend::GetPlayerProfile(const std::string& playerId, BackendCallback<PlayerProfile> onSuccess,
                                         BackendErrorCallback onError) {
    // An empty id means the current player and needs a login; a given id is looked up without one.
    Run<PlayerProfile>([&] { return DoGetPlayerProfile(playerId.empty() ? RequirePlayer() : playerId); },
                       std::move(onSuccess), std::move(onError));
}

PlayerProfile SqliteGameBackend::DoGetPlayerProfile(const std::string& playerId) {
    Statement query(db_, "SELECT display_name FROM players WHERE player_id = ?");
    query.Bind(1, playerId);
    if (!query.Step()) throw Failure(BackendErrorCode::AccountNotFound, 400, "BadRequest", "User not found");
    // A player who has not chosen a name has NULL here, which `Text` turns into an empty display
    // name.
    return PlayerProfile{playerId, query.Text(0)};
}

// -------------------------------------------------------------------------------------------
// Statistics

void SqliteGameBackend::UpdatePlayerStatistics(const std::vector<StatisticUpdate>& updates,
                                               std::function<void()> onSuccess, BackendErrorCallback onError) {
    // `Run` needs a value to pass on, so the work returns a dummy `true` and the wrapper drops it
    // before calling the plain callback.
    Run<bool>(
        [&] {
            DoUpdatePlayerStatistics(updates);
            return true;
        },
        BackendCallback<bool>([onSuccess = std::move(onSuccess)](const bool&) {
            if (onSuccess) onSuccess();
        }),
        std::move(onError));
}

void SqliteGameBackend::DoUpdatePlayerStatistics(const std::vector<StatisticUpdate>& updates) {
    const std::string& player = RequirePlayer();
    // Names are checked up front, so a bad one is refused before the database is locked.
    for (const auto& update : updates) RequireStatisticName(update.statisticName);
    // The list is applied as a whole: a version mismatch in the third update also undoes the first
    // two. A scheduled version advance made on the way is undone too, and the next
    // `CurrentVersion` works it out again.
    Transaction transaction(db_);
    for (const auto& update : updates) {
        const uint32_t current = CurrentVersion(update.statisticName);
        // A caller that names a version gets an error when the statistic has moved on, instead of
        // having an old score land in the new version. Without one, the value goes to the current
        // version.
        if (update.version && *update.version != current)
            throw Failure(BackendErrorCode::StatisticVersionMismatch, 400, "BadRequest",
                          "Statistic " + update.statisticName + " is at version " + std::to_string(current) + ", not " +
                              std::to_string(*update.version));
        // `CurrentVersion` returns 0 for an unknown statistic without storing it. The row is
        // needed because `DoGetPlayerStatistics` joins on it and would otherwise not show the
        // value.
        Statement statistic(db_, "INSERT OR IGNORE INTO statistics(name, version) VALUES(?, 0)");
        statistic.Bind(1, update.statisticName);
        statistic.Step();
        // The new value replaces the old one even when it is lower. `updated` becomes one more
        // than the highest in the table, so of two players with 50 points the one who wrote first
        // ranks ahead; sending 50 again moves a player behind the others who hold it.
        Statement value(db_,
                        "INSERT INTO statistic_values(name, version, player_id, value, updated)"
                        " VALUES(?1, ?2, ?3, ?4, (SELECT COALESCE(MAX(updated), 0) + 1 FROM statistic_values))"
                        " ON CONFLICT(name, version, player_id) DO UPDATE SET value = excluded.value,"
                        " updated = excluded.updated");
        value.Bind(1, update.statisticName).Bind(2, static_cast<long long>(current)).Bind(3, player);
        value.Bind(4, static_cast<long long>(update.value));
        value.Step();
    }
    transaction.Commit();
}

void SqliteGameBackend::GetPlayerStatistics(const std::vector<std::string>& names,
                                            BackendCallback<std::vector<StatisticValue>> onSuccess,
                                            BackendErrorCallback onError) {
    Run<std::vector<StatisticValue>>([&] { return DoGetPlayerStatistics(RequirePlayer(), names); },
                                     std::move(onSuccess), std::move(onError));
}

std::vector<StatisticValue> SqliteGameBackend::DoGetPlayerStatistics(const std::string& playerId,
                                                                     const std::vector<std::string>& names) {
    std::vector<StatisticValue> values;
    // The join keeps values whose version equals the stored one, so results from earlier versions
    // do not appear.
    Statement query(db_,
                    "SELECT v.name, v.value, v.version FROM statistic_values v JOIN statistics s"
                    " ON s.name = v.name AND s.version = v.version WHERE v.player_id = ? ORDER BY v.name");
    query.Bind(1, playerId);
    while (query.Step()) {
        StatisticValue value{query.Text(0), static_cast<int32_t>(query.Int(1)), static_cast<uint32_t>(query.Int(2))};
        // Requested names without a value are simply absent from the answer, and a name listed
        // twice still gives one entry.
        if (names.empty() || std::find(names.begin(), names.end(), value.statisticName) != names.end())
            values.push_back(std::move(value));
    }
    return values;
}

// A statistic not seen before is created at version 0; a known one goes up by one. The result
// comes from `CurrentVersion`, so a schedule that is further ahead wins.
uint32_t SqliteGameBackend::StartNewStatisticVersion(const std::string& statisticName) {
    RequireStatisticName(statisticName);
    Statement statistic(db_,
                        "INSERT INTO statistics(name, version) VALUES(?, 0)"
                        " ON CONFLICT(name) DO UPDATE SET version = version + 1");
    statistic.Bind(1, statisticName);
    statistic.Step();
    return CurrentVersion(statisticName);
}

// -------------------------------------------------------------------------------------------
// Leaderboards

void SqliteGameBackend::GetLeaderboard(const std::string& statisticName, int startPosition, int maxResultsCount,
                                       std::optional<uint32_t> version, BackendCallback<LeaderboardResult> onSuccess,
                                       BackendErrorCallback onError) {
    Run<LeaderboardResult>([&] { return DoGetLeaderboard(statisticName, startPosition, maxResultsCount, version); },
                           std::move(onSuccess), std::move(onError));
}

void SqliteGameBackend::SetHouseRivals(std::vector<HouseRival> rivals) {
    if (rivals.size() > static_cast<size_t>(kMaxLeaderboardResults))
        throw core::InvalidOperationException("At most " + std::to_string(kMaxLeaderboardResults) + " house rivals, not " +
                                              std::to_string(rivals.size()));
    // Rivals must meet the same name limits as players. The whole list is checked before it is
    // stored, so a refused list leaves the earlier one in place.
    for (const HouseRival& rival : rivals) {
        const auto length = CountCharacters(rival.displayName);
        if (!length || *length < kMinDisplayName || *length > kMaxDisplayName || rival.value < 0)
            throw core::InvalidOperationException("House rival '" + rival.displayName + "' needs a name of " +
                                                  std::to_string(kMinDisplayName) + " to " + std::to_string(kMaxDisplayName) +
                                                  " characters and a value of 0 or more");
    }
    houseRivals_ = std::move(rivals);
}

void SqliteGameBackend::SeedHouseRivals(const std::string& statisticName, uint32_t version) {
    if (houseRivals_.empty()) return;
    const long long v = static_cast<long long>(version);
    // One rival entry found by id prefix marks this version as seeded. Rivals set later therefore
    // do not change a board that already has some; they appear on versions seeded afterwards.
    Statement seeded(db_, "SELECT 1 FROM statistic_values WHERE name = ? AND version = ? AND substr(player_id, 1, ?) = ?");
    seeded.Bind(1, statisticName).Bind(2, v).Bind(3, static_cast<long long>(std::string(kHouseRivalIdPrefix).size()));
    seeded.Bind(4, std::string(kHouseRivalIdPrefix));
    if (seeded.Step()) return;
    for (size_t i = 0; i < houseRivals_.size(); ++i) {
        // Ids follow the place in the list: the first rival gets the prefix plus 1. The same row
        // in `players` serves all statistics and versions.
        const std::string id = kHouseRivalIdPrefix + std::to_string(i + 1);
        // IGNORE covers two cases: the rival already exists from an earlier seeding and keeps its
        // stored name, or the display name belongs to someone else. The lookup that follows tells
        // them apart.
        Statement player(db_, "INSERT OR IGNORE INTO players(player_id, display_name, created, custom_id) VALUES(?, ?, 0, NULL)");
        player.Bind(1, id).Bind(2, houseRivals_[i].displayName);
        player.Step();
        Statement exists(db_, "SELECT 1 FROM players WHERE player_id = ?");
        exists.Bind(1, id);
        if (!exists.Step()) continue;  // a player took the name first: that rival stays out
        // `updated` is 0 while player entries start at 1, so a rival ranks ahead of a player with
        // the same value.
        Statement value(db_,
                        "INSERT OR IGNORE INTO statistic_values(name, version, player_id, value, updated) VALUES(?, ?, ?, ?, 0)");
        value.Bind(1, statisticName).Bind(2, v).Bind(3, id).Bind(4, static_cast<long long>(houseRivals_[i].value));
        value.Step();
    }
}

LeaderboardResult SqliteGameBackend::DoGetLeaderboard(const std::string& name, int start, int count,
                                                      std::optional<uint32_t> version) {
    RequireStatisticName(name);
    RequireCount(count);
    if (start < 0) throw InvalidParams("StartPosition", "must be 0 or more");
    LeaderboardResult result;
    // A version given by the caller is used as it is, which allows reading past boards; otherwise
    // the schedule may advance the statistic first.
    result.version = version ? *version : CurrentVersion(name);
    // Must come before the query, so that the first reader of a version already sees the rivals.
    SeedHouseRivals(name, result.version);
    Statement query(db_,
                    "SELECT v.player_id, COALESCE(p.display_name, ''), v.value FROM statistic_values v"
                    " LEFT JOIN players p ON p.player_id = v.player_id WHERE v.name = ? AND v.version = ?"
                    " ORDER BY v.value DESC, v.updated, v.player_id LIMIT ? OFFSET ?");
    query.Bind(1, name).Bind(2, static_cast<long long>(result.version)).Bind(3, static_cast<long long>(count));
    query.Bind(4, static_cast<long long>(start));
    // Positions count from 0 and continue from the offset: with start 20 the first row gets 20. A
    // start past the last entry gives an empty list, not an error.
    for (int position = start; query.Step(); ++position)
        result.leaderboard.push_back({query.Text(0), query.Text(1), position, static_cast<int32_t>(query.Int(2))});
    return result;
}

void SqliteGameBackend::GetLeaderboardAroundPlayer(const std::string& statisticName, int maxResultsCount,
                                                   std::optional<uint32_t> version,
                                                   BackendCallback<LeaderboardResult> onSuccess,
                                                   BackendErrorCallback onError) {
    Run<LeaderboardResult>([&] { return DoGetLeaderboardAroundPlayer(statisticName, maxResultsCount, version); },
                           std::move(onSuccess), std::move(onError));
}

LeaderboardResult SqliteGameBackend::DoGetLeaderboardAroundPlayer(const std::string& name, int count,
                                                                  std::optional<uint32_t> version) {
    const std::string& player = RequirePlayer();
    RequireStatisticName(name);
    RequireCount(count);
    // The version is fixed once and passed on below, so a period that ends during this call cannot
    // mix the counts of one version with the rows of another.
    const uint32_t at = version ? *version : CurrentVersion(name);
    const long long v = static_cast<long long>(at);
    // Seeding before counting makes `entries` and the position include the rivals that the final
    // query returns.
    SeedHouseRivals(name, at);

    Statement total(db_, "SELECT COUNT(*) FROM statistic_values WHERE name = ? AND version = ?");
    total.Bind(1, name).Bind(2, v);
    const long long entries = total.Step() ? total.Int(0) : 0;

    // The player's position: how many entries rank before theirs.
    long long position = entries;  // without a value the player comes after everyone
    bool hasValue = false;
    // Counts the entries that sort ahead of the player's own: higher value, then lower `updated`,
    // then smaller id. This must match the ORDER BY in `DoGetLeaderboard`, or the window would be
    // placed around the wrong rank. No row means the player has no value in this version.
    Statement own(db_,
                  "SELECT (SELECT COUNT(*) FROM statistic_values o WHERE o.name = s.name AND o.version = s.version"
                  " AND (o.value > s.value OR (o.value = s.value AND (o.updated < s.updated"
                  " OR (o.updated = s.updated AND o.player_id < s.player_id))))) FROM statistic_values s"
                  " WHERE s.name = ? AND s.version = ? AND s.player_id = ?");
    own.Bind(1, name).Bind(2, v).Bind(3, player);
    if (own.Step()) {
        position = own.Int(0);
        hasValue = true;
    }
    // A player without a value takes one extra place at the end, so 10 entries make 11 ranked
    // places and the player stands at position 10.
    const long long ranked = entries + (hasValue ? 0 : 1);
    // Centres the window on the player, then shifts it to stay within the board. With 10 entries,
    // count 5 and position 8, 8 - 2 = 6 is cut to 10 - 5 = 5, giving places 5 to 9. An even count
    // shows one more place below the player than above.
    const long long start =
        std::clamp<long long>(position - (count - 1) / 2, 0, std::max<long long>(0, ranked - count));

    LeaderboardResult result = DoGetLeaderboard(name, static_cast<int>(start), count, at);
    // The player's missing row is added by hand with value 0 and is not stored. With 10 entries
    // and count 5 the start is 6, the query returns places 6 to 9, and the player follows as place
    // 10, filling the five.
    if (!hasValue && start + count > entries) {
        std::string displayName;
        Statement profile(db_, "SELECT COALESCE(display_name, '') FROM players WHERE player_id = ?");
        profile.Bind(1, player);
        if (profile.Step()) displayName = profile.Text(0);
        result.leaderboard.push_back({player, displayName, static_cast<int>(position), 0});
    }
    return result;
}

}  // namespace hm::sdk
