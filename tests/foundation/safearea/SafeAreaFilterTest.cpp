/*
 * Checks the rectangle that SafeAreaFilter and RectFilter give a panel, using a headless engine
 * whose screen size, density and safe area are set by hand. A test shapes the screen, builds a
 * panel under the scaled canvas and compares anchors, position and size on each axis. Insets and
 * enabling act at once, while a banner change shows up only after the next frame. The banner
 * placement is static state shared between tests, so the fixture resets it on both sides of each
 * test. The last test measures banner heights directly, without a panel.
 */
#include "foundation/safearea/SafeAreaFilter.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/safearea/RectFilter.h"
#include "foundation/safearea/ScreenSafeArea.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"

namespace Velloran::SafeArea {
namespace {

using hm::engine::CanvasScaler;
using hm::engine::DrivenTransformProperties;
using hm::engine::RectTransform;

std::unique_ptr<hm::engine::Engine> MakeEngine(const std::string& deviceModel = "desktop") {
    hm::engine::EngineOptions options;
    options.application.deviceModel = deviceModel;
    return std::make_unique<hm::engine::Engine>(std::move(options), std::make_unique<hm::engine::HeadlessBackend>());
}

// A 1080 x 2400 phone at 480 dpi with a canvas designed for 1080 x 1920, matched on width (so
// one canvas unit is one pixel).
class SafeAreaFilterTest : public ::testing::Test {
protected:
    // The reset comes before any panel exists, so no banner placement from an earlier test can
    // reach the first layout.
    SafeAreaFilterTest() : engine(MakeEngine()) {
        ScreenSafeArea::ResetForTests();
        Screen().SetSize(1080, 2400);
        Screen().SetDpi(480.0f);
        canvas = &engine->Scenes().CreateObject("Canvas");
        scaler = &canvas->AddComponent<CanvasScaler>();
        scaler->SetReferenceResolution({1080.0f, 1920.0f});
    }
    ~SafeAreaFilterTest() override { ScreenSafeArea::ResetForTests(); }

    hm::engine::Screen& Screen() { return engine->GetScreen(); }

    // A panel laid out as designed (x: 0.2..0.8, 300 wide; y: anchored at the top), then filtered.
    RectTransform& Panel(std::function<void(SafeAreaFilter&)> configure = nullptr) {
        hm::engine::SceneObject& panel = engine->Scenes().CreateObject("Panel", &canvas->GetTransform());
        auto& rect = panel.AddComponent<RectTransform>();
        // These values differ from what a locked axis ends up with, so an axis the filter skips
        // can be told apart from one it has taken over.
        rect.SetAnchorMin({0.2f, 1.0f});
        rect.SetAnchorMax({0.8f, 1.0f});
        rect.SetAnchoredPosition({10.0f, -40.0f});
        rect.SetSizeDelta({300.0f, 80.0f});
        rect.SetPivot({0.0f, 1.0f});
        auto extender = std::make_unique<SafeAreaFilter>();
        // The flags are set before the extender is attached, and RectFilter is added last. The
        // rectangle is therefore computed with the final flags, and tests can check it as soon as
        // this returns, without running a frame.
        if (configure) configure(*extender);
        panel.AddComponent(std::move(extender));
        panel.AddComponent<RectFilter>();
        return rect;
    }

