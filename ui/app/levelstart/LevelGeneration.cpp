/*
 * Turns a loaded scene's root objects into a playable level inside one coroutine: it picks out the
 * control root and the installers, builds the world in time slices, bakes the mesh, switches the
 * installers on and sends the timings to analytics. The report is filled along the way, and its
 * slice and bake times decide whether interstitials are turned off before the closing event goes
 * out. Scene objects are held through Ref and looked up again with Get after a wait, since they
 * can go away while the task is suspended.
 */
#include "ui/app/levelstart/LevelGeneration.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/field/installer/UnitSystemsInstaller.h"
#include "battle/field/location/LocationControl.h"
#include "foundation/ecs/SceneInstaller.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/tasks/Scheduler.h"
#include "services/advertising/AdvertisingModule.h"
#include "services/analytics/AnalyticsModule.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

using Brindlewick::Modules::Analytics::AnalyticsArg;
using Brindlewick::Modules::Analytics::AnalyticsArgArray;
using Brindlewick::Modules::Analytics::MakeArgs;
using Scripts::LocationGenerator::LocationControl;

constexpr const char* kTag = "StartLevelFlowState";

// Milliseconds since `start`, rounded: a clock that moves by whole milliseconds reads them exactly.
std::int64_t Milliseconds(const hm::core::ITimeSource& clock, double start) {
    // A difference of 0.0196 s gives 19.6 and rounds to 20, which already fills a slice;
    // truncating would give 19.
    return std::llround((clock.Seconds() - start) * 1000.0);
}

// Fills only the hooks left empty, so a caller can replace one and keep the rest; afterwards
// Generate calls each function without a check. The clock is not set here: Generate resolves its
// null itself.
void FillDefaults(LevelGenerationHooks& hooks) {
    if (!hooks.worldSteps)
        hooks.worldSteps = [](LocationControl& control) {
            // std::function needs a copyable target; through the shared_ptr, copies of the step
            // function all advance the same sequence.
            auto steps = std::make_shared<Scripts::LocationGenerator::LocationWorldSequence>(control.UpdateWorldAsync(false));
            return std::function<bool()>([steps] { return steps->MoveNext(); });
        };
    if (!hooks.bake) hooks.bake = [](LocationControl& control) { control.BakeMesh(); };
    if (!hooks.disableInterstitials)
        hooks.disableInterstitials = [] {
            Brindlewick::Modules::Advertising::AdvertisingModule::Instance().Advertisement().DisableInterstitialsForever();
        };
    if (!hooks.send)
        hooks.send = [](const std::string& name, AnalyticsArgArray args) {
            Brindlewick::Modules::Analytics::AnalyticsModule::Instance().Analytics().Send(name, std::move(args));
        };
}

}  // namespace

// Needs both the name and a component: an object called "[Installer] Units" with neither installer
// component is passed over.
bool LevelGeneration::IsInstaller(const hm::engine::SceneObject& object) {
    return object.Name().starts_with(kInstallerPrefix) &&
           (object.GetComponent<Skerrow::ECS::SceneInstaller>() != nullptr ||
            object.GetComponent<ECS::Code::Simulation::UnitSystemsInstaller>() != nullptr);
}

// Parameters are taken by value so that they live in the coroutine's frame: GenerateLevel returns
// the task while its own locals are ending.
hm::tasks::Task<LevelGenerationReport> LevelGeneration::Generate(ECS::Code::Locations::LocationDefComponent row,
                                                                 std::string sceneName,
                                                                 std::vector<hm::engine::Ref<hm::engine::SceneObject>> roots,
                                                                 hm::reactive::Lifetime lifetime, LevelGenerationHooks hooks) {
    FillDefaults(hooks);
    // The process's real clock, so a run that steps real time by frames slices by frames too.
    const hm::core::ITimeSource& clock = hooks.clock ? *hooks.clock : hm::core::Clocks::Real();
    LevelGenerationReport report;
    co_await hm::tasks::Yield(lifetime);

    const std::string controlRootName = row.GetControlRootName();
    const std::int32_t level = row.Level();
    hm::engine::Ref<LocationControl> control;
    std::vector<hm::engine::Ref<hm::engine::SceneObject>> installers;
    for (const auto& ref : roots) {
        hm::engine::SceneObject* root = ref.Get();
        // A root may have been destroyed during the frame waited above.
        if (root == nullptr) continue;
        if (!control && root->Name() == controlRootName)
            if (auto* found = root->GetComponent<LocationControl>()) control = found;
        // Not an alternative to the control check: an object that passes both tests is used as
        // both.
        if (IsInstaller(*root)) installers.emplace_back(root);
    }
    co_await hm::tasks::Yield(lifetime);

    // The task completes normally here, with controlFound false and zero figures, so a caller that
    // has to know must read the report.
    if (!control) {
        hm::core::Log::Error(kTag, "Failed to find control root '" + controlRootName + "' at level " + std::to_string(level));
        co_return report;
    }
    report.controlFound = true;
    control->GetSceneObject().SetActive(true);
    {
        std::function<bool()> nextStep = hooks.worldSteps(*control);
        double sliceStart = clock.Seconds();
        // The work happens inside the call, and a step is never cut short, so a slice can run over
        // its budget. With steps of 8 ms the slice reads 8, 16, then 24: the third step ends it,
        // frames becomes 1 and maxFrameTime 24. A sequence that ends within a slice leaves that
        // slice out of both figures.
        while (nextStep()) {
            const std::int64_t elapsed = Milliseconds(clock, sliceStart);
            if (elapsed < kSliceMilliseconds) continue;
            report.frames += 1;
            report.maxFrameTime = std::max(report.maxFrameTime, elapsed);
            co_await hm::tasks::Yield(lifetime);
            // Restarted after the wait, so the time between frames is not counted as generation
            // work.
            sliceStart = clock.Seconds();
        }
    }
    co_await hm::tasks::Yield(lifetime);

    {
        const double bakeStart = clock.Seconds();
        // The control root can disappear during the waits; the bake is then skipped and the task
        // goes on.
        if (LocationControl* live = control.Get()) hooks.bake(*live);
        report.bakeTime = Milliseconds(clock, bakeStart);
    }
    co_await hm::tasks::Yield(lifetime);

    if (installers.empty()) hm::core::Log::Error(kTag, "No installers found at '" + sceneName + "'");
    for (const auto& ref : installers) {
        hm::engine::SceneObject* installer = ref.Get();
        if (installer == nullptr) continue;
        // Switching an active installer off first makes the activation below a real change from
        // inactive to active.
        if (installer->ActiveSelf()) {
            hm::core::Log::Error(kTag, "All installers in scene '" + sceneName + "' must be inactive!");
            installer->SetActive(false);
        }
        installer->SetActive(true);
        report.installers += 1;
    }
    co_await hm::tasks::Yield(lifetime);

    // Strictly more than the limit: 500 ms passes, 501 ms does not. The longest single slice
    // counts, not the sum, so 30 slices of 25 ms stay below it although they add up to 750 ms.
    if (report.maxFrameTime > kSlowMilliseconds || report.bakeTime > kSlowMilliseconds) {
        hooks.disableInterstitials();
        hooks.send("disable_interstitials", MakeArgs({AnalyticsArg("reason", "slow_level_creation")}));
    }
    hooks.send("level_create", MakeArgs({AnalyticsArg("frames", static_cast<std::int32_t>(report.frames)),
                                         AnalyticsArg("max_frame_time", report.maxFrameTime),
                                         AnalyticsArg("bake_time", report.bakeTime)}));
    co_return report;
}

}  // namespace BWK::Hollowmere::UI::Code
