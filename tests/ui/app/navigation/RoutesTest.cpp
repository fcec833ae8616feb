/*
 * Drives a fade, a slide from the right and an overlay slide through the root navigator and checks
 * their timing and starting positions. One test runs a table of factories through the same push,
 * wait and pop cycle with game time held at zero. The other draws a frame of zero length after
 * each push, so it can read where a page stands before its animation moves. Both tell pages apart
 * by the title that the shared builder puts on a home page.
 */
#include "ui/app/navigation/Routes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/navigation/Transitions.h"
#include "tests/ui/app/flow/FlowFixture.h"
#include "ui/app/navigation/UITransitions.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

class RoutesTest : public Testing::FlowFixture {
protected:
    // The title is captured by value, because the route keeps the builder and calls it after this
    // function has returned.
    static hm::ui::WidgetBuilder Page(std::string title) {
        return [title](hm::ui::BuildContext&) { return std::make_shared<Testing::HomePage>(title); };
    }
};

// Every route kind comes in and goes out on the UI's clock while the game's time stands still.
TEST_F(RoutesTest, RouteAnimationsRunWhileTheTimeScaleIsZero) {
    const struct {
        const char* name;
        // A factory rather than a finished route, so each pass of the loop makes its own just
        // before pushing it.
        std::function<hm::ui::RoutePtr()> make;
        float in, out;  // seconds
    } kinds[] = {
        {"fade", [] { return std::make_shared<FadeRoute>(hm::ui::RouteSettings{"fade"}, Page("fade"), 0.2f, 0.1f); }, 0.2f, 0.1f},
        {"slide_right",
         [] { return std::make_shared<SlideRightRoute>(hm::ui::RouteSettings{"slide_right"}, Page("slide_right"), 0.2f, 0.2f); },
         0.2f, 0.2f},
        {"slide_overlay",
         [] {
             return std::make_shared<SlideOverlayRoute>(hm::ui::RouteSettings{"slide_overlay", hm::ui::ModalType::Popup},
                                                        Page("slide_overlay"), false);
         },
         SlideOverlayRoute::kDuration, SlideOverlayRoute::kDuration},
    };
    const double gameTimeBefore = time.time;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const hm::ui::RoutePtr route = kind.make();
        EXPECT_FLOAT_EQ(route->TransitionDuration(), kind.in);
        EXPECT_FLOAT_EQ(route->ReverseTransitionDuration(), kind.out);
        Root().Push(route).Forget();
        // The zero holds game time still while the UI clock moves one frame; an animation tied to
        // game time would stay at 0 and fail the check below.
        Frame(Testing::kFrame, 0.0f);
        const float early = route->Animations().animation->UntrackedValue();
        EXPECT_GT(early, 0.0f);
        EXPECT_LT(early, 1.0f);
        // One frame more than the duration, so rounding in the summed frame times cannot leave the
        // animation just short of its end.
        RunFor(kind.in + Testing::kFrame, 0.0f);
        EXPECT_EQ(route->Animations().animation->UntrackedStatus(), hm::ui::AnimationStatus::Completed);
        EXPECT_EQ(screen.Text("HomePage", "pageTitle"), kind.name);
        ASSERT_TRUE(Root().Pop());
        RunFor(kind.out + Testing::kFrame, 0.0f);
        EXPECT_EQ(Root().RouteNames(), (std::vector<std::string>{"home"}));
        EXPECT_EQ(screen.Text("HomePage", "pageTitle"), "Home");
    }
    EXPECT_EQ(time.time, gameTimeBefore);  // not a moment of game time passed
}

// A page sliding in from the right starts one width out; one in an overlay rises from below.
TEST_F(RoutesTest, SlidesStartWhereTheirKindSays) {
    auto right = std::make_shared<SlideRightRoute>(hm::ui::RouteSettings{"select_hero"}, Page("select_hero"), 0.2f, 0.2f);
    Root().Push(right).Forget();
    Frame(0.0f);
    const auto start = screen.FindView("HomePage");
    ASSERT_TRUE(start);
    EXPECT_FLOAT_EQ(start->nodes.front().rect.x, hm::ui::kReferenceWidth);
    // Longer than the 0.2 s slide, so the page has come to rest at x = 0.
    RunFor(0.25);
    EXPECT_FLOAT_EQ(screen.FindView("HomePage")->nodes.front().rect.x, 0.0f);
    Root().Pop();
    RunFor(0.25);

    Root().Push(std::make_shared<SlideOverlayRoute>(hm::ui::RouteSettings{"store", hm::ui::ModalType::Popup}, Page("store"),
                                                    false))
        .Forget();
    Frame(0.0f);
    const auto rising = screen.FindView("HomePage");
    ASSERT_TRUE(rising);
    // The overlay starts a fifth of the reference height down and fully transparent, not a whole
    // screen away like the slide from the right.
    EXPECT_FLOAT_EQ(rising->nodes.front().rect.y, 0.2f * hm::ui::kReferenceHeight);
    EXPECT_FLOAT_EQ(rising->opacity, 0.0f);
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code
