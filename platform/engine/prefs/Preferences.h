#pragma once
// The device's key-value preferences: strings, 32-bit ints and floats by key.
//
// Reads and writes work on the values in memory; `Save` writes every change since the last save
// to the SQLite database in one transaction, so a process killed at any moment keeps every save
// that returned and the database always opens (write-ahead log, full sync). The engine keeps its
// preferences in `prefs.sqlite` in the persistent data folder (`OpenOrRecover`) and saves them at
// shutdown.
// A getter for a key that holds another type returns the fallback, as for a missing key.
// Main thread only.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

#include "platform/core/Exceptions.h"

struct sqlite3;

namespace hm::engine {

// A database that cannot be opened, read or written. `Damaged()` when the file itself is unusable
// (not a database, malformed, not a file at all) rather than busy, full or out of reach.
class PreferencesException : public core::InvalidOperationException {
public:
    PreferencesException(const std::string& message, bool damaged)
        : core::InvalidOperationException(message), damaged_(damaged) {}
    bool Damaged() const { return damaged_; }

private:
    bool damaged_;
};

class Preferences {
public:
    static constexpr const char* kInMemory = ":memory:";

    // Opens the database, creating it when missing; throws PreferencesException naming the file
    // when it cannot be opened or read.
    explicit Preferences(const std::filesystem::path& file);

    // Opens `file` whatever it holds. A damaged database is moved aside as "<file>.corrupt" (its
    // "-wal" and "-shm" as "<file>.corrupt-wal" and "<file>.corrupt-shm"), the error is logged
    // and a fresh one is opened in its place; when no database can be opened there at all, the
    // preferences live in memory for the run (logged). Never throws for the file's sake.
    static std::unique_ptr<Preferences> OpenOrRecover(const std::filesystem::path& file);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the changes in one transaction; throws PreferencesException when the database
    // refuses (the changes stay pending for the next try).
    void Save();
    bool HasUnsavedChanges() const { return clearAll_ || !changed_.empty() || !deleted_.empty(); }
    const std::filesystem::path& File() const { return file_; }

private:
    using Value = std::variant<std::string, int, float>;

    void Execute(const char* sql);
    [[noreturn]] void Fail(const std::string& doing) const;
    void Load();
    void Set(const std::string& key, Value value);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value> values_;
    std::set<std::string> changed_;
    std::set<std::string> deleted_;
    bool clearAll_ = false;
};

}  // namespace hm::engine
