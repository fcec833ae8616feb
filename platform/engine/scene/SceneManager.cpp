/*
 * Owns the loaded scenes and the persistent one, and tells the lifecycle when objects join or
 * leave them. Load and unload requests only enter a queue; Step works on the front one, and a load
 * stays there over several frames while its roots are built detached from any scene. Once all are
 * built and their references bound, they move into a new Scene and their callbacks start. Both
 * kinds of unload end in the same teardown. Callbacks can destroy other objects midway, so loops
 * that trigger them go over copied lists of Refs and check each before use.
 */
#include "platform/engine/scene/SceneManager.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/Assets.h"
#include "platform/engine/scene/Lifecycle.h"
#include "platform/engine/scene/ObjectBuilder.h"
#include "platform/engine/scene/SceneAsset.h"
#include "platform/engine/scene/SceneTemplate.h"

namespace hm::engine {
namespace {

// Subscribers that throw are logged under this tag and the others still run.
constexpr const char* kTag = "SceneManager";

constexpr float kBuiltProgress = 0.9f;  // what the build stage reports once every object exists

size_t CountTree(const SceneObject& object) {
    size_t n = 1;
    for (const auto& child : object.Children()) n += CountTree(*child);
    return n;
}

// Returns false only when `visit` asked to stop, which ends the whole walk. An inactive object
// returns true, so its siblings are still visited but nothing below it is; that is why testing
// ActiveSelf alone is enough.
bool VisitTree(SceneObject& object, bool includeInactive, const std::function<bool(SceneObject&)>& visit) {
    if (!includeInactive && !object.ActiveSelf()) return true;
    if (!visit(object)) return false;
    for (const auto& child : object.Children())
        if (!VisitTree(*child, includeInactive, visit)) return false;
    return true;
}

}  // namespace

// The state of one load between frames. It owns the roots until Activate moves them into a scene,
// so a failed load drops them without touching any scene. Members are destroyed in reverse order,
// which keeps the asset alive longer than the reader made from its document.
struct SceneManager::LoadJob {
    std::shared_ptr<const SceneAsset> asset;
    std::unique_ptr<AssetReader> reader;
    std::vector<AssetReader> entries;
    std::unique_ptr<ObjectBuilder> builder;
    std::vector<std::unique_ptr<SceneObject>> roots;
    size_t next = 0;
    size_t built = 0;
};

SceneManager::SceneManager(Assets& assets, const ComponentRegistry& registry, const Layers& layers,
                           Lifecycle& lifecycle, Time& time)
    : assets_(assets), registry_(registry), layers_(layers), lifecycle_(lifecycle), time_(time) {
    // Kept out of scenes_, so GetScene never finds its handle and it can be neither made active
    // nor unloaded by request. Plain `new` is used because Scene's constructor is private and open
    // to this class only as a friend.
    persistent_.reset(new Scene(NextHandle(), kPersistentSceneName, ""));
    persistent_->lifecycle_ = &lifecycle_;
    CreateScene("Untitled");
}

// Defined here because queue_ owns LoadJobs, whose type is complete only in this file.
SceneManager::~SceneManager() = default;

// ---- scenes

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    // Nothing is read yet: the asset is first loaded in Step, so a missing one fails the operation
    // instead of throwing here.
    auto operation = std::make_shared<SceneOperation>(SceneOperation::Kind::Load, name);
    queue_.push_back(Queued{operation, mode, std::make_unique<LoadJob>()});
    return operation;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(SceneHandle scene) {
    // The name is taken now for the operation, but the handle is looked up again when the unload
    // runs. A scene loaded by an earlier request in the queue therefore counts towards the
    // last-scene check.
    const Scene* s = GetScene(scene);
    auto operation = std::make_shared<SceneOperation>(SceneOperation::Kind::Unload, s ? s->Name() : "");
    operation->scene_ = scene;
    queue_.push_back(Queued{operation, LoadSceneMode::Additive, nullptr});
    return operation;
}

Scene& SceneManager::CreateScene(const std::string& name) {
    if (GetSceneByName(name))
        throw core::InvalidOperationException("A scene named '" + name + "' is already loaded");
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(NextHandle(), name, "")));
    Scene& scene = *scenes_.back();
    scene.lifecycle_ = &lifecycle_;
    // Only fills an empty slot, and raises no ActiveSceneChanged; otherwise the active scene
    // stays.
    if (!active_) active_ = &scene;
    return scene;
}

