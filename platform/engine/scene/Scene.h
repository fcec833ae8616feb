#pragma once
// A scene: a named set of root objects. Loaded scenes are live: their active objects get
// component callbacks. Scenes are made, loaded and unloaded by the SceneManager; hold a
// `SceneHandle` (not a pointer) across frames and look the scene up when needed.

#include <memory>
#include <string>
#include <vector>

namespace hm::engine {

class SceneObject;
class Lifecycle;

struct SceneHandle {
    int id = 0;
    bool IsValid() const { return id != 0; }
    friend bool operator==(SceneHandle a, SceneHandle b) { return a.id == b.id; }
};

class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    SceneHandle Handle() const { return handle_; }
    const std::string& Name() const { return name_; }
    // The asset the scene was loaded from ("scenes/City_Standard"); empty for a made scene.
    const std::string& AssetName() const { return assetName_; }
    bool IsLoaded() const { return lifecycle_ != nullptr; }

    std::vector<SceneObject*> GetRootObjects() const;
    size_t RootCount() const { return roots_.size(); }
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }

private:
    friend class SceneManager;
    friend class SceneObject;
    friend class Transform;
    friend class Lifecycle;

    Scene(SceneHandle handle, std::string name, std::string assetName);
    void AddRoot(std::unique_ptr<SceneObject> root);
    std::unique_ptr<SceneObject> DetachRoot(SceneObject& root);

    SceneHandle handle_;
    std::string name_;
    std::string assetName_;
    Lifecycle* lifecycle_ = nullptr;  // set while loaded
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace hm::engine
