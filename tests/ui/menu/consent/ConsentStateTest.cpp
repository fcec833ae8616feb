/*
 * Checks the consent rules through the mounted screen: which ages are kept, when the player may
 * continue, and which callbacks fire. Play turns a short text step into a press on a control and
 * draws a frame, after which the tests compare the recorded nodes, the state and the event list.
 * Where a control could hide a refusal or a repeated write, the tests call the state directly.
 */
#include "ui/menu/consent/ConsentState.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/ui/menu/consent/ConsentScreenFixture.h"

namespace BWK::Hollowmere::UI::Code::Widgets::Consent {
namespace {

using ConsentStateTest = ConsentScreenFixture;

// What the player does, one control per step: "plus", "minus", "slider N", "policy on|off", "ads on|off".
void Play(hm::ui::RecordingBackend& screen, hm::ui::UiRuntime& ui, const std::string& step) {
    // For "plus" and "minus" the value stays empty and is not used. "slider 30" goes through
    // std::stof, so a slider step without a number throws.
    std::istringstream words(step);
    std::string control, value;
    words >> control >> value;
    // Stays false for a misspelt step as well as for a control that cannot be pressed, so both
    // fail the expectation below with the step's text.
    bool reached = false;
    if (control == "plus") reached = screen.Click("agePlusButton");
    else if (control == "minus") reached = screen.Click("ageMinusButton");
    else if (control == "slider") reached = screen.SetSlider("ageSlider", std::stof(value));
    else if (control == "policy") reached = screen.SetToggle("policyToggle", value == "on");
    else if (control == "ads") reached = screen.SetToggle("adsToggle", value == "on");
    EXPECT_TRUE(reached) << step;
    ui.Frame(kFrame);
}

// Each case starts from a new mount, plays its steps and compares text, slider, toggles, button
// and events. The slider reads 0 both for no age and for age 0, so the text is what tells "--"
// from "0".
TEST_F(ConsentStateTest, WhatTheScreenShowsAfterThePlayersSteps) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        const char* ageText;
        float slider;
        bool policyOn;
        bool adsOn;
        bool canContinue;
        std::vector<std::string> events;
    };
    // In the case ending at 31 the age goes 1, 2, 1, 30, 31 and yet "age set" appears once.
    // Together the rows fix the rule for continuing: the policy must be on, age 0 is refused, and
    // age 1 is enough.
    const Case cases[] = {
        {"fresh screen", {}, "--", 0, false, false, false, {}},
        {"minus first stores 0", {"minus", "policy on"}, "0", 0, true, false, false, {"age set", "policy on"}},
        {"plus first stores 1", {"plus"}, "1", 1, false, false, false, {"age set"}},
        {"the first age only is announced", {"plus", "plus", "minus", "slider 30", "plus"}, "31", 31,
         false, false, false, {"age set"}},
        {"plus at the top keeps 60+", {"slider 60", "plus"}, "60+", 60, false, false, false, {"age set"}},
        {"a slider past the top stops there", {"slider 75"}, "60+", 60, false, false, false, {"age set"}},
        {"a slider below 0 stops there", {"slider 10", "slider -5"}, "0", 0, false, false, false, {"age set"}},
        {"age 12 with the policy can continue", {"slider 12", "policy on"}, "12", 12, true, false, true,
         {"age set", "policy on"}},
        {"policy off again disables", {"slider 20", "policy on", "policy off"}, "20", 20, false, false, false,
         {"age set", "policy on", "policy off"}},
        {"adverts alone never enable", {"slider 20", "ads on"}, "20", 20, false, true, false, {"age set", "ads on"}},
        {"adverts are optional", {"policy on", "ads on", "ads off", "plus"}, "1", 1, true, false, true,
         {"policy on", "ads on", "ads off", "age set"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's screen; the events are cleared after that and before Mount, so
        // the list holds this case alone.
        app.Dispose();
        app = hm::reactive::LifetimeController();
        events.clear();
        Mount();
        for (const std::string& step : c.steps) Play(screen, ui, step);

        EXPECT_EQ(Shown("ageText").text, c.ageText);
        EXPECT_FLOAT_EQ(Shown("ageSlider").value, c.slider);
        EXPECT_EQ(Shown("continueButton").interactable, c.canContinue);
        // The button and the state are checked apart, so a button that lags behind the state is
        // caught.
        EXPECT_EQ(State().CanContinue(), c.canContinue);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(Shown("policyToggle").isOn, c.policyOn);
        EXPECT_EQ(Shown("adsToggle").isOn, c.adsOn);
    }
}

TEST_F(ConsentStateTest, ContinueHandsOverTheAnswersOnlyWhenValid) {
    Mount();
    EXPECT_FALSE(screen.Click("continueButton"));  // not interactable yet
    State().Continue();                            // and the state refuses too
    EXPECT_TRUE(results.empty());

    Play(screen, ui, "slider 12");
    Play(screen, ui, "policy on");
    Play(screen, ui, "ads on");
    ASSERT_TRUE(screen.Click("continueButton"));
    // Stops the test here if nothing was handed over, since the next line indexes the first
    // result.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], (ConsentResult{.policyAccepted = true, .adPersonalizationAccepted = true, .age = 12}));

    // The screen stays up until its owner removes it.
    ui.Frame(kFrame);
    EXPECT_TRUE(screen.Shows(ConsentWidget::kTemplateName));
}

// Repeated writes go to the setters directly and once through the toggle. Of the seven writes, the
// two that change a value from off to on raise an event.
TEST_F(ConsentStateTest, WritesOfTheValueHeldRaiseNothing) {
    Mount();
    ConsentState& state = State();
    state.SetPolicyConsent(false);
    state.SetAdsConsent(false);
    EXPECT_TRUE(events.empty());

    state.SetPolicyConsent(true);
    state.SetPolicyConsent(true);
    state.SetAdsConsent(true);
    state.SetAdsConsent(true);
    EXPECT_TRUE(screen.SetToggle("policyToggle", true));  // the control at its own value
    EXPECT_EQ(events, (std::vector<std::string>{"policy on", "ads on"}));
}

// -40 becomes 0 and 200 becomes 60, while 59 is kept as it is. The clamped first write already
// counts as setting the age, so the two later ones raise nothing.
TEST_F(ConsentStateTest, AgesOutsideTheRangeAreClamped) {
    Mount();
    ConsentState& state = State();
    state.SetAge(-40);
    EXPECT_EQ(state.Age(), 0);
    state.SetAge(200);
    EXPECT_EQ(state.Age(), 60);
    state.SetAge(59);
    EXPECT_EQ(state.Age(), 59);
    EXPECT_EQ(events, std::vector<std::string>{"age set"});
    EXPECT_EQ(state.MinAge(), 0);
    EXPECT_EQ(state.MaxAge(), 60);
}

// The link counts in the event texts prove the order: 0 links at the first callback and 1 at the
// second, so each page opens after its own callback.
TEST_F(ConsentStateTest, ThePublishersPagesOpenAfterTheirCallbacks) {
    Mount();
    ASSERT_TRUE(screen.Click("termsButton"));
    ASSERT_TRUE(screen.Click("privacyButton"));
    EXPECT_EQ(events, (std::vector<std::string>{"terms opened after 0 links", "privacy opened after 1 links"}));
    EXPECT_EQ(OpenedUrls(), (std::vector<std::string>{"https://hollowmere.example/terms-of-service",
                                                      "https://hollowmere.example/privacy-policy"}));
}

// Every mount starts from a fresh state: nothing of an earlier screen is kept.
TEST_F(ConsentStateTest, EachMountMakesANewState) {
    Mount();
    Play(screen, ui, "slider 30");
    Play(screen, ui, "policy on");
    app.Dispose();
    // The second mount gets a new controller, as the first one has been disposed, and a frame
    // passes with no screen mounted in between.
    app = hm::reactive::LifetimeController();
    ui.Frame(kFrame);
    Mount();
    EXPECT_EQ(Shown("ageText").text, "--");
    EXPECT_FALSE(Shown("policyToggle").isOn);
    EXPECT_FALSE(State().Age().has_value());
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets::Consent
