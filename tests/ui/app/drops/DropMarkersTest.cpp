/*
 * Mounts the unit and location drop markers, their window and their cards on a test screen, and
 * checks what they show, queue and credit. SetUp registers a state factory for three of the widget
 * types and fills `entities` with drops that the widgets later name by guid. A tap or autoplay on
 * a unit drop starts its flow and puts an entry in `world.queued`, while a location drop lands in
 * `credited` as soon as its marker starts. Tests step time with Frames and RunFor before they look
 * at routes or views, because changes of screen take some frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/globals/GlobalsSaveControl.h"
#include "tests/ui/app/drops/DropFlowFixture.h"
#include "ui/app/drops/CardWidget.h"
#include "ui/app/drops/DropState.h"
#include "ui/app/drops/DropViews.h"
#include "ui/app/drops/LocationDropCredits.h"
#include "ui/app/drops/LocationDropState.h"
#include "ui/app/drops/handlers/MegaKnightCardDropHandler.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using Skerrow::Numeric::BigDouble;
using Testing::Drop;
using Testing::DropSourceType;
using Views::DropView;
using Views::LocationDropView;
using Views::LocationDropWindowView;

const Drop kGems = Drop::Int("hard_currency", "Gems", 15);
// Currency amounts are big numbers and cards shorten them: 1500 appears as "1.50K", while the
// integer amounts of the other two drops appear as they are.
const Drop kBones = Drop::BigDouble("currency", "Bones", BigDouble(1500));
const Drop kWalker = Drop::Int("zombie_card", "Walker", 3);

class DropMarkersTest : public Testing::DropFlowFixture {
protected:
    void SetUp() override {
        DropFlowFixture::SetUp();
        // The factory below dereferences this pointer when a DropWidget is mounted, so it has to
        // be filled before the first Mount.
        autoWatchAd = std::make_unique<Skerrow::Globals::GlobalVariableBool>(
            Skerrow::Globals::GlobalVariableBool::Setup{.name = "AutoWatchAd", .customKey = "auto_watch_ad"});
        const auto dropView = views.Get(DropView::kTemplateName);
        hm::ui::StateProvider::Register<DropWidget>([this, dropView] {
            return std::make_unique<DropState>(hm::ui::ViewReference::Of<DropView>(dropView), *autoWatchAd, entities);
        });
        const auto locationView = views.Get(LocationDropView::kTemplateName);
        hm::ui::StateProvider::Register<LocationDropWidget>([this, locationView] {
            // `credits` belongs to the fixture and not to a marker, so a second marker for the
            // same guid works with the same record of what was paid.
            return std::make_unique<LocationDropState>(hm::ui::ViewReference::Of<LocationDropView>(locationView), entities,
                                                       credits, controller);
        });
        const auto windowView = views.Get(LocationDropWindowView::kTemplateName);
        hm::ui::StateProvider::Register<LocationDropWindowWidget>([windowView] {
            return std::make_unique<LocationDropWindowState>(hm::ui::ViewReference::Of<LocationDropWindowView>(windowView));
        });
        // The two unit drops differ in `watchAd`, which decides the text on the marker's button.
        // The guid is the key that the widgets are mounted with.
        entities.unitDrops.push_back({.guid = "ad", .worldPosition = {1, 0, 2}, .drop = kGems, .watchAd = true});
        entities.unitDrops.push_back({.guid = "free", .worldPosition = {5, 0, 6}, .drop = kBones, .watchAd = false});
        entities.locationDrops.push_back({.guid = "loc-card", .worldPosition = {7, 0, 8}, .drop = kWalker});
        entities.locationDrops.push_back({.guid = "loc-bones", .worldPosition = {9, 0, 1}, .drop = kBones});
    }
    // Reads the first shown view of the template. The fallback text makes a comparison fail with a
    // readable message when no such view is shown.
    std::string ButtonText(const char* templateName, const char* node) const {
        for (const auto& view : screen.Views())
            if (view.shown && view.templateName == templateName) return view.Node(node)->text;
        return "<not shown>";
    }
    // False means either that the node is hidden or that no view of the template is shown, so a
    // test that expects false should first see true for the same node.
    bool NodeShown(const char* templateName, const char* node) const {
        for (const auto& view : screen.Views())
            if (view.shown && view.templateName == templateName) return view.Node(node)->shown;
        return false;
    }

    std::unique_ptr<Skerrow::Globals::GlobalVariableBool> autoWatchAd;
    LocationDropCredits credits;
};

TEST_F(DropMarkersTest, AUnitDropMarkerShowsWhetherItNeedsAnAdvertAndATapStartsItsFlow) {
    hm::ui::RoutePtr marker = Mount(std::make_shared<DropWidget>("ad"));
    EXPECT_EQ(ButtonText(DropView::kTemplateName, "dropButton"), "Ad reward");
    ASSERT_TRUE(screen.Click(DropView::kTemplateName, "dropButton"));
    Frames(2);
    EXPECT_EQ(HostNavigator().TopRoute()->Name(), "unit_drop");

    // The first Pop removes the flow's route from the top and the second removes the marker by its
    // own route. The wait lets the old marker leave the screen: ButtonText takes the first shown
    // view, so a leftover marker could still answer "Ad reward".
    HostNavigator().Pop();
    HostNavigator().Pop(marker);
    RunFor(0.5);
    Mount(std::make_shared<DropWidget>("free"));
    EXPECT_EQ(ButtonText(DropView::kTemplateName, "dropButton"), "Reward");
}

TEST_F(DropMarkersTest, InAutoplayAMarkerTakesItsDropAsSoonAsItStarts) {
    // Set before the mount, because the marker acts on autoplay when it starts. The drop without
    // an advert is used, so nothing has to be watched before it is queued.
    autoWatchAd->SetValue(true);
    Mount(std::make_shared<DropWidget>("free"));
    Frames(3);
    EXPECT_EQ(world.queued, std::vector<std::string>{"unit_drop/1 " + kBones.ToString()});
}

TEST_F(DropMarkersTest, AMarkerWhoseDropIsGoneTakesNothing) {
    // No entity has the guid "gone". The marker still mounts and can be tapped, but the tap opens
    // no route and leaves only a warning.
    Mount(std::make_shared<DropWidget>("gone"));
    ASSERT_TRUE(screen.Click(DropView::kTemplateName, "dropButton"));
    Frames(2);
    EXPECT_EQ(HostNavigator().TopRoute()->Name(), "page");
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Warning, "[DropState] No unit drop 'gone' to take"));
}

TEST_F(DropMarkersTest, ALocationDropIsCreditedOnceWhateverHowOftenItsMarkerIsMadeAndSaved) {
    hm::ui::RoutePtr layer = Mount(std::make_shared<LocationDropWidget>("loc-card"));
    // Mounting alone pays the drop; there is no tap in this test.
    ASSERT_EQ(credited.size(), 1u);
    EXPECT_EQ(credited[0].drop, kWalker);
    EXPECT_EQ(credited[0].sourceType, DropSourceType::InGame);
    EXPECT_EQ(credited[0].sourceName, "random_location_drop");
    EXPECT_EQ(credited[0].sourceKey, std::optional<std::string>("Walker"));
    EXPECT_TRUE(Skerrow::Globals::GlobalsSaveControl::Busy()) << "the credit is saved";
    EXPECT_EQ(ShownCards(), std::vector<std::string>{"location zombie Walker 3"});

    HostNavigator().Pop(layer);  // the drop layer goes and comes back
    Frames(2);
    Mount(std::make_shared<LocationDropWidget>("loc-card"));
    EXPECT_EQ(credited.size(), 1u) << "a remounted marker must not pay again";
    EXPECT_EQ(credits.Count(), 1u);
}

TEST_F(DropMarkersTest, TappingALocationDropHidesItAndOpensItsWindowWithTheFullCard) {
    Mount(std::make_shared<LocationDropWidget>("loc-bones"));
    // The compact card has no form for currencies, so the list is empty although the marker itself
    // is on screen, as the next check shows.
    EXPECT_TRUE(ShownCards().empty()) << "the marker's preview shows no currency amount";
    EXPECT_TRUE(NodeShown(LocationDropView::kTemplateName, "root"));

    ASSERT_TRUE(screen.Click(LocationDropView::kTemplateName, "dropButton"));
    Frames(2);  // the window is still fading in over the marker
    EXPECT_FALSE(NodeShown(LocationDropView::kTemplateName, "root")) << "hidden after the first tap";
    RunFor(0.3);
    EXPECT_EQ(HostNavigator().TopRoute()->Name(), "location_drop_window");
    EXPECT_EQ(ShownCards(), std::vector<std::string>{"resource Bones 1.50K"});

    ASSERT_TRUE(screen.Click(LocationDropWindowView::kTemplateName, "buttonClose"));
    RunFor(0.3);
    EXPECT_EQ(HostNavigator().TopRoute()->Name(), "page");
    EXPECT_EQ(credited.size(), 1u) << "credited when the marker started, not again by the window";
}

// The presses come at 0, 0.2 and 0.6 seconds. The second is ignored and the third counts, although
// it comes only 0.4 seconds after the second: the half second runs from the last accepted press,
// and an ignored press does not extend it.
TEST_F(DropMarkersTest, TheWindowsCloseButtonIgnoresASecondPressWithinHalfASecond) {
    auto window = std::make_shared<LocationDropWindowWidget>(kGems);
    int closes = 0;
    window->Close = [&closes] { ++closes; };
    Mount(window);

    ASSERT_TRUE(screen.Click(LocationDropWindowView::kTemplateName, "buttonClose"));
    RunFor(0.2);
    screen.Click(LocationDropWindowView::kTemplateName, "buttonClose");
    EXPECT_EQ(closes, 1);
    RunFor(0.4);
    ASSERT_TRUE(screen.Click(LocationDropWindowView::kTemplateName, "buttonClose"));
    EXPECT_EQ(closes, 2);
}

TEST_F(DropMarkersTest, EachItemTypeHasItsCardAndItsCompactCard) {
    using DropHandlers::MegaKnightCardDropHandler;
    struct Case {
        Drop drop;
        std::vector<std::string> card;
        std::vector<std::string> compact;
    };
    // An empty list means that no card is shown. Currencies have only the full card, and a gold
    // bar has neither. The champion card's key packs the item and its rank together, and the card
    // shows them apart again.
    const Case cases[] = {
        {kBones, {"resource Bones 1.50K"}, {}},
        {kGems, {"resource Gems 15"}, {}},
        {Drop::Int("mega_knight_card", MegaKnightCardDropHandler::Pack("Helmet_Iron", 3), 1), {"champion Helmet_Iron 3 0"},
         {"location champion Helmet_Iron 3"}},
        {kWalker, {"zombie Walker 3"}, {"location zombie Walker 3"}},
        {Drop::Int("gold_bar", "Bar", 1), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop.ToString());
        hm::ui::RoutePtr full = Mount(std::make_shared<CardWidget>(c.drop));
        EXPECT_EQ(ShownCards(), c.card);
        // ShownCards reads whatever is on screen, so the full card has to be gone before the
        // compact one is mounted, or both would be listed.
        HostNavigator().Pop(full);
        Frames(2);
        hm::ui::RoutePtr compact = Mount(std::make_shared<LocationCardWidget>(c.drop));
        EXPECT_EQ(ShownCards(), c.compact);
        HostNavigator().Pop(compact);
        Frames(2);
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
