/*
 * Covers loading and unloading scenes, objects that outlive a load, and placing templates. Loads
 * and unloads are operations that finish in later frames: a test asks for one, lets Await() bring
 * it to its end and then looks at the manager, the events and the probe log. An operation that
 * cannot be carried out ends as failed with an error message, and the loaded scene stays. The
 * shared fixture begins with one scene, named "Untitled".
 */
#include "platform/engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/engine/scene/SceneTemplate.h"
#include "tests/platform/engine/EngineFixture.h"

namespace hm::engine {
namespace {

using Lines = std::vector<std::string>;

std::vector<std::string> RootNames(const Scene& scene) {
    std::vector<std::string> names;
    for (SceneObject* o : scene.GetRootObjects()) names.push_back(o->Name());
    return names;
}

class SceneManagerTest : public test::EngineFixture {};

TEST_F(SceneManagerTest, SingleLoadReplacesTheLoadedScenesAndBecomesActive) {
    auto city = Scenes().LoadSceneAsync("City");
    EXPECT_FALSE(city->IsDone());  // never done inside the call
    Await(*city);
    ASSERT_TRUE(city->Succeeded()) << city->ErrorMessage();
    EXPECT_EQ(Scenes().SceneCount(), 1u);
    EXPECT_EQ(Scenes().GetActiveScene().Name(), "City");
    EXPECT_EQ(Scenes().GetActiveScene().AssetName(), "scenes/City");
    EXPECT_EQ(RootNames(Scenes().GetActiveScene()), (Lines{"City", "CityHidden"}));
    EXPECT_EQ(Scenes().Find("City")->GetTransform().Position(), glm::vec3(1, 0, 2));
    // 30 frames of 1/60 s make about 0.5 s, enough to pass 0.4. The clock thus has a clear value
    // to fall back from when the next load resets it.
    for (int i = 0; i < 30; ++i) engine->RunFrame();
    EXPECT_GT(engine->GetTime().TimeSinceSceneLoad(), 0.4);
    Take();

    std::vector<std::string> loadedEvents;
    auto sub = Scenes().SceneLoaded.Connect([&](Scene& s, LoadSceneMode mode) {
        loadedEvents.push_back(s.Name() + (mode == LoadSceneMode::Single ? " single" : " additive"));
    });
    auto four = Scenes().LoadSceneAsync("Four");
    Await(*four);
    EXPECT_EQ(Scenes().GetActiveScene().Name(), "Four");
    EXPECT_EQ(Scenes().GetSceneByName("City"), nullptr);
    EXPECT_EQ(loadedEvents, (Lines{"Four single"}));
    const Lines lines = Take();
    // CityHidden has a probe as well, but it is inactive and has not woken, so its removal leaves
    // no lines among those compared here.
    ASSERT_GE(lines.size(), 4u);
    // The old scene is gone before the new one wakes.
    EXPECT_EQ((Lines(lines.begin(), lines.begin() + 3)), (Lines{"City:OnDisable", "City:OnDestroy", "1:Awake"}));
    EXPECT_LT(engine->GetTime().TimeSinceSceneLoad(), 1e-6);
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheActiveScene) {
    Await(*Scenes().LoadSceneAsync("City"));
    auto four = Scenes().LoadSceneAsync("Four", LoadSceneMode::Additive);
    Await(*four);
    ASSERT_TRUE(four->Succeeded());
    EXPECT_EQ(Scenes().SceneCount(), 2u);
    EXPECT_EQ(Scenes().GetActiveScene().Name(), "City");
    // New objects go to the active scene, so an additive load does not draw them to itself until
    // SetActiveScene is called.
    EXPECT_EQ(Scenes().CreateObject("Loose").GetScene()->Name(), "City");
    EXPECT_TRUE(Scenes().SetActiveScene(four->Scene()));
    EXPECT_EQ(Scenes().CreateObject("Loose").GetScene()->Name(), "Four");
    // An empty handle names no scene, and the call reports that by its result.
    EXPECT_FALSE(Scenes().SetActiveScene(SceneHandle{}));
    // The two "Loose" objects carry no probe and do not count.
    EXPECT_EQ(Scenes().FindObjectsOfType<test::Probe>().size(), 5u);        // City + four
    EXPECT_EQ(Scenes().FindObjectsOfType<test::Probe>(true).size(), 6u);    // and CityHidden
}

TEST_F(SceneManagerTest, ProgressRisesOverFramesThenCompletesOnce) {
    // One object a frame spreads the four objects over four frames, so that the progress in
    // between can be seen.
    Scenes().SetObjectsPerFrame(1);
    auto op = Scenes().LoadSceneAsync("Four");
    int completed = 0;
    auto done = op->OnCompleted([&](SceneOperation& o) {
        ++completed;
        // Progress already stands at 1 when the listeners are told.
        EXPECT_FLOAT_EQ(o.Progress(), 1.0f);
    });
    std::vector<float> progress;
    for (int i = 0; i < 4; ++i) {
        engine->RunFrame();
        progress.push_back(op->Progress());
    }
    // Making the objects takes up the first 0.9 of the scale: 0.9 * 1/4 = 0.225, then 0.45 and
    // 0.675. The fourth frame makes the last object and completes the load as well, so it shows
    // 1.0 and not 0.9.
    EXPECT_FLOAT_EQ(progress[0], 0.225f);
    EXPECT_FLOAT_EQ(progress[1], 0.45f);
    EXPECT_FLOAT_EQ(progress[2], 0.675f);
    EXPECT_FLOAT_EQ(progress[3], 1.0f);
    EXPECT_TRUE(op->Succeeded());
    // One frame more, to show that completion is not announced again.
    engine->RunFrame();
    EXPECT_EQ(completed, 1);
}

struct BrokenScene {
    const char* scene;
    const char* message;
};

class BrokenScenes : public test::EngineFixture, public ::testing::WithParamInterface<BrokenScene> {};

TEST_P(BrokenScenes, FailTheLoadNamingAssetAndFieldAndKeepTheLoadedScene) {
    Await(*Scenes().LoadSceneAsync("City"));
    Take();
    // Capturing starts after City has loaded, so the search below is limited to the log of the
    // broken load.
    core::ScopedLogCapture capture;
    auto op = Scenes().LoadSceneAsync(GetParam().scene);
    Await(*op);
    ASSERT_TRUE(op->Failed());
    // Part of the message is enough, as some rows leave out the asset's name in front. The same
    // text has to reach the log.
    EXPECT_NE(op->ErrorMessage().find(GetParam().message), std::string::npos) << op->ErrorMessage();
    EXPECT_TRUE(capture->ContainsFragment(GetParam().message));
    EXPECT_EQ(Scenes().SceneCount(), 1u);
    EXPECT_EQ(Scenes().GetActiveScene().Name(), "City");
    // If the old scene were torn down before the new one had proved readable, its OnDestroy lines
    // would show up here.
    for (const auto& line : Take()) EXPECT_EQ(line.find("OnDestroy"), std::string::npos) << line;
}

// A field is given as a path with indexes from 0, so objects[1].components[0].type belongs to the
// first component of the second object. An unknown key is an error and is not skipped, as the
// 'lable' row shows. A missing template reports its own error inside that of the scene that refers
// to it.
INSTANTIATE_TEST_SUITE_P(
    SceneManager, BrokenScenes,
    ::testing::Values(
        BrokenScene{"Nope", "Asset 'scenes/Nope': not found"},
        BrokenScene{"broken/UnknownType",
                    "Asset 'scenes/broken/UnknownType', field 'objects[1].components[0].type': unknown component "
                    "type 'NoSuchThing'"},
        BrokenScene{"broken/MisspeltField", "field 'objects[0].components[0].lable': unknown field"},
        BrokenScene{"broken/WrongType", "field 'objects[0].position[1]': expected a number, found a string"},
        BrokenScene{"broken/MissingRef", "field 'objects[0].components[0].target': no object at path 'Nowhere/Else'"},
        BrokenScene{"broken/NoName", "field 'objects[0].name': missing"},
        BrokenScene{"broken/UnknownLayer", "field 'objects[0].layer': no layer is named 'Nowhere'"},
        BrokenScene{"broken/MissingTemplate",
                    "field 'objects[0].template': cannot load the referenced asset: Asset 'templates/Gone': not found"},
        BrokenScene{"broken/BadJson", "Asset 'scenes/broken/BadJson': malformed JSON at line 3, column 22"},
        BrokenScene{"broken/NotAScene", "Asset 'scenes/broken/NotAScene', field 'kind': is \"template\", expected "
                                        "\"scene\""}));

TEST_F(SceneManagerTest, PersistentObjectsSurviveSingleLoads) {
    SceneObject& keeper = Scenes().CreateObject("Keeper");
    AddProbe(keeper, "keeper");
    SceneObject& child = Scenes().CreateObject("KeeperChild", &keeper.GetTransform());
    Scenes().DontDestroyOnLoad(child);  // moves the whole root
    Await(*Scenes().LoadSceneAsync("City"));
    Await(*Scenes().LoadSceneAsync("Four"));
    // The address is the same after two loads: the object was moved to the persistent scene, not
    // copied.
    EXPECT_EQ(Scenes().Find("Keeper"), &keeper);
    EXPECT_EQ(keeper.GetScene(), &Scenes().PersistentScene());
    for (const auto& line : Take()) EXPECT_NE(line, "keeper:OnDestroy");
}

TEST_F(SceneManagerTest, UnloadRemovesTheSceneButNeverTheLast) {
    auto four = Scenes().LoadSceneAsync("Four", LoadSceneMode::Additive);
    Await(*four);
    Take();
    auto unload = Scenes().UnloadSceneAsync(four->Scene());
    std::vector<std::string> unloaded;
    // Connected after the request and still in time, because the unload is not carried out inside
    // the call.
    auto sub = Scenes().SceneUnloaded.Connect([&](SceneHandle, const std::string& name) { unloaded.push_back(name); });
    Await(*unload);
    EXPECT_TRUE(unload->Succeeded());
    EXPECT_EQ(unloaded, (Lines{"Four"}));
    EXPECT_EQ(Scenes().GetScene(four->Scene()), nullptr);
    EXPECT_EQ(Take().size(), 8u);  // OnDisable and OnDestroy of four probes
    // With Four gone, the scene the fixture began with is the last one. The refusal comes as a
    // failed operation and not as an exception.
    auto last = Scenes().UnloadSceneAsync(Scenes().GetActiveScene().Handle());
    Await(*last);
    EXPECT_TRUE(last->Failed());
    EXPECT_EQ(last->ErrorMessage(), "Cannot unload 'Untitled': it is the last loaded scene");
}

TEST_F(SceneManagerTest, TemplatesPlaceTheirTreeAndBindReferences) {
    Await(*Scenes().LoadSceneAsync("WithTemplate"));
    SceneObject* placed = Scenes().Find("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Layer(), Layers::kUI);
    SceneObject* body = placed->GetTransform().Find("Body") ? &placed->GetTransform().Find("Body")->GetSceneObject()
                                                            : nullptr;
    ASSERT_NE(body, nullptr);
    const glm::vec3 bodyPosition = body->GetTransform().Position();
    EXPECT_NEAR(bodyPosition.x, 3.0f, 1e-5f);
    EXPECT_NEAR(bodyPosition.y, 1.0f, 1e-5f);
    EXPECT_NEAR(bodyPosition.z, 4.0f, 1e-5f);
    // Both references, that of the placed root and that of Anchor, must lead to the Body that was
    // placed in the scene.
    EXPECT_EQ(placed->GetComponent<test::Probe>()->target.Get(), body);
    EXPECT_EQ(Scenes().Find("Anchor")->GetComponent<test::Probe>()->target.Get(), body);

    auto unit = engine->GetAssets().Load<SceneTemplate>("templates/Unit");
    EXPECT_EQ(engine->GetAssets().Load<SceneTemplate>("templates/Unit"), unit);
    SceneObject& a = Scenes().Instantiate(*unit, {5, 0, 5}, QuatFromEuler({0, 180, 0}));
    // The position is meant in world space even with a parent. Taken as local it would give x = 5
    // - 6 = -1, since a stands at x = 5 and is turned by 180 degrees.
    SceneObject& b = Scenes().Instantiate(*unit, {6, 0, 6}, glm::quat(1, 0, 0, 0), &a.GetTransform());
    EXPECT_NE(a.InstanceId(), b.InstanceId());
    EXPECT_EQ(a.Name(), "Unit");
    EXPECT_NEAR(a.GetTransform().Forward().z, -1.0f, 1e-5f);
    EXPECT_EQ(b.GetTransform().Parent(), &a.GetTransform());
    EXPECT_NEAR(b.GetTransform().Position().x, 6.0f, 1e-5f);
    // A reference within a copy is bound to that copy's own Body.
    EXPECT_EQ(a.GetComponent<test::Probe>()->target.Get(), &a.GetTransform().Find("Body")->GetSceneObject());
}

}  // namespace
}  // namespace hm::engine
