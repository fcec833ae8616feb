/*
 * Pins down how a yes-or-no consent behaves on top of a preference store: how a stored answer is
 * read, when a write reaches the store and which notifications follow it. Consents made on the
 * same key share an answer only through that store, so a later object shows what an earlier one
 * really saved. A Recorder gathers notifications in order and is emptied at each check, so an
 * expectation covers only what happened since the previous one. The last fixture runs the same
 * rules through the consents that the SDK itself hands out.
 */
#include "publisher/consent/Consent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/prefs/Preferences.h"
#include "publisher/SDK.h"
#include "tests/support/TempDir.h"

namespace Quenmark {
namespace {

// A consent's notifications in order: "given", "revoked", "changed true" / "changed false".
struct Recorder {
    // Both handlers capture this and are not unsubscribed here, so a recorder must stay at its
    // address and outlive the last notification of its consent.
    explicit Recorder(Consent& consent) {
        consent.OnRevoked().Subscribe([this] { events.push_back("revoked"); });
        consent.OnChanged().Subscribe(
            [this](bool value) { events.push_back(value ? "changed true" : "changed false"); });
    }
    // Swapping with an empty list hands over the events and clears the recorder, so an empty
    // result means silence since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }
    std::vector<std::string> events;
};

class ConsentTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture object for each test, so no answer leaks from one
    // test into another.
    hm::engine::Preferences prefs{hm::engine::Preferences::kInMemory};
};

TEST_F(ConsentTest, TheStoredAnswerIsReadAtConstruction) {
    struct Case {
        const char* stored;  // "none", an integer, or "text"
        bool enabled;
        bool isSet;
        bool value;
    };
    const Case cases[] = {
        {"none", true, false, false},
        {"1", true, true, true},
        {"0", true, true, false},
        {"7", true, true, true},        // any integer but 0 is yes
        {"text", true, false, false},   // not an integer: no answer
        {"none", false, true, true},    // a disabled consent counts as given
        {"0", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.enabled ? " enabled" : " disabled"));
        // The loop reuses one store. Without this, the second "none" case would start with the
        // string left by "text".
        prefs.DeleteAll();
        // The "text" case stores the string "1", which would read as yes if it were parsed. It is
        // the stored kind that makes it no answer.
        if (std::string(c.stored) == "text") prefs.SetString("qm.test", "1");
        else if (std::string(c.stored) != "none") prefs.SetInt("qm.test", std::stoi(c.stored));
        Consent consent(prefs, "qm.test", c.enabled);
        EXPECT_EQ(consent.IsSet(), c.isSet);
        EXPECT_EQ(consent.Value(), c.value);
        EXPECT_EQ(static_cast<bool>(consent), c.value);
        EXPECT_EQ(consent.DefaultEnabled(), c.enabled);
    }
    EXPECT_FALSE(Consent::ToBool(nullptr));
}

TEST_F(ConsentTest, AnswersAreStoredAsIntegersAndAnEqualWriteIsSilent) {
    Consent consent(prefs, "qm.test", true);
    Recorder recorder(consent);

    consent.SetValue(true);
    // The fallback of -1 differs from both stored answers, so this also proves that the key
    // exists.
    EXPECT_EQ(prefs.GetInt("qm.test", -1), 1);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"changed true"}));
    consent.SetValue(true);
    EXPECT_TRUE(recorder.Take().empty());

    consent.SetValue(false);
    EXPECT_EQ(prefs.GetInt("qm.test", -1), 0);
    // "revoked" comes before "changed false". Code that listens to both relies on that order.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"revoked", "changed false"}));
    consent.SetValue(false);
    EXPECT_TRUE(recorder.Take().empty());

    // A consent made later reads the same answer back.
    Consent again(prefs, "qm.test", true);
    EXPECT_TRUE(again.IsSet());
    EXPECT_FALSE(again.Value());
}

// A crash right after the answer must not bring the consent screen back.
TEST(ConsentFlush, AnAnswerIsOnDiskAsSoonAsItIsGiven) {
    // This needs a real file, because an in-memory store cannot be opened a second time.
    hm::test::TempDir dir;
    hm::engine::Preferences prefs(dir / "prefs.sqlite");
    Consent consent(prefs, "qm.data", true);
    consent.SetValue(true);
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    // The first store is still open here, so the answer cannot have come from a save made while
    // closing it.
    hm::engine::Preferences reopened(dir / "prefs.sqlite");  // what the next run finds
    EXPECT_EQ(reopened.GetInt("qm.data", -1), 1);
}

TEST_F(ConsentTest, ADisabledConsentIgnoresWritesAndCountsAsGiven) {
    Consent consent(prefs, "qm.test", false);
    Recorder recorder(consent);
    int given = 0;
    // The consent already counts as given, so the handler runs inside this call, with no stored
    // answer.
    consent.OnGiven([&] { ++given; });
    EXPECT_EQ(given, 1);

    // The write is dropped whole: no key appears, so this no cannot come back when the consent is
    // enabled later.
    consent.SetValue(false);
    EXPECT_FALSE(prefs.HasKey("qm.test"));
    EXPECT_TRUE(consent.Value());

    // Switching it on or off tells nobody; the value then follows the stored answer.
    consent.SetEnabled(true);
    EXPECT_FALSE(consent.Value());
    EXPECT_FALSE(consent.IsSet());
    consent.SetValue(true);
    consent.SetEnabled(false);
    EXPECT_TRUE(consent.Value());
    // Enabling took the value from true to false without a word. Only the write made while enabled
    // is reported.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"changed true"}));
    EXPECT_EQ(given, 1);
}

