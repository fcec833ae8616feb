#pragma once
// The fluent description of one state of an Fsm (see Fsm.h); every method returns the builder.

#include <utility>

#include "foundation/statemachine/FsmTransition.h"

namespace Skerrow::StateMachine {

class Fsm;

template <class TState>
class FsmStateBuilder {
public:
    explicit FsmStateBuilder(Fsm& fsm) : fsm(&fsm) {}

    // Enter actions run in the order added, also across builders of the same state.
    template <class F>
    FsmStateBuilder& OnEnter(F&& callback) {
        fsm->template RegisterStateEnterCallback<TState>(std::forward<F>(callback));
        return *this;
    }
    template <class F>
    FsmStateBuilder& OnExit(F&& callback) {
        fsm->template RegisterStateExitCallback<TState>(std::forward<F>(callback));
        return *this;
    }
    // From TState on TEvent to the state the callback returns. Registering a pair twice makes
    // two transitions; the second finds the event consumed and does nothing.
    template <class TEvent, class TNextState>
    FsmStateBuilder& Transition(FsmTransition<TEvent, TNextState> transition) {
        fsm->template RegisterTransition<TState, TEvent, TNextState>(std::move(transition));
        return *this;
    }
    // From TState on TEvent; the callback sets the next state itself.
    template <class TEvent>
    FsmStateBuilder& Transition(FsmTransitionCustom<TEvent> transition) {
        fsm->template RegisterTransition<TState, TEvent>(std::move(transition));
        return *this;
    }

private:
    Fsm* fsm;
};

}  // namespace Skerrow::StateMachine
