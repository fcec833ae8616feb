/*
 * Builds a table of named start-up functions, each tagged with its load phase, and moves the rows
 * into the hook list it is given. Building the table runs none of the functions.
 */
#include "publisher/core/PublisherLoadHooks.h"

#include "publisher/SDK.h"
#include "publisher/ads/Ads.h"
#include "publisher/ads/pelliver/PelliverMediator.h"
#include "publisher/attribution/CorvellTracker.h"
#include "publisher/core/native/MainThreadDispatcher.h"
#include "publisher/core/native/NativeAlertMessages.h"
#include "publisher/core/native/VantorThread.h"
#include "publisher/core/registration/RuntimeInitPrioritizer.h"
#include "publisher/core/time/TimeKeeper.h"

namespace Quenmark {

std::vector<PublisherLoadHook> PublisherLoadHooks() {
    using Phase = hm::engine::LoadHookPhase;
    // The lambdas capture nothing and call static functions, so a row stays valid however long the
    // hook list keeps it.
    return {
        {Phase::BeforeFirstScene, "VantorThread.Capture", [] { VantorThread::Capture(); }},
        {Phase::BeforeFirstScene, "CorvellTracker.Start", [] { CorvellTracker::Start(); }},
        {Phase::AfterFirstScene, "VantorMainThread._initialize", [] { VantorMainThread::_initialize(); }},
        {Phase::AfterFirstScene, "NativeAlertMessages.CheckForInstance",
         [] { NativeAlertMessages::CheckForInstance(); }},
        {Phase::AfterFirstScene, "MainThreadDispatcher.Setup", [] { MainThreadDispatcher::Setup(); }},
        {Phase::AfterFirstScene, "SDK.StartSDK", [] { SDK::StartSDK(); }},
        {Phase::AfterFirstScene, "RuntimeInitPrioritizer.Setup", [] { RuntimeInitPrioritizer::Setup(); }},
        {Phase::AfterFirstScene, "TimeKeeper.Reset", [] { TimeKeeper::Reset(); }},
        {Phase::AfterFirstScene, "Ads.Setup", [] { Ads::Setup(); }},
        {Phase::AfterFirstScene, "PelliverMediator.InsertMediator", [] { PelliverMediator::InsertMediator(); }},
    };
}

void RegisterPublisherLoadHooks(hm::engine::LoadHooks& hooks) {
    // The table is a fresh temporary that lives until the loop ends, so its names and functions
    // can be moved out. With a shared table, a second registration would find rows already moved
    // from.
    for (PublisherLoadHook& hook : PublisherLoadHooks())
        hooks.Add(hook.phase, std::move(hook.name), std::move(hook.run));
}

}  // namespace Quenmark
