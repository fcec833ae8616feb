// The construction transactions as the root flow runs them: beginning a build (and, while the
// builders are busy, finishing the cheapest build for gems as often as the player asks), and
// finishing a build for gems behind the processing popup; what either spends, saves and reports.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/globals/GlobalsSaveControl.h"
#include "platform/tasks/WaitUntil.h"
#include "tests/meta/economy/ConstructionTestKit.h"
#include "tests/ui/app/flow/FlowFixture.h"
#include "tests/ui/app/gems/NotEnoughGemsStub.h"
#include "tests/ui/app/navigation/MaxBuildingStub.h"
#include "ui/app/constructions/BeginConstructionFlowState.h"
#include "ui/app/constructions/ConstructionRoutes.h"
#include "ui/app/constructions/FinishConstructionPurchaseState.h"
#include "ui/app/constructions/IConstructionFlowHost.h"
#include "ui/app/navigation/Routes.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

using ECS::Code::Construction::ConstructionDef;
using ECS::Code::Construction::ConstructionModel;
using Skerrow::Numeric::BigDouble;
using Testing::kMaxBuildingStub;
using Testing::kNotEnoughGemsStub;
using hm::core::LogLevel;

constexpr const char* kProcessing = Views::ProcessingView::kTemplateName;

class HostFlowState;

// The root flow's part that the construction flows use: their routes on its own navigator.
class HostFlow final : public Widgets::StatefulFlowWidget {
public:
    explicit HostFlow(HostFlowState*& mounted) : mounted(mounted) {}
    std::unique_ptr<hm::ui::State> CreateState() override;
    HostFlowState*& mounted;
};

hm::tasks::Task<> Popped(hm::tasks::Task<std::any> push) { co_await push; }

class HostFlowState final : public Widgets::FlowState<HostFlow>, public Widgets::IConstructionFlowHost {
public:
    void InitState() override {
        FlowState::InitState();
        Widget().mounted = this;
    }
    void Dispose() override { Widget().mounted = nullptr; }
    hm::tasks::Task<> InitiateFinishConstructionPurchase(std::string constructionKey) override {
        finishes.push_back(constructionKey);
        return Popped(FlowNavigator()->Push(ConstructionRoutes::BuildFinishConstructionPurchase(std::move(constructionKey))));
    }

    std::vector<std::string> finishes;  // the keys of the finish flows started

protected:
    hm::tasks::Task<> Run() override {
        co_await hm::tasks::WaitUntil([] { return false; }, Lifetime());
    }
};

std::unique_ptr<hm::ui::State> HostFlow::CreateState() { return std::make_unique<HostFlowState>(); }

class ConstructionFlowsTest : public Testing::FlowFixture, protected ECS::Code::testing::ConstructionKit {
protected:
    static constexpr std::int32_t kPitGems = 20;  // Bone_Pit's whole build of 20 minutes

    void SetUp() override {
        FlowFixture::SetUp();
        SetUpEconomy();
        ConstructionDef crypt = Row("Crypt", {"600"});
        crypt.basePricesBlood = Prices({"50"});
        ConstructionDef shrine = Row("Shrine", {"0"});
        shrine.basePricesBlood = Prices({"30"});
        ConstructionDef tower = Row("Tower", {"600"});
        tower.basePricesBlood = Prices({"5000"});  // beyond the purse
        constructions = &BuildConstructions({crypt, Row("Bone_Pit", {"1200"}), shrine, tower});

        Testing::RegisterMaxBuildingStub();
        Testing::RegisterNotEnoughGemsStub();
        hm::ui::StateProvider::Register<Widgets::BeginConstructionFlow>(
            [this] { return std::make_unique<Widgets::BeginConstructionFlowState>(constructions); });
        hm::ui::StateProvider::Register<Widgets::FinishConstructionPurchaseFlow>(
            [this] { return std::make_unique<Widgets::FinishConstructionPurchaseState>(constructions); });
        auto flow = std::make_shared<HostFlow>(host);
        Root().Push(std::make_shared<FadeRoute>(hm::ui::RouteSettings{"app_flow", hm::ui::ModalType::Fullscreen},
                                                [flow](hm::ui::BuildContext&) { return flow; }, 0.0f, 0.0f))
            .Forget();
        Frames(3);
        ASSERT_NE(host, nullptr);
        Skerrow::Globals::GlobalsSaveControl::SaveRequested().Subscribe([this] { ++saves; });
    }
    void TearDown() override {
        app.Dispose();  // the flows go before the models they hold
        TearDownEconomy();
        FlowFixture::TearDown();
    }