Scene& SceneManager::GetActiveScene() const { return *active_; }

bool SceneManager::SetActiveScene(SceneHandle handle) {
    Scene* scene = GetScene(handle);
    if (!scene) return false;
    SetActive(*scene);
    return true;
}

// `previous` goes out as the invalid handle (id 0) when there was no active scene, as after the
// active one has been unloaded.
void SceneManager::SetActive(Scene& scene) {
    if (active_ == &scene) return;
    const SceneHandle previous = active_ ? active_->Handle() : SceneHandle{};
    active_ = &scene;
    ActiveSceneChanged.InvokeIsolated(kTag, previous, scene.Handle());
}

Scene* SceneManager::GetScene(SceneHandle handle) const {
    if (!handle.IsValid()) return nullptr;
    for (const auto& s : scenes_)
        if (s->Handle() == handle) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    return out;
}

void SceneManager::Step() {
    while (!queue_.empty()) {
        // These references outlive requests queued by callbacks, because push_back on a deque
        // leaves references to its elements valid. Such requests run in this same Step if the
        // queue reaches them.
        Queued& front = queue_.front();
        SceneOperation& operation = *front.operation;
        if (operation.GetKind() == SceneOperation::Kind::Unload) {
            RunUnload(operation);
        } else {
            AdvanceLoad(operation, front.mode, *front.job);
            if (!operation.IsDone()) return;  // the rest of the build waits for the next frame
        }
        queue_.pop_front();
    }
}

// Does one frame's share of a load. Returning with the operation unfinished makes Step call again
// next frame with the same job; an error finishes it before any loaded scene has been touched, as
// Activate comes after the try block.
void SceneManager::AdvanceLoad(SceneOperation& operation, LoadSceneMode mode, LoadJob& job) {
    try {
        // True on the first call only; later frames go on with the same reader, entries and
        // builder.
        if (!job.asset) {
            job.asset = assets_.Load<SceneAsset>(kScenesFolder + operation.SceneName());
            job.reader = std::make_unique<AssetReader>(job.asset->Name(), job.asset->Document(), &assets_);
            job.reader->Skip("kind");
            job.entries = job.reader->Objects("objects");
            job.builder = std::make_unique<ObjectBuilder>(registry_, layers_, assets_);
        }
        size_t builtThisFrame = 0;
        // The limit is tested between root entries, and a root is built whole. With a limit of
        // 256, roots of 200 and 100 objects are both built in one frame, 300 in all, and the next
        // root waits.
        while (job.next < job.entries.size() && builtThisFrame < objectsPerFrame_) {
            job.roots.push_back(job.builder->BuildObject(job.entries[job.next++]));
            const size_t n = CountTree(*job.roots.back());
            builtThisFrame += n;
            job.built += n;
        }
        // At least 1, so an empty scene does not divide by zero. `built` is capped at the total
        // because templates can add objects that the scene's entries do not list. With 300 of 600
        // built, progress is 0.45.
        const size_t total = std::max<size_t>(job.asset->ObjectCount(), 1);
        operation.SetProgress(kBuiltProgress * static_cast<float>(std::min(job.built, total)) /
                              static_cast<float>(total));
        if (job.next < job.entries.size()) return;

        std::vector<SceneObject*> roots;
        for (const auto& r : job.roots) roots.push_back(r.get());
        // Waits for the last root, since a reference may lead to an object in any of them.
        job.builder->ResolveReferences(roots, false);
        job.reader->CheckAllFieldsRead();
    } catch (const std::exception& error) {
        core::Log::Error("SceneManager", "Cannot load scene '" + operation.SceneName() + "': " + error.what());
        job.roots.clear();
        operation.Finish(std::current_exception(), error.what());
        return;
    }
    Activate(operation, mode, job);
}

