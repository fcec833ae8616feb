/*
 * Drives a preloader that copies templates into object pools over several frames and checks how
 * the work is spread. The fixture starts the initialization, runs engine frames until the task
 * ends, and reports how many PoolID components appeared in each frame. The tests compare that list
 * with the count limit, the time budget and the entries, then look into the pool or at the task's
 * fault. Time passes without real waiting: a component moves a manual clock when it wakes.
 */
#include "foundation/preload/PreloadSceneObjectPool.h"

#include <gtest/gtest.h>

#include "foundation/install/FoundationModules.h"
#include "foundation/install/InitializationContext.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "tests/foundation/EngineFrames.h"
#include "tests/support/MemoryAssets.h"

namespace Brindlewick::Modules::PreloadUI {
namespace {

using Velloran::Pools::PoolID;
using Velloran::Pools::SceneObjectPool;

// Takes 30 ms of real time to wake, so two copies overrun a frame's budget.
class SlowAwake : public hm::engine::Component {
public:
    explicit SlowAwake(hm::core::ManualClock& clock) : clock_(clock) {}

protected:
    void Awake() override { clock_.Advance(0.030); }

private:
    hm::core::ManualClock& clock_;
};

PreloadSceneObjectPool::PreloadEntry Entry(std::shared_ptr<const hm::engine::SceneTemplate> prefab, int count) {
    PreloadSceneObjectPool::PreloadEntry entry;
    entry.prefab = std::move(prefab);
    entry.count = count;
    return entry;
}

class Preload : public Velloran::testing::EngineFrames {
protected:
    Preload() {
        engine->Components().Register("SlowAwake", [this] { return std::make_unique<SlowAwake>(realClock); });
    }

    // Copies made so far, frame by frame, until the initialization is done.
    std::vector<size_t> CopiesPerFrame(PreloadSceneObjectPool& module) {
        // The task is kept in the fixture so that a test can still ask for its outcome after this
        // returns.
        task = module.Initialize(context);
        std::vector<size_t> made;
        size_t before = Copies();
        // The limit of 20 frames keeps a stuck initialization from hanging the run; the test's
        // check on the task then fails instead.
        for (int i = 0; i < 20 && !task.IsCompleted(); ++i) {
            Frame();
            // Stores the growth during one frame, not the total: totals of 21, 42, 50 and 50 give
            // 21, 21, 8 and 0.
            made.push_back(Copies() - before);
            before = Copies();
        }
        return made;
    }
    size_t Copies() const { return engine->Scenes().FindObjectsOfType<PoolID>(true).size(); }

    // Declared before the task, so it is destroyed after the task that was started with it.
    Velloran::Install::InitializationContext context;
    hm::tasks::Task<> task;
};

TEST_F(Preload, FiftyCopiesComeInFramesOf21And21And8AndEndIdleInThePool) {
    auto bone = Template("Bone");
    PreloadSceneObjectPool module(20, {Entry(bone, 50)});
    // The first frame ends the initial wait; the last gives everything back.
    EXPECT_EQ(CopiesPerFrame(module), (std::vector<size_t>{21, 21, 8, 0}));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    Velloran::Pools::Pool& pool = SceneObjectPool::GetPool(bone);
    EXPECT_EQ(pool.IdleCount(), 50u);
    // Idle copies are parked as children of the pool's own object and switched off.
    EXPECT_FALSE(pool.GetSceneObject().GetTransform().GetChild(0).GetSceneObject().ActiveSelf());
}

TEST_F(Preload, ARunOverFiftyMillisecondsWaitsForTheNextFrame) {
    PreloadSceneObjectPool module(20, {Entry(Template("SlowToBuild"), 5)});
    // One copy takes 30 ms and leaves room for another; the second brings the frame to 60 ms, over
    // the 50 ms budget. Five copies therefore come as 2, 2 and 1, well below the count limit.
    EXPECT_EQ(CopiesPerFrame(module), (std::vector<size_t>{2, 2, 1, 0}));
}

TEST_F(Preload, EntryWithNoCopiesStillCostsAFrame) {
    PreloadSceneObjectPool module(20, {Entry(Template("Bone"), 0), Entry(Template("Bullet"), 1)});
    EXPECT_EQ(CopiesPerFrame(module), (std::vector<size_t>{0, 1, 0}));
}

TEST_F(Preload, NullTemplateFailsWithThePoolsArgumentError) {
    PreloadSceneObjectPool module(20, {Entry(nullptr, 1)});
    // The counts don't matter here; the call just runs the task to its end.
    CopiesPerFrame(module);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), hm::core::ArgumentNullException);
}

TEST_F(Preload, EntriesNameTemplateAssets) {
    Velloran::Install::RegisterFoundationModules();
    const auto documents = hm::test::MemoryAssets(
        {{"modules/Preload",
          {{"type", "PreloadSceneObjectPool"},
           {"maxPerFrame", 5},
           {"preloadEntries", {{{"prefab", "templates/Bullet"}, {"count", 3}}}}}}});
    auto assets = Velloran::Install::ScriptableAssetSet::Create(*documents);
    auto module = assets->TryLoad<PreloadSceneObjectPool>("modules/Preload");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->Order(), Velloran::Install::ModuleOrder::LowPriority);
    EXPECT_EQ(module->MaxPerFrame(), 5);
    CopiesPerFrame(*module);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    // The pool is looked up through the fixture's template, so this also shows that the asset path
    // in the entry leads to the same pool.
    EXPECT_EQ(SceneObjectPool::GetPool(Template("Bullet")).IdleCount(), 3u);
}

}  // namespace
}  // namespace Brindlewick::Modules::PreloadUI