    ConstructionModel& Get(const char* key) { return constructions->Get(key); }
    // Every builder busy: Bone_Pit builds and it is the only builder.
    void BusyBuilders() {
        builders.SetValue(1);
        Get("Bone_Pit").BeginConstruction();
        ASSERT_TRUE(Get("Bone_Pit").IsBuilding());
    }
    hm::ui::NavigatorState& HostNavigator() const { return *host->FlowNavigator(); }
    std::vector<std::string> HostRoutes() const { return HostNavigator().RouteNames(); }
    hm::ui::RoutePtr Push(hm::ui::RoutePtr route) {
        HostNavigator().Push(route).Forget();
        RunFor(0.2);
        return route;
    }
    hm::ui::RoutePtr Begin(const char* key) { return Push(ConstructionRoutes::BuildBeginConstructionFlow(key)); }
    hm::ui::RoutePtr Finish(const char* key) { return Push(ConstructionRoutes::BuildFinishConstructionPurchase(key)); }
    // Answers the busy popup shown, then lets its fade end.
    void Answer(const char* button) {
        ASSERT_TRUE(screen.Click(kMaxBuildingStub, button)) << screen.Dump();
        RunFor(0.2);
    }
    // Closes the not-enough-gems popup; its flow closes and the begin flow's next popup comes in.
    void CloseGems() {
        ASSERT_TRUE(screen.Click(kNotEnoughGemsStub, "closeGems")) << screen.Dump();
        RunFor(0.3);
    }
    // The saves requested so far, once every pending one has been written.
    int Saves() {
        RunFor(Skerrow::Globals::GlobalsSaveControl::kSaveDelaySeconds + 0.1);
        return saves;
    }
    // The "construction_finish" events: "<construction> special=<gems>".
    std::vector<std::string> FinishEvents() const {
        std::vector<std::string> events;
        for (const auto& sent : analytics->sent) {
            if (sent.name != Widgets::FinishConstructionPurchaseState::kAnalyticsEvent) continue;
            for (const auto& arg : *sent.args)
                if (arg.Key() == "construction") {
                    const auto& inner = *arg.InnerArgs();
                    events.push_back(arg.Value() + " " + inner.at(0).Key() + "=" + inner.at(0).Value());
                }
        }
        return events;
    }
    const std::vector<std::string> kIdle{"background"};

    ECS::Code::Construction::ConstructionsModel* constructions = nullptr;
    HostFlowState* host = nullptr;
    int saves = 0;
};

TEST_F(ConstructionFlowsTest, AFreeBuilderAndCoveredPricesBeginTheBuildWithOneSave) {
    Begin("Crypt");

    EXPECT_TRUE(Get("Crypt").IsBuilding());
    EXPECT_EQ(Amount("Blood"), BigDouble(450));
    EXPECT_FALSE(screen.Shows(kMaxBuildingStub));
    EXPECT_EQ(HostRoutes(), kIdle) << "the flow closed itself";
    EXPECT_EQ(Saves(), 1);
    RunFor(2);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
}

