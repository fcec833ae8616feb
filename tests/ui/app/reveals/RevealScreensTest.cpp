// The boss and unit reveals as the root flow pushes them: what they say, where they send the
// camera and when they close; and the main loop showing them before a level runs.

#include "ui/app/reveals/RevealScreens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/field/camera/CameraMovementSystem.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "foundation/ecs/KeyToEntityDictionary.h"
#include "foundation/ecs/LookupFilter.h"
#include "meta/models/units/UnitsModel.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/ui/text/Localization.h"
#include "tests/meta/models/ModelTestKit.h"
#include "tests/ui/app/flow/FlowFixture.h"
#include "ui/app/navigation/OwnRoute.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

using ECS::Code::Simulation::Components::TransformComponent;
using ECS::Code::Simulation::Components::UnitComponent;
using Widgets::BossRevealWidget;
using Widgets::UnitRevealWidget;

constexpr const char* kBossView = "BossRevealView";
constexpr const char* kUnitView = "UnitRevealView";

class RevealScreensTest : public Testing::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // Only two unit names are translated. Any other key comes back unchanged, which is why a
        // Civilian is shown under its own key.
        hm::ui::Localization::SetCallback([](const hm::ui::TextBuilder& key) {
            if (key.Text() == "Unit_Brute") return std::string("Grave Brute");
            if (key.Text() == "Unit_Warden") return std::string("Iron Warden");
            return key.Text();
        });
        unitTable = ECS::Code::testing::TableOf<ECS::Code::Units::UnitDataTable>(
            "Units", {{.key = "Brute"}, {.key = "Warden"}, {.key = "Civilian"}});
        units = std::make_unique<ECS::Code::Units::UnitsModel>(
            ECS::Code::Models::TableProperty<ECS::Code::Units::UnitDataTable>(unitTable.get(), &abVariant, {}));
        units->SetName("Units");
        units->Initialize();

        using Row = ECS::Code::Locations::LocationDefComponent;
        auto lookup = std::make_shared<Skerrow::KeyToEntityDictionary>();
        hm::ecs::Entity campaign = hm::ecs::World::Default().CreateEntity();
        // The row points at `levelIndex`, so a test picks the level by setting that variable:
        // index 0 gives 90 s, index 1 gives 600 s and index 2 gives 0.
        campaign.Set(Row{.key = "Location", .timeLimitSeconds = {90, 600, 0}, .currentIndex = &levelIndex});
        lookup->Add("Location", campaign);
        hm::ecs::World::Default().CreateEntity().Set(Skerrow::LookupComponent<Row>{lookup});
        hm::ecs::World::Default().Refresh();

        const auto bossView = hm::ui::ViewReference::Of<Views::BossRevealView>(views.Get(kBossView));
        // The factories capture `this` and hand out a pointer to the fixture's camera, so the
        // states they make must not be used after the fixture is gone.
        hm::ui::StateProvider::Register<BossRevealWidget>(
            [this, bossView] { return std::make_unique<Widgets::BossRevealState>(bossView, &camera); });
        const auto unitView = hm::ui::ViewReference::Of<Views::UnitRevealView>(views.Get(kUnitView));
        hm::ui::StateProvider::Register<UnitRevealWidget>(
            [this, unitView] { return std::make_unique<Widgets::UnitRevealState>(unitView, &camera); });
    }
    void TearDown() override {
        // The app is disposed first, while the localization callback, the camera and the base
        // fixture its widgets work with are still in place.
        app.Dispose();
        hm::ui::Localization::Reset();
        FlowFixture::TearDown();
    }

    // Puts a unit of the given type into the world. The order of calls matters, since the reveals
    // choose their camera target by entity order. The component points into `units`, which
    // therefore has to outlive its use.
    void Place(const std::string& type, glm::vec3 position) {
        hm::ecs::Entity unit = hm::ecs::World::Default().CreateEntity();
        unit.Set(UnitComponent{.model = &units->Get(type)});
        unit.Set(TransformComponent{.position = position});
        hm::ecs::World::Default().Refresh();
    }
    // Pushes a reveal as the root flow does; `closed` turns true when it has popped itself.
    template <class TWidget, class TArg>
    void Show(TArg arg) {
        // Reset on each call, so one test can show several reveals in turn.
        closed = false;
        hm::ui::RoutePtr route = OwnFadeRoute({"reveal", hm::ui::ModalType::Popup}, 0.5f, 0.5f, [arg](const OwnRoutePtr& own) {
            auto reveal = std::make_shared<TWidget>(arg);
            reveal->OnClose = PopOwn(own);
            return reveal;
        });
        // The task returned by Push finishes when the route is popped, so `Closed` can wait on it
        // in the background while the test goes on running frames.
        Closed(Root().Push(route)).Forget();
        Frame();
    }
    hm::tasks::Task<> Closed(hm::tasks::Task<std::any> popped) {
        co_await popped;
        closed = true;
    }
    // Whole frames until `seconds` of game time have passed.
    void GameTime(double seconds) {
        // Adding 0.5 rounds to the nearest frame. Without it, a product such as 0.3 * 60 that
        // lands just under 18 would be cut to 17.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
    }

    Skerrow::Globals::GlobalVariableString abVariant{{.name = "AbVariant", .customKey = "", .defaultValue = ""}};
    Skerrow::Globals::GlobalVariableInt levelIndex{{.name = "LocationIndex", .customKey = "", .defaultValue = 0}};
    std::unique_ptr<ECS::Code::Units::UnitDataTable> unitTable;
    std::unique_ptr<ECS::Code::Units::UnitsModel> units;
    ECS::Code::Camera::CameraMovementSystem camera;
    bool closed = false;
};

