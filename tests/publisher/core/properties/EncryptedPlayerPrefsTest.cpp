/*
 * Checks a store that seals texts before putting them into ordinary preferences. Write seals under
 * a key kept in a file beside the preferences, and Read opens the value or gives nothing. Tests
 * reach past the store to the raw preferences to see or alter the sealed text.
 */
#include "publisher/core/properties/EncryptedPlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/prefs/Preferences.h"
#include "tests/support/TempDir.h"

namespace Quenmark {
namespace {

class EncryptedPlayerPrefsTest : public ::testing::Test {
protected:
    std::filesystem::path PrefsFile() const { return dir / "prefs.sqlite"; }

    hm::test::TempDir dir;
    hm::core::ScopedLogCapture log;
};

TEST_F(EncryptedPlayerPrefsTest, AValueIsHiddenAndOpensInTheNextRun) {
    {
        hm::engine::Preferences prefs(PrefsFile());
        EncryptedPlayerPrefs store(prefs);
        store.Write("PurchaseCache", R"({"receipts":["r-1"]})");
        const std::string sealed = prefs.GetString("PurchaseCache");
        // A search limited to position 0 is a prefix test: sealed values start with "qm1:".
        EXPECT_EQ(sealed.rfind("qm1:", 0), 0u);
        EXPECT_EQ(sealed.find("receipts"), std::string::npos);
        EXPECT_EQ(store.Read("PurchaseCache"), R"({"receipts":["r-1"]})");
        // Saved before the block closes, so the second half has only the two files on disk to go
        // by.
        prefs.Save();
    }
    const auto keyFile = dir / EncryptedPlayerPrefs::kKeyFileName;
    ASSERT_TRUE(std::filesystem::exists(keyFile));
    const auto permissions = std::filesystem::status(keyFile).permissions();
    // No permission bit may be set for the group or others; only the owner can reach the key.
    EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);

    hm::engine::Preferences prefs(PrefsFile());
    EncryptedPlayerPrefs store(prefs);
    EXPECT_EQ(store.Read("PurchaseCache"), R"({"receipts":["r-1"]})");
    EXPECT_EQ(store.Read("Missing"), std::nullopt);
}

TEST_F(EncryptedPlayerPrefsTest, ATamperedMovedOrForeignValueReadsAsAbsent) {
    hm::engine::Preferences prefs(PrefsFile());
    EncryptedPlayerPrefs store(prefs);
    store.Write("PurchaseCache", "receipts");
    std::string sealed = prefs.GetString("PurchaseCache");

    std::string flipped = sealed;
    // Picks a letter that differs from the one in place, so the text is sure to change while its
    // length stays the same.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    const struct {
        const char* name;
        const char* key;
        std::string text;
    } cases[] = {
        {"one character changed", "PurchaseCache", flipped},
        {"moved to another key", "OtherCache", sealed},
        {"plain text", "PurchaseCache", "receipts"},
        {"cut short", "PurchaseCache", sealed.substr(0, 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written straight into the preferences, past the store. The moved text is unaltered, so
        // its failure shows that a sealed value is tied to the name it was sealed for.
        prefs.SetString(c.key, c.text);
        EXPECT_EQ(store.Read(c.key), std::nullopt);
        EXPECT_TRUE(log->ContainsFragment(std::string("The value of '") + c.key + "' does not open"));
    }

    // Sealed under another install's key.
    hm::engine::Preferences memory(hm::engine::Preferences::kInMemory);
    EncryptedPlayerPrefs other(memory);
    // Name and text match the first store's, leaving the key as the only difference.
    EXPECT_EQ(store.Open("PurchaseCache", other.Seal("PurchaseCache", "receipts")), std::nullopt);
}

TEST_F(EncryptedPlayerPrefsTest, ADamagedKeyFileGetsANewKey) {
    { std::ofstream(dir / EncryptedPlayerPrefs::kKeyFileName) << "not a key\n"; }
    hm::engine::Preferences prefs(PrefsFile());
    EncryptedPlayerPrefs store(prefs);
    // Logged before any read or write, so the key file is checked in the constructor.
    EXPECT_TRUE(log->ContainsFragment("holds no key; making a new one"));
    store.Write("k", "v");
    EXPECT_EQ(store.Read("k"), "v");
}

}  // namespace
}  // namespace Quenmark
