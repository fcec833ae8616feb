// The scene installer: its systems, found by asset name, run in the default world while its
// object is active; a bad name adds nothing and says which.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/ecs/SceneInstaller.h"
#include "foundation/install/MainInstallerPreload.h"
#include "foundation/install/ModuleRegistry.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/scene/SceneManager.h"
#include "tests/support/MemoryAssets.h"

namespace Skerrow::ECS {
namespace {

// The registry creates the systems from their type names, so the tests have no pointer to them to
// read results from. They write to this one list instead, which lives as long as the process and
// is cleared at each point where a test starts to count afresh.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Being both an asset and an ECS initializer lets it be created from a document and then run by a
// world. Name() is the last part of the asset name, so "systems/Rows" writes "Rows.awake".
class TracedInitializer final : public Velloran::Install::ScriptableAsset, public hm::ecs::Initializer {
public:
    void OnAwake() override { Trace().push_back(Name() + ".awake"); }
    void Dispose() override { Trace().push_back(Name() + ".dispose"); }
};

// The update counterpart. One line is written per update, so the trace shows how often and in
// which order the systems ran.
class TracedSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    void OnUpdate(float) override { Trace().push_back(Name() + ".update"); }
    void Dispose() override { Trace().push_back(Name() + ".dispose"); }
};

// Holds an engine without a display and a set of three system assets. Tests add the installer
// through Install and then step the default world by hand.
class SceneInstallerTest : public ::testing::Test {
protected:
    SceneInstallerTest() : engine(hm::engine::EngineOptions{}, std::make_unique<hm::engine::HeadlessBackend>()) {
        // Both types are registered before the asset set is made, so that the "type" names in the
        // documents can be resolved.
        Velloran::Install::ModuleRegistry::Register<TracedInitializer>("TracedInitializer");
        Velloran::Install::ModuleRegistry::Register<TracedSystem>("TracedSystem");
        documents = hm::test::MemoryAssets({
            {"systems/Rows", {{"type", "TracedInitializer"}}},
            {"systems/First", {{"type", "TracedSystem"}}},
            {"systems/Second", {{"type", "TracedSystem"}}},
        });
        assets = Velloran::Install::ScriptableAssetSet::Create(*documents);
        // The list outlives a test, so entries left by an earlier one are dropped here.
        Trace().clear();
    }
    ~SceneInstallerTest() override {
        // The default world, the preload and the registry are shared by the process and would leak
        // into the next test. This body runs before the members are destroyed, so the engine and
        // its scene objects still exist during the resets.
        hm::ecs::World::ResetDefault();
        Velloran::Install::MainInstallerPreload::ResetForTests();
        Velloran::Install::ModuleRegistry::ResetForTests();
    }

    // Puts a configured installer on a new active object. The object owns the installer, so the
    // returned reference is good until the object is destroyed.
    SceneInstaller& Install(std::vector<std::string> initializers, std::vector<std::string> updateSystems,
                            bool withAssets = true) {
        auto installer = std::make_unique<SceneInstaller>();
        // The fields and the asset set are filled in before AddComponent, because adding the
        // component to an active object installs at once: the tests read Group() right after this
        // call.
        installer->order = 100;
        installer->initializers = std::move(initializers);
        installer->updateSystems = std::move(updateSystems);
        if (withAssets) installer->SetAssets(assets);
        object = &engine.Scenes().CreateObject("Logic");
        return static_cast<SceneInstaller&>(object->AddComponent(std::move(installer)));
    }

    // Declared first, so it captures log messages from before the engine is made until after it is
    // destroyed.
    hm::core::ScopedLogCapture log;
    hm::engine::Engine engine;
    std::unique_ptr<hm::engine::Assets> documents;
    std::shared_ptr<Velloran::Install::ScriptableAssetSet> assets;
    hm::engine::SceneObject* object = nullptr;
};

TEST_F(SceneInstallerTest, ItsSystemsRunInListOrderWhileItsObjectIsActive) {
    // The names are given as Second, First, the reverse of the documents, to show that this list
    // sets the order.
    SceneInstaller& installer = Install({"systems/Rows"}, {"systems/Second", "systems/First"});
    ASSERT_NE(installer.Group(), nullptr);
    EXPECT_EQ(installer.Group()->Order(), 100);
    hm::ecs::World::Default().Update(0.1f);
    hm::ecs::World::Default().Update(0.1f);
    // Two updates give two rounds of the update systems but a single awake of the initializer.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Rows.awake", "Second.update", "First.update", "Second.update",
                                                 "First.update"}));

    Trace().clear();
    object->SetActive(false);
    EXPECT_EQ(installer.Group(), nullptr);
    hm::ecs::World::Default().Update(0.1f);
    // Update systems are disposed in list order, and the initializer goes after them, so what it
    // set up outlasts the systems that may use it.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Second.dispose", "First.dispose", "Rows.dispose"}))
        << "nothing runs once disabled";

    Trace().clear();
    // Enabling builds a new group, so the initializer awakes a second time before the updates
    // start.
    object->SetActive(true);
    hm::ecs::World::Default().Update(0.1f);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Rows.awake", "Second.update", "First.update"})) << "added anew";
}

TEST_F(SceneInstallerTest, ABadNameAddsNothingAndSaysWhichFieldAndAsset) {
    struct Case {
        std::vector<std::string> initializers;
        std::vector<std::string> updateSystems;
        bool withAssets;
        const char* says;
    };
    // The first case has two good names next to the missing one: a single bad name cancels the
    // whole group. The next two name an existing asset of the wrong kind for the field.
    const Case cases[] = {
        {{"systems/Rows"}, {"systems/First", "systems/Missing"}, true, "updateSystems: no asset 'systems/Missing'"},
        {{"systems/First"}, {}, true, "initializers: 'systems/First' (a TracedSystem) is not an initializer"},
        {{}, {"systems/Rows"}, true, "updateSystems: 'systems/Rows' (a TracedInitializer) is not an update system"},
        // Without a set of its own it looks in the run's (the engine's assets here).
        {{"systems/Rows"}, {}, false, "initializers: no asset 'systems/Rows'"},
    };
    for (const Case& c : cases) {
        log.Sink().Clear();
        // Counted after the sink is cleared, so a larger count later proves that this installer
        // logged something and that the last record is its own.
        const size_t before = log->Records().size();
        SceneInstaller& installer = Install(c.initializers, c.updateSystems, c.withAssets);
        EXPECT_EQ(installer.Group(), nullptr) << c.says;
        ASSERT_GT(log->Records().size(), before) << c.says;
        const std::string& message = log->Records().back().message;
        EXPECT_NE(message.find("[SceneInstaller] 'Logic'"), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        Trace().clear();
        hm::ecs::World::Default().Update(0.1f);
        EXPECT_TRUE(Trace().empty()) << c.says << ": nothing of it runs";
        // Removes this case's object at once, so the next case starts without an installer left
        // from this one.
        engine.Scenes().DestroyImmediate(*object);
    }
}

}  // namespace
}  // namespace Skerrow::ECS
