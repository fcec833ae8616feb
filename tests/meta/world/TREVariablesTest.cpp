// The tuning row: its six start values reach their variables unless the player's saved game
// already holds them, and the row is the world's one tuning entity.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/ecs/SkerrowExtensions.h"
#include "foundation/savegame/GameSaver.h"
#include "meta/world/TREVariables.h"
#include "platform/ecs/World.h"
#include "tests/meta/models/ModelTestKit.h"

namespace BWK::Hollowmere::ECS::Code::TREVariables {
namespace {

using Brindlewick::Modules::SaveGame::GameSaver;
using Skerrow::Numeric::BigDouble;
using namespace Skerrow::Globals;

// Fixture for the tuning row. It owns six auto-saved variables, and the row holds only raw
// pointers to them. The variables are declared before `world`, so they are destroyed after it and
// the pointers in its tuning entity stay valid for as long as the world exists.
class TREVariablesTest : public testing::ModelTest {
protected:
    // The key doubles as the variable's name and its custom key, so a test can seed a save through
    // `Key()` before the initializer has run.
    template <class TVariable>
    static std::unique_ptr<TVariable> Saved(std::string key, bool autoSave) {
        return std::make_unique<TVariable>(
            typename TVariable::Setup{.name = key, .customKey = key, .autoSave = autoSave});
    }

    // The pointers are read from the fixture at the moment of the call. A test that swaps a
    // variable for another must do so before calling this, or the row would point at the destroyed
    // one.
    TREVariablesComponent Row() {
        return {.key = "Main",
                .srcBoneCollectorCapacity = BigDouble(10),
                .srcBaseBoneCollectorExtraProbability = 12.5f,
                .srcEnergyForSpawnZombie = BigDouble(5),
                .srcRateUsShowTime = {900, 2700},
                .srcConstructionFinishGemMultiplier = 1.5f,
                .srcBuildersCount = 2,
                .useZombieCollection = true,
                .baseBoneCollectorCapacity = capacity.get(),
                .baseBoneCollectorExtraProbability = probability.get(),
                .baseEnergyForSpawnZombie = energy.get(),
                .rateUsShowTime = rateUs.get(),
                .constructionFinishGemMultiplier = multiplier.get(),
                .buildersCount = builders.get()};
    }

    // Runs the initializer over `row` in a world of its own.
    void Start(TREVariablesComponent row) {
        // The table is kept in a member because the property on the next lines receives only a raw
        // pointer to it, which the system may read during the update.
        table_ = testing::TableOf<TREVariablesDataTable>("TREVariables", {std::move(row)});
        world.AddSystemsGroup(0).Add<TREVariablesInitializer>(
            Models::TableProperty<TREVariablesDataTable>(table_.get(), &abVariant, {}));
        // One update of zero length is enough for the initializer to run, so tests read the
        // variables as soon as `Start` returns.
        world.Update(0.0f);
    }

    std::unique_ptr<GlobalVariableBigDouble> capacity = Saved<GlobalVariableBigDouble>("capacity", true);
    std::unique_ptr<GlobalVariableFloat> probability = Saved<GlobalVariableFloat>("probability", true);
    std::unique_ptr<GlobalVariableBigDouble> energy = Saved<GlobalVariableBigDouble>("energy", true);
    std::unique_ptr<GlobalVariableListInt> rateUs = Saved<GlobalVariableListInt>("rate_us", true);
    std::unique_ptr<GlobalVariableFloat> multiplier = Saved<GlobalVariableFloat>("multiplier", true);
    std::unique_ptr<GlobalVariableInt> builders = Saved<GlobalVariableInt>("builders", true);
    hm::ecs::World world;

private:
    std::unique_ptr<TREVariablesDataTable> table_;
};

TEST_F(TREVariablesTest, ASavedAutoSavedValueIsKeptAndEveryOtherStartsFromTheTable) {
    // Saves are stored as text and must be in place before `Start`. Both differ from the row (3
    // against 2, 0.5 against 1.5), so the checks can tell which source won.
    GameSaver::SetString(builders->Key(), "3");
    GameSaver::SetString(multiplier->Key(), "0.5");
    Start(Row());
    EXPECT_EQ(builders->Value(), 3) << "the player's saved builders stay";
    EXPECT_FLOAT_EQ(multiplier->Value(), 0.5f);
    EXPECT_EQ(capacity->Value(), BigDouble(10));
    EXPECT_FLOAT_EQ(probability->Value(), 12.5f);
    EXPECT_EQ(energy->Value(), BigDouble(5));
    EXPECT_EQ(rateUs->Value(), (std::vector<std::int32_t>{900, 2700})) << "the row's list becomes the value";
}

TEST_F(TREVariablesTest, AVariableThatIsNotAutoSavedAlwaysStartsFromTheTable) {
    // The replacement has the same key but no auto-save. It is made before `Row()` takes its
    // pointer, and the saved 3 then loses to the row's 2.
    builders = Saved<GlobalVariableInt>("builders", false);
    GameSaver::SetString(builders->Key(), "3");
    Start(Row());
    EXPECT_EQ(builders->Value(), 2);
}

TEST_F(TREVariablesTest, TheRowIsTheWorldsOneTuningEntity) {
    Start(Row());
    auto tuning = Skerrow::SkerrowExtensions::FilterSingleton<TREVariablesComponent>(world);
    ASSERT_TRUE(tuning.IsValid());
    EXPECT_EQ(tuning.Instance().key, "Main");
    EXPECT_TRUE(tuning.Instance().useZombieCollection);
    // Exactly one warning is expected, which also makes index 0 on the next line the right record
    // to read.
    EXPECT_EQ(log->Count(hm::core::LogLevel::Warning), 1u) << "it publishes no lookup, and says so";
    EXPECT_EQ(log->Records()[0].message, "Data table \"TREVariables\" hasn't lookup dictionary");
}

TEST_F(TREVariablesTest, TheSixAssignmentsComeInTheirOrderAndAMissingVariableIsNamed) {
    TREVariablesComponent row = Row();
    EXPECT_EQ(row.Variables().size(), 6u);
    // Only this local copy of the row loses its pointer; the fixture's variable stays alive.
    row.constructionFinishGemMultiplier = nullptr;
    // Building the list succeeds even with a null variable. The error comes later, when that one
    // assignment is carried out.
    std::vector<std::unique_ptr<TREVariable>> variables = row.Variables();
    // The first four assignments lie before the missing one and must work. Two elements in
    // `rateUs` afterwards show that index 3 is the list, since it received {900, 2700}.
    for (int i = 0; i < 4; ++i) variables[static_cast<size_t>(i)]->SetValueIfUndefined();
    EXPECT_EQ(rateUs->Value().size(), 2u) << "the fourth is the rate-us list";
    try {
        // Index 4 is the assignment whose pointer was cleared. The exception text names the field,
        // so a badly filled row can be traced to its column.
        variables[4]->SetValueIfUndefined();
        FAIL() << "no variable to set";
    } catch (const hm::core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Tuning variable 'constructionFinishGemMultiplier' has no global variable");
    }
    // The failure at index 4 leaves the sixth assignment usable, and it still delivers the row's
    // 2.
    variables[5]->SetValueIfUndefined();
    EXPECT_EQ(builders->Value(), 2);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::TREVariables
