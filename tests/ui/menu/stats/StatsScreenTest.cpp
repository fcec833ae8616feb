// The unit stats popup on the game's templates over unit and card rows made in code: which units
// it lists, how a stat reads, and the frame that grows with the list.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "meta/models/units/UnitDef.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "tests/meta/progression/CardTestKit.h"
#include "ui/menu/stats/StatsStates.h"
#include "ui/menu/stats/StatsViews.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using ECS::Code::Units::UnitDef;
using Skerrow::Numeric::BigDouble;
using Views::StatsElementView;
using Views::StatsView;

constexpr float kFrame = 1.0f / 60.0f;  // seconds

// A unit row whose stats flag starts at `shown`.
UnitDef Unit(std::string key, bool shown, float health = 100, float regen = 0, float damage = 12, float speed = 1.5f) {
    UnitDef row{.key = key, .baseHealth = health, .baseRegen = regen, .baseSpeed = speed, .baseDamage = damage};
    // The flag is saved under a name made from the key, for example "Units.Zombie.canShowInStats",
    // so keys must differ within a test. It is held by shared pointer, so copies of the row share
    // one flag.
    row.canShowInStats = std::make_shared<Skerrow::SavedVariableBool>("Units." + key + ".canShowInStats", shown);
    return row;
}

// Searches the template tree depth first and returns the height written in the template, not one
// from a layout. A node without a height gives 0 and a name that is not found gives -1, which is
// why the loop takes any result from 0 up as found.
float TemplateHeight(const hm::ui::TemplateNode& node, std::string_view name) {
    if (node.name == name) return node.height.value_or(0.0f);
    for (const hm::ui::TemplateNode& child : node.children)
        if (const float height = TemplateHeight(child, name); height >= 0) return height;
    return -1;
}

// Fixture for the popup over rows each test supplies. Call Build() before Open(): the states read
// the models through `units` and `cards`, which are null until then. After changing a flag or the
// level, a test ends the game frame and calls Settle() before it looks at the list.
class StatsScreenTest : public ECS::Code::testing::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        // The registrations are shared by the whole process, so those of an earlier test are
        // cleared first.
        hm::ui::StateProvider::Reset();
        const auto popup = hm::ui::ViewReference::Of<StatsView>(views.Get(StatsView::kTemplateName));
        const auto line = hm::ui::ViewReference::Of<StatsElementView>(views.Get(StatsElementView::kTemplateName));
        // `units` and `cards` are read through `this` when a state is made, not here, so
        // registering before Build() is fine but opening before it is not.
        hm::ui::StateProvider::Register<StatsWidget>(
            [this, popup] { return std::make_unique<StatsState>(popup, *units, *cards); });
        hm::ui::StateProvider::Register<StatsElementWidget>([this, line] { return std::make_unique<StatsElementState>(line, *units); });
    }
    void TearDown() override {
        // The popup comes down, with a frame to do it in, while the models still exist. The
        // factories are then removed because they capture this fixture.
        app.Dispose();
        ui.Frame(kFrame);
        hm::ui::StateProvider::Reset();
        CardTest::TearDown();
    }

    // Hands the rows to the card fixture and keeps pointers to the models it returns.
    void Build(std::vector<UnitDef> unitRows, std::vector<ECS::Code::ZombieCollection::ZombieCardDef> cardRows) {
        units = &BuildUnits(std::move(unitRows));
        cards = &BuildCards(std::move(cardRows));
    }
    // The popup lives as long as the lifetime passed in, so a test can take it down by disposing
    // that lifetime.
    void Open(hm::reactive::LifetimeController& lifetime) {
        auto popup = std::make_shared<StatsWidget>();
        // Only counts: a press on a close button does not remove the popup here.
        popup->OnClose = [this] { ++closes; };
        ui.Panel().RunApp(popup, lifetime.Lifetime());
        Settle();
    }
    // A frame, then a layout, twice: the frame's size follows the list one frame after its layout.
    void Settle() {
        for (int i = 0; i < 2; ++i) {
            ui.Frame(kFrame);
            (void)screen.Views();
        }
    }
    // Keys of the lines on screen, in the order the backend reports them. Lines are picked out by
    // the type of their state; the popup's own view fails the cast, and hidden lines are skipped.
    std::vector<std::string> Listed() const {
        std::vector<std::string> keys;
        for (const auto& view : screen.Views())
            if (const auto* line = dynamic_cast<const StatsElementState*>(view.state); line && view.shown) keys.push_back(line->UnitKey());
        return keys;
    }
    // The popup must be open, as the view and the node are used without a check.
    float ElementsHeight() const { return screen.FindView(StatsView::kTemplateName)->Node("elementsRect")->rect.height; }
    void SetShown(const char* key, bool shown) { units->Get(key).SetCanShowInStats(shown); }

    ECS::Code::Units::UnitsModel* units = nullptr;
    ECS::Code::ZombieCollection::ZombieCardsModel* cards = nullptr;
    hm::ui::TemplateLibrary views = hm::ui::TemplateLibrary::FromFolder(HM_ASSETS_DIR "/views");
    hm::ui::UiRuntime ui;
    hm::ui::RecordingBackend screen{ui};
    hm::reactive::LifetimeController app;
    int closes = 0;
};

