/*
 * Warms the scene object pools over several frames, as a coroutine that runs entry by entry.
 * ReadSettings only records template names and counts; Initialize resolves each name to a
 * template, takes the copies and then returns them. One stopwatch is shared by the taking and
 * returning phases and restarts after each wait within the loops, so it measures only the work
 * since then.
 */
#include "foundation/preload/PreloadSceneObjectPool.h"

#include "foundation/install/ScriptableReferences.h"
#include "foundation/install/Stopwatch.h"
#include "foundation/pools/SceneObjectPool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/Ref.h"
#include "platform/tasks/Scheduler.h"

namespace Brindlewick::Modules::PreloadUI {

using hm::engine::Ref;
using hm::engine::SceneObject;
using Velloran::Pools::SceneObjectPool;

namespace {

constexpr glm::vec3 kParkingPosition{999.0f, 999.0f, 999.0f};
// glm::quat takes w first, so this is the rotation that turns nothing.
constexpr glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

void PreloadSceneObjectPool::Install(Velloran::Install::InstallContext&) {}

hm::tasks::Task<> PreloadSceneObjectPool::Initialize(Velloran::Install::InitializationContext&) {
    co_await hm::tasks::Yield();
    int spawned = 0;
    Velloran::Install::Stopwatch stopwatch;
    // Refs rather than pointers, since a copy may be destroyed while the coroutine waits, and
    // Destroy can then see that it is gone.
    std::vector<Ref<SceneObject>> work;
    for (PreloadEntry& entry : preloadEntries_) {
        // A template set in code wins over the name, and a loaded one is kept in the entry.
        if (!entry.prefab && !entry.prefabName.empty())
            entry.prefab = hm::engine::Engine::Instance().GetAssets().Load<hm::engine::SceneTemplate>(entry.prefabName);
        // All copies of an entry stay out until the last is taken. Returning each at once would
        // make the pool hand the same copy out again, leaving one idle copy instead of `count`.
        for (int i = 0; i < entry.count; ++i) {
            work.emplace_back(&SceneObjectPool::Instantiate(entry.prefab, kParkingPosition, kIdentity, nullptr));
            // The count is compared before it is raised: with a limit of 20, the 21st copy sees 20
            // and triggers the wait.
            if (spawned++ >= maxPerFrame_ || stopwatch.ElapsedMilliseconds() > kFrameBudgetMs) {
                co_await hm::tasks::Yield();
                spawned = 0;
                stopwatch.Restart();
            }
        }
        co_await hm::tasks::Yield();
        stopwatch.Restart();
        for (const Ref<SceneObject>& copy : work) {
            SceneObjectPool::Destroy(copy, true);
            if (stopwatch.ElapsedMilliseconds() > kFrameBudgetMs) {
                co_await hm::tasks::Yield();
                stopwatch.Restart();
            }
        }
        // Without this the next entry would give these copies back a second time.
        work.clear();
    }
}

void PreloadSceneObjectPool::ReadSettings(hm::engine::AssetReader& reader) {
    maxPerFrame_ = reader.Int("maxPerFrame", kDefaultMaxPerFrame);
    preloadEntries_.clear();
    for (const hm::engine::AssetReader& entry : reader.Objects("preloadEntries")) {
        PreloadEntry loaded;
        // A null prefab stays empty and fails in the pool, as an unset template would.
        if (!entry.Raw("prefab").is_null()) loaded.prefabName = entry.String("prefab");
        loaded.count = entry.Int("count");
        preloadEntries_.push_back(std::move(loaded));
    }
    dependencies_ = Velloran::Install::ReadReferences<Velloran::Install::ScriptableModule>(reader, "dependencies");
    order_ = reader.Int("order", Velloran::Install::ModuleOrder::LowPriority);
}

}  // namespace Brindlewick::Modules::PreloadUI
