#include "platform/ecs/ComponentType.h"

#include <cassert>
#include <deque>
#include <mutex>

namespace hm::ecs {
namespace {

struct Registry {
    std::mutex mutex;
    std::deque<ComponentTypeInfo> types;  // a deque keeps references stable while it grows
};

Registry& TheRegistry() {
    // Never destroyed: worlds that end during exit still destroy their values through it.
    static auto* registry = new Registry();
    return *registry;
}

}  // namespace

namespace detail {

ComponentTypeId RegisterComponentType(ComponentTypeInfo info) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    info.id = static_cast<ComponentTypeId>(registry.types.size());
    registry.types.push_back(std::move(info));
    return registry.types.back().id;
}

}  // namespace detail

const ComponentTypeInfo& ComponentType(ComponentTypeId id) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    assert(id < registry.types.size() && "unknown component type id");
    return registry.types[id];
}

ComponentTypeId ComponentTypeCount() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return static_cast<ComponentTypeId>(registry.types.size());
}

std::string ShortTypeName(std::string_view fullName) {
    // Cut after the last "::" that is not inside template arguments.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < fullName.size(); ++i) {
        char c = fullName[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return std::string(fullName.substr(start));
}

}  // namespace hm::ecs