// Covers each mix of flag and card. Zombie has both, the toxic one has its flag on but a card that
// comes later, Flamy has a card but its flag off, and Civilian and Police have no card, so their
// flag alone decides.
TEST_F(StatsScreenTest, AUnitIsListedWhenItsFlagIsOnAndItsCardIfAnyIsVisibleInStats) {
    auto lateCard = ECS::Code::testing::CardRow("Zombie_Toxic");
    lateCard.requiredLevel = 3;  // the player is on level 1
    Build({Unit("Zombie", true), Unit("Zombie_Toxic", true), Unit("Zombie_Flamy", false), Unit("Civilian", true),
           Unit("Police", false)},
          {ECS::Code::testing::CardRow("Zombie"), lateCard, ECS::Code::testing::CardRow("Zombie_Flamy")});
    Open(app);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Zombie", "Civilian"}))
        << "a card not reached yet hides its unit; a flag that is off hides a unit even with a visible card";

    locationIndex.SetValue(2);  // level 3: the toxic zombie's card shows in stats
    SetShown("Police", true);
    EndFrame();
    Settle();
    // Units that appear later take their place from the table instead of joining at the end: the
    // toxic zombie lands between Zombie and Civilian.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Zombie", "Zombie_Toxic", "Civilian", "Police"})) << "table order";
}

// Checks the text function by itself first, then the same rules through a real line on screen.
TEST_F(StatsScreenTest, AStatOfZeroShowsADashAndOthersTheirCompactText) {
    EXPECT_EQ(StatsElementView::StatText(BigDouble::Zero), "-");
    EXPECT_EQ(StatsElementView::StatText(BigDouble(0.0)), "-");
    EXPECT_EQ(StatsElementView::StatText(BigDouble(1.5)), "1.5");
    EXPECT_EQ(StatsElementView::StatText(BigDouble(2500)), "2.50K");

    // The numbers are health 2500, regeneration 0, damage 0 and speed 0, so one line shows both a
    // compact number and the dash.
    Build({Unit("Door", true, 2500, 0, 0, 0)}, {});
    Open(app);
    const auto line = screen.FindView(StatsElementView::kTemplateName);
    ASSERT_TRUE(line) << screen.Dump();
    EXPECT_EQ(line->Node("healthValue")->text, "2.50K");
    EXPECT_EQ(line->Node("regenValue")->text, "-");
    EXPECT_EQ(line->Node("damageValue")->text, "-");
    EXPECT_EQ(line->Node("speedValue")->text, "-");
}

