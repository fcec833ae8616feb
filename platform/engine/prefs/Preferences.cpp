/*
 * Loads all preferences from a SQLite table into a map when constructed, answers getters from that
 * map and writes back only on `Save`. Setters and deletes record what differs from the table in
 * `changed_`, `deleted_` and `clearAll_`, which `Save` replays in one transaction. `OpenOrRecover`
 * wraps the constructor: it probes the file read-only, moves a damaged one aside and falls back to
 * an in-memory database. SQLite failures after opening go through `Fail`, which classifies them
 * with `IsDamaged`.
 */
#include "platform/engine/prefs/Preferences.h"

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <system_error>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/core/MoveAside.h"

namespace hm::engine {
namespace {

// These numbers are stored in the `type` column, so changing one would make existing rows load as
// another type.
enum ValueType { kString = 0, kInt = 1, kFloat = 2 };

// Waits this long for a lock held by another connection before a save fails.
constexpr int kBusyTimeoutMs = 5000;

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Whether SQLite's answer `code` says that the file at `file` is no usable database, as opposed
// to a database that is busy, a full disk or a folder that cannot be reached.
bool IsDamaged(int code, const std::filesystem::path& file) {
    // The low byte is the primary result code; extended codes add detail above it. For example 526
    // (SQLITE_CANTOPEN_ISDIR) & 0xff = 14, SQLITE_CANTOPEN.
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return true;
        case SQLITE_CANTOPEN: {
            // Something is there that cannot be opened as a database (a folder, say).
            std::error_code ec;
            // The link itself is examined, not its target, so a dangling link counts as something
            // being there.
            return std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found;
        }
        default: return false;
    }
}

constexpr const char* kCompanions[] = {"-wal", "-shm"};

// Why the database at `file` is damaged, or nothing. It reads every row through a read-only
// connection: a writing one that finds the database damaged deletes its write-ahead log when it
// closes, and with it the last changes that could still be recovered by hand.
std::optional<std::string> FindDamage(const std::filesystem::path& file) {
    std::error_code ec;
    // A missing file is no damage: the constructor will create it.
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) return std::nullopt;
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(db, "SELECT key, type, value FROM prefs", nullptr, nullptr, nullptr);
    std::optional<std::string> damage;
    // Other failures return nothing. A database without the `prefs` table, for instance, fails the
    // query with a plain SQL error, and the constructor then adds the table.
    if (code != SQLITE_OK && IsDamaged(code, file))
        damage = "Cannot open preferences '" + file.string() + "': " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    // The message is copied out before this, because its text belongs to the connection. A failed
    // open can still leave a handle to close, and closing null does nothing.
    sqlite3_close(db);
    return damage;
}

}  // namespace

// The read-only probe comes first; the constructor, which writes, runs only if that finds no
// damage. Damage found by either leads to the move below.
std::unique_ptr<Preferences> Preferences::OpenOrRecover(const std::filesystem::path& file) {
    constexpr const char* kTag = "Preferences";
    std::optional<std::string> damage = FindDamage(file);
    if (!damage) {
        try {
            return std::make_unique<Preferences>(file);
        } catch (const PreferencesException& e) {
            // An undamaged file, such as one locked by another process, stays where it is, so its
            // contents are there for the next run.
            if (!e.Damaged()) {
                core::Log::Error(kTag, std::string(e.what()) + "; the preferences are kept in memory for this run");
                return std::make_unique<Preferences>(kInMemory);
            }
            damage = e.what();
        }
    }
    const std::string& problem = *damage;
    // The companions go first and a failure stops the move: a write-ahead log left beside a fresh
    // database would be replayed into it.
    const std::filesystem::path aside = core::CorruptCopyPath(file);
    std::string error;
    bool moved = true;
    for (const char* companion : kCompanions) {
        const std::filesystem::path from = file.string() + companion;
        std::error_code ec;
        if (std::filesystem::symlink_status(from, ec).type() == std::filesystem::file_type::not_found) continue;
        // Once one move fails, `moved` stays false and the short circuit skips the rest: if the
        // "-wal" cannot be moved, the "-shm" and the database stay too.
        moved = moved && core::MoveAside(from, aside.string() + companion, error);
    }
    moved = moved && core::MoveAside(file, aside, error);
    if (moved) {
        core::Log::Error(kTag, problem + "; kept as '" + aside.string() + "', starting with fresh preferences");
        try {
            return std::make_unique<Preferences>(file);
        } catch (const PreferencesException& e) {
            error = e.what();
        }
    }
    // `error` holds the reason from the failed move or, after a successful move, from the failed
    // second open.
    core::Log::Error(kTag, problem + "; " + error + "; the preferences are kept in memory for this run");
    return std::make_unique<Preferences>(kInMemory);
}

