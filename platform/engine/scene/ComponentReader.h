#pragma once
// What a component's `Load` reads its fields through: an AssetReader (strict, errors name the
// asset and the field) that can also bind references to other objects of the tree being built.
//
// A reference field holds a path of object names. In a template, the path is relative to the
// template's root ("" is the root itself, "Body/Sword" a descendant); in a scene, its first name
// is a root object of the scene. References are bound once the whole tree is built, before any
// callback runs; a path that leads nowhere fails the build with an error naming the field.

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/engine/assets/AssetReader.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace hm::engine {

class ObjectBuilder;

class ComponentReader : public AssetReader {
public:
    ComponentReader(const AssetReader& fields, ObjectBuilder& builder) : AssetReader(fields), builder_(builder) {}

    // Calls `bind` with the object the field names, when the field is present.
    void ObjectRef(std::string_view key, std::function<void(SceneObject&)> bind);

    // Sets `target` to the named object's component of type T (or T on that object's children).
    template <class T>
    void ComponentRef(std::string_view key, Ref<T>& target) {
        const AssetReader self = *this;
        const std::string field(key);
        ObjectRef(key, [self, field, &target](SceneObject& object) {
            T* found = object.GetComponentInChildren<T>(true);
            if (!found) self.Fail(field, "object '" + object.Path() + "' has no component of the wanted type");
            target = found;
        });
    }

private:
    ObjectBuilder& builder_;
};

}  // namespace hm::engine