    std::unique_ptr<hm::engine::Engine> engine;
    hm::engine::SceneObject* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
};

// Expects a locked axis: anchors stretched over the parent and a centred pivot. In that layout
// size is the difference from the parent's size, so it is minus the sum of both insets, and
// position is half of the low inset minus the high one.
void ExpectAxis(const RectTransform& rect, int axis, float position, float size) {
    EXPECT_EQ(rect.AnchorMin()[axis], 0.0f) << "axis " << axis;
    EXPECT_EQ(rect.AnchorMax()[axis], 1.0f) << "axis " << axis;
    EXPECT_FLOAT_EQ(rect.AnchoredPosition()[axis], position) << "axis " << axis;
    EXPECT_FLOAT_EQ(rect.SizeDelta()[axis], size) << "axis " << axis;
    EXPECT_EQ(rect.Pivot()[axis], 0.5f) << "axis " << axis;
}

TEST_F(SafeAreaFilterTest, WithTheWholeScreenSafeAndNoBannerThePanelFillsItsParent) {
    RectTransform& rect = Panel();
    ExpectAxis(rect, 0, 0.0f, 0.0f);
    ExpectAxis(rect, 1, 0.0f, 0.0f);
    // Driven properties mark the fields the filter has taken over; one from each axis is sampled.
    EXPECT_TRUE(HasAny(rect.DrivenProperties(), DrivenTransformProperties::SizeDeltaX));
    EXPECT_TRUE(HasAny(rect.DrivenProperties(), DrivenTransformProperties::PivotY));
}

TEST_F(SafeAreaFilterTest, InsetsFollowTheSafeAreaOnTheChosenSides) {
    // The rectangle is x, y, width, height from the bottom left, so the far insets are what
    // remains: 1080 - (30 + 1000) = 50 on the right and 2400 - (60 + 2220) = 120 at the top.
    Screen().SetSafeArea({30.0f, 60.0f, 1000.0f, 2220.0f});  // left 30, right 50, bottom 60, top 120
    RectTransform& rect = Panel();
    // Comes to position -10 and size -80 here, and to -30 and -180 on the vertical axis.
    ExpectAxis(rect, 0, (30.0f - 50.0f) * 0.5f, -(30.0f + 50.0f));
    ExpectAxis(rect, 1, (60.0f - 120.0f) * 0.5f, -(60.0f + 120.0f));
}

TEST_F(SafeAreaFilterTest, OnlyTopLocksOnlyTheVerticalAxis) {
    Screen().SetSafeArea({30.0f, 60.0f, 1000.0f, 2220.0f});
    // One chosen side is enough to lock its whole axis, while an axis with neither side chosen
    // keeps its designed layout.
    RectTransform& rect = Panel([](SafeAreaFilter& filter) { filter.left = filter.right = filter.bottom = false; });
    EXPECT_EQ(rect.AnchorMin().x, 0.2f);
    EXPECT_EQ(rect.AnchorMax().x, 0.8f);
    EXPECT_EQ(rect.AnchoredPosition().x, 10.0f);
    EXPECT_EQ(rect.SizeDelta().x, 300.0f);
    EXPECT_EQ(rect.Pivot().x, 0.0f);
    EXPECT_FALSE(HasAny(rect.DrivenProperties(), DrivenTransformProperties::AnchoredPositionX));
    // The bottom inset of 60 counts as 0, which leaves (0 - 120) / 2 = -60 and -(0 + 120) = -120.
    ExpectAxis(rect, 1, -60.0f, -120.0f);
}

TEST_F(SafeAreaFilterTest, InverseGrowsThePanelOutwardByTheSameAmounts) {
    Screen().SetSafeArea({30.0f, 60.0f, 1000.0f, 2220.0f});
    RectTransform& rect = Panel([](SafeAreaFilter& filter) { filter.inverse = true; });
    // Both signs flip against the normal case: -10 and -80 become 10 and 80.
    ExpectAxis(rect, 0, 10.0f, 80.0f);
    ExpectAxis(rect, 1, 30.0f, 180.0f);
}

TEST_F(SafeAreaFilterTest, TheBannerIsAddedAtTheNextStepAndRemovedWhenHidden) {
    RectTransform& rect = Panel();
    engine->RunFrame();
    ScreenSafeArea::SetBannerPlacement(BannerPlacementType::Bottom);
    // The placement is already set, but the rectangle must not move until a frame has run.
    ExpectAxis(rect, 1, 0.0f, 0.0f);
    engine->RunFrame();
    // 2400 px at 480 dpi are 800 density units, which selects the large banner of 285 px. At the
    // bottom it acts as a low inset, so the centre moves up by half of it.
    ExpectAxis(rect, 1, 285.0f * 0.5f, -285.0f);
    ScreenSafeArea::SetBannerPlacement(BannerPlacementType::None);
    engine->RunFrame();
    ExpectAxis(rect, 1, 0.0f, 0.0f);
}

TEST_F(SafeAreaFilterTest, ABannerOnASideTheFilterDoesNotCoverAddsNothing) {
    RectTransform& rect = Panel([](SafeAreaFilter& filter) { filter.bottom = false; });
    ScreenSafeArea::SetBannerPlacement(BannerPlacementType::Bottom);
    engine->RunFrame();
    // The axis is still locked through the top side, so it fills the parent instead of going back
    // to the designed layout.
    ExpectAxis(rect, 1, 0.0f, 0.0f);
}

TEST_F(SafeAreaFilterTest, AnUnbelievableDpiFallsBackToTheReferenceBannerHeight) {
    // Too low a density to measure a banner from, so the height comes from the reference size
    // instead. A top banner is a high inset, which makes the position negative.
    Screen().SetDpi(10.0f);
    RectTransform& rect = Panel();
    ScreenSafeArea::SetBannerPlacement(BannerPlacementType::Top);
    engine->RunFrame();
    // ScaleByHeight (2400 / 1920) x 120 px, over Scale 1.
    ExpectAxis(rect, 1, -75.0f, -150.0f);
}

TEST_F(SafeAreaFilterTest, WithoutCanvasScalerTheRectangleIsLeftAlone) {
    hm::core::ScopedLogCapture log;
    // Created without a parent, so the search for a CanvasScaler up the hierarchy finds none.
    hm::engine::SceneObject& loose = engine->Scenes().CreateObject("Loose");
    auto& rect = loose.AddComponent<RectTransform>();
    rect.SetSizeDelta({300.0f, 80.0f});
    loose.AddComponent<SafeAreaFilter>();
    loose.AddComponent<RectFilter>();
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Warning, "No CanvasScaler is parents"));
    EXPECT_EQ(rect.SizeDelta(), glm::vec2(300.0f, 80.0f));
}

