// The chest reveal's popups and counters on the game's templates, over models made in code: the
// counts' timing and punch, the card's points bar and rank-up mark, the autoplay close.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tasks/Scheduler.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/core/Element.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/layout/Layouts.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "platform/ui/views/ViewInstance.h"
#include "tests/meta/economy/EconomyTestKit.h"
#include "tests/meta/economy/GemsKit.h"
#include "tests/meta/progression/CardTestKit.h"
#include "ui/features/chests/ChestRevealRegistration.h"
#include "ui/features/chests/ChestRevealViews.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using ECS::Code::ZombieCollection::ZombieCardRarity;
using Skerrow::Numeric::BigDouble;
using Views::ChestResourceCardCounterView;
using Views::ChestZombieCardCounterView;
using Views::CounterSettings;

constexpr float kFrame = 1.0f / 60.0f;  // seconds
constexpr const char* kResourceCounter = ChestResourceCardCounterView::kTemplateName;
constexpr const char* kCardCounter = ChestZombieCardCounterView::kTemplateName;

// The card tiles of other screens: a plain panel each.
template <class TWidget>
class TileStubState final : public hm::ui::StateOf<TWidget> {
public:
    // An empty widget stands for the tile, so these tests need neither its template nor its
    // models.
    hm::ui::WidgetPtr Build(hm::ui::BuildContext&) override { return std::make_shared<hm::ui::Empty>(); }
};

