#pragma once
// Maps the component type names used in scene and template assets ("Camera", "BoxCollider" ...)
// to factories. The engine registers its own components; each later layer registers its types
// (once, at start-up) before loading scenes that use them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene/Component.h"

namespace hm::engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    // Throws core::InvalidOperationException when the name is taken.
    void Register(std::string typeName, Factory factory);
    template <class T>
    void Register(std::string typeName) {
        Register(std::move(typeName), [] {
            auto component = std::make_unique<T>();
            FrameCallbacks::Mark(*component);
            return component;
        });
    }

    bool Contains(std::string_view typeName) const;
    // A new component of the type, with its type name set; nullptr for an unknown name.
    std::unique_ptr<Component> Create(std::string_view typeName) const;
    std::vector<std::string> TypeNames() const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace hm::engine
