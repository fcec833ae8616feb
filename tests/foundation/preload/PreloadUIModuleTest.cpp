/*
 * Checks a module that loads a list of views ahead of time and spreads the work over frames by a
 * time budget. The fixture installs a manual clock as the real clock, so a fake loader decides
 * exactly how long a view takes. Initialize does its first share of work before it returns, and a
 * Step of the task fixture lets it go on. Views come either from a loader function or from a
 * template library, and errors end up in the returned task.
 */
#include "foundation/preload/PreloadUIModule.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "foundation/install/InitializationContext.h"
#include "platform/core/Log.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "tests/platform/tasks/TaskFixture.h"

namespace Brindlewick::Modules::PreloadUI {
namespace {

class PreloadViews : public hm::tasks::TaskFixture {
protected:
    void SetUp() override { hm::core::Clocks::SetReal(&clock); }
    void TearDown() override {
        // The base tears down first, while the manual clock is still installed; the reset then
        // drops the pointer to it before the fixture's member goes away.
        hm::tasks::TaskFixture::TearDown();
        hm::core::Clocks::Reset();
    }

    hm::core::ManualClock clock;
    Velloran::Install::InitializationContext context;
    std::vector<std::string> loaded;
};

TEST_F(PreloadViews, LoadsEveryViewInOrderWithinSixMillisecondsAFrame) {
    hm::core::ScopedLogCapture log;
    PreloadUIModule module({"A", "B", "C", "D", "E"});
    module.SetViewLoader([this](const std::string& view) {
        loaded.push_back(view);
        // At 4 ms a view, the first leaves the frame under 6 ms and the second takes it to 8 ms,
        // so two views fit in a frame.
        clock.Advance(0.004);
    });
    hm::tasks::Task<> task = module.Initialize(context);
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"})) << "8 ms used: wait for the next frame";
    Step();
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B", "C", "D"}));
    Step();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(loaded.size(), 5u);
    // Five views of 4 ms make 20 ms, and the frames counted are the two waits, not the three
    // bursts of loading.
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Info, "[UI PRELOAD] All preloaded in 20ms (2 frames)"));
}

TEST_F(PreloadViews, TemplatesAreReadyInTheToolkitsLibraryAfterwards) {
    int reads = 0;
    hm::ui::TemplateLibrary library([&reads](std::string_view name) -> std::optional<std::string> {
        ++reads;
        std::ifstream file(std::string(HM_TEST_DATA_DIR) + "/ui/" + std::string(name) + ".json");
        // A missing file is reported as no value, which the preloading of NoSuchView below turns
        // into a KeyNotFoundException.
        if (!file) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(file), {});
    });
    PreloadUIModule module({"AlertView", "CounterView"});
    module.SetTemplateLibrary(library);
    // Nothing moves the clock here, so the budget is not used up and both templates load without a
    // Step.
    hm::tasks::Task<> task = module.Initialize(context);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(reads, 2);
    EXPECT_NE(library.Get("AlertView"), nullptr);
    EXPECT_EQ(reads, 2) << "served from the cache";

    PreloadUIModule missing({"NoSuchView"});
    missing.SetTemplateLibrary(library);
    hm::tasks::Task<> failed = missing.Initialize(context);
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.Result(), hm::core::KeyNotFoundException);
}

TEST_F(PreloadViews, NoViewsLogsAtOnceWithNoFrame) {
    hm::core::ScopedLogCapture log;
    PreloadUIModule module;
    EXPECT_EQ(module.Order(), Velloran::Install::ModuleOrder::LongBackgroundTask);
    hm::tasks::Task<> task = module.Initialize(context);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Info, "[UI PRELOAD] All preloaded in 0ms (0 frames)"));
}

TEST_F(PreloadViews, ViewsWithoutALoaderFailTheInitialization) {
    PreloadUIModule module({"MainMenuView"});
    // The error is stored in the task: Initialize itself returns normally, and Result throws.
    hm::tasks::Task<> task = module.Initialize(context);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), hm::core::InvalidOperationException);
}

}  // namespace
}  // namespace Brindlewick::Modules::PreloadUI