// Mounts the reveal popups on a UiRuntime whose output a RecordingBackend keeps, so tests read
// texts, fills and scales by template and node name. Time moves only through Frame, which makes
// every delay and count repeatable.
class ChestRevealTest : public ECS::Code::testing::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        // The state registry, the default tween runner and the scheduler are shared by the whole
        // process. They are cleared before anything registers, so a test that ran earlier leaves
        // no factory, tween or task behind.
        hm::ui::StateProvider::Reset();
        hm::tween::TweenRunner::Default().ResetForTests();
        hm::tasks::Scheduler::ResetForTests();

        std::vector<ECS::Code::Currencies::CurrencyDef> rows;
        for (const char* key : {"Energy", "Bones"}) {
            // Each currency starts at 500 with no limit, so a reward of 1000 Bones must end at
            // 1500 and is not cut short.
            rows.push_back({.key = key,
                            .amount = &runVariables.Make<Skerrow::Globals::GlobalVariableBigDouble>(key, BigDouble(500)),
                            .baseVisible = true,
                            .hasLimit = false,
                            .type = key});
        }
        currencyTable = ECS::Code::testing::TableOf<ECS::Code::Currencies::CurrencyDataTable>("Currencies", rows);
        // The model is built over the table's raw pointer, so currencyTable has to outlive it. The
        // member order and TearDown both keep to that.
        currencies = std::make_unique<ECS::Code::Currencies::CurrenciesModel>(
            ECS::Code::Models::TableProperty<ECS::Code::Currencies::CurrencyDataTable>(currencyTable.get(), &abVariant, {}));
        currencies->SetName("Currencies");
        currencies->Initialize();
        // Ten gems are the starting count that the gem test sees before its reward of 3 is added.
        gemsAmount.SetValue(10);
        gems = std::make_unique<ECS::Code::testing::GemsKit>(gemsAmount, abVariant);
        // The bar tests rely on these two rows: Zombie needs 10 points for its next rank, while
        // Zombie_Toxic shows 50 and is already at its maximum rank.
        cards = &BuildCards({ECS::Code::testing::CardRow("Zombie", ZombieCardRarity::Common, 1),
                             ECS::Code::testing::CardRow("Zombie_Toxic", ZombieCardRarity::Rare, 5)});

        // The registration takes plain pointers to the flag and the models, which the fixture
        // owns. They must stay alive as long as a popup can be mounted.
        RegisterChestRevealScreens({.chestView = views.Get("ChestView"),
                                    .chestDropView = views.Get("ChestDropView"),
                                    .resourceCardView = views.Get("ResourceCardView"),
                                    .resourceCounterView = views.Get(kResourceCounter),
                                    .zombieCardCounterView = views.Get(kCardCounter),
                                    .autoPlayFeature = &autoPlay,
                                    .currencies = currencies.get(),
                                    .hardCurrencies = &gems->Model()});
        RegisterChestZombieCardDrop(*cards, views.Get("ChestZombieCardDropView"), autoPlay);
        // The card popups get stubs for the tiles of other screens, registered after the real
        // reveal screens.
        hm::ui::StateProvider::Register<ZombieCardWidget>([] { return std::make_unique<TileStubState<ZombieCardWidget>>(); });
        hm::ui::StateProvider::Register<MegaKnightPreviewCardWidget>(
            [] { return std::make_unique<TileStubState<MegaKnightPreviewCardWidget>>(); });
    }
    void TearDown() override {
        // Disposing the lifetime ends the mounted popups, and the frame after it lets the runtime
        // take them down while the registrations and models still exist. Freeing the models first
        // would leave mounted states with dangling pointers.
        app.Dispose();
        Frame();
        hm::ui::StateProvider::Reset();
        hm::tween::TweenRunner::Default().ResetForTests();
        hm::tasks::Scheduler::ResetForTests();
        // The gems and currencies go only after the screens, tweens and tasks that could still
        // reach them.
        gems.reset();
        currencies.reset();
        CardTest::TearDown();
    }

    // One frame as the game runs it: tasks, tweens (scaled time), then the screens.
    void Frame() {
        // Both clocks advance by the same step, so scaled and unscaled time never drift apart in
        // these tests.
        time.frameCount += 1;
        time.deltaTime = time.unscaledDeltaTime = kFrame;
        time.time += kFrame;
        time.unscaledTime += kFrame;
        hm::tasks::Scheduler::Update(time);
        hm::tween::TweenRunner::Default().Update(kFrame, kFrame);
        // The screens come last, so a text or scale read after Frame already shows the value the
        // tweens reached in this frame.
        ui.Frame(kFrame);
    }
    void RunFor(double seconds) {
        // The half rounds to the nearest frame. As a float, kFrame is slightly more than 1/60, so
        // 0.2 s gives 11.9999994 frames, which plain truncation would make 11 instead of 12.
        for (int frames = static_cast<int>(seconds / kFrame + 0.5); frames > 0; --frames) Frame();
    }
    template <class TWidget>
    std::shared_ptr<TWidget> Show(std::shared_ptr<TWidget> popup) {
        // Closing only counts here. The popup stays mounted until app is disposed, so its nodes
        // can still be read afterwards.
        popup->OnClose = [this] { ++closes; };
        ui.Panel().RunApp(popup, app.Lifetime());
        // This frame mounts the popup and draws it once. It also counts as time passed, so a
        // RunFor after Show starts one frame in.
        Frame();
        return popup;
    }
    std::string Text(const char* view, const char* node) const { return screen.Text(view, node); }
    // The reference points into the recorded member, which the next call overwrites, so copy a
    // value out before calling again. A missing view or node throws with a dump of the screen
    // rather than following a null pointer.
    const hm::ui::RecordedNode& Shown(const char* view, const char* node) const {
        recorded = screen.FindView(view);
        if (!recorded || !recorded->Node(node)) throw std::runtime_error(std::string("no ") + view + "/" + node + "\n" + screen.Dump());
        return *recorded->Node(node);
    }
    // The view object showing the topmost view of that template.
    template <class TView>
    const TView& ViewOf(const char* templateName) const {
        // The view must be on screen, since the result of FindView is used unchecked. The path
        // goes from the recorded state to its element and from there to the view object, and a
        // view of another type makes the reference cast throw std::bad_cast.
        const hm::ui::State* state = screen.FindView(templateName)->state;
        const auto& element = dynamic_cast<const hm::ui::Element&>(state->Context());
        return dynamic_cast<const TView&>(*element.DisplayViewObject());
    }
    ECS::Code::ZombieCollection::ZombieCardModel& Card(const char* key) { return cards->Get(key); }
    // Joins the captured messages, one to a line, as the text for a failed expectation.
    std::string Logged() const {
        std::string text;
        for (const auto& record : log->Records()) text += record.message + "\n";
        return text;
    }

    // The currency rows point at amounts made here, so this member is declared before the table
    // and the model and destroyed after them.
    ECS::Code::testing::RunVariables runVariables;
    std::unique_ptr<ECS::Code::Currencies::CurrencyDataTable> currencyTable;
    std::unique_ptr<ECS::Code::Currencies::CurrenciesModel> currencies;
    Skerrow::Globals::GlobalVariableInt gemsAmount{{.name = "Gems", .customKey = ""}};
    std::unique_ptr<ECS::Code::testing::GemsKit> gems;
    // Borrowed from BuildCards, so it is not freed here.
    ECS::Code::ZombieCollection::ZombieCardsModel* cards = nullptr;
    Skerrow::Globals::GlobalVariableBool autoPlay{{.name = "AutoPlayFeature", .customKey = ""}};
    hm::ui::TemplateLibrary views = hm::ui::TemplateLibrary::FromFolder(HM_ASSETS_DIR "/views");
    hm::ui::UiRuntime ui;
    // Constructed from ui, so it must be declared after it.
    hm::ui::RecordingBackend screen{ui};
    hm::reactive::LifetimeController app;
    hm::tasks::FrameTime time;
    // Total of OnClose calls. Tests that need an exact number either reset it or compare with a
    // running total.
    int closes = 0;

