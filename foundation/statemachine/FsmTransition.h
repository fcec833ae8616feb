#pragma once
// The two kinds of transition callback of the entity state machine (Fsm.h).
//
// - FsmTransition<TEvent, TState>: gets the event component and returns the value of the next
//   state; the machine then removes the old state and the event, sets the returned state and
//   calls its change callback.
// - FsmTransitionCustom<TEvent>: gets the event component and the entity and sets whatever next
//   state it chooses on the entity itself; the machine then removes the old state and the event.

#include <functional>

#include "platform/ecs/Entity.h"

namespace Skerrow::StateMachine {

template <class TEvent, class TState>
using FsmTransition = std::function<TState(TEvent&)>;

template <class TEvent>
using FsmTransitionCustom = std::function<void(TEvent&, hm::ecs::Entity)>;

}  // namespace Skerrow::StateMachine
