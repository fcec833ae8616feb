/*
 * Loads global variables and events from the test data directory by asset name and checks their
 * values, their identity and their error messages. LoadGlobal casts the cached asset to the kind
 * asked for, so a change made through one reference is seen by later loads. Variables can save
 * themselves, so the save system is configured and loaded before the first asset is read.
 */
#include "foundation/globals/GlobalAsset.h"

#include <gtest/gtest.h>

#include "foundation/globals/GlobalEvents.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/savegame/GameSaver.h"

namespace Skerrow::Globals {
namespace {

struct GlobalAssets : ::testing::Test {
    hm::engine::Assets assets{HM_TEST_DATA_DIR};
    Brindlewick::Modules::SaveGame::MemoryPlayerPrefs prefs;
    void SetUp() override {
        // Saving goes to preferences in memory, so a test leaves nothing behind on disk or for
        // other tests.
        Brindlewick::Modules::SaveGame::GameSaver::Configure({nullptr, &prefs, {}});
        Brindlewick::Modules::SaveGame::GameSaver::Load();
    }
    void TearDown() override {
        // Runs before the members are destroyed, so both resets happen while the preferences still
        // exist.
        GlobalsSaveControl::Reset();
        Brindlewick::Modules::SaveGame::GameSaver::Reset();
    }
};

TEST_F(GlobalAssets, VariablesAndEventsLoadByNameAndStayOneObject) {
    auto& gems = LoadGlobal<GlobalVariableInt>(assets, "globals/Gems");
    EXPECT_EQ(gems.Name(), "globals/Gems");
    EXPECT_EQ(gems.Value(), 25);
    EXPECT_TRUE(gems.AutoSave());
    EXPECT_EQ(gems.Key(), "SKERROW__GLOBALS_VARIABLES_gems");
    gems.SetValue(30);
    // The asset itself says 25; reading 30 shows that the second load did not create a new
    // variable from it.
    EXPECT_EQ(LoadGlobal<GlobalVariableInt>(assets, "globals/Gems").Value(), 30) << "the cache keeps the one variable";
    EXPECT_EQ(LoadGlobal<GlobalVariableListString>(assets, "globals/Owned").Value(),
              (std::vector<std::string>{"axe", "cart"}));
    LoadGlobal<GlobalEvent>(assets, "globals/Tick").NextFrame();
    // The raised Tick event is still waiting for a frame end, so the updater is emptied here to
    // keep it out of later tests.
    GlobalsUpdater::Reset();
}

TEST_F(GlobalAssets, MistakesNameTheAssetAndTheField) {
    const struct {
        const char* asset;
        const char* fragment;
    } cases[] = {
        {"globals/BadDefault", "field 'default'"},
        {"globals/Typo", "defualt"},
        {"globals/Unknown", "unknown global type 'GlobalVariableQuaternion'"},
        {"globals/Missing", "globals/Missing"},
    };
    for (const auto& c : cases) {
        try {
            assets.Load<GlobalAsset>(c.asset);
            ADD_FAILURE() << c.asset << " loaded";
        } catch (const hm::engine::AssetException& e) {
            // Two things must be in the message: the detail of the mistake and the asset that has
            // it. For the missing asset these are the same text.
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.asset), std::string::npos) << e.what();
        }
    }
    try {
        // The asset is good but holds an int and not a bool. That is a mistake of the caller, so
        // the exception type differs from the loading errors above.
        LoadGlobal<GlobalVariableBool>(assets, "globals/Gems");
        ADD_FAILURE();
    } catch (const hm::core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Global 'globals/Gems' is a GlobalVariableInt, not the kind asked for");
    }
}

}  // namespace
}  // namespace Skerrow::Globals