TEST_F(RevealScreensTest, TheBossRevealNamesTheBossesShowsTheTimeLimitAndVisitsEachOfThem) {
    Place("Civilian", {1, 0, 1});
    Place("Warden", {5, 0, 5});
    Place("Brute", {9, 0, -3});
    // The list names Brute first but Warden was placed first. The names follow the list, while the
    // camera ends on Brute at (9, 0, -3), the later entity. The Civilian is not in the list and
    // plays no part.
    Show<BossRevealWidget>(std::vector<std::string>{"Brute", "Warden"});
    Frames(2);
    EXPECT_EQ(screen.Text(kBossView, "bossNames"), "Grave Brute Iron Warden");
    EXPECT_EQ(screen.Text(kBossView, "bossTime"), "Defeat it within 1:30");
    EXPECT_EQ(camera.GetState(), ECS::Code::Camera::CameraMovementSystem::State::MoveToTarget);
    EXPECT_EQ(camera.TargetPosition(), glm::vec3(9, 0, -3)) << "the last boss in entity order decides";
    // Show ran one frame and Frames two, so this makes 171 frames, or 2.85 s. The next 18 bring it
    // to 3.15 s, past the 3 s wait.
    GameTime(2.8);
    EXPECT_FALSE(closed);
    GameTime(0.3);
    EXPECT_TRUE(closed) << "3 s of game time";
}

TEST_F(RevealScreensTest, TheTimeLimitIsTheCampaignRowsAtItsLevel) {
    struct Case {
        int level;
        const char* shown;
    };
    // Level 2 has a limit of zero and level 7 lies past the three entries; both read 0:00.
    for (const Case& c : {Case{0, "1:30"}, Case{1, "10:00"}, Case{2, "0:00"}, Case{7, "0:00"}}) {
        SCOPED_TRACE(c.level);
        levelIndex.SetValue(c.level);
        Show<BossRevealWidget>(std::vector<std::string>{"Brute"});
        Frames(2);
        EXPECT_EQ(screen.Text(kBossView, "bossTime"), std::string("Defeat it within ") + c.shown);
        // Covers the 3 s wait and the 0.5 s fade out, so the old view is gone before the next pass
        // reads the text.
        GameTime(3.6);
        ASSERT_TRUE(closed);
    }
    // Minutes are not padded but seconds take two digits: 61 s is one minute and one second, hence
    // 1:01.
    EXPECT_EQ(Views::MinutesText(59), "0:59");
    EXPECT_EQ(Views::MinutesText(61), "1:01");
}

TEST_F(RevealScreensTest, AUnitRevealShowsItsKeyGoesToTheFirstSuchUnitAndClosesAfterTwoSeconds) {
    Place("Civilian", {2, 0, 2});
    Place("Civilian", {7, 0, 7});
    Show<UnitRevealWidget>(std::string("Civilian"));
    Frames(2);
    EXPECT_EQ(screen.Text(kUnitView, "unitName"), "Civilian") << "the key itself";
    EXPECT_EQ(camera.TargetPosition(), glm::vec3(2, 0, 2)) << "the first one only";
    // With the three frames already run this is 1.85 s, still under the two seconds; the next step
    // reaches 2.15 s.
    GameTime(1.8);
    EXPECT_FALSE(closed);
    GameTime(0.3);
    EXPECT_TRUE(closed);
}

TEST_F(RevealScreensTest, WithoutAMatchingUnitTheCameraStaysAndTheRevealStillCloses) {
    Place("Civilian", {2, 0, 2});
    // Only a Civilian stands in the world, so neither this key nor Brute below finds a unit to
    // visit.
    Show<UnitRevealWidget>(std::string("Warden"));
    GameTime(2.2);
    EXPECT_TRUE(closed);
    Show<BossRevealWidget>(std::vector<std::string>{"Brute"});
    GameTime(3.2);
    EXPECT_TRUE(closed);
    EXPECT_EQ(camera.GetState(), ECS::Code::Camera::CameraMovementSystem::State::None);
}

TEST_F(RevealScreensTest, TheRevealWaitsCountGameTime) {
    Show<UnitRevealWidget>(std::string("Civilian"));
    // Real frames pass but no game time does, so the wait makes no progress. The 2.1 s afterwards
    // must then cover the whole two seconds.
    for (int i = 0; i < 600; ++i) Frame(Testing::kFrame, 0.0f);  // ten seconds of a paused game
    EXPECT_FALSE(closed);
    GameTime(2.1);
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code
