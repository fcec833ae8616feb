/*
 * Runs the installer under a real engine, so pause, resume, quit and asset loading reach it the
 * way the engine delivers them. The first call of MainInstaller::Instance() builds the installer,
 * so a test that wants its own root has to set it before that call. The events test then reads
 * what the modules wrote into their shared journal.
 */
#include "foundation/install/MainInstallerEvents.h"

#include <gtest/gtest.h>

#include "foundation/install/FoundationModules.h"
#include "platform/engine/scene/Scene.h"
#include "tests/foundation/EngineFrames.h"
#include "tests/foundation/install/InstallerFixture.h"

namespace Velloran::Install::testing {
namespace {

class InstallerUnderEngine : public Velloran::testing::EngineFrames {
protected:
    Journal journal;
    // Members are built in declaration order: both modules keep a pointer to the journal and Top
    // takes Base's address. Base has the higher order (1 against 0) and still comes first, because
    // Top depends on it.
    TestModule base{"Base", journal, 1};
    TestModule top{"Top", journal, 0, {&base}};
};

TEST_F(InstallerUnderEngine, ApplicationPauseAndQuitReachTheModules) {
    MainInstallerPreload::SetCompositionRoot(std::make_shared<ScriptableCompositionRoot>(
        InitializationMode::Parallel, std::vector<ScriptableModule*>{&top}));
    MainInstaller::Instance();
    hm::engine::SceneObject* events = Scenes().Find(MainInstallerEvents::kObjectName);
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->GetScene(), &Scenes().PersistentScene());

    // Installing and initializing have already written entries; only those of the application
    // events are compared.
    journal.clear();
    engine->GetApplication().SetPaused(true);
    engine->GetApplication().SetPaused(false);
    engine->GetApplication().NotifyQuitting();
    EXPECT_EQ(journal, (Journal{"pause:Base", "pause:Top", "resume:Base", "resume:Top", "quit:Base", "quit:Top"}));
}

TEST_F(InstallerUnderEngine, ResetInstallerHearsNothingMore) {
    MainInstallerPreload::SetCompositionRoot(std::make_shared<ScriptableCompositionRoot>(
        InitializationMode::Parallel, std::vector<ScriptableModule*>{&top}));
    MainInstaller::Instance();
    // The scheduler goes first, so that no coroutine is still waiting on the installer when it is
    // destroyed.
    hm::tasks::Scheduler::ResetForTests();
    MainInstaller::ResetForTests();
    journal.clear();
    engine->GetApplication().SetPaused(true);
    Frame();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Scenes().Find(MainInstallerEvents::kObjectName), nullptr);
}

TEST_F(InstallerUnderEngine, RootAndModulesAreReadFromTheEngineAssets) {
    RegisterFoundationModules();
    MainInstaller& installer = MainInstaller::Instance();
    ASSERT_NE(installer.CompositionRoot(), nullptr);
    EXPECT_EQ(installer.CompositionRoot()->GetInitializationMode(), InitializationMode::Sequenced);
    // The bound of 20 frames turns an initialization that never ends into a failed assertion
    // instead of a hang.
    for (int i = 0; i < 20 && !installer.InitializationTask().IsCompleted(); ++i) Frame();
    ASSERT_TRUE(installer.InitializationTask().IsCompletedSuccessfully());
    EXPECT_EQ(Pools::SceneObjectPool::GetPool(Template("Bullet")).IdleCount(), 12u);
    EXPECT_EQ(Pools::SceneObjectPool::GetPool(Template("Bone")).IdleCount(), 4u);
}

}  // namespace
}  // namespace Velloran::Install::testing