// A fresh install: the targeting answer counts only once the age answer is yes.
TEST_F(ConsentTest, ADependencyKeepsTheValueFalseAndReportsItsChanges) {
    Consent age(prefs, "qm.coppa", true);
    // The dependency is passed by address, so age is declared first and outlives ads.
    Consent ads(prefs, "qm.ads", true, {&age});
    Recorder adsEvents(ads);
    int adsGiven = 0;
    ads.OnGiven([&] { ++adsGiven; });

    EXPECT_FALSE(ads.Value());
    ads.SetValue(true);  // the age is not answered yet
    EXPECT_FALSE(ads.Value());
    age.SetValue(false);
    EXPECT_FALSE(ads.Value());
    EXPECT_TRUE(ads.IsSet());
    EXPECT_EQ(prefs.GetInt("qm.ads", -1), 1);
    // The value was false before and after both writes, yet one pair arrives. A notification
    // therefore does not prove that the value differs from before.
    EXPECT_EQ(adsEvents.Take(), (std::vector<std::string>{"revoked", "changed false"}));
    EXPECT_EQ(adsGiven, 0);

    // No second write to ads is needed: its stored 1 starts to count as soon as the age is yes.
    age.SetValue(true);
    EXPECT_TRUE(ads.Value());
    EXPECT_EQ(adsEvents.Take(), (std::vector<std::string>{"changed true"}));
    EXPECT_EQ(adsGiven, 1);

    age.SetValue(false);
    EXPECT_FALSE(ads.Value());
    EXPECT_EQ(adsEvents.Take(), (std::vector<std::string>{"revoked", "changed false"}));
}

TEST_F(ConsentTest, OnGivenRunsOnceAtOnceWhenGivenElseTheNextTimeItTurnsTrue) {
    Consent consent(prefs, "qm.test", true);
    int waiting = 0;
    consent.OnGiven([&] { ++waiting; });
    // A no does not use up the waiting handler. The next yes does, and the later no and yes leave
    // the count at 1.
    consent.SetValue(false);
    EXPECT_EQ(waiting, 0);
    consent.SetValue(true);
    EXPECT_EQ(waiting, 1);
    consent.SetValue(false);
    consent.SetValue(true);
    EXPECT_EQ(waiting, 1);

    int immediate = 0;
    consent.OnGiven([&] { ++immediate; });
    EXPECT_EQ(immediate, 1);
    consent.SetValue(false);
    consent.SetValue(true);
    EXPECT_EQ(immediate, 1);
}

TEST_F(ConsentTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    hm::core::ScopedLogCapture log;
    Consent consent(prefs, "qm.test", true);
    // Subscribed before the working handler, so reached can only become true if delivery goes on
    // after the exception.
    consent.OnChanged().Subscribe([](bool) { throw std::runtime_error("tracker broke"); });
    bool reached = false;
    consent.OnChanged().Subscribe([&](bool) { reached = true; });
    consent.OnGiven([] { throw std::runtime_error("set-up broke"); });

    consent.SetValue(true);
    EXPECT_TRUE(reached);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "[Consent] tracker broke"));
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "[Consent] set-up broke"));
    // Failing handlers do not undo the write.
    EXPECT_EQ(prefs.GetInt("qm.test", -1), 1);
}

// The store lives in the base class, so it exists before this constructor lends it to the SDK and
// is destroyed only after the destructor has reset the SDK.
class SdkConsentsTest : public ConsentTest {
protected:
    SdkConsentsTest() { SDK::UsePreferencesForTests(&prefs); }
    ~SdkConsentsTest() override { SDK::ResetForTests(); }
};

TEST_F(SdkConsentsTest, TheThreeConsentsUseTheirKeysAndTargetingNeedsTheAge) {
    EXPECT_EQ(SDK::DataConsent().Key(), "qm.data");
    EXPECT_EQ(SDK::Age13OrAboveConsent().Key(), "qm.coppa");
    EXPECT_EQ(SDK::AdTargetingConsent().Key(), "qm.ads");
    EXPECT_FALSE(SDK::DataConsent().Value());

    SDK::DataConsent().SetValue(true);
    SDK::AdTargetingConsent().SetValue(true);
    SDK::Age13OrAboveConsent().SetValue(false);
    EXPECT_FALSE(SDK::AdTargetingConsent().Value());
    EXPECT_EQ(prefs.GetInt("qm.data", -1), 1);
    EXPECT_EQ(prefs.GetInt("qm.ads", -1), 1);
    EXPECT_EQ(prefs.GetInt("qm.coppa", -1), 0);

    // Made again, they read the stored answers.
    SDK::ResetForTests();
    SDK::UsePreferencesForTests(&prefs);
    // Written straight to the store before the consents are asked for again. The targeting answer
    // is still 1 from above, so this alone turns it true.
    prefs.SetInt("qm.coppa", 1);
    EXPECT_TRUE(SDK::DataConsent().Value());
    EXPECT_TRUE(SDK::AdTargetingConsent().Value());
}

}  // namespace
}  // namespace Quenmark
