#pragma once
// Preference texts kept obfuscated and tamper-evident (the purchase cache keeps its records here).
//
//   EncryptedPlayerPrefs::SetString("PurchaseCache", json);
//   std::string json = EncryptedPlayerPrefs::GetString("PurchaseCache");   // "" when absent
//
// This is obfuscation, not secrecy: each value is sealed with XChaCha20-Poly1305 (libsodium) under
// a per-install key kept beside the preferences ("prefs.key", readable by the user only), with
// the preference key as associated data, so anyone who can read the data folder can open the
// values. What it does give: a casual reader sees no plain text, and a value edited by hand,
// moved to another key or sealed under another key does not open and reads as absent (logged as
// a warning). A missing or damaged key file gets a new key (older values then read as absent).
// In-memory preferences get a key for the run. Writes are not saved here: the preferences are
// saved by whoever saves them next. Main thread only.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace hm::engine {
class Preferences;
}

namespace Quenmark {

class EncryptedPlayerPrefs {
public:
    static constexpr const char* kKeyFileName = "prefs.key";

    // Over the publisher's preferences (SDK::Prefs()).
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    // Forgets the preferences and key in use; the next call opens them again.
    static void ResetForTests();

    // A store over `prefs`, with its key file in the folder of their file.
    explicit EncryptedPlayerPrefs(hm::engine::Preferences& prefs);

    void Write(const std::string& key, const std::string& value);
    // The opened value; none when the key is absent or the value does not open.
    std::optional<std::string> Read(const std::string& key) const;

    // The sealed text of a value and its opening (none when it does not open under this key).
    std::string Seal(const std::string& key, const std::string& value) const;
    std::optional<std::string> Open(const std::string& key, const std::string& sealed) const;

private:
    using Key = std::array<std::uint8_t, 32>;
    static Key LoadOrMakeKey(const std::filesystem::path& keyFile);

    hm::engine::Preferences& prefs_;
    Key key_{};
};

}  // namespace Quenmark
