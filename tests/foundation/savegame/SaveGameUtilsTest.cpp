/*
 * Checks that saving a dictionary gives byte for byte the blobs stored as .bin fixtures, and that
 * parsing those blobs gives back a dictionary that saves to the same bytes. Slot order, change
 * count and bucket count travel through the blob together with the pairs, so a fixture depends on
 * the history of Set and Remove calls and not just on the final contents. Damaged inputs are made
 * in memory from good blobs and must end in FormatException or, for some flipped bytes, a normal
 * read. The last cases pin the clock conversion and the primes behind bucket growth.
 */
#include "foundation/savegame/SaveGameUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"

namespace Brindlewick::Modules::SaveGame {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Blobs written by the reference binary formatter for the dictionaries built in each case.
Bytes Fixture(const std::string& name) {
    // The check on the stream is non-fatal: if the file does not open, the test goes on with an
    // empty vector and the message names the fixture. Binary mode keeps the bytes from being
    // translated on the way in.
    std::ifstream in(std::string(HM_TEST_DATA_DIR) + "/savegame/" + name + ".bin", std::ios::binary);
    EXPECT_TRUE(in) << name;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct BlobCase {
    const char* fixture;
    std::function<void(SavedGameDictionary&)> build;
};

TEST(SaveGameUtils, WritesTheFormattersBytesForTheSameHistory) {
    const BlobCase cases[] = {
        {"empty", [](SavedGameDictionary&) {}},
        {"two",
         [](SavedGameDictionary& d) {
             d.Set("a", "1");
             d.Set("b", "2");
         }},
        {"removed",  // a freed slot is reused; overwrites and removals count as changes
         [](SavedGameDictionary& d) {
             // Three Sets, a Remove, the Set of "d" and the overwrite of "b" make six changes. "d"
             // lands in the slot "a" left, so the pairs are stored as d, b, c.
             d.Set("a", "1");
             d.Set("b", "2");
             d.Set("c", "3");
             d.Remove("a");
             d.Set("d", "4");
             d.Set("b", "22");
         }},
        {"heldentry",  // buckets stay once an entry was held: an empty pair array is written
         [](SavedGameDictionary& d) {
             d.Set("a", "1");
             d.Remove("a");
         }},
        {"twenty",  // bucket count grows 3, 7, 17, 37
         [](SavedGameDictionary& d) {
             // The fourth key outgrows 3 buckets, the eighth 7 and the eighteenth 17, so twenty
             // keys end at 37.
             for (int i = 0; i < 20; ++i) d.Set("k" + std::to_string(i), "v" + std::to_string(i));
         }},
        {"unicode",  // UTF-8 lengths in bytes; the empty string is written once and referenced
         [](SavedGameDictionary& d) {
             // The key has 4 letters but 8 bytes. The value has 8 letters of 2 bytes, a space and
             // a 3-byte euro sign, 20 bytes in all.
             d.Set("ключ", "значение €");
             d.Set("", "");
         }},
    };
    for (const auto& c : cases) {
        SavedGameDictionary d;
        c.build(d);
        EXPECT_EQ(SaveGameUtils::DataToByteArray(d), Fixture(c.fixture)) << c.fixture;
    }
}

TEST(SaveGameUtils, TwoKeyBlobHasTheKnownLayout) {
    SavedGameDictionary d;
    d.Set("a", "1");
    d.Set("b", "2");
    const Bytes blob = SaveGameUtils::DataToByteArray(d);
    // Fatal, because the comparisons below read 17 bytes from the front and 24 from the end
    // without a bounds check of their own.
    ASSERT_EQ(blob.size(), 1389u);
    const Bytes header = {0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_TRUE(std::equal(header.begin(), header.end(), blob.begin()));
    // The last pair: ClassWithId -7 of metadata -4, "b" as id 8, "2" as id 9, then the end.
    const Bytes tail = {0x01, 0xf9, 0xff, 0xff, 0xff, 0xfc, 0xff, 0xff, 0xff, 0x06, 0x08, 0x00, 0x00, 0x00, 0x01, 'b',
                        0x06, 0x09, 0x00, 0x00, 0x00, 0x01, '2',  0x0b};
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), blob.end() - static_cast<long>(tail.size())));
}

TEST(SaveGameUtils, ReadsWhatTheFormatterWritesAndRoundTrips) {
    for (const char* name : {"empty", "two", "removed", "heldentry", "twenty", "unicode", "reloaded_plus_e"}) {
        const Bytes blob = Fixture(name);
        const SavedGameDictionary d = SaveGameUtils::ParseByteArray(blob);
        // Equal bytes mean the parser kept the internal state too: a load that merely re-added the
        // pairs would lose the change count of "removed" and the held buckets of "heldentry".
        EXPECT_EQ(SaveGameUtils::DataToByteArray(d), blob) << name;
    }
    const SavedGameDictionary removed = SaveGameUtils::ParseByteArray(Fixture("removed"));
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(removed.Pairs(), (Pairs{{"d", "4"}, {"b", "22"}, {"c", "3"}}));
    EXPECT_EQ(removed.Version(), 6);
    EXPECT_EQ(removed.HashSize(), 3);
}