void SceneManager::Activate(SceneOperation& operation, LoadSceneMode mode, LoadJob& job) {
    if (mode == LoadSceneMode::Single) {
        // Unload first, so the old scenes' OnDestroy runs before the new scene's Awake.
        std::vector<Scene*> old = LoadedScenes();
        // Cleared first so that UnloadNow does not make each remaining old scene active in turn
        // and signal it.
        active_ = nullptr;
        for (Scene* s : old) UnloadNow(*s);
    }
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(NextHandle(), operation.SceneName(), job.asset->Name())));
    Scene& scene = *scenes_.back();
    operation.scene_ = scene.Handle();
    // The roots join while lifecycle_ is still null, so the scene does not count as loaded yet.
    // Subscribers to ActiveSceneChanged below already find the objects in place, before their
    // callbacks have started.
    for (auto& root : job.roots) scene.AddRoot(std::move(root));
    job.roots.clear();
    if (mode == LoadSceneMode::Single || !active_) {
        SetActive(scene);
        if (mode == LoadSceneMode::Single) time_.MarkSceneLoaded();
    }
    scene.lifecycle_ = &lifecycle_;
    std::vector<Ref<SceneObject>> roots;
    for (SceneObject* r : scene.GetRootObjects()) roots.emplace_back(r);
    // One root's callbacks may destroy another root or the scene itself, so both are checked again
    // on each pass. Inactive roots are left out.
    for (const auto& ref : roots)
        if (SceneObject* r = ref.Get(); r && r->ActiveSelf() && GetScene(operation.scene_))
            lifecycle_.ObjectActivated(*r);
    if (Scene* loaded = GetScene(operation.scene_)) SceneLoaded.InvokeIsolated(kTag, *loaded, mode);
    operation.Finish(nullptr, {});
}

void SceneManager::RunUnload(SceneOperation& operation) {
    Scene* scene = GetScene(operation.scene_);
    if (!scene) {
        const std::string message = "Cannot unload a scene that is not loaded";
        operation.Finish(std::make_exception_ptr(core::InvalidOperationException(message)), message);
        return;
    }
    if (scenes_.size() == 1) {
        const std::string message = "Cannot unload '" + scene->Name() + "': it is the last loaded scene";
        operation.Finish(std::make_exception_ptr(core::InvalidOperationException(message)), message);
        return;
    }
    UnloadNow(*scene);
    operation.Finish(nullptr, {});
}

// Destroys the objects while the scene is still live, then removes it from scenes_ before any
// signal, so subscribers can no longer find it by handle. Callers apply the last-scene rule
// themselves.
void SceneManager::UnloadNow(Scene& scene) {
    const SceneHandle handle = scene.Handle();
    const std::string name = scene.Name();
    std::vector<Ref<SceneObject>> roots;
    for (SceneObject* r : scene.GetRootObjects()) roots.emplace_back(r);
    for (const auto& ref : roots)
        if (SceneObject* r = ref.Get()) lifecycle_.DestroyNow(*r);
    scene.lifecycle_ = nullptr;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    // Keeps the Scene alive to the end of the function, past its removal from the list.
    std::unique_ptr<Scene> gone;
    if (it != scenes_.end()) {
        gone = std::move(*it);
        scenes_.erase(it);
    }
    if (active_ == &scene) {
        active_ = nullptr;
        // The earliest loaded scene that remains takes over. With none left, active_ stays null,
        // and GetActiveScene must not be called until a scene is added.
        if (!scenes_.empty()) SetActive(*scenes_.front());
    }
    SceneUnloaded.InvokeIsolated(kTag, handle, name);
}

