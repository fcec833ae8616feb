#include "ui/app/overlay/OverlayState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/field/camera/CameraDisableMarker.h"
#include "platform/ecs/World.h"
#include "tests/ui/app/flow/FlowFixture.h"
#include "ui/app/navigation/Routes.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using ECS::Code::Camera::CameraDisableMarker;

constexpr const char* kOverlay = Views::OverlayView::kTemplateName;

class OverlayStateTest : public Testing::FlowFixture {
protected:
    // Entities of the default world that switch the camera off.
    size_t Markers() {
        hm::ecs::World& world = hm::ecs::World::Default();
        world.Refresh();
        size_t count = 0;
        for (hm::ecs::Entity entity : world.With<CameraDisableMarker>().Build()) count += entity.IsAlive() ? 1 : 0;
        return count;
    }
    hm::ui::RoutePtr PushOverlay(const std::string& name, bool transparent) {
        auto route = std::make_shared<SlideOverlayRoute>(
            hm::ui::RouteSettings{name, hm::ui::ModalType::Popup},
            [name](hm::ui::BuildContext&) { return std::make_shared<Testing::HomePage>(name); }, transparent);
        Root().Push(route).Forget();
        return route;
    }
};

// The camera is off from the moment an opaque overlay is fully in until it starts to go out.
TEST_F(OverlayStateTest, AnOpaqueOverlaySwitchesTheCameraOffWhileFullyIn) {
    const hm::ui::RoutePtr store = PushOverlay("store", false);
    Frames(4);
    EXPECT_TRUE(screen.Shows(kOverlay));
    EXPECT_EQ(Markers(), 0u);  // still sliding in
    RunFor(SlideOverlayRoute::kDuration);
    EXPECT_EQ(store->Animations().animation->UntrackedStatus(), hm::ui::AnimationStatus::Completed);
    EXPECT_EQ(Markers(), 1u);
    Frames(10);
    EXPECT_EQ(Markers(), 1u);  // one entity, however long it stays

    ASSERT_TRUE(Root().Pop());
    Frame();
    EXPECT_TRUE(screen.Shows(kOverlay));  // sliding out, camera already back
    EXPECT_EQ(Markers(), 0u);
    RunFor(0.3);
    EXPECT_FALSE(screen.Shows(kOverlay));
    EXPECT_EQ(Markers(), 0u);
}

TEST_F(OverlayStateTest, ATransparentOverlayNeverSwitchesTheCameraOff) {
    PushOverlay("daily_missions", true);
    for (int i = 0; i < 30; ++i) {
        Frame();
        EXPECT_EQ(Markers(), 0u);
    }
    const auto overlay = screen.FindView(kOverlay);
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->Node("transparentBg")->shown);
    EXPECT_FALSE(overlay->Node("opaqueBg")->shown);
}

TEST_F(OverlayStateTest, TwoOpaqueOverlaysGiveTheCameraBackOnlyWhenBothAreGone) {
    const hm::ui::RoutePtr leaderboard = PushOverlay("leaderboard", false);
    RunFor(0.3);
    PushOverlay("store", false);
    RunFor(0.3);
    EXPECT_EQ(Markers(), 2u);
    ASSERT_TRUE(Root().Pop(leaderboard));  // the lower one goes first
    RunFor(0.3);
    EXPECT_EQ(Markers(), 1u);
    ASSERT_TRUE(Root().Pop());
    Frame();
    EXPECT_EQ(Markers(), 0u);
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 0u) << Errors();
}

// The backdrop fades with the route from the template's colour, the page sits inside with the
// header above it, and the template's colour comes back when the overlay goes.
TEST_F(OverlayStateTest, TheBackdropFadesWithTheRouteAndShowsHeaderAndPage) {
    PushOverlay("leaderboard", false);
    Frames(5);
    const float shownAlpha = screen.FindView(kOverlay)->Node("opaqueImage")->color->a;
    EXPECT_GT(shownAlpha, 0.0f);
    EXPECT_LT(shownAlpha, 1.0f);
    RunFor(0.2);
    const auto overlay = screen.FindView(kOverlay);
    EXPECT_FLOAT_EQ(overlay->Node("opaqueImage")->color->a, 1.0f);  // the template's opaque colour
    EXPECT_TRUE(screen.Shows("HeaderStub"));
    EXPECT_EQ(screen.Text("HomePage", "pageTitle"), "leaderboard");
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
