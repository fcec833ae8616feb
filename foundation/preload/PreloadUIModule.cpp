/*
 * Warms the view loader by calling it once per listed view, in list order, from a coroutine that
 * gives up the frame when its time budget is spent. The loader must be set before Initialize
 * reaches the first view.
 */
#include "foundation/preload/PreloadUIModule.h"

#include "foundation/install/ScriptableReferences.h"
#include "foundation/install/Stopwatch.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/Scheduler.h"
#include "platform/ui/views/TemplateLibrary.h"

namespace Brindlewick::Modules::PreloadUI {

using Velloran::Install::Stopwatch;

void PreloadUIModule::SetTemplateLibrary(hm::ui::TemplateLibrary& library) {
    // The lambda holds a reference, and the template returned by Get is dropped because only the
    // library's caching matters here.
    viewLoader_ = [&library](const std::string& view) { (void)library.Get(view); };
}

void PreloadUIModule::Install(Velloran::Install::InstallContext&) {}

hm::tasks::Task<> PreloadUIModule::Initialize(Velloran::Install::InitializationContext&) {
    Stopwatch frame;
    Stopwatch total;
    int frames = 0;
    for (const std::string& view : views_) {
        // Checked inside the loop, so an empty view list succeeds without a loader.
        if (!viewLoader_)
            throw hm::core::InvalidOperationException("[UI PRELOAD] No view loader is set to load '" + view + "'");
        viewLoader_(view);
        // Measured after a view is loaded, so one slow view can overrun the budget but each frame
        // makes progress.
        if (frame.ElapsedMilliseconds() >= kFrameBudgetMs) {
            co_await hm::tasks::Yield();
            frame.Restart();
            // Counts waits, so a list that fits into the first frame logs 0.
            ++frames;
        }
    }
    hm::core::Log::Info("[UI PRELOAD] All preloaded in " + std::to_string(total.ElapsedMilliseconds()) + "ms (" +
                        std::to_string(frames) + " frames)");
}

void PreloadUIModule::ReadSettings(hm::engine::AssetReader& reader) {
    views_ = reader.Strings("views");
    dependencies_ = Velloran::Install::ReadReferences<Velloran::Install::ScriptableModule>(reader, "dependencies");
    order_ = reader.Int("order", Velloran::Install::ModuleOrder::LongBackgroundTask);
}

}  // namespace Brindlewick::Modules::PreloadUI
