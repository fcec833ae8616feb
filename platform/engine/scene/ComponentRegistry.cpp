/*
 * Keeps one factory per type name and stamps what a factory makes with the key it was found under,
 * which is why Component::TypeName then reports the registered name.
 */
#include "platform/engine/scene/ComponentRegistry.h"

#include "platform/core/Exceptions.h"

namespace hm::engine {

void ComponentRegistry::Register(std::string typeName, Factory factory) {
    if (typeName.empty() || !factory) throw core::ArgumentException("A component type needs a name and a factory");
    // Checked first because emplace would silently keep the old factory and drop the new one.
    if (factories_.contains(typeName))
        throw core::InvalidOperationException("Component type '" + typeName + "' is already registered");
    factories_.emplace(std::move(typeName), std::move(factory));
}

bool ComponentRegistry::Contains(std::string_view typeName) const { return factories_.find(typeName) != factories_.end(); }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
    auto it = factories_.find(typeName);
    if (it == factories_.end()) return nullptr;
    std::unique_ptr<Component> component = it->second();
    // A factory may return null; that is passed on, and ObjectBuilder reports it like an unknown
    // type.
    if (component) component->typeName_ = it->first;
    return component;
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : factories_) names.push_back(name);
    return names;
}

}  // namespace hm::engine
