/*
 * Checks the support adapter from its plain helpers up to the open desk. The first tests map
 * numbers, dates and locales with no desk at all. The others open the centre, step frames until
 * the status has gone from NotInitialised through InProgress to Initialised, and then read the
 * panel, the recorded requests, the preferences and the log. An opening asked for while the desk
 * is still starting waits for it, so checks made before and after the frames see different states.
 */
#include "publisher/support/HalveryAdapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "publisher/core/properties/Properties.h"
#include "publisher/support/CustomFields.h"
#include "tests/publisher/support/SupportDeskFixture.h"

namespace Quenmark::Halvery {
namespace {

using test::SupportDeskFixture;

TEST(CustomFields, TheSpenderSegmentGoesBySpendThenByTheInstallDate) {
    // Local time 2026-03-10 18:00.
    const hm::core::SystemTime now = hm::core::FromUnixSeconds(1773165600);
    struct Case {
        double spend;
        const char* installed;
        const char* segment;
    } const cases[] = {
        {0, "20260307", "New users"},     // three days ago
        {0, "20260305", "Non-Payers"},    // five days and 18 hours
        {0, "20260302", "Non-Payers"},    // eight days
        {0, "2026-03-07", "Non-Payers"},  // unreadable
        {0, "20260230", "Non-Payers"},    // no such day
        {0, "", "Non-Payers"},
        {0.5, "20260309", "New users"},   // below every payer tier
        {1, "20260309", "Minnow"},
        {50, "20200101", "Dolphin"},
        {499.99, "20200101", "Dolphin"},
        {500, "20200101", "Whales"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.spend) + " spent, installed '" + c.installed + "'");
        EXPECT_EQ(CustomFields::SpenderSegment(c.spend, c.installed, now), c.segment);
    }
}

// Supported numbers pass through unchanged, as 10 and 15 do, and others, such as 33 and -1, become
// Unknown. LocaleIsoString has its own fallback, so a raw -3 that never went through the mapping
// still gives "en-US". An unlisted status number such as 7 maps to NotInitialised.
TEST(HalveryLocales, UnsupportedLanguagesBecomeUnknownWhichReadsAsEnglish) {
    EXPECT_EQ(HalveryLocales::ToHalveryLocales(10), 10);
    EXPECT_EQ(HalveryLocales::ToHalveryLocales(15), 15);
    EXPECT_EQ(HalveryLocales::ToHalveryLocales(33), HalveryLocales::Unknown);
    EXPECT_EQ(HalveryLocales::ToHalveryLocales(-1), HalveryLocales::Unknown);
    EXPECT_EQ(HalveryLocales::LocaleIsoString(HalveryLocales::Unknown), "en-US");
    EXPECT_EQ(HalveryLocales::LocaleIsoString(28), "pt-br");
    EXPECT_EQ(HalveryLocales::LocaleIsoString(41), "zh-tw");
    EXPECT_EQ(HalveryLocales::LocaleIsoString(-3), "en-US");
    EXPECT_EQ(InitialisationStatusMapper::Map(2), InitialisationStatus::Initialised);
    EXPECT_EQ(InitialisationStatusMapper::Map(7), InitialisationStatus::NotInitialised);
}

class HalveryAdapterTest : public SupportDeskFixture {};

// Both openings are asked for before the desk is ready. Neither replaces the other: once it is
// ready each one runs and raises the initialized signal, which makes two.
TEST_F(HalveryAdapterTest, TheSupportCentreOpensOnceTheDeskIsReadyAndEachWaitingOpeningRuns) {
    int initialized = 0;
    auto connection = HalveryAdapter::OnHalveryInitialized().Connect([&] { ++initialized; });
    HalveryAdapter::ShowSupportCenter();
    HalveryAdapter::ShowSupportCenter();
    EXPECT_EQ(HalveryAdapter::Status(), InitialisationStatus::InProgress);
    EXPECT_FALSE(HalveryAdapter::IsUiEnabled());
    Frames(3);
    EXPECT_EQ(HalveryAdapter::Status(), InitialisationStatus::Initialised);
    EXPECT_EQ(initialized, 2) << "two waiting openings, each run";
    EXPECT_TRUE(HalveryAdapter::IsUiEnabled());
    EXPECT_TRUE(Shown("NoTicketPanelButtonStartConversation"));
    EXPECT_FALSE(Shown("NoTicketPanelButtonDeleteUserData")) << "the game's default adds no delete-my-data controls";
    EXPECT_EQ(Desk().serviceUrl, "http://127.0.0.1:8474");
    EXPECT_FALSE(Desk().builtInOpenButtons);
    EXPECT_EQ(SDK::Prefs().GetString(HalveryAdapter::kLastLocaleKey), "en-US");
    Click("CloseSupportButton");
    EXPECT_FALSE(HalveryAdapter::IsUiEnabled());
}

// Two different refusals. Without the age consent nothing starts, and the three frames show that
// the opening was not merely delayed. With an empty reference there is no desk to build, and the
// error is logged within the call, so no frame is needed.
TEST_F(HalveryAdapterTest, APlayerUnder13GetsNoSupportCentreAndAMissingDeskIsReported) {
    SDK::Age13OrAboveConsent().SetValue(false);
    HalveryAdapter::ShowSupportCenter();
    Frames(3);
    EXPECT_EQ(HalveryAdapter::Status(), InitialisationStatus::NotInitialised);
    SDK::Age13OrAboveConsent().SetValue(true);
    HalveryAdapter::SetReference({});
    HalveryAdapter::ShowSupportCenter();
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "[Halvery] Can not load HalveryReference"));
}

