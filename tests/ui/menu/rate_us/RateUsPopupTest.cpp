// The rate-us popup on the game's template, pushed as the root flow pushes it, over a rate-us
// rule whose store page is recorded.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "meta/rateus/RateUsSystem.h"
#include "tests/ui/app/flow/FlowFixture.h"
#include "ui/app/navigation/OwnRoute.h"
#include "ui/app/navigation/Routes.h"
#include "ui/menu/rate_us/RateUsState.h"
#include "ui/menu/rate_us/RateUsView.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using ECS::Code::RateUs::RateUsSystem;
using Skerrow::Globals::GlobalVariableBool;

// The popup's state works on a real rule, and the rule's effects land where a test can read them:
// the two globals it clears, the recorded store pages and the analytics log. Closing runs through
// the page's OnClose, which pops the route.
class RateUsPopupTest : public Testing::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        system.OnAwake();
        const auto view = hm::ui::ViewReference::Of<Views::RateUsView>(views.Get(Views::RateUsView::kTemplateName));
        // The factory keeps the address of the fixture's own rule, so the popup and the checks
        // work on the same object.
        RateUsSystem* rule = &system;
        hm::ui::StateProvider::Register<RateUsWidget>([view, rule] { return std::make_unique<RateUsState>(view, *rule); });
        // One later prompt is left waiting at 1800, so a test can tell a vote, which empties the
        // list, from a plain close, which keeps it. The flag is raised by hand because play time
        // stands at only 200.
        showUpTime.SetValue({1800});
        needToShowRateUs.SetValue(true);
        // PopupOpen looks for this route name, and the navigation events in the first test are
        // built from it.
        Root().Push(OwnFadeRoute({"rate_us", hm::ui::ModalType::Fullscreen}, 0.2f, 0.2f, [this](const OwnRoutePtr& own) {
                  auto page = std::make_shared<RateUsWidget>();
                  const std::function<void()> pop = PopOwn(own);
                  page->OnClose = [this, pop] {
                      ++closes;
                      pop();
                  };
                  return page;
              }))
            .Forget();
        // The wait outlasts the 0.2 fade, so every test starts with the popup fully open.
        RunFor(0.3);
    }

    // Waiting past the fade after each click lets a test check PopupOpen at once. A failed click
    // ends only this helper, not the test that called it.
    void Click(const char* node) {
        ASSERT_TRUE(screen.Click(Views::RateUsView::kTemplateName, node)) << node << "\n" << screen.Dump();
        RunFor(0.3);
    }
    // False covers three cases alike: no popup, no such node, or a node that is hidden.
    bool Shown(const char* name) const {
        const std::optional<hm::ui::RecordedView> view = screen.FindView(Views::RateUsView::kTemplateName);
        const hm::ui::RecordedNode* node = view ? view->Node(name) : nullptr;
        return node && node->shown;
    }
    bool PopupOpen() const { return Root().RouteNames().back() == "rate_us"; }
    // Gathers the arguments of every UserReviews event in the order sent, so an empty result means
    // that no review went out.
    std::vector<std::string> Reviews() const {
        std::vector<std::string> reviews;
        for (size_t i = 0; i < analytics->sent.size(); ++i)
            if (analytics->sent[i].name == "UserReviews")
                for (const std::string& arg : analytics->ArgTexts(i)) reviews.push_back(arg);
        return reviews;
    }

    // The rule takes the addresses of these globals, so they are declared ahead of it.
    GlobalVariableBool needToShowRateUs{{.name = "NeedToShowRateUs", .customKey = ""}};
    GlobalVariableBool autoPlay{{.name = "AutoPlayFeature", .customKey = ""}};
    // This value comes back in the five-star review, which reads "5 stars=200".
    Skerrow::Globals::GlobalVariableInt playTime{{.name = "PlayTimeSeconds", .customKey = "", .defaultValue = 200}};
    Skerrow::Globals::GlobalVariableListInt showUpTime{{.name = "RateUsShowTime", .customKey = "", .defaultValue = {}}};  // g++ 12 fails on the implicit empty list
    std::vector<std::string> storePages;
    RateUsSystem system{RateUsSystem::Setup{.needToShowRateUs = &needToShowRateUs,
                                            .autoPlayFeature = &autoPlay,
                                            .playTime = &playTime,
                                            .showUpTime = &showUpTime,
                                            .openStorePage = [this](const std::string& url) { storePages.push_back(url); }}};
    int closes = 0;
};