TEST_F(SafeAreaFilterTest, DisablingTheExtenderGivesThePanelItsFullRectBack) {
    // The safe area starts at the bottom edge and is 2300 high, leaving 100 at the top: position
    // -50, size -100.
    Screen().SetSafeArea({0.0f, 0.0f, 1080.0f, 2300.0f});
    RectTransform& rect = Panel();
    auto* extender = rect.GetComponent<SafeAreaFilter>();
    ExpectAxis(rect, 1, -50.0f, -100.0f);
    // Switching the extender takes effect without a frame, unlike a change of banner.
    extender->SetEnabled(false);
    ExpectAxis(rect, 1, 0.0f, 0.0f);  // still locked, with no insets
    extender->SetEnabled(true);
    ExpectAxis(rect, 1, -50.0f, -100.0f);
}

TEST_F(SafeAreaFilterTest, ScaleFollowsTheCanvasMatchMode) {
    RectTransform& rect = Panel();
    RectFilter& filter = *rect.GetComponent<RectFilter>();
    Screen().SetSize(2160, 1920);  // width ratio 2, height ratio 1
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float scale;
    };
    // A match of 0.5 blends the ratios 2 and 1 geometrically, giving the square root of 2 and not
    // 1.5. Expand takes the smaller ratio and Shrink the larger; Expand yields 1 although a match
    // of 0 would pick the width ratio 2, so the match value plays no part there.
    for (const Case& c : std::vector<Case>{{CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 2.0f},
                                           {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.0f},
                                           {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.41421356f},
                                           {CanvasScaler::ScreenMatchMode::Expand, 0.0f, 1.0f},
                                           {CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 2.0f}}) {
        scaler->SetScreenMatchMode(c.mode);
        scaler->SetMatchWidthOrHeight(c.match);
        EXPECT_FLOAT_EQ(filter.Scale(), c.scale) << static_cast<int>(c.mode) << " " << c.match;
    }
    // The two plain ratios do not depend on the match mode, which is still Shrink from the last
    // case.
    EXPECT_FLOAT_EQ(filter.ScaleByWidth(), 2.0f);
    EXPECT_FLOAT_EQ(filter.ScaleByHeight(), 1.0f);
}

TEST(SafeAreaBanner, MeasuresFromDensityAndScreenHeight) {
    struct Case {
        std::string model;
        float dpi;
        int height;
        bool measured;
        float size;
    };
    // Pixels are density units times dpi / 160: at 480 dpi the large banner is 95 x 3 = 285 and
    // the small one 55 x 3 = 165. The iPhone row is 852 units high and still gets the small
    // banner, so the height rule does not apply to that model. Densities of 19 and 1001 are
    // refused.
    const std::vector<Case> cases = {
        {"Pixel 8", 480.0f, 2400, true, 285.0f},  // 800 density units: the large banner
        {"Pixel 8", 480.0f, 1920, true, 165.0f},  // 640 units: the small one
        {"Pixel 8", 160.0f, 720, true, 95.0f},    // exactly 720 units is not below 720
        {"iPhone15,2", 480.0f, 2556, true, 165.0f}, {"Pixel 8", 19.0f, 2400, false, 0.0f},
        {"Pixel 8", 1001.0f, 2400, false, 0.0f},
    };
    for (const Case& c : cases) {
        // The measurement takes no engine argument, so the engine for the case has to exist, with
        // its screen set, before the call.
        auto engine = MakeEngine(c.model);
        engine->GetScreen().SetSize(1080, c.height);
        engine->GetScreen().SetDpi(c.dpi);
        // Starts at a value no case expects, which proves that a refused measurement still writes
        // 0 to the output.
        float size = -1.0f;
        EXPECT_EQ(SafeAreaFilter::TryCalcRealBannerSize(size), c.measured)
            << c.model << " " << c.dpi << " " << c.height;
        EXPECT_FLOAT_EQ(size, c.size) << c.model << " " << c.dpi << " " << c.height;
    }
}

}  // namespace
}  // namespace Velloran::SafeArea