TEST_F(ConstructionFlowsTest, ABuildOfNoTimeBeginsWhileEveryBuilderIsBusy) {
    BusyBuilders();
    Begin("Shrine");

    EXPECT_TRUE(Get("Shrine").IsBuilding());
    EXPECT_EQ(Amount("Blood"), BigDouble(470));
    EXPECT_FALSE(screen.Shows(kMaxBuildingStub));
    EXPECT_EQ(HostRoutes(), kIdle);
}

// The popup's two answers that end the flow without a change: close, and finish with nothing
// building (the refusal was the price).
TEST_F(ConstructionFlowsTest, ClosingTheBusyPopupOrFindingNothingToFinishChangesNothing) {
    struct Case {
        const char* name;
        bool busy;
        const char* construction;
        const char* answer;
    };
    for (const Case& c : {Case{"priced out, finish with nothing building", false, "Tower", "finishButton"},
                          Case{"busy, closed", true, "Crypt", "closeMaxButton"}}) {
        SCOPED_TRACE(c.name);
        if (c.busy) BusyBuilders();
        Begin(c.construction);
        ASSERT_TRUE(screen.Shows(kMaxBuildingStub)) << screen.Dump();
        Answer(c.answer);

        EXPECT_EQ(HostRoutes(), kIdle);
        EXPECT_FALSE(Get(c.construction).IsBuilding());
        EXPECT_TRUE(host->finishes.empty());
        EXPECT_EQ(Amount("Blood"), BigDouble(500));
        EXPECT_EQ(gemsAmount.Value(), 100);
        EXPECT_EQ(Saves(), 0);
        EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
    }
}

TEST_F(ConstructionFlowsTest, FinishingTheCheapestBuildForGemsFreesTheBuilderAndTheBuildBegins) {
    BusyBuilders();
    Begin("Crypt");
    Answer("finishButton");

    EXPECT_EQ(host->finishes, (std::vector<std::string>{"Bone_Pit"}));
    ASSERT_TRUE(screen.Shows(kProcessing)) << screen.Dump();
    EXPECT_EQ(gemsAmount.Value(), 100) << "nothing taken while the processing popup shows";
    RunFor(0.5);
    EXPECT_FALSE(screen.Shows(kProcessing));
    EXPECT_EQ(gemsAmount.Value(), 100 - kPitGems);
    EXPECT_EQ(FinishEvents(), (std::vector<std::string>{"Bone_Pit special=20"})) << "the gems taken";
    EXPECT_EQ(Get("Bone_Pit").Rank(), 1);
    EXPECT_FALSE(Get("Bone_Pit").IsBuilding());
    EXPECT_TRUE(Get("Crypt").IsBuilding()) << "tried again with the builder free";
    EXPECT_EQ(Amount("Blood"), BigDouble(450));
    EXPECT_EQ(HostRoutes(), kIdle) << "both flows closed";
    EXPECT_GE(Saves(), 1);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
}

// Too few gems: the not-enough-gems popup for the whole price, then the busy popup again, which
// waits for the player however long: each new try follows a "finish" of theirs.
TEST_F(ConstructionFlowsTest, TooFewGemsShowTheGemsPopupThenTheBusyPopupAgainAndEveryTryWaitsForThePlayer) {
    gemsAmount.SetValue(5);
    BusyBuilders();
    Begin("Crypt");
    for (size_t round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        Answer("finishButton");
        EXPECT_EQ(host->finishes.size(), round);
        ASSERT_TRUE(screen.Shows(kNotEnoughGemsStub)) << screen.Dump();
        EXPECT_EQ(screen.Text(kNotEnoughGemsStub, "required"), std::to_string(kPitGems));
        CloseGems();
        ASSERT_TRUE(screen.Shows(kMaxBuildingStub)) << "the begin was tried again and refused";
        EXPECT_EQ(ShownCount(kMaxBuildingStub), 1u);
        RunFor(3);
        EXPECT_EQ(host->finishes.size(), round) << "no try without an answer";
        EXPECT_EQ(ShownCount(kMaxBuildingStub), 1u);
    }
    Answer("closeMaxButton");

    EXPECT_EQ(HostRoutes(), kIdle);
    EXPECT_EQ(gemsAmount.Value(), 5);
    EXPECT_TRUE(Get("Bone_Pit").IsBuilding());
    EXPECT_FALSE(Get("Crypt").IsBuilding());
    EXPECT_TRUE(FinishEvents().empty());
    EXPECT_EQ(Saves(), 0);
}

