// The delete-my-data path on the support centre: confirmation, erasing, the request and every way
// it ends, and the silent request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "publisher/support/UiModifier.h"
#include "tests/publisher/support/SupportDeskFixture.h"

namespace Quenmark::Halvery {
namespace {

using R = DeleteDataRequestResult;

// Every test starts with the support centre open, the delete-my-data controls added and an eraser
// that does nothing but count and answer. The chain is erase, then request, then result, and a
// test steers it by filling eraseErrors and the base's failures before it confirms.
class DeleteMyDataTest : public test::SupportDeskFixture {
protected:
    // The base goes first because it resets the adapter and gives it the desk to build. The
    // controls are switched on and the eraser is set before the centre opens, and three frames
    // then let the desk become ready.
    void SetUp() override {
        SupportDeskFixture::SetUp();
        HalveryAdapter::SetAddDeleteUserDataUi(true);
        // Answers at once, inside the call, with the front of eraseErrors, or with "" when the
        // list is empty. One listed error therefore fails the first erase and lets a retry
        // succeed.
        HalveryAdapter::SetDataEraser([this](std::function<void(const std::string&)> done) {
            ++erases;
            // A copy, since the entry is removed before done is called.
            const std::string error = eraseErrors.empty() ? "" : eraseErrors.front();
            if (!eraseErrors.empty()) eraseErrors.erase(eraseErrors.begin());
            done(error);
        });
        HalveryAdapter::ShowSupportCenter();
        Frames(3);
    }
    // The assertions here and in Click return only from the helper they stand in, so a failed
    // confirmation is recorded but the calling test runs on.
    void Confirm() {
        Click("NoTicketPanelButtonDeleteUserData");
        ASSERT_EQ(PanelTitle(), "Are you sure ?");
        // The panel's two buttons are reused at each stage: Yes confirms here, is Retry after a
        // failure and Close after success, while No refuses here and is Close after a failure.
        Click("ModifiedUiPanelYesButton");
    }

