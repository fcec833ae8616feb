// The parameter rows on the game's templates: the value texts, and the upgrade row's count from
// the old value to the new one with its punch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tasks/Scheduler.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/Element.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "ui/features/parameters/BoostParameterViews.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using ECS::Code::Upgrades::UpgradeBoostDescriptionFormat;
using Skerrow::Numeric::BigDouble;
using Views::UpgradeBoostParameterView;
using F = UpgradeBoostDescriptionFormat;

// The count test below runs 120 of these steps, which makes two seconds of animation time.
constexpr float kRowFrame = 1.0f / 60.0f;  // seconds

class BoostParameterRows : public ::testing::Test {
protected:
    // The state registry, the tween runner and the scheduler are reached through statics, so
    // whatever an earlier test left in them would carry over without these resets. The views
    // member is already loaded here, because members are constructed before SetUp runs.
    void SetUp() override {
        hm::ui::StateProvider::Reset();
        hm::tween::TweenRunner::Default().ResetForTests();
        hm::tasks::Scheduler::ResetForTests();
        Views::RegisterBoostParameterRows(views.Get("BoostParameterView"), views.Get("UpgradeBoostParameterView"));
    }
    // Ending the lifetime comes first, and the extra frame then gives tweens and runtime one more
    // pass before the shared state is cleared.
    void TearDown() override {
        app.Dispose();
        Frame();
        hm::ui::StateProvider::Reset();
        hm::tween::TweenRunner::Default().ResetForTests();
        hm::tasks::Scheduler::ResetForTests();
    }
    // Tweens advance before the runtime's frame, so a value moved in this step can reach the view
    // in the same step.
    void Frame() {
        hm::tween::TweenRunner::Default().Update(kRowFrame, kRowFrame);
        ui.Frame(kRowFrame);
    }
    // Ends with a frame, so a caller can look up the view at once. That frame also counts as the
    // first step of any animation the row starts.
    void Show(hm::ui::WidgetPtr row) {
        ui.Panel().Clear();  // one row at a time
        ui.Panel().RunApp(std::move(row), app.Lifetime());
        Frame();
    }
    std::string Text(const char* view, const char* node) const { return screen.Text(view, node); }

    // The order of these members matters: screen takes ui by reference, so ui has to be
    // constructed before it and destroyed after it.
    hm::ui::TemplateLibrary views = hm::ui::TemplateLibrary::FromFolder(HM_ASSETS_DIR "/views");
    hm::ui::UiRuntime ui;
    hm::ui::RecordingBackend screen{ui};
    hm::reactive::LifetimeController app;
};

TEST_F(BoostParameterRows, ARowShowsItsSignedValueOrBothValuesWithTheHighlight) {
    struct Case {
        F format;
        double value;
        std::optional<double> next;
        std::string text;
    };
    // Int drops the fraction and adds no plus sign, so -3.4 reads -3, while the Add_ formats sign
    // a gain. With a next value both numbers are signed and only the second one is coloured.
    const Case cases[] = {
        {F::Add_Percent, 2.5, std::nullopt, "+2.5%"},
        {F::Int, -3.4, std::nullopt, "-3"},
        {F::Add_Int, 5, 7, "+5 > <color=#8CF2B7>+7</color>"},
    };
    for (const Case& c : cases) {
        auto widget = std::make_shared<BoostParameterWidget>(BoostParameterType::SummonUitHealth, c.format, BigDouble(c.value));
        if (c.next) widget->NextValue = BigDouble(*c.next);
        Show(widget);
        // The cast gives null for a state of another type, and the assertion then stops the test
        // before the pointer is used. The text is checked on the state and again on the label,
        // which separates a formatting error from one in the view.
        const auto* state = dynamic_cast<const BoostParameterState*>(screen.FindView("BoostParameterView")->state);
        ASSERT_TRUE(state);
        EXPECT_EQ(state->BoostDescription(), c.text);
        EXPECT_EQ(state->BoostKey(), "SummonUitHealth") << "the name as it is spelt";
        EXPECT_EQ(Text("BoostParameterView", "boostValue"), c.text);
    }
}

TEST(UpgradeBoostParameterCount, WholeNumbersForIntRowsAtMostTwoDecimalsForTheOthers) {
    struct Case {
        F format;
        float from, to, progress;
        std::string text;
    };
    // Halfway from 10 to 11 is 10.5, which becomes 10, and a third of the way from 1 to 2 is cut
    // to 1.33. Trailing zeros are dropped, as in 1.5. The last case gives -0.001, which must read
    // 0 and not -0. Percent yields a bare 20, since the upgrade row has its sign in a node of its
    // own.
    const Case cases[] = {
        {F::Int, 10, 14, 0.5f, "12"},       {F::Int, 10, 11, 0.5f, "10"},  // halves go to the even neighbour
        {F::Float, 1, 2, 1.0f / 3, "1.33"}, {F::Float, 1, 2, 0.5f, "1.5"},
        {F::Percent, 10, 20, 1, "20"},      {F::Float, 0, -1, 0.001f, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpgradeBoostParameterView::Text(c.format, c.from, c.to, c.progress), c.text) << c.from << " -> " << c.to;
    // The count is the whole part of the gain, kept between 0 and the given maximum: 14 - 10 gives
    // 4, and 100 - 10 gives 90, which is held at 25.
    EXPECT_EQ(UpgradeBoostParameterView::Vibrato(10, 14, 25), 4);
    EXPECT_EQ(UpgradeBoostParameterView::Vibrato(10, 100, 25), 25) << "capped";
    EXPECT_EQ(UpgradeBoostParameterView::Vibrato(10, 10.9f, 25), 0) << "truncated";
    EXPECT_EQ(UpgradeBoostParameterView::Vibrato(14, 10, 25), 0) << "a loss does not shake";
}

TEST_F(BoostParameterRows, AnUpgradeRowCountsFromTheOldValueToTheNewAfterTheDelayWithAPunch) {
    Show(std::make_shared<UpgradeBoostParameterWidget>(BoostParameterType::Health, F::Int, BigDouble(10), BigDouble(14)));
    EXPECT_EQ(Text("UpgradeBoostParameterView", "upgradeBoostValue"), "10");
    EXPECT_FALSE(screen.FindView("UpgradeBoostParameterView")->Node("percentSign")->shown);
    // Holds each text once per change, starting from the one already checked, so frames that leave
    // the label alone add nothing.
    std::vector<std::string> shown{"10"};
    bool punched = false;
    for (int frame = 0; frame < 120; ++frame) {
        Frame();
        const std::string text = Text("UpgradeBoostParameterView", "upgradeBoostValue");
        if (text != shown.back()) shown.push_back(text);
        // Latched over all frames, because a look at the last frame alone would miss a scale that
        // has returned to 1.
        punched = punched || screen.FindView("UpgradeBoostParameterView")->Node("root")->scale.x != 1.0f;
    }
    // Equality with the full list means that the count skips no whole number, never steps back and
    // ends within the 120 frames.
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "11", "12", "13", "14"}));
    EXPECT_TRUE(punched);

    // Show clears the Health row first, so the lookup by view name finds this one.
    Show(std::make_shared<UpgradeBoostParameterWidget>(BoostParameterType::Damage, F::Add_Percent, BigDouble(1), BigDouble(2)));
    EXPECT_TRUE(screen.FindView("UpgradeBoostParameterView")->Node("percentSign")->shown) << "style AddPercent";
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