// Opens the popup with one line, grows it to three, and opens a second popup to check that the
// first one's growth was not kept in the template. Heights are compared with each other, so a new
// template size does not break the test.
TEST_F(StatsScreenTest, TheFrameGrowsWithTheListAndOpensAtTheTemplatesSizeAgain) {
    Build({Unit("Zombie", true), Unit("Civilian", false), Unit("Police", false), Unit("Army", false)}, {});
    const float templateHeight = TemplateHeight(views.Get(StatsView::kTemplateName)->Root(), "elementsRect");
    // A lifetime of its own, so the first popup can be taken down while the fixture goes on.
    hm::reactive::LifetimeController first;
    Open(first);
    const float one = ElementsHeight();
    EXPECT_GT(one, templateHeight);

    SetShown("Civilian", true);
    SetShown("Police", true);
    EndFrame();
    Settle();
    const float line = one - templateHeight;
    EXPECT_FLOAT_EQ(ElementsHeight(), templateHeight + 3 * line + 2 * StatsState::kLineSpacing) << "two more lines";

    ASSERT_TRUE(screen.Click(StatsView::kTemplateName, "closeButton"));
    // Works although the other close button was pressed just before, because OnClose only counts
    // and the popup is still up.
    ASSERT_TRUE(screen.Click(StatsView::kTemplateName, "backgroundCloseButton"));
    EXPECT_EQ(closes, 2);
    first.Dispose();
    ui.Frame(kFrame);

    // Back to Zombie alone, the same list that gave `one`.
    SetShown("Police", false);
    SetShown("Civilian", false);
    EndFrame();
    hm::reactive::LifetimeController second;
    Open(second);
    EXPECT_FLOAT_EQ(ElementsHeight(), one) << "from the template's size again, grown by one line";
}

// Fourteen lines are more than this window can hold, so the frame has to stop growing and leave
// the rest to scrolling.
TEST_F(StatsScreenTest, OnAShortScreenTheFrameStopsAtTheScreensEdgeAndTheListScrolls) {
    std::vector<UnitDef> rows;
    for (int i = 0; i < 14; ++i) rows.push_back(Unit("Unit_" + std::to_string(i), true));
    Build(std::move(rows), {});
    hm::ui::RecordingBackend window{ui, hm::ui::Size{1080, 675}};  // a short, wide window: 1080 x 675 layout units
    ui.Panel().RunApp(std::make_shared<StatsWidget>(), app.Lifetime());
    // Settle() would lay out the fixture's `screen`; here the frames have to alternate with
    // layouts of `window`, whose size is the one under test.
    for (int i = 0; i < 3; ++i) {
        ui.Frame(kFrame);
        (void)window.Views();
    }
    const auto shown = window.FindView(StatsView::kTemplateName);
    const hm::ui::Rect frame = shown->Node("statsFrame")->rect;
    EXPECT_GE(frame.y, 0.0f);
    EXPECT_LE(frame.Bottom(), 675.0f);
    // The pointer cast gives null if the list is not a scrolling grid, which the ASSERT reports.
    // The cast to StatsState is by reference and throws if the view has another state.
    const auto* list = dynamic_cast<const hm::ui::ScrollGridState*>(
        dynamic_cast<const StatsState&>(*shown->state).Elements().Value());
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->MaxScrollOffset(), 0.0f) << "the lines that do not fit scroll";
}

// Reads the shipped tables instead of rows made in code, so it fails when a unit is added without
// its text. A table that cannot be read makes the parser throw, which fails the test too.
TEST(StatsShippedContent, EveryUnitRowHasAShownName) {
    // The line and the card popup show "UNIT_<key>" localized: a unit without a name would show its key.
    const auto read = [](const char* path) { return nlohmann::json::parse(std::ifstream(std::string(HM_ASSETS_DIR) + path)); };
    const nlohmann::json localization = read("/tables/Localization.json");
    const nlohmann::json units = read("/tables/Units.json");
    std::set<std::string> names;
    // A row with no English text, or an empty one, does not count as a name.
    for (const auto& row : localization["items"])
        if (!row.value("english", "").empty()) names.insert(row["key"].get<std::string>());
    for (const auto& unit : units["items"])
        EXPECT_TRUE(names.contains("UNIT_" + unit["key"].get<std::string>())) << unit["key"];
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
