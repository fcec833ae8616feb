/*
 * Brings up the app-events service once and completes a shared source when it is ready.
 * ActivateAsync makes the source, then the instance, whose constructor either goes on at once or
 * asks the service to initialize. Both ways meet in OnPenniganInitialized, which completes the
 * source.
 */
#include "services/pennigan/PenniganEvents.h"

#include "platform/tasks/Scheduler.h"
#include "services/outside/DevicePrefs.h"
#include "services/outside/OutsideServices.h"

namespace Brindlewick::Modules::Pennigan {

namespace {
// The service may answer on another thread.
std::function<void()> OnMainThread(std::function<void()> action) {
    return [action = std::move(action)] { hm::tasks::Scheduler::MainThread().Post(action); };
}

// Held by pointer so that ResetForTests can drop it: a completed source cannot be used again, and
// the next activation needs a fresh one.
std::unique_ptr<hm::tasks::CompletionSource<>>& TcsSlot() {
    static std::unique_ptr<hm::tasks::CompletionSource<>> tcs;
    return tcs;
}
}  // namespace

hm::tasks::CompletionSource<>& PenniganEvents::ActivationTcs() {
    auto& slot = TcsSlot();
    if (!slot) slot = std::make_unique<hm::tasks::CompletionSource<>>();
    return *slot;
}

hm::tasks::Task<> PenniganEvents::ActivateAsync() {
    if (!instance) {
        // The source exists before the instance, so an answer inside the constructor completes it.
        ActivationTcs();
        instance.reset(new PenniganEvents());
    }
    return ActivationTcs().Task();
}

PenniganEvents::PenniganEvents() {
    auto& service = OutsideServices::AppEvents();
    if (service.IsInitialized()) {
        // Called directly, since `instance` is still null until this constructor returns. The
        // callback below can look it up because it is posted and runs later.
        OnPenniganInitialized();
    } else {
        // Through the instance, not `this`: a late answer after a test reset finds none.
        service.Initialize(OnMainThread([] {
            if (instance) instance->OnPenniganInitialized();
        }));
    }
}

void PenniganEvents::OnPenniganInitialized() {
    auto& service = OutsideServices::AppEvents();
    service.ActivateApp();
    if (!DevicePrefs::HasKey(kFirstStartReportedKey)) {
        // Stored before the event is logged, so a later start finds the key and does not log it
        // again.
        DevicePrefs::SetInt(kFirstStartReportedKey, 1);
        service.LogAppEvent("FirstStart");
    }
    // A repeated answer from the service finds the source already completed, and this then does
    // nothing.
    ActivationTcs().TrySetResult();
}

void PenniganEvents::OnApplicationPause(bool paused) {
    if (paused) return;
    auto& service = OutsideServices::AppEvents();
    if (service.IsInitialized()) {
        service.ActivateApp();
    } else {
        service.Initialize(OnMainThread([] { OutsideServices::AppEvents().ActivateApp(); }));
    }
}

void PenniganEvents::ResetForTests() {
    instance.reset();
    TcsSlot().reset();
}

}  // namespace Brindlewick::Modules::Pennigan