    int erases = 0;
    std::vector<std::string> eraseErrors;  // the next erases' errors ("": erased)
};

TEST_F(DeleteMyDataTest, NoLeavesEverythingAsItWas) {
    ASSERT_TRUE(Shown("NoTicketPanelButtonDeleteUserData"));
    Click("NoTicketPanelButtonDeleteUserData");
    EXPECT_TRUE(Shown("ModifiedUiPanelNoButton"));
    Click("ModifiedUiPanelNoButton");
    EXPECT_FALSE(Shown("ModifiedUiPanel"));
    EXPECT_EQ(erases, 0);
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(HalveryAdapter::IsUiEnabled());
}

// Eraser and transport both answer inside the call, so the two frames within the last Click are
// enough to reach the result panel.
TEST_F(DeleteMyDataTest, YesErasesThenSendsTheTaggedRequestAndCloseEndsTheDesk) {
    Confirm();
    EXPECT_EQ(erases, 1);
    // An assertion that stops the test, because the lines below index the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].tags, std::vector<std::string>{UiModifier::kRequestTag});
    EXPECT_EQ(requests[0].subject, "Request for Data Erasure");
    EXPECT_EQ(requests[0].commentBody, "I would like my account and all data associated with my account to be deleted.");
    EXPECT_FALSE(requests[0].customFields.empty());
    EXPECT_EQ(PanelTitle(), "Request was created.");
    EXPECT_EQ(reported, std::vector<R>{R::Created});
    Click("ModifiedUiPanelYesButton");  // "Close"
    EXPECT_EQ(HalveryAdapter::Status(), InitialisationStatus::NotInitialised);
    EXPECT_FALSE(screen.Shows(hm::sdk::SupportDesk::kTemplateName));
}

// A retry starts again from the erase, not from the step that failed. When the request fails once,
// the run is erase, failed request, Retry, erase, request: two erases and two requests. When the
// erase fails once, the first try never reaches the request, so two erases go with one request.
TEST_F(DeleteMyDataTest, AFailureIsShownWithARetryAndEachEndIsReportedHonestly) {
    struct Case {
        const char* name;
        std::vector<std::string> eraseErrors;
        std::vector<bool> requestFailures;
        bool retry;  // after the failure: Retry, else Close
        int erases;
        size_t requests;
        // One result for the whole attempt, given only at its end. A success after a retry is
        // CreatedAfterError, not Created.
        std::vector<R> reported;
    } const cases[] = {
        {"the erase fails, retried", {"the saved game could not be opened"}, {}, true, 2, 1, {R::CreatedAfterError}},
        {"the erase fails, closed", {"the saved game could not be opened"}, {}, false, 1, 0, {R::CanceledAfterError}},
        {"the request fails, retried", {}, {true}, true, 2, 2, {R::CreatedAfterError}},
        {"the request fails, closed", {}, {true}, false, 1, 1, {R::CanceledAfterError}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case ends with the desk closed, so from the second case on this opens a new one.
        // The counters and lists belong to the fixture and would carry over if they were not
        // cleared below.
        HalveryAdapter::ShowSupportCenter();
        Frames(3);
        erases = 0;
        requests.clear();
        reported.clear();
        eraseErrors = c.eraseErrors;
        failures = c.requestFailures;
        Confirm();
        EXPECT_EQ(PanelTitle(), "Request was failed. Try again later.");
        EXPECT_TRUE(reported.empty()) << "nothing is reported while the player may retry";
        Click(c.retry ? "ModifiedUiPanelYesButton" : "ModifiedUiPanelNoButton");
        EXPECT_EQ(erases, c.erases);
        EXPECT_EQ(requests.size(), c.requests) << "a request is never sent before the data is erased";
        EXPECT_EQ(reported, c.reported);
        if (c.retry) {
            EXPECT_EQ(PanelTitle(), "Request was created.");
            Click("ModifiedUiPanelYesButton");
        }
        EXPECT_EQ(HalveryAdapter::Status(), InitialisationStatus::NotInitialised) << "the desk is closed";
    }
}

// The first call runs with the desk that SetUp opened, the second after that desk has closed. With
// no panel there is no retry to offer, so a single failed request ends at once as
// CanceledAfterError.
TEST_F(DeleteMyDataTest, TheSilentRequestShowsNoPanelAndClosesTheDesk) {
    HalveryAdapter::CreateDeleteUserDataRequest();
    Frames(3);
    EXPECT_EQ(erases, 1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(reported, std::vector<R>{R::Created});
    EXPECT_EQ(HalveryAdapter::Status(), InitialisationStatus::NotInitialised);
    failures = {true};
    HalveryAdapter::CreateDeleteUserDataRequest();
    Frames(3);
    EXPECT_EQ(reported, (std::vector<R>{R::Created, R::CanceledAfterError}));
}

// The lookup falls back in two steps. Locale 14 has no entry, so it first reads the English one,
// "Yes, delete"; once the source holds German alone, it reads the built-in "Yes". The source is
// static, hence the reset at both ends.
TEST(UiTranslations, ALocaleWithoutAnEntryGetsEnglishElseTheBuiltInTexts) {
    UiModifier::ResetForTests();
    UiTranslation german{.Locales = 15, .ConfirmationYesButton = "Ja"};
    UiTranslation english{.Locales = HalveryLocales::English, .ConfirmationYesButton = "Yes, delete"};
    UiTranslations::SetSource({german, english});
    UiTranslations::Load();
    EXPECT_EQ(UiTranslations::GetTranslation(15).ConfirmationYesButton, "Ja");
    EXPECT_EQ(UiTranslations::GetTranslation(14).ConfirmationYesButton, "Yes, delete");
    UiTranslations::SetSource({german});
    UiTranslations::Load();
    EXPECT_EQ(UiTranslations::GetTranslation(14).ConfirmationYesButton, "Yes");
    UiModifier::ResetForTests();
}

}  // namespace
}  // namespace Quenmark::Halvery