// Follows one message from the input field to the transport: text and player id must both arrive
// in the request, yet neither may appear in a log record. A new log line in the adapter that
// prints a request or its fields would break this.
TEST_F(HalveryAdapterTest, AWrittenRequestCarriesTheFieldsAndNeitherTheyNorTheMessageReachTheLog) {
    SDK::Properties().SetQmdid("player-7781");
    HalveryAdapter::ShowSupportCenter();
    Frames(3);
    Click("NoTicketPanelButtonStartConversation");
    ASSERT_TRUE(screen.SubmitText("ConversationInput", "My chest vanished after level 4"));
    Click("SendConversationButton");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].commentBody, "My chest vanished after level 4");
    bool hasUserId = false;
    // The flag is gathered over all fields, so their order does not matter, but the id and the
    // value must match in the same field.
    for (const auto& [id, value] : requests[0].customFields) hasUserId |= id == CustomFields::QmUserId && value == "player-7781";
    EXPECT_TRUE(hasUserId);
    EXPECT_TRUE(Shown("TicketsFooter")) << "a written request shows the tickets";
    // Scanned last, so that the records of opening, writing and sending are all covered.
    for (const auto& record : log->Records()) {
        EXPECT_EQ(record.message.find("player-7781"), std::string::npos) << record.message;
        EXPECT_EQ(record.message.find("chest vanished"), std::string::npos) << record.message;
        EXPECT_EQ(record.message.find("hm-marrowby"), std::string::npos) << record.message;
    }
}

// Consent adds nine fields to the six, PayerLevel among them.
TEST_F(HalveryAdapterTest, WithoutDataSharingOnlyTheSixPlainFieldsAreWritten) {
    for (bool sharing : {false, true}) {
        SCOPED_TRACE(sharing);
        // Empties the cache, so that each count is of one pass alone.
        CustomFields::ResetForTests();
        SDK::DataConsent().SetValue(sharing);
        HalveryAdapter::SetInvisibleFields();
        EXPECT_EQ(CustomFields::CachedCustomFields().size(), sharing ? 15u : 6u);
        EXPECT_EQ(CustomFields::CachedCustomFields().contains(CustomFields::PayerLevel), sharing);
    }
    CustomFields::SetCustomField(-5, "x");
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "[Halvery] Wrong fieldId: -5!"));
}

// With false the new language is not taken while an instance lives; with true the instance is
// closed and the language changes at once. The next opening finds "en-US" stored where "de" is now
// wanted, clears the desk's settings once and stores "de".
TEST_F(HalveryAdapterTest, ALanguageChangeTakesEffectWithTheNextInstanceAndClearsTheDesksSettings) {
    HalveryAdapter::ShowSupportCenter();
    Frames(3);
    HalveryAdapter::SetLanguage(15, false);
    EXPECT_EQ(HalveryAdapter::Language(), HalveryLocales::English) << "kept while an instance lives";
    HalveryAdapter::SetLanguage(15, true);
    EXPECT_EQ(HalveryAdapter::Status(), InitialisationStatus::NotInitialised);
    EXPECT_EQ(HalveryAdapter::Language(), 15);
    // No frames follow, because the desk object already exists when this returns, though it is not
    // yet ready.
    HalveryAdapter::ShowSupportCenter();
    EXPECT_EQ(Desk().StoredSettingsCleared(), 1) << "the stored locale was another";
    EXPECT_EQ(Desk().locale, 15);
    EXPECT_EQ(SDK::Prefs().GetString(HalveryAdapter::kLastLocaleKey), "de");
}

}  // namespace
}  // namespace Quenmark::Halvery
