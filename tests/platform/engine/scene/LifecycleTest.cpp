/*
 * Pins down the exact order in which components wake, start, update, switch off and are destroyed.
 * Probe components log their callbacks as "label:Callback" lines, and Take() hands back what has
 * gathered since it was last called, so a test usually drops the setup lines with one Take() and
 * compares the next. The middle part runs a table of cases in which a callback destroys, moves or
 * adds objects while the hierarchy around it is being switched on or off. The last tests cover
 * repeated switching within a frame and which component types get per-frame calls.
 */
#include "platform/engine/scene/Lifecycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Log.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Renderer.h"
#include "tests/platform/engine/EngineFixture.h"

namespace hm::engine {
namespace {

using Lines = std::vector<std::string>;

class LifecycleTest : public test::EngineFixture {};

TEST_F(LifecycleTest, LoadedSceneWakesEachComponentThenStartsAndUpdatesNextFrames) {
    auto op = Scenes().LoadSceneAsync("Lifecycle");
    engine->RunFrame();  // loads, wakes, then the same Update phase starts and updates
    ASSERT_TRUE(op->Succeeded()) << op->ErrorMessage();
    // Awake and OnEnable come in pairs, component by component; after that all Start calls run,
    // then all Update calls, then all LateUpdate calls. O1 wakes but gets no OnEnable or Start,
    // since its component is disabled. S1 leaves no line at all, because its object is inactive.
    EXPECT_EQ(Take(), (Lines{"A1:Awake", "A1:OnEnable", "A2:Awake", "A2:OnEnable", "B1:Awake", "B1:OnEnable",
                             "O1:Awake", "A1:Start", "A2:Start", "B1:Start", "A1:Update", "A2:Update", "B1:Update",
                             "A1:LateUpdate", "A2:LateUpdate", "B1:LateUpdate"}));
    engine->RunFrame();  // the first fixed step of 0.02 s falls in the second 1/60 s frame
    // One frame gathers about 0.0167 s, which is below 0.02; two gather about 0.0333 s, so one
    // fixed step runs. It falls between Update and LateUpdate, and nothing starts a second time.
    EXPECT_EQ(Take(), (Lines{"A1:Update", "A2:Update", "B1:Update", "A1:FixedUpdate", "A2:FixedUpdate",
                             "B1:FixedUpdate", "A1:LateUpdate", "A2:LateUpdate", "B1:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsAndDisabledComponentsWaitUntilTheyAreSwitchedOn) {
    auto op = Scenes().LoadSceneAsync("Lifecycle");
    Await(*op);
    // Drops the lines of the load itself, so that the comparisons below see just what the switches
    // cause.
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
    // Start follows the order of switching on, Sleeper first and Off second, and both come ahead
    // of the frame's updates.
    EXPECT_EQ(frame[0], "S1:Start");
    EXPECT_EQ(frame[1], "O1:Start");
    sleeper->SetActive(false);
    off->SetEnabled(false);
    EXPECT_EQ(Take(), (Lines{"S1:OnDisable", "O1:OnDisable"}));
    sleeper->SetActive(true);  // a second activation does not wake or start again
    engine->RunFrame();
    // Lines such as S1:OnEnable may appear here, so the loop rules out just the two callbacks that
    // happen once in a component's life.
    for (const auto& line : Take()) EXPECT_TRUE(line != "S1:Awake" && line != "S1:Start") << line;
}

TEST_F(LifecycleTest, ObjectsMadeDuringUpdateStartNextFrame) {
    SceneObject& spawner = Scenes().CreateObject("Spawner");
    test::Probe& probe = AddProbe(spawner, "spawner");
    bool made = false;
    // Runs again in the second frame; the flag keeps it to one child.
    probe.onUpdate = [&](test::Probe&) {
        if (made) return;
        made = true;
        AddProbe(Scenes().CreateObject("Child"), "child");
    };
    engine->RunFrame();
    // The child wakes inside the AddProbe call, in the middle of the spawner's Update, but gets no
    // Start, Update or LateUpdate in this frame.
    EXPECT_EQ(Take(), (Lines{"spawner:Awake", "spawner:OnEnable", "spawner:Start", "spawner:Update", "child:Awake",
                             "child:OnEnable", "spawner:LateUpdate"}));
    engine->RunFrame();
    const Lines second = Take();
    ASSERT_GE(second.size(), 3u);
    // The Start left over from the last frame runs ahead of the updates, even that of the older
    // spawner.
    EXPECT_EQ(second[0], "child:Start");
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrame) {
    SceneObject& unit = Scenes().CreateObject("Unit");
    AddProbe(unit, "unit");
    AddProbe(Scenes().CreateObject("Part", &unit.GetTransform()), "part");
    // A Ref does not keep its object alive: it turns false once the object is destroyed, and
    // IsDestroyed() then returns true.
    Ref<SceneObject> ref(unit);
    engine->RunFrame();
    Take();
    bool aliveAtFrameEnd = false;
    // This hook in the end-of-frame phase still finds the object, so the delayed destruction has
    // to come after it.
    auto probeEnd = engine->Loop().AddHook(FramePhase::EndOfFrame, 0, "probe", [&] { aliveAtFrameEnd = bool(ref); });
    auto destroyer = engine->Loop().AddHook(FramePhase::Update, 10, "destroy", [&] {
        if (ref) Scenes().Destroy(*ref);
    });
    engine->RunFrame();
    EXPECT_TRUE(aliveAtFrameEnd);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref.IsDestroyed());
    // Both objects still get the rest of the frame's callbacks, including the fixed step that
    // falls in this second frame. After that all OnDisable calls come before the first OnDestroy,
    // the parent ahead of its child in both rounds.
    EXPECT_EQ(Take(), (Lines{"unit:Update", "part:Update", "unit:FixedUpdate", "part:FixedUpdate", "unit:LateUpdate",
                             "part:LateUpdate", "unit:OnDisable", "part:OnDisable", "unit:OnDestroy", "part:OnDestroy"}));
    EXPECT_EQ(Scenes().Find("Part", true), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    SceneObject& unit = Scenes().CreateObject("Unit");
    test::Probe& a = AddProbe(unit, "a");
    AddProbe(unit, "b");
    Ref<Component> ref(a);
    // Both calls come before the frame that carries them out, so the second one meets a component
    // that is still there but already marked. Queueing it again would show up as a second
    // a:OnDestroy.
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
    // The bad probe is added first and so updates first; an exception that was not caught for each
    // component on its own would keep the good one from running.
    AddProbe(unit, "bad").throwIn = "Update";
    AddProbe(unit, "good");
    engine->RunFrame();
    const Lines lines = Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "good:Update"), lines.end());
    // The message names the callback and the object. What stands inside the brackets is left out
    // of the comparison.
    EXPECT_TRUE(capture->ContainsFragment("[Engine] Update of 'Unit' ("));
    EXPECT_TRUE(capture->ContainsFragment("failed: bad fails in Update"));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisablesAndBack) {
    SceneObject& shelf = Scenes().CreateObject("Shelf");
    shelf.SetActive(false);
    SceneObject& item = Scenes().CreateObject("Item");
    AddProbe(item, "item");
    Take();
    // The item itself stays switched on, and the inactive parent alone turns it off. That gives
    // OnDisable without OnDestroy, and moving it back to the root gives OnEnable without a second
    // Awake.
    item.GetTransform().SetParent(&shelf.GetTransform());
    EXPECT_EQ(Take(), (Lines{"item:OnDisable"}));
    EXPECT_FALSE(item.ActiveInHierarchy());
    item.GetTransform().SetParent(nullptr);
    EXPECT_EQ(Take(), (Lines{"item:OnEnable"}));
    // A transform placed under itself would close the parent chain into a loop, so the call is
    // refused with an exception.
    EXPECT_THROW(shelf.GetTransform().SetParent(&shelf.GetTransform()), core::InvalidOperationException);
}

TEST_F(LifecycleTest, ShutdownDisablesAndDestroysEverything) {
    SceneObject& keeper = Scenes().CreateObject("Keeper");
    AddProbe(keeper, "keeper");
    Scenes().DontDestroyOnLoad(keeper);
    AddProbe(Scenes().CreateObject("Plain"), "plain");
    Take();
    engine->Shutdown();
    // The plain object goes first although it was created later, because the keeper was moved out
    // by DontDestroyOnLoad and is torn down last. Within an object OnDisable comes right before
    // OnDestroy.
    EXPECT_EQ(Take(), (Lines{"plain:OnDisable", "plain:OnDestroy", "keeper:OnDisable", "keeper:OnDestroy"}));
}

// ---- callbacks that reshape the hierarchy while it is being switched on or off

// Root > A, B, C, each with a probe; Shelf (inactive) and Other (active) beside them.
struct Tree {
    SceneManager& scenes;
    SceneObject& root;
    SceneObject& a;
    SceneObject& b;
    SceneObject& c;
    SceneObject& shelf;
    SceneObject& other;
    // Passes on the fixture's AddProbe. The actions in the case table are lambdas without
    // captures, written outside the fixture, so the tree is their way to reach it.
    std::function<test::Probe&(SceneObject&, const std::string&)> addProbe;
};

// One row of the table: the starting state, which probe reacts to which callback, what it does to
// the tree and the exact log of the switch. `expected` covers the one SetActive call on the root;
// `after` can look at what follows, with its own access to the log, and may be left empty.
struct ReshapeCase {
    const char* name;
    bool startActive;      // the root is then switched the other way
    const char* trigger;   // the probe whose callback does `action`, once
    const char* callback;
    std::function<void(Tree&)> action;
    Lines expected;
    std::function<void(Tree&, const std::function<Lines()>& take)> after = nullptr;
};

// googletest finds this through argument lookup and prints the case's name in a failure, in place
// of the raw bytes of the struct.
void PrintTo(const ReshapeCase& c, std::ostream* out) { *out << c.name; }

class LifecycleReshape : public test::EngineFixture, public ::testing::WithParamInterface<ReshapeCase> {};

TEST_P(LifecycleReshape, EachObjectEndsAsItsPlaceSays) {
    const ReshapeCase& param = GetParam();
    SceneObject& root = Scenes().CreateObject("Root");
    // Switched off before a probe or child is added, so in the activation cases nothing has woken
    // yet and Awake shows up in the expected log.
    if (!param.startActive) root.SetActive(false);
    SceneObject& shelf = Scenes().CreateObject("Shelf");
    shelf.SetActive(false);
    SceneObject& other = Scenes().CreateObject("Other");
    std::map<std::string, test::Probe*> probes{{"root", &AddProbe(root, "root")}};
    // The children are made in the order a, b, c, which is also the order the walk takes. So b and
    // c still lie ahead while root or a is being called.
    auto child = [&](const char* name, const char* label) -> SceneObject& {
        SceneObject& o = Scenes().CreateObject(name, &root.GetTransform());
        probes[label] = &AddProbe(o, label);
        return o;
    };
    SceneObject& a = child("A", "a");
    SceneObject& b = child("B", "b");
    SceneObject& c = child("C", "c");
    Tree tree{Scenes(), root, a, b, c, shelf, other,
              [this](SceneObject& o, const std::string& label) -> test::Probe& { return AddProbe(o, label); }};
    bool fired = false;
    // The probe logs its line before it calls this, so the effects of the action follow the
    // trigger's own line. Without `fired`, the case that switches the root off from OnEnable would
    // do so again when its `after` switches the root back on.
    probes.at(param.trigger)->onCallback = [&](test::Probe&, std::string_view callback) {
        if (fired || callback != param.callback) return;
        fired = true;
        param.action(tree);
    };
    Take();

    // The action runs from inside this call, while the walk still has children to visit.
    root.SetActive(!param.startActive);

    EXPECT_TRUE(fired);
    EXPECT_EQ(Take(), param.expected);
    // The action may have destroyed objects that the tree still refers to, so an `after` must
    // touch just those its own case has left alive.
    if (param.after) param.after(tree, [this] { return Take(); });
    engine->Shutdown();  // while the trigger's state still exists: shutdown switches it off
}

// Looks the probe up afresh, as a case may have destroyed it; the result is null then.
test::Probe* ProbeOn(SceneObject& object) { return object.GetComponent<test::Probe>(); }

// What counts is where a child stands when the walk reaches it, not where it stood at the start.
// Moved under the active Other during activation, b still wakes in its turn between a and c. A
// component destroyed in its own Awake gets OnDestroy without OnEnable or OnDisable, since it was
// not yet enabled. One destroyed while enabled, like b from a:OnDisable, gets OnDisable first, and
// the walk does not call it again.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, LifecycleReshape,
    ::testing::Values(
        ReshapeCase{"ActivationDestroysAChildAhead", false, "root", "OnEnable",
                    [](Tree& t) { t.scenes.DestroyImmediate(t.b); },
                    {"root:Awake", "root:OnEnable", "a:Awake", "a:OnEnable", "c:Awake", "c:OnEnable"},
                    [](Tree& t, auto&) { EXPECT_EQ(t.scenes.Find("B", true), nullptr); }},
        // Under the inactive shelf it stays off, and comes on with the shelf.
        ReshapeCase{"ActivationMovesAChildAheadUnderAnInactiveObject", false, "root", "OnEnable",
                    [](Tree& t) { t.b.GetTransform().SetParent(&t.shelf.GetTransform()); },
                    {"root:Awake", "root:OnEnable", "a:Awake", "a:OnEnable", "c:Awake", "c:OnEnable"},
                    [](Tree& t, auto& take) {
                        EXPECT_FALSE(ProbeOn(t.b)->IsActiveAndEnabled());
                        t.shelf.SetActive(true);
                        // The Awake shows that the root's walk left b asleep, and did not wake it
                        // and switch it off again.
                        EXPECT_EQ(take(), (Lines{"b:Awake", "b:OnEnable"}));
                    }},
        ReshapeCase{"ActivationMovesAChildAheadUnderAnActiveObject", false, "root", "OnEnable",
                    [](Tree& t) { t.b.GetTransform().SetParent(&t.other.GetTransform()); },
                    {"root:Awake", "root:OnEnable", "a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "c:Awake",
                     "c:OnEnable"},
                    [](Tree& t, auto&) { EXPECT_TRUE(ProbeOn(t.b)->IsActiveAndEnabled()); }},
        // The new child is switched on where it is added; the walk does not switch it on twice.
        ReshapeCase{"ActivationAddsAChild", false, "root", "OnEnable",
                    [](Tree& t) { t.addProbe(t.scenes.CreateObject("D", &t.root.GetTransform()), "d"); },
                    {"root:Awake", "root:OnEnable", "d:Awake", "d:OnEnable", "a:Awake", "a:OnEnable", "b:Awake",
                     "b:OnEnable", "c:Awake", "c:OnEnable"}},
        ReshapeCase{"ActivationSwitchesTheObjectOffAgain", false, "root", "OnEnable",
                    [](Tree& t) { t.root.SetActive(false); }, {"root:Awake", "root:OnEnable", "root:OnDisable"},
                    [](Tree& t, auto& take) {
                        t.root.SetActive(true);  // the rest waited for this
                        // The root has woken before and gets OnEnable alone. The children, left
                        // asleep when the first walk broke off, get both calls.
                        EXPECT_EQ(take(), (Lines{"root:OnEnable", "a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable",
                                                 "c:Awake", "c:OnEnable"}));
                    }},
        ReshapeCase{"ActivationDestroysTheObject", false, "root", "OnEnable",
                    [](Tree& t) { t.scenes.DestroyImmediate(t.root); },
                    {"root:Awake", "root:OnEnable", "root:OnDisable", "root:OnDestroy"},
                    [](Tree& t, auto&) { EXPECT_EQ(t.scenes.Find("A", true), nullptr); }},
        ReshapeCase{"AwakeDestroysItsOwnComponent", false, "a", "Awake",
                    [](Tree& t) { t.scenes.DestroyImmediate(*ProbeOn(t.a)); },
                    {"root:Awake", "root:OnEnable", "a:Awake", "a:OnDestroy", "b:Awake", "b:OnEnable", "c:Awake",
                     "c:OnEnable"},
                    [](Tree& t, auto&) { EXPECT_EQ(ProbeOn(t.a), nullptr); }},
        ReshapeCase{"DeactivationDestroysASiblingAhead", true, "a", "OnDisable",
                    [](Tree& t) { t.scenes.DestroyImmediate(t.b); },
                    {"root:OnDisable", "a:OnDisable", "b:OnDisable", "b:OnDestroy", "c:OnDisable"}},
        // Moved out to an active place it stays on; to an inactive one it goes off like the rest.
        ReshapeCase{"DeactivationMovesAChildAheadUnderAnActiveObject", true, "root", "OnDisable",
                    [](Tree& t) { t.b.GetTransform().SetParent(&t.other.GetTransform()); },
                    {"root:OnDisable", "a:OnDisable", "c:OnDisable"},
                    [](Tree& t, auto&) { EXPECT_TRUE(ProbeOn(t.b)->IsActiveAndEnabled()); }},
        ReshapeCase{"DeactivationMovesAChildAheadUnderAnInactiveObject", true, "root", "OnDisable",
                    [](Tree& t) { t.b.GetTransform().SetParent(&t.shelf.GetTransform()); },
                    {"root:OnDisable", "a:OnDisable", "b:OnDisable", "c:OnDisable"}}),
    [](const ::testing::TestParamInfo<ReshapeCase>& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, AnActivationInsideAnotherKeepsTheOuterWalkInPlace) {
    SceneObject& crowd = Scenes().CreateObject("Crowd");
    crowd.SetActive(false);
    constexpr int kCrowd = 40;  // enough for the inner walk to outgrow what the outer one started with
    for (int i = 0; i < kCrowd; ++i)
        AddProbe(Scenes().CreateObject("M" + std::to_string(i), &crowd.GetTransform()), "m" + std::to_string(i));
    SceneObject& root = Scenes().CreateObject("Root");
    root.SetActive(false);
    test::Probe& trigger = AddProbe(root, "root");
    for (const char* name : {"a", "b"}) AddProbe(Scenes().CreateObject(name, &root.GetTransform()), name);
    // Starts the inner walk over the crowd from within the outer one, at a moment when a and b are
    // still to come.
    trigger.onCallback = [&](test::Probe&, std::string_view callback) {
        if (callback == "OnEnable") crowd.SetActive(true);
    };
    Take();
    root.SetActive(true);
    const Lines lines = Take();
    // Two lines for the root, two for each of the 40 crowd members and two each for a and b: 2 +
    // 80 + 4 = 86.
    ASSERT_EQ(lines.size(), 2u + 2u * kCrowd + 4u);
    EXPECT_EQ(lines[2], "m0:Awake");
    // The crowd takes up places 2 to 81, so its last line is at 2 * 40 + 1 = 81, and the outer
    // walk goes on behind it.
    EXPECT_EQ(lines[2 * kCrowd + 1], "m" + std::to_string(kCrowd - 1) + ":OnEnable");
    EXPECT_EQ((Lines(lines.end() - 4, lines.end())), (Lines{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
}

TEST_F(LifecycleTest, AMouseCallbackThatDestroysAnotherComponentSkipsIt) {
    SceneObject& button = Scenes().CreateObject("Button");
    test::Probe& first = AddProbe(button, "first");
    AddProbe(button, "second");
    first.onCallback = [&](test::Probe&, std::string_view callback) {
        // Index 1 is "second", which was added after "first". It is destroyed at once, while the
        // mouse message is still on its way through the button's components.
        if (callback == "OnMouseDown") Scenes().DestroyImmediate(*button.GetComponents<test::Probe>()[1]);
    };
    Take();
    engine->Objects().SendMouse(button, Lifecycle::Mouse::Down);
    // There is no second:OnMouseDown, since the component is gone before its turn comes.
    EXPECT_EQ(Take(), (Lines{"first:OnMouseDown", "second:OnDisable", "second:OnDestroy"}));
}

// ---- switching on and off many times within a frame

TEST_F(LifecycleTest, SwitchingOffAndOnWithinAFrameUpdatesOnceInTheOrderOfTheLastSwitchOn) {
    SceneObject& x = Scenes().CreateObject("X");
    AddProbe(x, "x");
    SceneObject& y = Scenes().CreateObject("Y");
    AddProbe(y, "y");
    engine->RunFrame();
    // Switching x back on puts it behind y in the update order. If each round left an entry
    // behind, x would be updated several times in one frame.
    for (int i = 0; i < 3; ++i) {
        x.SetActive(false);
        x.SetActive(true);
    }
    SceneObject& z = Scenes().CreateObject("Z");  // never started yet
    AddProbe(z, "z");
    // The same with a Start still pending: z must start once in spite of three rounds.
    for (int i = 0; i < 3; ++i) {
        z.SetActive(false);
        z.SetActive(true);
    }
    Take();
    engine->RunFrame();
    Lines updates;
    // The colon keeps the other phases out: "x:LateUpdate" ends with "Update" but not with
    // ":Update".
    for (const auto& line : Take())
        if (line.ends_with(":Update") || line.ends_with(":Start")) updates.push_back(line);
    // z starts before the updates begin. Then come y, which was left alone, x, which was switched
    // on after it, and z, which was switched on last.
    EXPECT_EQ(updates, (Lines{"z:Start", "y:Update", "x:Update", "z:Update"}));
}

TEST_F(LifecycleTest, AComponentSwitchedOffAndOnDuringTheUpdatesWaitsForTheNextFrame) {
    SceneObject& x = Scenes().CreateObject("X");
    test::Probe& first = AddProbe(x, "x");
    SceneObject& y = Scenes().CreateObject("Y");
    test::Probe& second = AddProbe(y, "y");  // the last one in the update order
    engine->RunFrame();
    bool done = false;
    // Set after the first frame, so both probes have started by the time it runs. std::exchange
    // returns the old flag, so the first call does the switching and later ones return early.
    first.onUpdate = [&](test::Probe&) {
        if (std::exchange(done, true)) return;
        second.SetEnabled(false);
        second.SetEnabled(true);
    };
    Take();
    engine->RunFrame();
    Lines lines = Take();
    // y had not had its turn yet when x switched it off and on, but it still misses this frame.
    // The next frame updates it exactly once, so no double entry is left.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "y:Update"), 0);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "y:OnEnable"), lines.end());
    engine->RunFrame();
    lines = Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "y:Update"), 1);
}

// Types for the per-frame lists: one that only starts, one whose own Update is protected, an heir
// that adds nothing to it, and one overriding LateUpdate alone in public.
class Starter : public Component {
public:
    int starts = 0;
protected:
    void Start() override { ++starts; }
};
class Ticker : public Component {
public:
    int ticks = 0;
protected:
    // Being protected, this cannot be named as Ticker::Update from outside the class, and
    // FrameCallbacks still has to find it.
    void Update() override { ++ticks; }
};
class TickerHeir : public Ticker {};
class LateOnly : public Component {
public:
    int lates = 0;
    void LateUpdate() override { ++lates; }
};

TEST_F(LifecycleTest, OnlyTypesWithFrameCallbacksAreUpdatedAndEveryTypeStarts) {
    // Settled at compile time from the type alone, so a wrong answer stops the build.
    static_assert(!FrameCallbacks::Overridden<Starter>() && !FrameCallbacks::Overridden<Renderer>() &&
                      !FrameCallbacks::Overridden<BoxCollider>() && !FrameCallbacks::Overridden<Rigidbody>(),
                  "data components stay off the per-frame lists");
    static_assert(FrameCallbacks::Overridden<Ticker>() && FrameCallbacks::Overridden<TickerHeir>() &&
                      FrameCallbacks::Overridden<LateOnly>(),
                  "an override, inherited or public, is seen");
    engine->Components().Register<TickerHeir>("TickerHeir");
    SceneObject& unit = Scenes().CreateObject("Unit");
    auto& starter = unit.AddComponent<Starter>();
    auto& heir = unit.AddComponent<TickerHeir>();
    auto& late = unit.AddComponent<LateOnly>();
    // The component arrives here by its registered name, without the static type that
    // AddComponent<T> has, and must be updated all the same. The cast holds because the name was
    // registered for TickerHeir.
    auto& loaded = static_cast<TickerHeir&>(unit.AddComponent(engine->Components().Create("TickerHeir")));
    for (int i = 0; i < 3; ++i) engine->RunFrame();
    EXPECT_EQ(starter.starts, 1);
    EXPECT_EQ(heir.ticks, 3);
    EXPECT_EQ(loaded.ticks, 3);
    EXPECT_EQ(late.lates, 3);
    // Switched off and on, a data component is still started once and nothing else changes.
    starter.SetEnabled(false);
    starter.SetEnabled(true);
    engine->RunFrame();
    EXPECT_EQ(starter.starts, 1);
    EXPECT_EQ(heir.ticks, 4);
}

}  // namespace
}  // namespace hm::engine