TEST(SaveGameUtils, ALoadedSetKeepsGrowingAsTheOriginalDoes) {
    SavedGameDictionary d = SaveGameUtils::ParseByteArray(Fixture("removed"));
    // Three pairs already fill the 3 loaded buckets, so this fourth key forces growth to 7 and
    // shows that a parsed dictionary resizes like one built by hand.
    d.Set("e", "5");
    EXPECT_EQ(SaveGameUtils::DataToByteArray(d), Fixture("reloaded_plus_e"));
}

TEST(SaveGameUtils, SharedStringReferencesAreRead) {
    // "v" is one shared instance in the writer, so its second use is a reference.
    const SavedGameDictionary d = SaveGameUtils::ParseByteArray(Fixture("ref3"));
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(d.Pairs(), (Pairs{{"x", "v"}, {"y", "v"}, {"z", "w"}}));
}

TEST(SaveGameUtils, EmptyBytesAreAnEmptySet) {
    const SavedGameDictionary d = SaveGameUtils::ParseByteArray({});
    EXPECT_TRUE(d.Empty());
    EXPECT_EQ(d.HashSize(), 0);
}

TEST(SaveGameUtils, EveryTruncationIsRejected) {
    const Bytes blob = Fixture("two");
    // Starts at 1 because zero bytes are valid input and give an empty dictionary.
    for (size_t n = 1; n < blob.size(); ++n) {
        const std::span<const std::uint8_t> cut(blob.data(), n);
        EXPECT_THROW(SaveGameUtils::ParseByteArray(cut), hm::core::FormatException) << "length " << n;
    }
}

TEST(SaveGameUtils, CorruptBytesThrowOrReadNeverCrash) {
    const Bytes blob = Fixture("removed");
    for (size_t i = 0; i < blob.size(); ++i) {
        // No mask is zero, so the byte at i really changes in each round. Where it belongs to a
        // string the blob can still be well formed: '4' with mask 0x01 becomes '5'. That is why a
        // normal return passes, while an exception of another type escapes and fails the test.
        for (std::uint8_t flip : {0x01, 0x80, 0xff}) {
            Bytes bad = blob;
            bad[i] ^= flip;
            try {
                (void)SaveGameUtils::ParseByteArray(bad);
            } catch (const hm::core::FormatException&) {
            }
        }
    }
    Bytes trailing = blob;
    trailing.push_back(0);
    EXPECT_THROW(SaveGameUtils::ParseByteArray(trailing), hm::core::FormatException);
}

TEST(SaveGameUtils, RepeatedKeysAreRejected) {
    SavedGameDictionary d;
    d.Set("a", "1");
    d.Set("b", "2");
    Bytes blob = SaveGameUtils::DataToByteArray(d);
    // Rename the second key "b" to "a": a set cannot hold it twice.
    const auto it = std::find(blob.end() - 20, blob.end(), 'b');
    // The search covers the last 20 bytes, and 'b' sits 9 bytes before the end. Had it not been
    // found, the write below would go through the end iterator.
    ASSERT_NE(it, blob.end());
    *it = 'a';
    EXPECT_THROW(SaveGameUtils::ParseByteArray(blob), hm::core::FormatException);
}

TEST(SaveGameUtils, UnixEpochTimeDropsTheFraction) {
    // With 999 ms on top, rounding to the nearest second would give 1'700'000'001, so only
    // truncation passes.
    hm::core::ManualClock clock(0.0, hm::core::FromUnixSeconds(1'700'000'000) + std::chrono::milliseconds(999));
    hm::core::ScopedClocks scope(clock);
    EXPECT_EQ(SaveGameUtils::GetUnixEpochTime(), 1'700'000'000);
}

TEST(SavedGameDictionary, PrimesFollowTheWritersGrowth) {
    const struct {
        // The result is at least min, and a min that is itself a listed prime comes back
        // unchanged. It need not be the nearest prime: 4 gives 7, not 5.
        std::int32_t min, prime;
    } cases[] = {{0, 3}, {3, 3}, {4, 7}, {34, 37}, {7199369, 7199369}, {7199370, 7199371}};
    for (const auto& c : cases) EXPECT_EQ(SavedGameDictionary::GetPrime(c.min), c.prime) << c.min;
}

}  // namespace
}  // namespace Brindlewick::Modules::SaveGame
