#pragma once
// Finds or makes the one scene component of a kind that lives for the run.
//
//   SessionController& controller = SceneBehaviourExtension::GetSceneBehaviour<SessionController>();
//
// A live component of type T in the loaded scenes (the persistent one included) is returned;
// without one, a scene object named after the type ("SessionController") is made with the
// component and kept across scene loads. Needs the running engine. Main thread only.

#include <string>
#include <typeinfo>

#include "platform/engine/Engine.h"

namespace Quenmark {

struct SceneBehaviourExtension {
    template <class T>
    static T& GetSceneBehaviour() {
        hm::engine::SceneManager& scenes = hm::engine::Engine::Instance().Scenes();
        if (T* found = scenes.FindObjectOfType<T>()) return *found;
        hm::engine::SceneObject& object = scenes.CreateObject(TypeName(typeid(T)));
        T& component = object.AddComponent<T>();
        scenes.DontDestroyOnLoad(object);
        return component;
    }

    // The type's own name without its namespaces ("Quenmark::SessionController" -> "SessionController").
    static std::string TypeName(const std::type_info& type);
};

}  // namespace Quenmark
