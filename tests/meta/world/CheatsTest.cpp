// The debug console's level and play-time cheats (built in this debug test build).
#include <gtest/gtest.h>

#include <memory>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "meta/world/Cheats.h"
#include "platform/core/DebugConsole.h"
#include "platform/ecs/World.h"
#include "tests/meta/models/ModelTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Cheats {
namespace {

using hm::core::DebugConsole;
namespace G = Skerrow::Globals;

// Drives the two debug-console cheats through a live ECS world and checks both directions: console
// commands writing the global variables, and changed variables reaching the console's numbers
// after another frame. Each test calls Start first, which adds the systems and runs one frame, so
// the console entries exist before they are read or invoked. The systems get pointers to the
// fixture's variables, and the assertions read those same variables.
class CheatsTest : public testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        DebugConsole::ResetForTests();
#ifdef NDEBUG
        // A skip in SetUp keeps the test body from running, but TearDown still runs.
        GTEST_SKIP() << "the cheats are built into debug builds only";
#endif
    }
    void TearDown() override {
        // The world goes first, while the variables its systems point to are still alive.
        world.reset();
        DebugConsole::ResetForTests();
        ModelTest::TearDown();
    }
    void Start() {
        hm::ecs::SystemsGroup& group = world->AddSystemsGroup(0);
        group.Add<LevelCheatInitializer>(&levelIndex, &levelCompleted);
        group.Add<PlayTimeCheatInitializer>(&playTime);
        Frame();
    }
    void Frame() {
        world->Update(1.0f / 60.0f);
        G::GlobalsUpdater::ProcessFrameEnd();
    }
    // The lookup result is dereferenced unchecked, so the name must already be registered, which
    // Start sees to.
    static int Shown(const char* name) { return DebugConsole::FindIntVariable(name)->Value(); }

    G::GlobalVariableInt levelIndex{{.name = "LocationIndex", .customKey = "", .defaultValue = 4}};
    G::GlobalVariableBool levelCompleted{{.name = "LevelCompleted", .customKey = ""}};
    G::GlobalVariableInt playTime{{.name = "PlayTime", .customKey = "", .defaultValue = 12}};
    std::unique_ptr<hm::ecs::World> world = std::make_unique<hm::ecs::World>();
};

TEST_F(CheatsTest, ForcingCompletionKeepsAnUntouchedIndexAndMarksTheLevelWon) {
    Start();
    // The console counts levels from 1 and the index from 0, so the default index 4 shows as 5.
    EXPECT_EQ(Shown("Level Number"), 5);
    ASSERT_TRUE(DebugConsole::Invoke("Force Complete Level"));
    EXPECT_TRUE(levelCompleted.Value());
    EXPECT_EQ(levelIndex.Value(), 4);

    // The completion flow advances the index; the console follows.
    levelIndex.SetValue(5);
    Frame();
    EXPECT_EQ(Shown("Level Number"), 6);
}

TEST_F(CheatsTest, ATypedLevelNumberMovesTheIndexNeverBelowTheFirstLevel) {
    Start();
    const struct {
        int typed;
        int index;
    } cases[] = {{9, 8}, {0, 0}, {-3, 0}};
    // Typed 9 gives index 8. Typed 0 and -3 would give -1 and -4, and both are held at 0.
    for (const auto& c : cases) {
        ForceCompleteLevelCheatVars::LevelNumber().SetValue(c.typed);
        DebugConsole::Invoke("Force Complete Level");
        EXPECT_EQ(levelIndex.Value(), c.index) << c.typed;
    }
}

TEST_F(CheatsTest, AddingPlayTimeTwiceAddsAnHourAndTheConsoleShowsIt) {
    Start();
    EXPECT_EQ(Shown("Play time in minutes"), 12);
    DebugConsole::Invoke("Add play time 30 min");
    DebugConsole::Invoke("Add play time 30 min");
    // 12 + 30 + 30 = 72: the second call adds to the first one's result with no frame in between.
    EXPECT_EQ(playTime.Value(), 72);
    Frame();
    EXPECT_EQ(Shown("Play time in minutes"), 72);
}

TEST_F(CheatsTest, TheFirstLevelCheatServesTheConsoleUntilItEnds) {
    Start();
    EXPECT_NE(LevelCheatInitializer::Instance(), nullptr);
    world.reset();
    EXPECT_EQ(LevelCheatInitializer::Instance(), nullptr);
    EXPECT_TRUE(DebugConsole::Invoke("Force Complete Level"));  // registered, but nothing to act on
    EXPECT_FALSE(levelCompleted.Value());
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Cheats
