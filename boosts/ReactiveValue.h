#pragma once
// What the boost registrations accept as a reactive level or key: a reactive handle (an atom, a
// computed value) whose `Value()` is a tracked read of exactly the value type. The handle is
// copied into the boost's amount, so it must share its value with the original (Atom and
// Computed do).

#include <concepts>
#include <type_traits>

namespace BWK::Hollowmere::ECS::Code::Boosts {

template <class T, class TValue>
concept ReactiveValueOf = std::copy_constructible<T> && requires(const T& reactive) {
    { reactive.Value() } -> std::convertible_to<TValue>;
    requires std::same_as<std::remove_cvref_t<decltype(reactive.Value())>, TValue>;
};

}  // namespace BWK::Hollowmere::ECS::Code::Boosts
