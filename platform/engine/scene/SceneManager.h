#pragma once
// The scenes and the objects in them.
//
// - Scenes are assets named "scenes/<Name>". `LoadSceneAsync` builds one over the following
//   frames (at most `ObjectsPerFrame` objects a frame, so progress moves) and then puts it in
//   place: in single mode every loaded scene is unloaded first and the new scene becomes the
//   active one (restarting Time's since-scene-load clock); in additive mode it joins the others
//   and the active scene stays. Operations run one after another in request order. A failed
//   load (missing or malformed asset, unknown component) leaves the loaded scenes as they were.
// - The active scene receives objects made by `CreateObject` and `Instantiate` without a parent.
//   One scene is always loaded: the manager starts with an empty one, and refuses to unload the
//   last.
// - Objects marked with `DontDestroyOnLoad` move to a scene of their own that no load replaces.
// - `Destroy` removes an object or component at the end of the frame (after OnDisable and
//   OnDestroy); `DestroyImmediate` at once.
// - `Find` and `FindObjectsOfType` search every loaded scene and the persistent one, in load
//   order, depth first; inactive objects only when asked.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Signal.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/SceneOperation.h"

namespace hm::engine {

class Assets;
class ComponentRegistry;
class Layers;
class Lifecycle;
class SceneTemplate;
class Time;

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    static constexpr const char* kScenesFolder = "scenes/";
    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
    static constexpr size_t kDefaultObjectsPerFrame = 256;

    SceneManager(Assets& assets, const ComponentRegistry& registry, const Layers& layers, Lifecycle& lifecycle,
                 Time& time);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // ---- scenes
    std::shared_ptr<SceneOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneOperation> UnloadSceneAsync(SceneHandle scene);
    // A new empty scene, loaded at once (additively).
    Scene& CreateScene(const std::string& name);

    Scene& GetActiveScene() const;
    // False (and nothing changes) when the handle names no loaded scene.
    bool SetActiveScene(SceneHandle scene);
    Scene* GetScene(SceneHandle scene) const;
    Scene* GetSceneByName(const std::string& name) const;
    // Loaded scenes in load order (the persistent scene is not among them).
    std::vector<Scene*> LoadedScenes() const;
    size_t SceneCount() const { return scenes_.size(); }
    Scene& PersistentScene() { return *persistent_; }

    size_t ObjectsPerFrame() const { return objectsPerFrame_; }
    void SetObjectsPerFrame(size_t count) { objectsPerFrame_ = count == 0 ? 1 : count; }

    core::Signal<Scene&, LoadSceneMode> SceneLoaded;
    // After the scene's objects are gone; the handle no longer resolves.
    core::Signal<SceneHandle, const std::string&> SceneUnloaded;
    core::Signal<SceneHandle, SceneHandle> ActiveSceneChanged;  // previous, new

    // ---- objects
    SceneObject& CreateObject(const std::string& name, Transform* parent = nullptr);
    // A copy of the template at its own placement, under `parent` (or a root of the active scene).
    SceneObject& Instantiate(const SceneTemplate& source, Transform* parent = nullptr);
    // A copy at the world `position` and `rotation`.
    SceneObject& Instantiate(const SceneTemplate& source, glm::vec3 position, glm::quat rotation,
                             Transform* parent = nullptr);
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);
    // Moves the object's root to the persistent scene.
    void DontDestroyOnLoad(SceneObject& object);

    SceneObject* Find(const std::string& name, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        VisitObjects(includeInactive, [&](SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitObjects(includeInactive, [&](SceneObject& o) {
            for (T* c : o.GetComponents<T>()) out.push_back(c);
            return true;
        });
        return out;
    }
    // Calls `visit` for each object until it returns false.
    void VisitObjects(bool includeInactive, const std::function<bool(SceneObject&)>& visit) const;

    // ---- frame loop
    // Advances the queued operations (the Update phase).
    void Step();
    // Unloads every scene, the persistent one too (engine shutdown).
    void UnloadEverything();

private:
    struct LoadJob;

    SceneHandle NextHandle() { return SceneHandle{++lastHandle_}; }
    void AdvanceLoad(SceneOperation& operation, LoadSceneMode mode, LoadJob& job);
    void Activate(SceneOperation& operation, LoadSceneMode mode, LoadJob& job);
    void RunUnload(SceneOperation& operation);
    void UnloadNow(Scene& scene);
    void SetActive(Scene& scene);
    SceneObject& Place(std::unique_ptr<SceneObject> object, Transform* parent);

    Assets& assets_;
    const ComponentRegistry& registry_;
    const Layers& layers_;
    Lifecycle& lifecycle_;
    Time& time_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    int lastHandle_ = 0;
    size_t objectsPerFrame_ = kDefaultObjectsPerFrame;
    struct Queued {
        std::shared_ptr<SceneOperation> operation;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::unique_ptr<LoadJob> job;
    };
    std::deque<Queued> queue_;
};

}  // namespace hm::engine
