#pragma once
// Filter helpers every game system uses: singleton views, and the three filters of the
// added-removed-current pattern with which a system follows a state component.

#include "foundation/ecs/SingletonFilter.h"

namespace Skerrow {

struct SkerrowExtensions {
    // A singleton view over the world's entities that carry T.
    template <class T>
    static SingletonFilter<T> FilterSingleton(hm::ecs::World& world) {
        return SingletonFilter<T>(world.With<T>().Build());
    }

    // An untyped singleton view over `filter`.
    static SingletonFilter<> Singleton(hm::ecs::Filter& filter) { return SingletonFilter<>(filter); }

    // A system keeps its own marker TStateComponent beside the watched TComponent:
    //   added   = filter with TComponent, without TStateComponent (just gained: react, add the marker)
    //   removed = filter without TComponent, with TStateComponent (just lost: react, drop the marker)
    //   result  = filter with both (ongoing work)
    // Adding and removing the marker is the caller's job.
    template <class TComponent, class TStateComponent>
    static hm::ecs::Filter& ReactiveWith(hm::ecs::Filter& filter, hm::ecs::Filter*& added, hm::ecs::Filter*& removed) {
        added = &filter.With<TComponent>().template Without<TStateComponent>().Build();
        removed = &filter.Without<TComponent>().template With<TStateComponent>().Build();
        return filter.With<TComponent, TStateComponent>().Build();
    }
};

}  // namespace Skerrow
