/*
 * Builds detached object trees from asset entries. Each entry becomes an object, fresh or from a
 * nested template, then gets its placement, components and children in that order. Object
 * references met while components load are queued in the builder and bound by ResolveReferences
 * once the tree stands. Each nested template has a builder of its own, so its references are
 * settled before the outer tree goes on.
 */
#include "platform/engine/scene/ObjectBuilder.h"

#include "platform/engine/assets/AssetException.h"
#include "platform/engine/assets/Assets.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/ComponentRegistry.h"
#include "platform/engine/scene/Layers.h"
#include "platform/engine/scene/SceneTemplate.h"

namespace hm::engine {
namespace {

// A template that includes itself would recurse for ever.
constexpr int kMaxTemplateDepth = 16;

// "Units/Knight" gives "Knight"; a name without a slash comes back whole.
std::string LastSegment(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

void ComponentReader::ObjectRef(std::string_view key, std::function<void(SceneObject&)> bind) {
    if (!Has(key)) return;
    const std::string path = String(key);
    // Queued, not bound, because the target may be a child or sibling that has not been built yet.
    // `bind` may hold a reference into the component being loaded, so that component must outlive
    // the queue entry.
    builder_.pending_.push_back({*this, std::string(key), path, std::move(bind)});
}

ObjectBuilder::ObjectBuilder(const ComponentRegistry& registry, const Layers& layers, Assets& assets, int depth)
    : registry_(registry), layers_(layers), assets_(assets), depth_(depth) {}

std::unique_ptr<SceneObject> ObjectBuilder::BuildObject(const AssetReader& entry, const std::string& defaultName) {
    std::unique_ptr<SceneObject> object;
    if (entry.Has("template")) {
        const auto source = entry.Asset<SceneTemplate>("template");
        if (depth_ >= kMaxTemplateDepth) entry.Fail("template", "templates nest too deeply (does one include itself?)");
        // A separate builder has its own pending list, so paths inside the template resolve
        // against the template's root and not the outer one. The depth passed on grows by one per
        // level and stops a template that includes itself.
        ObjectBuilder inner(registry_, layers_, assets_, depth_ + 1);
        object = inner.BuildTemplate(*source);
        if (entry.Has("name")) object->SetName(entry.String("name"));
    } else {
        object = SceneObject::CreateDetached(defaultName.empty() ? entry.String("name")
                                                                 : entry.String("name", defaultName));
    }
    // Applied after the template is built, so keys present in this entry override the template's
    // values and absent ones leave them alone. Components and children are added to those the
    // template brought.
    ReadPlacement(entry, *object);
    AddComponents(entry, *object);
    for (const AssetReader& child : entry.Objects("children")) object->AttachChild(BuildObject(child));
    return object;
}

std::unique_ptr<SceneObject> ObjectBuilder::BuildTemplate(const SceneTemplate& source) {
    AssetReader reader(source.Name(), source.Document(), &assets_);
    reader.Skip("kind");
    std::unique_ptr<SceneObject> root = BuildObject(reader, LastSegment(source.Name()));
    ResolveReferences({root.get()}, true);
    // The check must follow the build, since it relies on the fields having been read. The flag is
    // set only after it passes, so a template that fails is checked again next time, while later
    // builds of a good one skip the cost.
    if (!source.fieldsChecked_) {
        reader.CheckAllFieldsRead();
        source.fieldsChecked_ = true;
    }
    return root;
}

void ObjectBuilder::ReadPlacement(const AssetReader& entry, SceneObject& object) const {
    if (entry.Has("active")) object.activeSelf_ = entry.Bool("active");
    if (entry.Has("layer")) {
        // The raw JSON value is looked at because a layer may be a name or a number; both end as
        // an index in 0..31.
        const nlohmann::json& layer = entry.Json().at("layer");
        int index = -1;
        if (layer.is_string()) {
            index = layers_.NameToLayer(entry.String("layer"));
            if (index < 0) entry.Fail("layer", "no layer is named '" + layer.get<std::string>() + "'");
        } else {
            index = entry.Int("layer");
            if (index < 0 || index >= Layers::kCount) entry.Fail("layer", "layer must be 0..31 or a layer name");
        }
        object.layer_ = index;
    }
    if (entry.Has("tag")) object.SetTag(entry.String("tag"));
    Transform& t = object.GetTransform();
    if (entry.Has("position")) t.SetLocalPosition(entry.Vec3("position"));
    if (entry.Has("rotation")) t.SetLocalRotation(entry.Rotation("rotation", t.LocalRotation()));
    if (entry.Has("scale")) t.SetLocalScale(entry.Vec3("scale"));
}

void ObjectBuilder::AddComponents(const AssetReader& entry, SceneObject& object) {
    for (const AssetReader& fields : entry.Objects("components")) {
        const std::string type = fields.String("type");
        std::unique_ptr<Component> component = registry_.Create(type);
        if (!component) fields.Fail("type", "unknown component type '" + type + "'");
        // Written straight to the field: the component has no object yet, so there is nobody to
        // notify.
        component->enabled_ = fields.Bool("enabled", true);
        ComponentReader reader(fields, *this);
        try {
            // Load runs before the component is attached. If it throws, the unique_ptr frees the
            // component and the object never holds a half-read one.
            component->Load(reader);
        } catch (const AssetException&) {
            // Passed through unchanged, since it is already an asset error; other exceptions are
            // reworded below to name the component type.
            throw;
        } catch (const std::exception& error) {
            fields.FailHere(std::string("the ") + type + " cannot take these fields: " + error.what());
        }
        object.AddComponent(std::move(component));
    }
}

void ObjectBuilder::ResolveReferences(const std::vector<SceneObject*>& roots, bool templateRoot) {
    // Taken out of the member first, so the builder's queue is empty again even if a reference
    // below fails.
    std::vector<PendingRef> pending = std::move(pending_);
    pending_.clear();
    for (PendingRef& ref : pending) {
        SceneObject* target = nullptr;
        if (templateRoot) {
            if (!roots.empty()) {
                Transform* t = ref.path.empty() || ref.path == "." ? &roots.front()->GetTransform()
                                                                   : roots.front()->GetTransform().Find(ref.path);
                target = t ? &t->GetSceneObject() : nullptr;
            }
        } else {
            // In a scene "Units/Knight/Sword" looks for a root named "Units", then for
            // "Knight/Sword" below it. Without a slash the whole path is the root's name.
            const size_t slash = ref.path.find('/');
            const std::string rootName = ref.path.substr(0, slash);
            for (SceneObject* root : roots) {
                // Roots may share a name: the search goes on past one that lacks the rest of the
                // path, and the first that has it wins.
                if (root->Name() != rootName) continue;
                Transform* t = slash == std::string::npos ? &root->GetTransform()
                                                          : root->GetTransform().Find(ref.path.substr(slash + 1));
                if (t) {
                    target = &t->GetSceneObject();
                    break;
                }
            }
        }
        if (!target) ref.reader.Fail(ref.key, "no object at path '" + ref.path + "'");
        ref.bind(*target);
    }
}

}  // namespace hm::engine
