// The game-analytics module: its adapter behind the debug log, the bounded wait for remote
// values, and remote values copied into global variables as outside input.
#include <gtest/gtest.h>

#include "foundation/install/InitializationContext.h"
#include "foundation/install/InstallContext.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/analytics/events/AnalyticsLevelDoneEvent.h"
#include "services/tallowby/TallowbyModule.h"
#include "tests/services/support/ServicesFixture.h"

namespace Brindlewick::Modules::Tallowby {
namespace {

using BWK::Hollowmere::ECS::Code::Analytics::AnalyticsLevelDoneEvent;
using hm::core::LogLevel;
using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::GlobalVariableInt;
using Skerrow::Globals::GlobalVariableString;

class TallowbyModuleTest : public hm::test::ServicesFixture {
protected:
    // Each entry holds a remote key, the address of a fixture variable and the fallback value. The
    // tests keep the module in a local, so it is gone before the variables it points to.
    TallowbyModule Make() {
        return TallowbyModule({.analyticsModule = &analyticsModule,
                               .remoteStings = {{"ab_variant", &variant, "none"}},
                               .remoteIntegers = {{"max_level", &maxLevel, 40}},
                               .remoteBooleans = {{"offers_on", &offersOn, true}, {"hard_mode", &hardMode, false}}});
    }

