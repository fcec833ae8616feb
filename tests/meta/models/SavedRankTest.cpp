/*
 * Checks that ClampSavedRank brings a stored rank into the range from 0 to the table's highest
 * rank, writes the result back to the variable, and warns only when it had to change it.
 */
#include "meta/models/SavedRank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/meta/models/ModelTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Models {
namespace {

class SavedRank : public testing::ModelTest {};

TEST_F(SavedRank, ARankFromTheSavedGameIsKeptWithinTheTable) {
    struct Case {
        const char* stored;
        std::int32_t maxRank;
        std::int32_t kept;
        bool warned;
    };
    // A stored 9 with a maximum of 5 becomes 5 with a warning. The limits 0 and 5 pass unchanged,
    // and a maximum of -1 leaves 0 as the only rank.
    const std::vector<Case> cases = {
        {"3", 5, 3, false}, {"0", 5, 0, false}, {"5", 5, 5, false},
        {"-4", 5, 0, true}, {"9", 5, 5, true},  {"2", -1, 0, true},
    };
    const std::string key = "Constructions.Crypt.rank";
    for (const Case& c : cases) {
        log.Sink().Clear();
        // The text is stored before the variable is created, under the prefixed key, so the
        // variable starts from it instead of its default of 0.
        Brindlewick::Modules::SaveGame::GameSaver::SetString("SKERROW__GLOBALS_VARIABLES_" + key, c.stored);
        Skerrow::SavedVariableInt rank(key, 0);
        EXPECT_EQ(ClampSavedRank(rank, c.maxRank), c.kept) << c.stored;
        EXPECT_EQ(rank.Value(), c.kept) << "the kept value is what the next save writes";
        EXPECT_EQ(log->Count(hm::core::LogLevel::Warning), c.warned ? 1u : 0u) << c.stored;
    }
    // The log is cleared at the start of each case, so this message comes from the last one, where
    // a maximum of -1 is reported as the range [0, 0].
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Warning,
                              "[Models] Saved rank 'Constructions.Crypt.rank' is 2, outside [0, 0]; using 0"));
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Models