private:
    // Holds the view that the last Shown call returned a node of. It is mutable because Shown is
    // const.
    mutable std::optional<hm::ui::RecordedView> recorded;
};

// For gains from 0 to 5 the expected time is 0.85 s divided by 6 minus the gain: a gain of 3 gives
// 0.85 / 3, about 0.28 s. A gain of 5 or more takes the full 0.85 s, and a negative one is treated
// as 0. The vibrato is the gain rounded to a whole number and held between 0 and 25.
TEST(ChestCounterTiming, AShortGainCountsFasterAndThePunchShakesAsOftenAsTheGainUpToTheCap) {
    struct Case {
        double gain;
        float seconds;
        int vibrato;
    };
    const Case cases[] = {
        {3, 0.85f / 3, 3},      // 3 gems
        {1000, 0.85f, 25},      // a big soft-currency reward: the whole duration, the capped vibrato
        {0, 0.85f / 6, 0},      // a card reward of no points
        {5, 0.85f, 5},          // 6 - 5: the whole duration already
        {5.5, 0.85f, 6},        // above 5, rounded up
        {2.5, 0.85f / 3.5f, 2}, // halves go to the even neighbour
        {26, 0.85f, 25},
        {-4, 0.85f / 6, 0},     // a loss counts down like no gain and does not punch
    };
    // The default settings are the ones under test, so changing a default means changing the
    // table.
    const CounterSettings settings;
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(settings.Duration(c.gain), c.seconds) << "gain " << c.gain;
        EXPECT_EQ(settings.Vibrato(c.gain), c.vibrato) << "gain " << c.gain;
    }
}