// A flow closed from outside ends where it waits, also while the finish flow it started runs on
// the root navigator: that one completes on its own, and the begin is not tried again.
TEST_F(ConstructionFlowsTest, ABeginFlowClosedFromOutsideNeverTriesAgain) {
    for (const bool duringFinish : {false, true}) {
        SCOPED_TRACE(duringFinish ? "while finishing" : "at the busy popup");
        if (!duringFinish) BusyBuilders();  // and still busy for the second case
        const hm::ui::RoutePtr begin = Begin("Crypt");
        if (duringFinish) {
            Answer("finishButton");
            ASSERT_TRUE(screen.Shows(kProcessing));
        }
        HostNavigator().Pop(begin);
        RunFor(1);

        EXPECT_EQ(HostRoutes(), kIdle);
        EXPECT_FALSE(screen.Shows(kMaxBuildingStub));
        EXPECT_FALSE(Get("Crypt").IsBuilding());
        EXPECT_EQ(Get("Bone_Pit").IsBuilding(), !duringFinish);
        EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
    }
}

TEST_F(ConstructionFlowsTest, ABuildUnderWayIsNotBegunAgain) {
    Get("Crypt").BeginConstruction();
    Begin("Crypt");

    EXPECT_EQ(Amount("Blood"), BigDouble(450)) << "paid once";
    EXPECT_FALSE(screen.Shows(kMaxBuildingStub));
    EXPECT_EQ(HostRoutes(), kIdle);
    EXPECT_NE(Errors().find("Construction Crypt is building already: not begun again"), std::string::npos) << Errors();
}

// Not building when the flow starts, or done by its timer while the processing popup shows: no
// charge, no event, no second rank.
TEST_F(ConstructionFlowsTest, AConstructionThatIsNotBuildingIsNeitherChargedNorFinished) {
    Finish("Crypt");
    EXPECT_FALSE(screen.Shows(kProcessing));
    EXPECT_EQ(HostRoutes(), kIdle);
    EXPECT_EQ(Get("Crypt").Rank(), 0);

    Get("Bone_Pit").BeginConstruction();
    Finish("Bone_Pit");
    ASSERT_TRUE(screen.Shows(kProcessing));
    frames.clock.SetUtc(frames.clock.UtcNow() + SecondsOf(1200));
    Get("Bone_Pit").DoConstructionTick();
    ASSERT_EQ(Get("Bone_Pit").Rank(), 1);
    RunFor(0.5);

    EXPECT_EQ(Get("Bone_Pit").Rank(), 1);
    EXPECT_EQ(HostRoutes(), kIdle);
    EXPECT_EQ(gemsAmount.Value(), 100);
    EXPECT_TRUE(FinishEvents().empty());
    EXPECT_EQ(Saves(), 0);
}

TEST_F(ConstructionFlowsTest, AnUnknownConstructionClosesEitherFlowWithTheErrorLogged) {
    Begin("Nowhere");
    Finish("Nowhere");

    EXPECT_EQ(HostRoutes(), kIdle);
    const std::string errors = Errors();
    EXPECT_NE(errors.find("Flow 'BeginConstructionFlowState' execution failed"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Flow 'FinishConstructionPurchaseState' execution failed"), std::string::npos) << errors;
    EXPECT_EQ(Amount("Blood"), BigDouble(500));
    EXPECT_EQ(gemsAmount.Value(), 100);
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code
