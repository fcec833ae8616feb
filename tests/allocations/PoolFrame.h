#pragma once
// A warm pool of a small template ("Bullet" with a child "Trail"), shared by the steady-frame
// allocation test and the pool benchmark: a copy is taken under a holder object and given back,
// as a gun fires and its bullet lands. While an idle copy is available that allocates nothing.

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "foundation/pools/SceneObjectPool.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "tests/support/TempDir.h"

namespace hm::test::frames {

struct PoolFrame {
    static constexpr glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

    TempDir dir{"hm-pool-frame"};
    std::unique_ptr<hm::engine::Engine> engine;
    std::shared_ptr<const hm::engine::SceneTemplate> bullet;
    hm::engine::SceneObject* holder = nullptr;
    bool deactivate = false;

    // `idle` copies wait in the pool; copies are given back deactivated or left active.
    PoolFrame(int idle, bool deactivateOnReturn) : deactivate(deactivateOnReturn) {
        using Velloran::Pools::SceneObjectPool;
        hm::core::Log::SetErrorsOnly(true);
        std::filesystem::create_directories(dir / "templates");
        std::ofstream(dir / "templates/Bullet.json")
            << R"({"kind": "template", "name": "Bullet", "children": [{"name": "Trail"}]})";
        hm::engine::EngineOptions options;
        options.assetsDir = dir.Path();
        engine =
            std::make_unique<hm::engine::Engine>(std::move(options), std::make_unique<hm::engine::HeadlessBackend>());
        bullet = engine->GetAssets().Load<hm::engine::SceneTemplate>("templates/Bullet");
        std::vector<hm::engine::Ref<hm::engine::SceneObject>> copies;
        for (int i = 0; i < idle; ++i) copies.emplace_back(&SceneObjectPool::Instantiate(bullet, {}, kIdentity));
        for (auto& copy : copies) SceneObjectPool::Destroy(copy, false);
        holder = &engine->Scenes().CreateObject("Holder");
        GetAndReturn();  // once around, so every list on the way has its capacity
    }
    ~PoolFrame() {
        Velloran::Pools::SceneObjectPool::ResetForTests();
        engine.reset();
        hm::core::Log::Reset();
    }
    PoolFrame(const PoolFrame&) = delete;
    PoolFrame& operator=(const PoolFrame&) = delete;

    // Takes a copy under the holder and gives it back; returns the copy.
    hm::engine::SceneObject& GetAndReturn() {
        using Velloran::Pools::SceneObjectPool;
        hm::engine::SceneObject& copy =
            SceneObjectPool::Instantiate(bullet, {1, 0, 1}, kIdentity, &holder->GetTransform());
        SceneObjectPool::Destroy(copy, deactivate);
        return copy;
    }
};

}  // namespace hm::test::frames