TEST_F(ChestRevealTest, ThreeGemsOnTenShowTenThenCountToThirteenWithAPunchAfterTheDelay) {
    Show(std::make_shared<ChestResourceCardDropWidget>("hard_currency", "Gems", BigDouble(3)));
    EXPECT_EQ(Text("ResourceCardView", "resourceAmount"), "3");
    EXPECT_EQ(Text("ResourceCardView", "resourceName"), "Gems");
    EXPECT_EQ(Text(kResourceCounter, "counterAmount"), "10") << "the amount held, at once";
    EXPECT_TRUE(Shown(kResourceCounter, "icon").shown);
    const auto& view = ViewOf<ChestResourceCardCounterView>(kResourceCounter);
    EXPECT_FLOAT_EQ(view.CountDuration(), 0.85f / 3);
    EXPECT_EQ(view.PunchVibrato(), 3);

    // With the frame run by Show this is 13 frames, about 0.217 s, which is still short of the
    // 0.25 s delay.
    RunFor(0.2);
    EXPECT_EQ(Text(kResourceCounter, "counterAmount"), "10") << "still waiting out the delay";
    EXPECT_FLOAT_EQ(Shown(kResourceCounter, "root").scale.x, 1.0f);
    std::vector<std::string> shown;
    bool punched = false;
    int frames = 0;
    // The limit of 120 frames is 2 s. A counter that never reaches 13 then fails the expectations
    // below instead of looping forever.
    while (Text(kResourceCounter, "counterAmount") != "13" && frames < 120) {
        Frame();
        ++frames;
        // The punch is over within the count, so it is looked for in every frame and remembered.
        punched = punched || Shown(kResourceCounter, "root").scale.x > 1.0f;
        // Only changes are kept, so the list holds the sequence of texts however many frames each
        // one stayed. The first entry is 10 because the delay is still running.
        if (shown.empty() || shown.back() != Text(kResourceCounter, "counterAmount")) shown.push_back(Text(kResourceCounter, "counterAmount"));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "11", "12", "13"})) << "whole numbers for gems";
    // The frame that Show ran is not included, which is why the bounds below allow for extra
    // frames. They come to about 0.267 s and 0.558 s.
    const double reached = 0.2 + frames * kFrame;
    EXPECT_GT(reached, 0.25 + kFrame) << "not before the delay";
    EXPECT_LE(reached, 0.25 + 0.85 / 3 + 1.5 * kFrame) << "13 by the end of the count";
    EXPECT_TRUE(punched);
    RunFor(0.1);
    EXPECT_FLOAT_EQ(Shown(kResourceCounter, "root").scale.x, 1.0f) << "the punch ends where it began";
    EXPECT_EQ(gemsAmount.Value(), 10) << "the popup shows; the flow credits";
}

TEST_F(ChestRevealTest, AThousandBonesRunTheWholeDurationInCompactTexts) {
    // The count goes from 500 to 1500. The gain of 1000 is far beyond both limits, hence the full
    // duration and the highest vibrato.
    Show(std::make_shared<ChestResourceCardDropWidget>("currency", "Bones", BigDouble(1000)));
    EXPECT_EQ(Text("ResourceCardView", "resourceAmount"), "1.00K");
    EXPECT_EQ(Text(kResourceCounter, "counterAmount"), "500");
    const auto& view = ViewOf<ChestResourceCardCounterView>(kResourceCounter);
    EXPECT_FLOAT_EQ(view.CountDuration(), 0.85f);
    EXPECT_EQ(view.PunchVibrato(), 25);
    // Half of the count after the delay. A quadratic ease-out has covered 0.75 of the way by then,
    // so 500 + 750 gives 1.25K. Only the first digits are compared, because the sample falls on a
    // whole frame.
    RunFor(0.25 + 0.85 / 2);
    const std::string half = Text(kResourceCounter, "counterAmount");
    EXPECT_TRUE(half.starts_with("1.2") && half.ends_with("K")) << half << ": eased out, about three quarters at half time";
    RunFor(0.85 / 2 + 0.05);
    EXPECT_EQ(Text(kResourceCounter, "counterAmount"), "1.50K");
}

