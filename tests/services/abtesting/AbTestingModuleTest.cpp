// A/B testing through the installer: the variant is fixed once per installation from the
// remote value the game-analytics module copied, and reported once.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/install/MainInstaller.h"
#include "foundation/install/MainInstallerPreload.h"
#include "services/abtesting/AbTestingModule.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/tallowby/TallowbyModule.h"
#include "tests/services/support/RecordingAdapter.h"
#include "tests/services/support/ServicesFixture.h"

namespace Brindlewick::Modules::AbTesting {
namespace {

using Skerrow::Globals::GlobalVariableString;
using Strings = std::vector<std::string>;
using Velloran::Install::MainInstaller;

// Each Run stands for one start of the game on the same installation. The installer and the
// modules are made anew, while the preferences and the two variables stay, and through them a
// later run knows what an earlier one decided.
class AbTestingModuleTest : public hm::test::ServicesFixture {
protected:
    // One run of the game: a fresh installer over the three modules; returns the texts of the
    // "ab_variant" events it sent.
    std::vector<Strings> Run(const std::string& appVersion, const std::string& remoteVariant) {
        // The scheduler and the installer are static and would otherwise still hold the finished
        // run.
        hm::tasks::Scheduler::ResetForTests();
        MainInstaller::ResetForTests();
        device.facts.appVersion = appVersion;
        // An empty argument leaves the key out of the remote values altogether, which is not the
        // same as sending an empty variant.
        RemoteValues(remoteVariant.empty() ? std::map<std::string, std::string>{}
                                           : std::map<std::string, std::string>{{"ab_test", remoteVariant}});
        // Created in order of need, because each later module is given a plain pointer to an
        // earlier one.
        analytics = std::make_unique<Analytics::AnalyticsModule>();
        tallowby = std::make_unique<Tallowby::TallowbyModule>(Tallowby::TallowbyModule::Setup{
            .analyticsModule = analytics.get(), .remoteStings = {{"ab_test", &tallowbyAbVariant, ""}}});
        abTesting = std::make_unique<AbTestingModule>(AbTestingModule::Setup{
            .tallowbyModule = tallowby.get(), .tallowbyAbVariant = &tallowbyAbVariant, .abVariant = &abVariant});
        // The A/B-testing module is listed ahead of the two it depends on, so the results cannot
        // rest on the order of this list.
        Velloran::Install::MainInstallerPreload::SetCompositionRoot(
            std::make_shared<Velloran::Install::ScriptableCompositionRoot>(
                Velloran::Install::InitializationMode::Parallel,
                std::vector<Velloran::Install::ScriptableModule*>{abTesting.get(), analytics.get(), tallowby.get()}));

        auto recorder = std::make_shared<hm::test::RecordingAdapter>();
        MainInstaller::Instance();
        // Registered before RunUntil steps the tasks, so the recorder is in place when the variant
        // event is sent.
        analytics->Analytics().RegisterAdapter(recorder);
        EXPECT_TRUE(RunUntil(MainInstaller::Instance().InitializationTask(), 10));

        std::vector<Strings> events;
        // Other events pass through the same hub, so only those with this name are kept. The index
        // is shared by sent and ArgTexts.
        for (size_t i = 0; i < recorder->sent.size(); ++i)
            if (recorder->sent[i].name == "ab_variant") events.push_back(recorder->ArgTexts(i));
        return events;
    }

    GlobalVariableString tallowbyAbVariant{
        {.name = "TallowbyAbVariant", .customKey = "", .defaultValue = "", .autoSave = false}};
    // Holds the variant that was assigned. As a member it outlasts a Run, much as a saved game
    // outlasts a session.
    GlobalVariableString abVariant{{.name = "AbVariant", .customKey = "", .defaultValue = "", .autoSave = false}};
    std::unique_ptr<Analytics::AnalyticsModule> analytics;
    std::unique_ptr<Tallowby::TallowbyModule> tallowby;
    std::unique_ptr<AbTestingModule> abTesting;
};

// The reported text joins the install version and the variant, "1.4.0 - B". The second run offers
// version 1.5.0 and variant "C", but the stored decision wins: no event, still "B", still 1.4.0.
TEST_F(AbTestingModuleTest, FirstRunWithARemoteVariantAssignsAndReportsItOnce) {
    EXPECT_EQ(Run("1.4.0", "B"),
              (std::vector<Strings>{{"variant=1.4.0 - B", "in_first_session=true", "in_install_version=true"}}));
    EXPECT_EQ(abVariant.Value(), "B");
    EXPECT_EQ(AbTestingModule::InstallVersion(), "1.4.0");
    EXPECT_TRUE(AbTestingModule::Sent());

    // Later runs change nothing, whatever the remote value now is.
    EXPECT_TRUE(Run("1.5.0", "C").empty());
    EXPECT_EQ(abVariant.Value(), "B");
    EXPECT_EQ(AbTestingModule::InstallVersion(), "1.4.0");
}

// Having no remote variant is a decision too. The first run stores "__default" and sets the sent
// flag without an event, so the "B" offered later is ignored.
TEST_F(AbTestingModuleTest, NoRemoteVariantGivesTheDefaultForGood) {
    EXPECT_TRUE(Run("1.4.0", "").empty());
    EXPECT_EQ(abVariant.Value(), "__default");
    EXPECT_EQ(prefs.GetInt("AbTestingAnalyticsSystem_Sent"), 1);

    EXPECT_TRUE(Run("1.4.0", "B").empty());
    EXPECT_EQ(abVariant.Value(), "__default");
}

TEST_F(AbTestingModuleTest, InstallationFromAnEarlierVersionReportsBothFlagsFalse) {
    prefs.SetString("AbTestingAnalyticsSystem_Ver", "1.3.0");
    EXPECT_EQ(Run("1.4.0", "B"),
              (std::vector<Strings>{{"variant=1.3.0 - B", "in_first_session=false", "in_install_version=false"}}));
}

// A variant that is already set beats the remote "B". The install version is still recorded, but
// the sent flag stays false because nothing was reported.
TEST_F(AbTestingModuleTest, RestoredSavedGameKeepsItsVariantAndSendsNothing) {
    abVariant.SetValue("A");  // from the saved game of an earlier installation
    EXPECT_TRUE(Run("1.4.0", "B").empty());
    EXPECT_EQ(abVariant.Value(), "A");
    EXPECT_EQ(AbTestingModule::InstallVersion(), "1.4.0");
    EXPECT_FALSE(AbTestingModule::Sent());
}

// The attribute shares its key with the event's name and carries the variant text alone; neither
// of the two flags becomes an attribute.
TEST(AbVariantEvent, ProfileAttributeIsTheVariant) {
    const AbTestingModule::AbVariantAnalyticsEvent evt("1.4.0 - B", true, false);
    EXPECT_EQ(evt.Name(), "ab_variant");
    const auto attributes = evt.ProfileAttributesToUpdate();
    ASSERT_EQ(attributes->size(), 1u);
    EXPECT_EQ((*attributes)[0].Key(), "ab_variant");
    EXPECT_EQ((*attributes)[0].Value(), "1.4.0 - B");
}

}  // namespace
}  // namespace Brindlewick::Modules::AbTesting
