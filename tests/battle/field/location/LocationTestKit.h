/*
 * Builds small towns for tests in code instead of loading a shipped scene. Element writes a
 * template document into the engine's assets and loads it back, Control makes a sized root object,
 * and Reference hangs a placed child below a parent and points it at such a template. The three
 * share the one bench and its engine, so what they return is of use only while the fixture lives.
 * Running counters keep the names of templates and control roots apart within a test.
 */
#pragma once
// Location generator tests: the battle bench's engine (no battle systems unless asked), controls
// and references made in code, and element templates served from memory.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "battle/field/location/LocationControl.h"
#include "battle/field/location/LocationGeneratorElement.h"
#include "platform/core/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneTemplate.h"
#include "platform/engine/scene/Transform.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::Scripts::LocationGenerator::testing {

// A clock that moves on by `step` seconds at every read.
class SteppingClock final : public hm::core::ITimeSource {
public:
    explicit SteppingClock(double step) : step_(step) {}
    // Returns the time from before the step is added: with a step of 0.5 the reads give 0, 0.5,
    // 1.0. The method is const in the interface, so now_ has to be mutable.
    double Seconds() const override {
        const double now = now_;
        now_ += step_;
        return now;
    }

private:
    double step_;
    mutable double now_ = 0.0;
};

class LocationTest : public ::testing::Test {
protected:
    using Bench = BWK::Hollowmere::ECS::Code::Simulation::Testing::BattleBench;

    // Without an argument the bench gets an empty list of systems; a derived fixture that needs
    // systems passes their factories here.
    explicit LocationTest(std::vector<Bench::SystemFactory> systems = {}) : bench({.systems = std::move(systems)}) {}

    hm::engine::SceneManager& Scenes() { return bench.GetEngine().Scenes(); }

    // A template of one element of `width` x `height` cells; `children` are object entries below it.
    std::shared_ptr<const hm::engine::SceneTemplate> Element(int width, int height, Rotation rotationOverride = Rotation::Auto,
                                                             int humansMin = 0, int humansMax = 0,
                                                             nlohmann::json children = nlohmann::json::array()) {
        // Indexed by the integer value of Rotation, so the names must stay in the order of its
        // enumerators, and a new enumerator needs an entry here.
        static const char* const kNames[] = {"Auto", "Top", "Right", "Bottom", "Left"};
        // The counter goes up first, so the names run test/Element1, test/Element2, and no call
        // loads the document of an earlier one.
        const std::string name = "test/Element" + std::to_string(++elements_);
        nlohmann::json element = {{"type", "LocationGeneratorElement"}, {"width", width}, {"height", height},
                                  {"humansMinCount", humansMin}, {"humansMaxCount", humansMax},
                                  {"rotationOverride", kNames[static_cast<int>(rotationOverride)]}};
        // The document has to be added before the Load below, which finds it by the same name.
        bench.GetEngine().GetAssets().AddDocument(
            name, {{"kind", "template"}, {"name", "Element" + std::to_string(elements_)},
                   {"components", nlohmann::json::array({element})}, {"children", std::move(children)}});
        return bench.GetEngine().GetAssets().Load<hm::engine::SceneTemplate>(name);
    }

    LocationControl& Control(int width, int height) {
        hm::engine::SceneObject& root = Scenes().CreateObject("Town " + std::to_string(++controls_));
        LocationControl& control = root.AddComponent<LocationControl>();
        control.SetSize(width, height);
        return control;
    }

    LocationGeneratorElementReference& Reference(hm::engine::SceneObject& parent, const std::string& name, glm::vec3 at,
                                                 std::shared_ptr<const hm::engine::SceneTemplate> element,
                                                 Rotation rotation = Rotation::Auto) {
        hm::engine::SceneObject& object = Scenes().CreateObject(name, &parent.GetTransform());
        object.GetTransform().SetPosition(at);
        auto& reference = object.AddComponent<LocationGeneratorElementReference>();
        reference.Setup(std::move(element));
        reference.SetRotation(rotation);
        return reference;
    }
    // Same as above with the control's own object as the parent, so the reference becomes a direct
    // child of the control root.
    LocationGeneratorElementReference& Reference(LocationControl& control, const std::string& name, glm::vec3 at,
                                                 std::shared_ptr<const hm::engine::SceneTemplate> element,
                                                 Rotation rotation = Rotation::Auto) {
        return Reference(control.GetSceneObject(), name, at, std::move(element), rotation);
    }

    Bench bench;

private:
    int elements_ = 0;
    int controls_ = 0;
};

}  // namespace BWK::Hollowmere::Scripts::LocationGenerator::testing