    Analytics::AnalyticsModule analyticsModule;
    Velloran::Install::InstallContext installContext;
    Velloran::Install::InitializationContext initContext;
    GlobalVariableString variant{{.name = "TallowbyAbVariant", .customKey = "", .defaultValue = "", .autoSave = false}};
    // Starts at 1 while its entry falls back to 40, and the two booleans below also start opposite
    // to their entries' fallbacks. A fallback that was copied can so be told from a variable left
    // untouched.
    GlobalVariableInt maxLevel{{.name = "MaxLevel", .customKey = "", .defaultValue = 1, .autoSave = false}};
    GlobalVariableBool offersOn{{.name = "OffersOn", .customKey = "", .defaultValue = false, .autoSave = false}};
    GlobalVariableBool hardMode{{.name = "HardMode", .customKey = "", .defaultValue = true, .autoSave = false}};
};

TEST_F(TallowbyModuleTest, InstallPutsTheAdapterBehindTheDebugLog) {
    // Installed by hand and first, the order that Dependencies() below asks for.
    analyticsModule.Install(installContext);
    TallowbyModule module = Make();
    EXPECT_EQ(module.Order(), Velloran::Install::ModuleOrder::LongBackgroundTask);
    EXPECT_EQ(module.Dependencies(), std::vector<Velloran::Install::ScriptableModule*>{&analyticsModule});
    module.Install(installContext);

    // One event sent through the hub has to reach both receivers: the service's transport and the
    // debug log.
    analyticsModule.Analytics().Send(AnalyticsLevelDoneEvent({.locationName = "Farm", .locationNum = 2}),
                                     Analytics::AnalyticsEventImportance::Default);

    EXPECT_EQ(Names(hm::sdk::kGameAnalyticsService), std::vector<std::string>{"progression"});
    EXPECT_EQ(transport.Records().back().args.dump(),
              R"({"status":"complete","world":"Location","level":"Farm","score":0})");
    // An ASSERT, because the next check indexes the first record.
    ASSERT_EQ(log->Records().size(), 1u) << "the hub holds the debug log too";
    EXPECT_TRUE(log->Records()[0].message.starts_with("Analytics: level_done\n"));
}

TEST_F(TallowbyModuleTest, InitializationStartsTheServiceAndEndsWhenRemoteValuesAreReady) {
    TallowbyModule module = Make();
    // Held answers wait in the transport until DeliverHeld(), so the test decides when the remote
    // values arrive.
    transport.answerMode = hm::sdk::AnswerMode::Held;
    auto initialization = module.Initialize(initContext);
    // Both calls are already out when Initialize returns, before any frame has run.
    EXPECT_EQ(Names(hm::sdk::kGameAnalyticsService),
              (std::vector<std::string>{"start", "subscribe_impression_revenue"}));

    // A whole second without completion shows that the wait depends on the answer and not on a
    // short delay.
    frames.Run(1.0);
    EXPECT_FALSE(initialization.IsCompleted());
    transport.DeliverHeld();
    // With a test every 100 ms, 0.2 seconds leaves room for one full interval after the delivery.
    EXPECT_TRUE(RunUntil(initialization, 0.2)) << "tested every 100 ms";
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
}

TEST_F(TallowbyModuleTest, RemoteValuesThatNeverComeEndTheWaitAfterFiveSecondsWithOneWarning) {
    TallowbyModule module = Make();
    transport.answerMode = hm::sdk::AnswerMode::Never;
    auto initialization = module.Initialize(initContext);

    // The two runs bracket the limit: still waiting at 4.9 seconds, finished by 4.9 + 0.3 = 5.2.
    frames.Run(4.9);
    EXPECT_FALSE(initialization.IsCompleted());
    EXPECT_TRUE(RunUntil(initialization, 0.3));
    // Running out of time counts as success, so a service that stays silent costs a warning and
    // not a failed initialization.
    EXPECT_TRUE(initialization.IsCompletedSuccessfully());
    EXPECT_EQ(log->Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Failed to fetch Tallowby config in 5 seconds"));

    // The copy still runs, each entry taking its default.
    module.AfterAllInitialized();
    EXPECT_EQ(variant.Value(), "none");
    EXPECT_EQ(maxLevel.Value(), 40);
    EXPECT_TRUE(offersOn.Value());
    EXPECT_FALSE(hardMode.Value());
}

TEST_F(TallowbyModuleTest, RemoteValuesAreParsedStrictlyWithTheEntrysDefaultAsFallback) {
    struct Case {
        const char* maxLevel;
        int32_t expected;
        bool warned;
    };
    // The whole text must be a number that fits 32 bits: "12a" and "1.5" have characters left
    // over, and 99999999999 is above 2147483647, so it gives 40 and not a wrapped number.
    for (const Case& c : {Case{"55", 55, false}, Case{"-3", -3, false}, Case{"12a", 40, true}, Case{"", 40, true},
                          Case{"1.5", 40, true}, Case{"99999999999", 40, true}}) {
        SCOPED_TRACE(c.maxLevel);
        // The log lives as long as the fixture, so without this the warnings of earlier passes
        // would be counted again.
        log.Sink().Clear();
        RemoteValues({{"max_level", c.maxLevel}});
        gameAnalytics->Start();
        TallowbyModule module = Make();
        // Called without Initialize, so only the copy is tested and no pass has to wait for
        // frames.
        module.AfterAllInitialized();
        EXPECT_EQ(maxLevel.Value(), c.expected);
        // The warning tells a 40 that came from the fallback from one that was parsed.
        EXPECT_EQ(log->Count(LogLevel::Warning), c.warned ? 1u : 0u);
    }
    // Only the last pass is still in the log, so this text belongs to the last case of the list
    // and has to change with it.
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "[Tallowby] Remote value 'max_level' is not an integer (\"99999999999\"): using 40"));
}

TEST_F(TallowbyModuleTest, RemoteBooleanIsTrueExactlyWhenItStartsWithT) {
    struct Case {
        const char* text;
        bool expected;
    };
    // The entry's fallback is true, so "yes" and "1" giving false show that a value that is
    // present is judged by its first letter, without the fallback that a bad integer gets.
    for (const Case& c : {Case{"True", true}, Case{"t", true}, Case{"TRUE", true}, Case{"yes", false}, Case{"", false},
                          Case{"1", false}, Case{"false", false}}) {
        SCOPED_TRACE(c.text);
        RemoteValues({{"offers_on", c.text}, {"ab_variant", "B"}});
        gameAnalytics->Start();
        TallowbyModule module = Make();
        module.AfterAllInitialized();
        EXPECT_EQ(offersOn.Value(), c.expected);
        EXPECT_EQ(variant.Value(), "B");
    }
}

}  // namespace
}  // namespace Brindlewick::Modules::Tallowby
