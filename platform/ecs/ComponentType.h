#pragma once
// Run-time descriptions of component types: a small dense id per C++ type, its size and the
// operations the world needs to move and destroy values it holds as raw bytes.
//
// Any movable type can be a component. An empty, default-constructible type is a tag: it takes
// no storage, only membership. A type that declares
//   static constexpr bool kBesideArchetypes = true;
// is kept beside the archetypes as tags are, its value stored by entity index: for data that
// comes and goes on many entities in many combinations (states, events, short effects), whose
// coming and going then makes no archetype and moves no row. Ids are handed out on first use,
// process-wide, and never reused.

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace hm::ecs {

using ComponentTypeId = uint32_t;

struct ComponentTypeInfo {
    ComponentTypeId id = 0;
    size_t size = 0;   // bytes per value; 0 for tags
    size_t align = 1;
    bool trivial = false;  // trivially copyable and destructible: moved with memcpy, never destroyed
    bool beside = false;   // stored beside the archetypes (kBesideArchetypes)
    std::string name;      // full C++ name, e.g. "hm::ecs::Foo"
    void (*moveConstruct)(void* to, void* from) = nullptr;  // placement-move `from` into raw `to`
    void (*moveAssign)(void* to, void* from) = nullptr;
    void (*destroy)(void* value) = nullptr;
};

template <class T>
inline constexpr bool kIsTag = std::is_empty_v<T> && std::is_default_constructible_v<T>;

template <class T>
inline constexpr bool kIsBeside = !kIsTag<T> && requires { requires T::kBesideArchetypes; };

// Tags and beside types: no part of an archetype; filters test them by entity index.
inline bool OutsideArchetypes(const ComponentTypeInfo& info) { return info.size == 0 || info.beside; }

namespace detail {

ComponentTypeId RegisterComponentType(ComponentTypeInfo info);

template <class T>
std::string_view RawTypeName() {
    // "std::string_view hm::ecs::detail::RawTypeName() [with T = X; ...]"
    std::string_view pretty = __PRETTY_FUNCTION__;
    const std::string_view key = "T = ";
    size_t begin = pretty.find(key);
    if (begin == std::string_view::npos) return pretty;
    begin += key.size();
    size_t end = pretty.find_first_of(";]", begin);
    return pretty.substr(begin, end - begin);
}

template <class T>
ComponentTypeInfo MakeTypeInfo() {
    static_assert(std::is_move_constructible_v<T>, "a component must be movable");
    static_assert(!std::is_reference_v<T> && !std::is_const_v<T>, "a component is a plain value type");
    ComponentTypeInfo info;
    info.name = std::string(RawTypeName<T>());
    if constexpr (kIsTag<T>) {
        info.size = 0;
        info.trivial = true;
    } else {
        info.size = sizeof(T);
        info.align = alignof(T);
        info.trivial = std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>;
        info.moveConstruct = [](void* to, void* from) { ::new (to) T(std::move(*static_cast<T*>(from))); };
        info.moveAssign = [](void* to, void* from) {
            if constexpr (std::is_move_assignable_v<T>) {
                *static_cast<T*>(to) = std::move(*static_cast<T*>(from));
            } else {
                static_cast<T*>(to)->~T();
                ::new (to) T(std::move(*static_cast<T*>(from)));
            }
        };
        info.destroy = [](void* value) { static_cast<T*>(value)->~T(); };
        if constexpr (kIsBeside<T>) {
            static_assert(std::is_default_constructible_v<T> && std::is_move_assignable_v<T>,
                          "a component kept beside the archetypes is default-constructible and assignable");
            info.beside = true;
        }
    }
    return info;
}

}  // namespace detail

// The id of component type T; registers it on first call (thread-safe).
template <class T>
ComponentTypeId ComponentId() {
    static const ComponentTypeId id = detail::RegisterComponentType(detail::MakeTypeInfo<T>());
    return id;
}

// The description of a registered type. Ids come from ComponentId<T>(); the reference stays valid.
const ComponentTypeInfo& ComponentType(ComponentTypeId id);

// How many component types are registered so far.
ComponentTypeId ComponentTypeCount();

// The full C++ name of T, e.g. "BWK::Hollowmere::ECS::Code::StoreItemDefComponent".
template <class T>
std::string TypeName() {
    return std::string(detail::RawTypeName<T>());
}

// The name without its namespaces and enclosing classes: "StoreItemDefComponent"; template
// arguments are kept as written ("StateProcessed<Idle>" keeps the argument's full name).
std::string ShortTypeName(std::string_view fullName);

template <class T>
std::string ShortTypeName() {
    return ShortTypeName(detail::RawTypeName<T>());
}

}  // namespace hm::ecs
