#pragma once
// A headless engine over the engine's test assets (tests/data/engine), with a `Probe` component
// that writes "label:Callback" lines into the fixture's log, for tests of callback order.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/scene/ComponentReader.h"

namespace hm::engine::test {

class Probe : public Component {
public:
    explicit Probe(std::vector<std::string>* log) : log_(log) {}

    std::string label = "probe";
    std::string throwIn;           // a callback name that throws
    Ref<SceneObject> target;       // from the "target" field
    std::function<void(Probe&)> onUpdate;
    // Runs after every callback is logged ("Awake", "OnEnable" ...), to change the scene from inside one.
    std::function<void(Probe&, std::string_view callback)> onCallback;

    void Load(ComponentReader& reader) override {
        label = reader.String("label", label);
        throwIn = reader.String("throwIn", "");
        reader.ObjectRef("target", [this](SceneObject& o) { target = &o; });
    }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnMouseDown() override { Note("OnMouseDown"); }
    void OnMouseUp() override { Note("OnMouseUp"); }
    void OnMouseUpAsButton() override { Note("OnMouseUpAsButton"); }

private:
    void Note(const char* callback) {
        log_->push_back(label + ":" + callback);
        if (throwIn == callback) throw std::runtime_error(label + " fails in " + callback);
        // A copy: the handler may destroy this probe.
        if (auto handler = onCallback) handler(*this, callback);
    }
    std::vector<std::string>* log_;
};

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        EngineOptions options;
        options.assetsDir = std::string(HM_TEST_DATA_DIR) + "/engine";
        engine = std::make_unique<Engine>(std::move(options), std::make_unique<HeadlessBackend>());
        engine->Components().Register("Probe", [this] { return std::make_unique<Probe>(&log); });
    }

    SceneManager& Scenes() { return engine->Scenes(); }
    Probe& AddProbe(SceneObject& object, const std::string& label) {
        auto probe = std::make_unique<Probe>(&log);
        probe->label = label;  // before AddComponent, which runs Awake at once on a live object
        return static_cast<Probe&>(object.AddComponent(std::move(probe)));
    }
    // Runs frames until the operation is done (at most `limit`); returns the frames it took.
    int Await(const SceneOperation& operation, int limit = 20) {
        int frames = 0;
        while (!operation.IsDone() && frames < limit) {
            engine->RunFrame();
            ++frames;
        }
        return frames;
    }
    // The log lines since the last call.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    std::unique_ptr<Engine> engine;
};

}  // namespace hm::engine::test