TEST_F(ChestRevealTest, OtherRewardTypesAndUnknownKeysShowTheCardWithoutACounterAndStillClose) {
    struct Case {
        const char* type;
        const char* key;
        bool logsError;
    };
    // Bones is a known currency, but the type souls has no counter, which is not an error. Mana
    // and Rubies come with counter types and keys their models do not hold, so the card still
    // shows and an error is logged.
    const Case cases[] = {{"souls", "Bones", false}, {"currency", "Mana", true}, {"hard_currency", "Rubies", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.key);
        // A capture for each case keeps one case's errors out of the next one's count.
        hm::core::ScopedLogCapture caseLog;
        // A lifetime for each case lets the popup be taken down before the next one opens, so the
        // counter check cannot see a leftover view.
        hm::reactive::LifetimeController popup;
        auto widget = std::make_shared<ChestResourceCardDropWidget>(c.type, c.key, BigDouble(5));
        widget->OnClose = [this] { ++closes; };
        ui.Panel().RunApp(widget, popup.Lifetime());
        Frame();
        EXPECT_FALSE(screen.Shows(kResourceCounter));
        EXPECT_EQ(caseLog->Count(hm::core::LogLevel::Error) > 0, c.logsError);
        // Drops whatever was counted before the tap, so the 1 below belongs to the click alone.
        closes = 0;
        EXPECT_TRUE(screen.Click(Views::ChestDropView::kTemplateName, "closeButton"));
        EXPECT_EQ(closes, 1);
        popup.Dispose();
        Frame();
    }
}

