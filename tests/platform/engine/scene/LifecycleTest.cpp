#include "platform/engine/scene/Lifecycle.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/platform/engine/EngineFixture.h"

namespace hm::engine {
namespace {

using Lines = std::vector<std::string>;

class LifecycleTest : public test::EngineFixture {};

TEST_F(LifecycleTest, LoadedSceneWakesEachComponentThenStartsAndUpdatesNextFrames) {
    auto op = Scenes().LoadSceneAsync("Lifecycle");
    engine->RunFrame();  // loads, wakes, then the same Update phase starts and updates
    ASSERT_TRUE(op->Succeeded()) << op->ErrorMessage();
    EXPECT_EQ(Take(), (Lines{"A1:Awake", "A1:OnEnable", "A2:Awake", "A2:OnEnable", "B1:Awake", "B1:OnEnable",
                             "O1:Awake", "A1:Start", "A2:Start", "B1:Start", "A1:Update", "A2:Update", "B1:Update",
                             "A1:LateUpdate", "A2:LateUpdate", "B1:LateUpdate"}));
    engine->RunFrame();  // the first fixed step of 0.02 s falls in the second 1/60 s frame
    EXPECT_EQ(Take(), (Lines{"A1:Update", "A2:Update", "B1:Update", "A1:FixedUpdate", "A2:FixedUpdate",
                             "B1:FixedUpdate", "A1:LateUpdate", "A2:LateUpdate", "B1:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsAndDisabledComponentsWaitUntilTheyAreSwitchedOn) {
    auto op = Scenes().LoadSceneAsync("Lifecycle");
    Await(*op);
    Take();
    SceneObject* sleeper = Scenes().Find("Sleeper", true);
    ASSERT_NE(sleeper, nullptr);
    EXPECT_EQ(Scenes().Find("Sleeper"), nullptr);  // inactive objects only when asked
    sleeper->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"S1:Awake", "S1:OnEnable"}));
    auto* off = Scenes().Find("Off")->GetComponent<test::Probe>();
    off->SetEnabled(true);
    EXPECT_EQ(Take(), (Lines{"O1:OnEnable"}));  // Awake already ran at load
    engine->RunFrame();
    const Lines frame = Take();
    EXPECT_EQ(frame[0], "S1:Start");
    EXPECT_EQ(frame[1], "O1:Start");
    sleeper->SetActive(false);
    off->SetEnabled(false);
    EXPECT_EQ(Take(), (Lines{"S1:OnDisable", "O1:OnDisable"}));
    sleeper->SetActive(true);  // a second activation does not wake or start again
    engine->RunFrame();
    for (const auto& line : Take()) EXPECT_TRUE(line != "S1:Awake" && line != "S1:Start") << line;
}

TEST_F(LifecycleTest, ObjectsMadeDuringUpdateStartNextFrame) {
    SceneObject& spawner = Scenes().CreateObject("Spawner");
    test::Probe& probe = AddProbe(spawner, "spawner");
    bool made = false;
    probe.onUpdate = [&](test::Probe&) {
        if (made) return;
        made = true;
        AddProbe(Scenes().CreateObject("Child"), "child");
    };
    engine->RunFrame();
    EXPECT_EQ(Take(), (Lines{"spawner:Awake", "spawner:OnEnable", "spawner:Start", "spawner:Update", "child:Awake",
                             "child:OnEnable", "spawner:LateUpdate"}));
    engine->RunFrame();
    const Lines second = Take();
    ASSERT_GE(second.size(), 3u);
    EXPECT_EQ(second[0], "child:Start");
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrame) {
    SceneObject& unit = Scenes().CreateObject("Unit");
    AddProbe(unit, "unit");
    AddProbe(Scenes().CreateObject("Part", &unit.GetTransform()), "part");
    Ref<SceneObject> ref(unit);
    engine->RunFrame();
    Take();
    bool aliveAtFrameEnd = false;
    auto probeEnd = engine->Loop().AddHook(FramePhase::EndOfFrame, 0, "probe", [&] { aliveAtFrameEnd = bool(ref); });
    auto destroyer = engine->Loop().AddHook(FramePhase::Update, 10, "destroy", [&] {
        if (ref) Scenes().Destroy(*ref);
    });
    engine->RunFrame();
    EXPECT_TRUE(aliveAtFrameEnd);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref.IsDestroyed());
    EXPECT_EQ(Take(), (Lines{"unit:Update", "part:Update", "unit:FixedUpdate", "part:FixedUpdate", "unit:LateUpdate",
                             "part:LateUpdate", "unit:OnDisable", "part:OnDisable", "unit:OnDestroy", "part:OnDestroy"}));
    EXPECT_EQ(Scenes().Find("Part", true), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    SceneObject& unit = Scenes().CreateObject("Unit");
    test::Probe& a = AddProbe(unit, "a");
    AddProbe(unit, "b");
    Ref<Component> ref(a);
    Scenes().Destroy(a);
    Scenes().Destroy(a);  // twice is once
    engine->RunFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(unit.GetComponents<test::Probe>().size(), 1u);
    const Lines lines = Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "a:OnDestroy"), 1);
}

TEST_F(LifecycleTest, AThrowingCallbackIsLoggedAndTheRestRun) {
    core::ScopedLogCapture capture;
    SceneObject& unit = Scenes().CreateObject("Unit");
    AddProbe(unit, "bad").throwIn = "Update";
    AddProbe(unit, "good");
    engine->RunFrame();
    const Lines lines = Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "good:Update"), lines.end());
    EXPECT_TRUE(capture->ContainsFragment("[Engine] Update of 'Unit' ("));
    EXPECT_TRUE(capture->ContainsFragment("failed: bad fails in Update"));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisablesAndBack) {
    SceneObject& shelf = Scenes().CreateObject("Shelf");
    shelf.SetActive(false);
    SceneObject& item = Scenes().CreateObject("Item");
    AddProbe(item, "item");
    Take();
    item.GetTransform().SetParent(&shelf.GetTransform());
    EXPECT_EQ(Take(), (Lines{"item:OnDisable"}));
    EXPECT_FALSE(item.ActiveInHierarchy());
    item.GetTransform().SetParent(nullptr);
    EXPECT_EQ(Take(), (Lines{"item:OnEnable"}));
    EXPECT_THROW(shelf.GetTransform().SetParent(&shelf.GetTransform()), core::InvalidOperationException);
}

TEST_F(LifecycleTest, ShutdownDisablesAndDestroysEverything) {
    SceneObject& keeper = Scenes().CreateObject("Keeper");
    AddProbe(keeper, "keeper");
    Scenes().DontDestroyOnLoad(keeper);
    AddProbe(Scenes().CreateObject("Plain"), "plain");
    Take();
    engine->Shutdown();
    EXPECT_EQ(Take(), (Lines{"plain:OnDisable", "plain:OnDestroy", "keeper:OnDisable", "keeper:OnDestroy"}));
}

}  // namespace
}  // namespace hm::engine
