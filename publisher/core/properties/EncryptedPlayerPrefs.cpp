/*
 * Seals each preference text before it is stored and opens it again on reading. The static calls
 * go to one store, built on first use over the publisher's preferences; its constructor loads or
 * makes the key before a value can be handled. Write passes through Seal and Read through Open,
 * and both must agree on the layout: the format prefix, then base64 of nonce, ciphertext and tag.
 * A text that fails to open becomes nullopt, which GetString turns into the caller's default.
 */
#include "publisher/core/properties/EncryptedPlayerPrefs.h"

#include <sodium.h>

#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/prefs/Preferences.h"
#include "platform/sdk/AtomicFile.h"
#include "publisher/SDK.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "EncryptedPlayerPrefs";
constexpr std::string_view kFormat = "qm1:";  // version of the sealed form
constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr size_t kMaxKeyFileBytes = 256;
constexpr unsigned kUserOnly = 0600;

void InitSodium() {
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure. The static keeps the first answer, so after a failure later calls throw too.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw hm::core::InvalidOperationException("libsodium cannot start: no usable random source");
}

std::unique_ptr<EncryptedPlayerPrefs>& Shared() {
    static std::unique_ptr<EncryptedPlayerPrefs> store;
    return store;
}

EncryptedPlayerPrefs& SharedStore() {
    auto& store = Shared();
    // If the constructor throws, the pointer stays empty and the next call tries again.
    if (!store) store = std::make_unique<EncryptedPlayerPrefs>(SDK::Prefs());
    return *store;
}

std::string ToHex(const std::uint8_t* bytes, size_t size) {
    // sodium_bin2hex also writes a terminating zero: 32 bytes need 65 characters, and pop_back
    // leaves 64.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

}  // namespace

void EncryptedPlayerPrefs::SetString(const std::string& key, const std::string& value) {
    SharedStore().Write(key, value);
}

std::string EncryptedPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return SharedStore().Read(key).value_or(defaultValue);
}

void EncryptedPlayerPrefs::ResetForTests() { Shared().reset(); }

EncryptedPlayerPrefs::EncryptedPlayerPrefs(hm::engine::Preferences& prefs) : prefs_(prefs) {
    InitSodium();
    const std::filesystem::path& file = prefs_.File();
    if (file.empty() || file == hm::engine::Preferences::kInMemory)
        crypto_aead_xchacha20poly1305_ietf_keygen(key_.data());
    else
        key_ = LoadOrMakeKey(file.parent_path() / kKeyFileName);
}

EncryptedPlayerPrefs::Key EncryptedPlayerPrefs::LoadOrMakeKey(const std::filesystem::path& keyFile) {
    Key key{};
    const hm::sdk::FileText stored = hm::sdk::ReadFileText(keyFile, kMaxKeyFileBytes);
    if (stored.status == hm::sdk::FileText::Status::Read) {
        std::string text = stored.text;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        size_t length = 0;
        // The 32-byte key needs exactly 64 hex digits; with no end pointer, sodium_hex2bin also
        // refuses text that it cannot parse to the end.
        if (text.size() == key.size() * 2 &&
            sodium_hex2bin(key.data(), key.size(), text.data(), text.size(), nullptr, &length, nullptr) == 0 &&
            length == key.size())
            return key;
        hm::core::Log::Warning(
            kTag, keyFile.string() + " holds no key; making a new one (values kept with the old key read as absent)");
    } else if (stored.status == hm::sdk::FileText::Status::Failed) {
        hm::core::Log::Warning(kTag, stored.error + "; making a new key (values kept with the old key read as absent)");
    }
    // Also overwrites whatever a failed parse left in the key. A file status other than Read or
    // Failed gets here without a warning.
    crypto_aead_xchacha20poly1305_ietf_keygen(key.data());
    std::string error;
    // A failed write is not fatal, because the key in memory still serves this run.
    if (!hm::sdk::WriteFileAtomically(keyFile, ToHex(key.data(), key.size()) + "\n", &error, kUserOnly))
        hm::core::Log::Warning(kTag,
                               "Cannot keep the key, values written now read as absent at the next run: " + error);
    return key;
}

void EncryptedPlayerPrefs::Write(const std::string& key, const std::string& value) {
    prefs_.SetString(key, Seal(key, value));
}

std::optional<std::string> EncryptedPlayerPrefs::Read(const std::string& key) const {
    if (!prefs_.HasKey(key)) return std::nullopt;
    std::optional<std::string> value = Open(key, prefs_.GetString(key, ""));
    if (!value)
        hm::core::Log::Warning(
            kTag, "The value of '" + key + "' does not open (changed outside the game?); reading it as absent");
    return value;
}

std::string EncryptedPlayerPrefs::Seal(const std::string& key, const std::string& value) const {
    // A 5-byte value takes 24 + 5 + 16 = 45 bytes, which become 60 base64 characters, 64 with the
    // prefix.
    std::vector<std::uint8_t> sealed(kNonceBytes + value.size() + kTagBytes);
    // Each call draws a fresh nonce, since reusing one under the same key would break the cipher's
    // protection; sealing the same value twice therefore gives different texts.
    randombytes_buf(sealed.data(), kNonceBytes);
    unsigned long long cipherLength = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        sealed.data() + kNonceBytes, &cipherLength, reinterpret_cast<const unsigned char*>(value.data()), value.size(),
        reinterpret_cast<const unsigned char*>(key.data()), key.size(), nullptr, sealed.data(), key_.data());
    sealed.resize(kNonceBytes + cipherLength);
    std::string text(sodium_base64_encoded_len(sealed.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(), sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();  // the terminating zero
    return std::string(kFormat) + text;
}

std::optional<std::string> EncryptedPlayerPrefs::Open(const std::string& key, const std::string& sealed) const {
    if (sealed.size() <= kFormat.size() || sealed.compare(0, kFormat.size(), kFormat) != 0) return std::nullopt;
    const std::string_view text = std::string_view(sealed).substr(kFormat.size());
    // An upper bound for the decoded size: 60 characters give room for 48 bytes where 45 are
    // needed, and the extra 3 cover the remainder the division drops.
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    size_t length = 0;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length < kNonceBytes + kTagBytes)
        return std::nullopt;
    // The length check above keeps this subtraction from wrapping below zero; exactly 40 bytes is
    // a sealed empty value.
    std::string value(length - kNonceBytes - kTagBytes, '\0');
    unsigned long long valueLength = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(value.data()), &valueLength,
                                                   nullptr, bytes.data() + kNonceBytes, length - kNonceBytes,
                                                   reinterpret_cast<const unsigned char*>(key.data()), key.size(),
                                                   bytes.data(), key_.data()) != 0)
        return std::nullopt;
    value.resize(valueLength);
    return value;
}

}  // namespace Quenmark