TEST_F(ChestRevealTest, ACardsBarFillsWithItsPointsAndTheRankUpMarkComesWhenTheCountReachesTheNextRank) {
    struct Case {
        const char* card;
        std::int32_t points;  // held before
        const char* end;      // the counter's last text
        bool markAllowed;     // below the maximum rank
    };
    // Zombie goes from 8 to 13 and passes its 10 on the way. Zombie_Toxic passes its 50 too, from
    // 48 to 53, but has no rank left to gain.
    const Case cases[] = {{"Zombie", 8, "13 / 10", true}, {"Zombie_Toxic", 48, "53 / 50", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // Set before the popup is mounted, because these are the points the count and the bar
        // start from.
        Card(c.card).Def().points->SetValue(c.points);
        hm::reactive::LifetimeController popup;
        auto widget = std::make_shared<ChestZombieCardDropWidget>(c.card, 5);
        ui.Panel().RunApp(widget, popup.Lifetime());
        Frame();
        // Starts at 8 / 10 = 0.8 for the first card and 48 / 50 = 0.96 for the second.
        const float startFill = Shown(kCardCounter, "progress").fillAmount;
        EXPECT_NEAR(startFill, static_cast<float>(c.points) / static_cast<float>(Card(c.card).PointsForRankUp()), 1e-6f);
        bool markSeen = false;
        // 90 frames are 1.5 s. The delay and the full count for 5 points take 1.1 s, and the rest
        // lets the bar catch up.
        for (int frame = 0; frame < 90; ++frame) {
            // The number before the first space is the count now on screen. Comparing the mark
            // with it in the same frame shows that the mark follows the running count, not the
            // final total.
            const std::string text = Text(kCardCounter, "pointsText");
            const int counted = std::stoi(text.substr(0, text.find(' ')));
            const bool mark = Shown(kCardCounter, "upgradeNotification").shown;
            EXPECT_EQ(mark, c.markAllowed && counted >= Card(c.card).PointsForRankUp()) << text;
            markSeen = markSeen || mark;
            Frame();
        }
        EXPECT_EQ(Text(kCardCounter, "pointsText"), c.end);
        EXPECT_EQ(markSeen, c.markAllowed);
        EXPECT_FLOAT_EQ(Shown(kCardCounter, "progress").fillAmount, 1.0f) << "the bar ends full";
        EXPECT_EQ(Card(c.card).Points(), c.points) << "nothing credited by the popup";
        popup.Dispose();
        Frame();
    }
}

TEST_F(ChestRevealTest, ABarFollowsTheCountOnScaledTimeAndLandsOnIt) {
    Card("Zombie").Def().points->SetValue(2);
    Show(std::make_shared<ChestZombieCardDropWidget>("Zombie", 6));
    EXPECT_FLOAT_EQ(Shown(kCardCounter, "progress").fillAmount, 0.2f);
    // The delay, the whole count and 0.1 s more, so the target has reached (2 + 6) / 10 = 0.8. The
    // drawn bar trails it and is only required to have left 0.2.
    RunFor(0.25 + 0.85 + 0.1);
    const auto& view = ViewOf<ChestZombieCardCounterView>(kCardCounter);
    EXPECT_FLOAT_EQ(view.TargetFillProgress(), 0.8f);
    const float behind = Shown(kCardCounter, "progress").fillAmount;
    EXPECT_GT(behind, 0.2f);
    // One more second is enough for the trailing bar to stop exactly on its target.
    RunFor(1.0);
    EXPECT_FLOAT_EQ(Shown(kCardCounter, "progress").fillAmount, 0.8f) << "landed exactly";
}

// A card whose next rank needs no points: no division by 0, a full bar and the mark.
class ZeroPointsCounter final : public hm::ui::State, public IChestZombieCardCounterState {
public:
    // The count would run from 2 to 7 against a maximum of 0.
    std::int32_t Amount() const override { return 7; }
    std::int32_t PrevAmount() const override { return 2; }
    std::int32_t MaxAmount() const override { return 0; }
    bool ShowNotification() const override { return true; }
};

TEST_F(ChestRevealTest, ANextRankOfNoPointsShowsAFullBarAndTheMark) {
    // A maximum of zero or less always gives a full bar. Plain division would give NaN for 0 / 0
    // and a negative fill for 3 / -2.
    EXPECT_FLOAT_EQ(ChestZombieCardCounterView::Fraction(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(ChestZombieCardCounterView::Fraction(3, -2), 1.0f);
    // The view is attached straight to an instance of the template, with no widget or card model,
    // since the state alone supplies the numbers.
    hm::ui::ViewInstance instance(views.Get(kCardCounter));
    ChestZombieCardCounterView view;
    view.Attach(instance.Root(), ui);
    ZeroPointsCounter state;
    view.SetState(&state);
    // One render and no frames, so the count has not begun and the text shows the previous amount,
    // 2, not 7.
    static_cast<hm::ui::View&>(view).Render();
    EXPECT_FLOAT_EQ(instance.Node("progress").FillAmount(), 1.0f);
    EXPECT_TRUE(instance.Node("upgradeNotification").Active());
    EXPECT_EQ(instance.Node("pointsText").ShownText(), "2 / 0");
    // state is declared after view and so is destroyed first. Detaching it here keeps the view
    // from holding a dead pointer.
    view.SetState(nullptr);
}

TEST_F(ChestRevealTest, WithAutoplayOnEveryRewardPopupClosesAsItOpens) {
    // The flag has to be on before the popups are mounted, because the close is expected in the
    // mounting frame itself.
    autoPlay.SetValue(true);
    const std::vector<hm::ui::WidgetPtr> popups = {
        std::make_shared<ChestResourceCardDropWidget>("hard_currency", "Gems", BigDouble(3)),
        std::make_shared<ChestZombieCardDropWidget>("Zombie", 4),
        std::make_shared<ChestMegaKnightCardDropWidget>("Helmet_Iron", 2),
    };
    int expected = 0;
    for (const hm::ui::WidgetPtr& popup : popups) {
        // The list holds base pointers while OnClose belongs to each concrete widget, so all three
        // casts are tried and only the matching one sets the callback.
        if (auto* w = dynamic_cast<ChestResourceCardDropWidget*>(popup.get())) w->OnClose = [this] { ++closes; };
        if (auto* w = dynamic_cast<ChestZombieCardDropWidget*>(popup.get())) w->OnClose = [this] { ++closes; };
        if (auto* w = dynamic_cast<ChestMegaKnightCardDropWidget*>(popup.get())) w->OnClose = [this] { ++closes; };
        ui.Panel().RunApp(popup, app.Lifetime());
        // Only the screens are advanced. The scheduler and the tweens stand still, so the close
        // cannot depend on a delay or a fade.
        ui.Frame(kFrame);
        // The total grows by exactly one for each popup. The earlier ones stay mounted, so this
        // also shows that none of them closes a second time.
        EXPECT_EQ(closes, ++expected) << "closed in the frame it was mounted";
    }
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 0u) << Logged();
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