TEST_F(RateUsPopupTest, FiveStarsOpenTheStorePageAndCloseWithoutAskingForAnOpinion) {
    EXPECT_FALSE(Shown("opinionGroup"));
    Click("star5Button");
    EXPECT_EQ(storePages, std::vector<std::string>{RateUsSystem::URL});
    EXPECT_EQ(Reviews(), std::vector<std::string>{"5 stars=200"});
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(needToShowRateUs.Value());
    EXPECT_TRUE(showUpTime.Value().empty());
    EXPECT_EQ(UiEvents(), (std::vector<std::string>{"navigation rate_us/open", "navigation rate_us/close"}));
}

// A low vote alone reports nothing; the review goes out with the written text, which takes the
// place that play time has in a five-star one.
TEST_F(RateUsPopupTest, ALowVoteWantsAWrittenOpinionAndRefusesAnEmptyOne) {
    Click("star3Button");
    EXPECT_TRUE(Shown("opinionGroup"));
    EXPECT_FALSE(Shown("warningText"));
    EXPECT_TRUE(PopupOpen());
    Click("sendOpinionButton");
    // The warning appears only after an empty send, not together with the opinion field.
    EXPECT_TRUE(Shown("warningText"));
    EXPECT_TRUE(PopupOpen()) << "an empty opinion keeps the popup";
    EXPECT_TRUE(Reviews().empty());
    ASSERT_TRUE(screen.SubmitText("opinionInput", "The third town is too hard"));
    Click("sendOpinionButton");
    EXPECT_EQ(Reviews(), std::vector<std::string>{"3 stars=The third town is too hard"});
    EXPECT_FALSE(PopupOpen());
    EXPECT_FALSE(needToShowRateUs.Value());
    EXPECT_TRUE(storePages.empty());
}

// The two-star vote leaves the popup open and unreported, so the later five stars are the only
// review and open the store page once.
TEST_F(RateUsPopupTest, ASecondVoteReplacesTheFirstAndFiveStarsStillClose) {
    Click("star2Button");
    Click("star5Button");
    EXPECT_EQ(Reviews(), std::vector<std::string>{"5 stars=200"});
    EXPECT_EQ(storePages.size(), 1u);
    EXPECT_FALSE(PopupOpen());
}

TEST_F(RateUsPopupTest, ClosingUnvotedClearsTheFlagAndKeepsTheLaterPrompts) {
    Click("closeButton");
    EXPECT_FALSE(PopupOpen());
    EXPECT_FALSE(needToShowRateUs.Value());
    // Without a vote the prompt at 1800 survives, so only the current request is dropped.
    EXPECT_EQ(showUpTime.Value(), std::vector<std::int32_t>{1800});
    EXPECT_TRUE(Reviews().empty());
}

// Text in the field counts only once it is sent. The low vote still empties the prompt list,
// unlike a close with no vote.
TEST_F(RateUsPopupTest, ClosingAfterALowVoteSendsNoOpinion) {
    Click("star1Button");
    ASSERT_TRUE(screen.SubmitText("opinionInput", "typed but never sent"));
    Click("closeButton");
    EXPECT_TRUE(Reviews().empty());
    EXPECT_FALSE(PopupOpen());
    EXPECT_FALSE(needToShowRateUs.Value());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(showUpTime.Value().empty()) << "the vote itself ended the prompts";
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
