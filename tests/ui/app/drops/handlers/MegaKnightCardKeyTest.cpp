/*
 * Pins down the text form of a card identifier, key$rank, in both directions. Unpack splits it
 * into two output parameters and Pack joins them again; a rank that cannot be read throws and
 * leaves the outputs alone.
 */
#include "ui/app/drops/handlers/MegaKnightCardDropHandler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::UI::Code::DropHandlers {
namespace {

TEST(MegaKnightCardKey, UnpacksTheKeyAndRankAndDefaultsToRankOne) {
    // The rank is the text between the first and the second '$', so "Sword$4$9" gives 4. A sign is
    // accepted and the range is not checked here: -2 and an empty key both pass.
    const struct {
        const char* identifier;
        const char* key;
        std::int32_t rank;
    } cases[] = {
        {"Helmet_Iron$3", "Helmet_Iron", 3},
        {"Helmet_Iron", "Helmet_Iron", 1},
        {"Sword$+7", "Sword", 7},
        {"Sword$-2", "Sword", -2},
        {"Sword$4$9", "Sword", 4},
        {"$5", "", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        std::string key;
        // Starts at 0 so that the default rank of 1 is seen to be written by Unpack.
        std::int32_t rank = 0;
        MegaKnightCardDropHandler::Unpack(c.identifier, key, rank);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(rank, c.rank);
    }
}

TEST(MegaKnightCardKey, PackAndUnpackRoundTrip) {
    EXPECT_EQ(MegaKnightCardDropHandler::Pack("Cape_Red", 6), "Cape_Red$6");
    std::string key;
    std::int32_t rank = 0;
    MegaKnightCardDropHandler::Unpack(MegaKnightCardDropHandler::Pack("Cape_Red", 6), key, rank);
    EXPECT_EQ(key, "Cape_Red");
    EXPECT_EQ(rank, 6);
}

TEST(MegaKnightCardKey, ARankThatIsNoDecimalIntegerThrowsAndLeavesTheOutputs) {
    const struct {
        const char* identifier;
        const char* message;
    } cases[] = {
        {"Sword$", "Champion card rank '' of 'Sword$' is not a decimal integer"},
        {"Sword$x", "Champion card rank 'x' of 'Sword$x' is not a decimal integer"},
        {"Sword$3x", "Champion card rank '3x' of 'Sword$3x' is not a decimal integer"},
        {"Sword$+-3", "Champion card rank '+-3' of 'Sword$+-3' is not a decimal integer"},
        {"Sword$ 3", "Champion card rank ' 3' of 'Sword$ 3' is not a decimal integer"},
    };
    // The rank has to be parsed completely before either output is written; assigning the key
    // first would replace "untouched" before the throw.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        std::string key = "untouched";
        std::int32_t rank = -99;
        try {
            MegaKnightCardDropHandler::Unpack(c.identifier, key, rank);
            ADD_FAILURE() << "no error";
        } catch (const hm::core::FormatException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(key, "untouched");
        EXPECT_EQ(rank, -99);
    }
    std::string key;
    std::int32_t rank = 0;
    // All digits, but above the 32-bit maximum of 2147483647, so the error is an overflow and not
    // a format error.
    EXPECT_THROW(MegaKnightCardDropHandler::Unpack("Sword$99999999999", key, rank), hm::core::OverflowException);
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::DropHandlers
