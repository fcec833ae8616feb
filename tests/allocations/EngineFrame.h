#pragma once
// A headless engine frame over a battle's worth of units whose components are data only (a unit
// figure, a health bar on a child, a game-side tag) beside a few objects that update every frame,
// shared by the steady-frame allocation test and the engine benchmark. Once started, a frame
// walks only the updating objects and allocates nothing.

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/WorldBar.h"

namespace hm::test::frames {

struct EngineFrame {
    class UnitTag : public hm::engine::Component {
    public:
        int kind = 0;
    };
    class Mover : public hm::engine::Component {
    public:
        long long* updates = nullptr;

    protected:
        void Update() override { ++*updates; }
    };

    std::unique_ptr<hm::engine::Engine> engine =
        std::make_unique<hm::engine::Engine>(hm::engine::EngineOptions{}, std::make_unique<hm::engine::HeadlessBackend>());
    long long updates = 0;  // every Mover's Update

    EngineFrame(int units, int movers) {
        using namespace hm::engine;
        for (int i = 0; i < units; ++i) {
            SceneObject& unit = engine->Scenes().CreateObject("Unit");
            unit.AddComponent<Renderer>().SetShape(Renderer::Shape::Figure);
            unit.AddComponent<UnitTag>().kind = i % 3;
            engine->Scenes().CreateObject("Health", &unit.GetTransform()).AddComponent<WorldBar>();
        }
        for (int i = 0; i < movers; ++i) engine->Scenes().CreateObject("Mover").AddComponent<Mover>().updates = &updates;
        engine->RunFrame();  // starts them all
        engine->RunFrame();
    }
    void Frame() { engine->RunFrame(); }
};

}  // namespace hm::test::frames
