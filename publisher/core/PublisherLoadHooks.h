#pragma once
// The publisher layer's load-time hooks: the kit starts itself from these, with no game code.
//
//   RegisterPublisherLoadHooks(engine.StartUpHooks());   // before the first frame
//
// Before the first scene: the main thread's context is captured and the attribution tracker made. After it: the main-thread
// context is kept, the alert receiver "QuenmarkSDK" and the main-thread dispatcher are made,
// the kit starts (SDK.StartSDK), the start-up prioritizer is made, server time is asked for, and
// the ads facade and the ad-network mediator register their start-up actions.
// Within a phase they may run in any order.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/app/LoadHooks.h"

namespace Quenmark {

struct PublisherLoadHook {
    hm::engine::LoadHookPhase phase;
    std::string name;
    std::function<void()> run;
};

std::vector<PublisherLoadHook> PublisherLoadHooks();
void RegisterPublisherLoadHooks(hm::engine::LoadHooks& hooks);

}  // namespace Quenmark
