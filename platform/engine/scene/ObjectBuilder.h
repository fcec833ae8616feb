#pragma once
// Builds detached scene objects from the object entries of scene and template assets:
//   { "name": "Gate", "active": true, "layer": "Walls" or 8, "tag": "",
//     "position": [x, y, z], "rotation": [pitch, yaw, roll] or [x, y, z, w], "scale": [x, y, z],
//     "template": "templates/Door",          (optional: start from a template, then apply this entry)
//     "components": [ { "type": "BoxCollider", "enabled": true, "size": [2, 3, 1] } ],
//     "children": [ ...object entries... ] }
// Positions, rotations and scales are local to the parent. Components come from the registry by
// "type" and read their own fields. Nothing built here gets callbacks until it joins a loaded
// scene. Every error is an AssetException naming the asset and the field.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/assets/AssetReader.h"
#include "platform/engine/scene/SceneObject.h"

namespace hm::engine {

class Assets;
class ComponentRegistry;
class Layers;
class SceneTemplate;

class ObjectBuilder {
public:
    ObjectBuilder(const ComponentRegistry& registry, const Layers& layers, Assets& assets, int depth = 0);

    // One object entry and everything below it. `defaultName` serves when the entry has no "name".
    std::unique_ptr<SceneObject> BuildObject(const AssetReader& entry, const std::string& defaultName = {});
    // A whole template, with its references bound inside it.
    std::unique_ptr<SceneObject> BuildTemplate(const SceneTemplate& source);
    // Binds the references read so far. In a scene, paths start at one of `roots`; for a template,
    // `roots` holds the template's root and paths start below it.
    void ResolveReferences(const std::vector<SceneObject*>& roots, bool templateRoot);

private:
    friend class ComponentReader;
    struct PendingRef {
        AssetReader reader;
        std::string key;
        std::string path;
        std::function<void(SceneObject&)> bind;
    };

    void ReadPlacement(const AssetReader& entry, SceneObject& object) const;
    void AddComponents(const AssetReader& entry, SceneObject& object);

    const ComponentRegistry& registry_;
    const Layers& layers_;
    Assets& assets_;
    int depth_;
    std::vector<PendingRef> pending_;
};

}  // namespace hm::engine
