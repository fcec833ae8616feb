#pragma once
// The once-per-frame step of the reactive graph.
//
// The frame loop calls `Recompute()` once per frame, after the frame-end delivery of events and
// variables and before the UI renders. It runs every reaction and reactive wait whose sources
// changed since the last call; each runs at most once per call, so a reaction sees at most one
// change per frame (with the newest values). A reaction dirtied again by a later reaction in
// the same call runs at the next call. Computed values never wait for this: they recompute on
// the next read.

#include <cstddef>

namespace hm::reactive {

void Recompute();

// Reactions and waits queued for the next Recompute().
size_t PendingCount();

// Test teardown: forgets queued work and disposes every reaction still alive.
void ResetForTests();

}  // namespace hm::reactive
