/*
 * Checks how a formatted text becomes a sequence of unit keys: "GROUP:" followed by a group key
 * gives that group's units, and other text is passed through as a single key. The sequence is
 * lazy. It can be made before the model is initialized, and it looks the group up at begin(), so
 * errors appear there.
 */
#include "meta/models/units/UnitGroupsModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/meta/models/ModelTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Units {
namespace {

class UnitGroups : public testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Includes a group with an empty key and one without units, two edge cases that must not
        // be taken for a missing group.
        table_ = testing::TableOf<UnitGroupsDataTable>(
            "UnitGroups", {{.key = "Horde", .units = {"Zombie", "Zombie_Toxic"}}, {.key = "", .units = {"Door"}},
                           {.key = "Empty", .units = {}}});
        // Left uninitialized on purpose; each test calls Initialize when it needs to.
        groups_ = ModelOf<UnitGroupsModel>(*table_, "UnitGroups");
    }
    std::vector<std::string> Keys(const std::string& text) const {
        std::vector<std::string> keys;
        for (const std::string& key : groups_->EnumerateUnitsFromFormattedString(text)) keys.push_back(key);
        return keys;
    }

    std::unique_ptr<UnitGroupsDataTable> table_;
    std::unique_ptr<UnitGroupsModel> groups_;
};

TEST_F(UnitGroups, FormattedUnitKeys) {
    groups_->Initialize();
    struct Case {
        std::string text;
        std::vector<std::string> keys;
    };
    // Plain text is not checked against the table: even the empty text comes back as one empty
    // key, whereas an empty group gives no keys.
    const std::vector<Case> cases = {
        {"GROUP:Horde", {"Zombie", "Zombie_Toxic"}},
        {"Zombie", {"Zombie"}},
        {"group:Horde", {"group:Horde"}},  // the prefix is case-sensitive
        {"GROUP:", {"Door"}},              // the group with the empty key
        {"GROUP:Empty", {}},
        {"", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Keys(c.text), c.keys) << c.text;
    EXPECT_EQ(&groups_->Get("Horde").Units(), &groups_->Get("Horde").Units()) << "the row's list, not a copy";
}

TEST_F(UnitGroups, TheSequenceLooksUpOnlyWhenIteratedAndAgainEachTime) {
    // Made before the model exists: nothing is asked yet.
    auto missing = groups_->EnumerateUnitsFromFormattedString("GROUP:Bosses");
    // Stays in use across Initialize: begin() throws first and works later, so the sequence keeps
    // no earlier result.
    auto horde = groups_->EnumerateUnitsFromFormattedString("GROUP:Horde");
    EXPECT_THROW((void)horde.begin(), hm::core::InvalidOperationException) << "not initialized yet";
    groups_->Initialize();
    try {
        (void)missing.begin();
        FAIL() << "a missing group throws when iterated";
    } catch (const hm::core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Key 'Bosses' not exist in TabrelTableModel 'UnitGroups'");
    }
    std::vector<std::string> twice;
    // A second pass starts again from the first unit, giving two keys twice.
    for (int pass = 0; pass < 2; ++pass)
        for (const std::string& key : horde) twice.push_back(key);
    EXPECT_EQ(twice, (std::vector<std::string>{"Zombie", "Zombie_Toxic", "Zombie", "Zombie_Toxic"}));
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Units