// Skips the last-scene check that RunUnload makes. The persistent scene loses its objects last and
// itself stays, empty of the roots listed here.
void SceneManager::UnloadEverything() {
    queue_.clear();
    for (Scene* s : LoadedScenes()) UnloadNow(*s);
    std::vector<Ref<SceneObject>> roots;
    for (SceneObject* r : persistent_->GetRootObjects()) roots.emplace_back(r);
    for (const auto& ref : roots)
        if (SceneObject* r = ref.Get()) lifecycle_.DestroyNow(*r);
}

// ---- objects

SceneObject& SceneManager::Place(std::unique_ptr<SceneObject> object, Transform* parent) {
    // Moving the unique_ptr does not move the object, so this reference holds after ownership
    // passes on. Activation is left to the caller, which may still want to set the placement.
    SceneObject& ref = *object;
    if (parent)
        parent->GetSceneObject().AttachChild(std::move(object));
    else
        GetActiveScene().AddRoot(std::move(object));
    return ref;
}

SceneObject& SceneManager::CreateObject(const std::string& name, Transform* parent) {
    SceneObject& object = Place(SceneObject::CreateDetached(name), parent);
    if (object.LiveLifecycle() && object.ActiveInHierarchy()) lifecycle_.ObjectActivated(object);
    return object;
}

SceneObject& SceneManager::Instantiate(const SceneTemplate& source, Transform* parent) {
    ObjectBuilder builder(registry_, layers_, assets_);
    SceneObject& object = Place(builder.BuildTemplate(source), parent);
    if (object.LiveLifecycle() && object.ActiveInHierarchy()) lifecycle_.ObjectActivated(object);
    return object;
}

SceneObject& SceneManager::Instantiate(const SceneTemplate& source, glm::vec3 position, glm::quat rotation,
                                       Transform* parent) {
    ObjectBuilder builder(registry_, layers_, assets_);
    SceneObject& object = Place(builder.BuildTemplate(source), parent);
    // Set after placing, because a world position depends on the parent, and before activation, so
    // that the first callbacks see the final placement.
    object.GetTransform().SetPositionAndRotation(position, rotation);
    if (object.LiveLifecycle() && object.ActiveInHierarchy()) lifecycle_.ObjectActivated(object);
    return object;
}

void SceneManager::Destroy(SceneObject& object) { lifecycle_.RequestDestroy(object); }
void SceneManager::Destroy(Component& component) { lifecycle_.RequestDestroy(component); }
void SceneManager::DestroyImmediate(SceneObject& object) { lifecycle_.DestroyNow(object); }
void SceneManager::DestroyImmediate(Component& component) { lifecycle_.DestroyNow(component); }

void SceneManager::DontDestroyOnLoad(SceneObject& object) {
    SceneObject& root = object.GetTransform().Root().GetSceneObject();
    Scene* from = root.GetScene();
    if (!from || from == persistent_.get()) return;
    // Read before the move: a root that was already live must not be activated a second time in
    // the persistent scene.
    const bool wasLive = root.LiveLifecycle() && root.ActiveInHierarchy();
    // Holds the whole tree while it belongs to neither scene.
    std::unique_ptr<SceneObject> holder = from->DetachRoot(root);
    if (!holder) return;
    persistent_->AddRoot(std::move(holder));
    if (!wasLive && root.ActiveInHierarchy()) lifecycle_.ObjectActivated(root);
}

SceneObject* SceneManager::Find(const std::string& name, bool includeInactive) const {
    SceneObject* found = nullptr;
    VisitObjects(includeInactive, [&](SceneObject& o) {
        if (o.Name() == name) found = &o;
        return found == nullptr;
    });
    return found;
}

// `visit` must not add or remove roots, since the loops run directly over each scene's own list.
void SceneManager::VisitObjects(bool includeInactive, const std::function<bool(SceneObject&)>& visit) const {
    std::vector<const Scene*> order;
    for (const auto& s : scenes_) order.push_back(s.get());
    order.push_back(persistent_.get());
    for (const Scene* s : order)
        for (const auto& root : s->Roots())
            if (!VisitTree(*root, includeInactive, visit)) return;
}

}  // namespace hm::engine