Preferences::Preferences(const std::filesystem::path& file) : file_(file) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // A throwing constructor never runs the destructor, so each failure path here has to close the
    // connection itself.
    if (const int code = sqlite3_open_v2(file.string().c_str(), &db_, flags, nullptr); code != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw PreferencesException("Cannot open preferences '" + file.string() + "': " + message,
                                   IsDamaged(code, file));
    }
    try {
        // Set before the first statement, so that the statements below already wait for a lock. An
        // in-memory database keeps its own journal mode when asked for WAL, without an error.
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // The write-ahead log keeps the last committed state readable whenever the process dies;
        // a full sync makes each commit durable before Save returns.
        Execute("PRAGMA journal_mode=WAL");
        Execute("PRAGMA synchronous=FULL");
        // `value` has no declared type, so SQLite applies no conversion: the text "42" stays text.
        Execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
        Load();
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

// Changes not yet saved are dropped here; only `Save` writes them.
Preferences::~Preferences() { sqlite3_close(db_); }

// The reason is the connection's latest error, so call this straight after the failing call,
// before anything else uses `db_`. `doing` is a verb: "save" gives "Cannot save preferences ...".
void Preferences::Fail(const std::string& doing) const {
    throw PreferencesException("Cannot " + doing + " preferences '" + file_.string() + "': " + sqlite3_errmsg(db_),
                               IsDamaged(sqlite3_errcode(db_), file_));
}

void Preferences::Execute(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail("open");
}

void Preferences::Load() {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &raw, nullptr) != SQLITE_OK) Fail("read");
    // Finalized on unwinding, before the constructor closes the connection; SQLite refuses to
    // close one that still has statements.
    Statement select(raw);
    int rc = 0;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        if (!key) continue;
        switch (sqlite3_column_int(select.get(), 1)) {
            case kInt: values_[key] = sqlite3_column_int(select.get(), 2); break;
            case kFloat: values_[key] = static_cast<float>(sqlite3_column_double(select.get(), 2)); break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 2));
                // Asked after the text, whose fetch may convert the value and change its size.
                // Using the length keeps embedded zero characters.
                const int bytes = sqlite3_column_bytes(select.get(), 2);
                values_[key] = text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
            }
        }
    }
    // The loop also ends on an error; without this check a partial read would pass for the full
    // set.
    if (rc != SQLITE_DONE) Fail("read");
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

// Types are not converted: a key set with `SetInt` to 3 gives the fallback here, not 3.0.
float Preferences::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

// Keeps `changed_` and `deleted_` disjoint, and each changed key present in `values_`, which
// `Save` relies on.
void Preferences::Set(const std::string& key, Value value) {
    values_[key] = std::move(value);
    changed_.insert(key);
    deleted_.erase(key);
}

void Preferences::SetString(const std::string& key, const std::string& value) { Set(key, value); }
void Preferences::SetInt(const std::string& key, int value) { Set(key, value); }
void Preferences::SetFloat(const std::string& key, float value) { Set(key, value); }

bool Preferences::HasKey(const std::string& key) const { return values_.contains(key); }

void Preferences::DeleteKey(const std::string& key) {
    // Deleting an unknown key records nothing, so it causes no save.
    if (values_.erase(key) == 0 && !changed_.contains(key)) return;
    changed_.erase(key);
    deleted_.insert(key);
}

void Preferences::DeleteAll() {
    values_.clear();
    changed_.clear();
    deleted_.clear();
    // The flag covers every stored row, so single deletions need no record. Keys set afterwards
    // are inserted after the wipe: `DeleteAll`, `SetInt("a", 1)`, `Save` leaves just "a".
    clearAll_ = true;
}

void Preferences::Save() {
    if (!HasUnsavedChanges()) return;
    // Takes the write lock at once, so waiting for another writer happens here. A failure has no
    // transaction to roll back, hence the place outside the try.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) Fail("save");
    try {
        if (clearAll_ && sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) Fail("save");
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &raw, nullptr) != SQLITE_OK) Fail("save");
        Statement remove(raw);
        for (const std::string& key : deleted_) {
            // SQLITE_STATIC makes SQLite read the key in place; the set keeps it alive and
            // unchanged through the step.
            sqlite3_bind_text(remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(remove.get()) != SQLITE_DONE) Fail("save");
            // A stepped statement must be reset before it accepts new bindings.
            sqlite3_reset(remove.get());
        }
        if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1, &raw,
                               nullptr) != SQLITE_OK)
            Fail("save");
        Statement upsert(raw);
        for (const std::string& key : changed_) {
            const Value& value = values_.at(key);
            sqlite3_bind_text(upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (const auto* s = std::get_if<std::string>(&value)) {
                sqlite3_bind_int(upsert.get(), 2, kString);
                sqlite3_bind_text(upsert.get(), 3, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
            } else if (const auto* i = std::get_if<int>(&value)) {
                sqlite3_bind_int(upsert.get(), 2, kInt);
                sqlite3_bind_int(upsert.get(), 3, *i);
            } else {
                sqlite3_bind_int(upsert.get(), 2, kFloat);
                // Every float fits a double exactly, so the cast back in `Load` restores the same
                // value.
                sqlite3_bind_double(upsert.get(), 3, static_cast<double>(std::get<float>(value)));
            }
            if (sqlite3_step(upsert.get()) != SQLITE_DONE) Fail("save");
            sqlite3_reset(upsert.get());
        }
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) Fail("save");
    } catch (...) {
        // Its result is ignored, since SQLite may already have rolled back by itself; the original
        // exception is what the caller gets.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // Reached only after the commit, so a failed save keeps its records for a retry.
    changed_.clear();
    deleted_.clear();
    clearAll_ = false;
}

}  // namespace hm::engine
