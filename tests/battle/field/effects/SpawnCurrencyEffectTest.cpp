// Currency pop-ups on the battle bench: a canvas, a bones counter, the shipped label template;
// what the counter shows while labels are pending, Bank gains, labels off the canvas, reuse.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/field/effects/CurrencyEffectComponents.h"
#include "battle/field/effects/SpawnCurrencyEffectSystem.h"
#include "battle/field/worldui/WorldUIComponents.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/CurrencySystems.h"
#include "platform/engine/Engine.h"
#include "tests/battle/support/BattleBench.h"

namespace BWK::Hollowmere::ECS::Code::CurrencyEffects::Testing {
namespace {

using Currencies::CurrencyAddSourceType;
using Simulation::Testing::BattleBench;
using Skerrow::Numeric::BigDouble;

// Raises currency gains on a bench with two systems, the label spawner and the one that adds
// currency, and compares the real amount with the amount the counter shows. SetUp builds the
// context, the systems and the canvas; AddCounter gives labels something to fly to; Gain queues an
// event, and Step carries it through delivery, appearance and flight. A pending label holds back
// its part of the amount through a record, and most checks ask when that record is made and
// released. Standing and ActiveLabels tell the label's phases apart.
constexpr int kAppearFrames = 50;   // the template's 0.8 s, and the frame its clock starts in
// At 60 frames a second 0.8 s is 48 frames, so 50 leaves one beyond the starting frame. One second
// is exactly 60, which is why the landing check steps two more.
constexpr int kFlightFrames = 60;   // movementDuration 1 s

class SpawnCurrencyEffect : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<BattleBench::SystemFactory> systems{
            [this](BattleBench& b) {
                // Made inside the factory because loading the template needs an engine. It goes
                // through b, as the member bench is assigned only after the bench's constructor
                // has returned.
                context = std::make_unique<CurrencyEffectsContext>(CurrencyEffectsContext::Setup{
                    .currencyEffectPrefab = b.GetEngine().GetAssets().Load<hm::engine::SceneTemplate>("effects/CurrencyEffect"),
                    .currencies = Icons()});
                return std::make_shared<SpawnCurrencyEffectSystem>(SpawnCurrencyEffectSystem::Setup{
                    .currencies = b.Economy().currencies, .currencyAddEvent = &b.Economy().currencyAdd, .context = context.get()});
            },
            [](BattleBench& b) {
                return std::make_shared<Currencies::CurrencyAddSystem>(b.Economy().currencies, &b.Economy().currencyAdd);
            },
        };
        bench = std::make_unique<BattleBench>(BattleBench::Options{.systems = std::move(systems)});
        hm::engine::SceneManager& scenes = bench->GetEngine().Scenes();
        canvas = &scenes.CreateObject("World UI");
        // Half the width is 640: the off-canvas test relies on it when it moves a label to x =
        // 700.
        canvas->AddComponent<hm::engine::RectTransform>().SetSizeDelta({1280.0f, 800.0f});
        canvas->AddComponent<WorldUI::WorldUIParentProvider>();
        bench->Step();  // the root is made under the canvas
    }
    void TearDown() override {
        // The canvas's entity lives in the bench's world: the canvas goes first.
        bench->GetEngine().Scenes().DestroyImmediate(*canvas);
        bench.reset();
    }
    // Bones is the only entry, so a Blood gain is the case of a currency without an icon.
    static CurrencyDictionary Icons() {
        CurrencyDictionary icons;
        icons.emplace("Bones", "icons/Bones");
        return icons;
    }
    hm::engine::SceneObject& AddCounter(const char* key) {
        hm::engine::SceneObject& counter = bench->GetEngine().Scenes().CreateObject(std::string("Counter ") + key);
        counter.GetTransform().SetPosition({5.0f, 0.0f, 5.0f});
        counter.AddComponent<hm::engine::RectTransform>();
        counter.AddComponent<CurrencyEffectTargetProvider>(key);
        return counter;
    }
    // Only queues the event. Nothing changes until the bench steps, and the tests step at least
    // twice before they read a result.
    void Gain(const char* key, double amount, bool showEffect = true,
              CurrencyAddSourceType source = CurrencyAddSourceType::Default) {
        bench->Economy().currencyAdd.NextFrame({.currencyKey = key,
                                                .amount = BigDouble(amount),
                                                .position = {1.0f, 0.0f, 2.0f},
                                                .showEffect = showEffect,
                                                .sourceType = source});
    }
    Currencies::CurrencyModel& Bones() { return bench->Economy().currencies->Get("Bones"); }
    // A label loses its place here when it takes off, so an empty result does not mean that the
    // labels are gone; ActiveLabels answers that.
    std::vector<hm::ecs::Entity> Standing() {
        hm::ecs::Filter& labels = bench->World().With<CurrencyEffectComponent, WorldUI::WorldUIComponent>().Build();
        return {labels.begin(), labels.end()};
    }
    // A pooled label keeps its CurrencyEffectComponent, so the filter alone would count it too.
    // The provider's object being active is what marks a label as shown; an entity whose provider
    // is null is skipped.
    std::vector<hm::ecs::Entity> ActiveLabels() {
        std::vector<hm::ecs::Entity> active;
        for (hm::ecs::Entity label : bench->World().With<CurrencyEffectComponent>().Build())
            if (CurrencyEffectProvider* provider = label.Get<CurrencyEffectComponent>().provider.Get())
                if (provider->GetSceneObject().ActiveInHierarchy()) active.push_back(label);
        return active;
    }

    // The system holds a raw pointer to the context. Declared before the bench, the context is
    // destroyed after it, even without the reset in TearDown.
    std::unique_ptr<CurrencyEffectsContext> context;
    std::unique_ptr<BattleBench> bench;
    hm::engine::SceneObject* canvas = nullptr;
};

TEST_F(SpawnCurrencyEffect, CounterShowsTheAmountLessThePendingLabels) {
    AddCounter("Bones");
    Gain("Bones", 120.0);
    Gain("Bones", 30.0);
    bench->Step(2);
    EXPECT_EQ(Bones().Amount(), BigDouble(150.0));
    EXPECT_EQ(Bones().AmountWithDelayedVisualization(), BigDouble::Zero) << "both labels pending";
    ASSERT_EQ(Standing().size(), 2u);
    // Labels are expected in the order of the gains, so the front one belongs to the 120.
    const CurrencyEffectComponent& label = Standing().front().Get<CurrencyEffectComponent>();
    EXPECT_EQ(label.amount.Get()->Text(), "+120");
    EXPECT_EQ(label.icon, "icons/Bones");

    // The appearance ends: both take off toward the counter (no longer over the world) ...
    bench->Step(kAppearFrames);
    EXPECT_TRUE(Standing().empty());
    // Taking off releases nothing: the whole 150 stays held back during the flight.
    EXPECT_EQ(Bones().AmountWithDelayedVisualization(), BigDouble::Zero);
    // ... and land, each releasing its own part.
    bench->Step(kFlightFrames + 2);
    EXPECT_EQ(Bones().AmountWithDelayedVisualization(), BigDouble(150.0));
    EXPECT_TRUE(ActiveLabels().empty());
}

TEST_F(SpawnCurrencyEffect, GainsWithoutEffectOrIconShowNothing) {
    AddCounter("Bones");
    Gain("Bones", 5.0, /*showEffect=*/false);
    Gain("Blood", 5.0);  // no icon for blood here
    bench->Step(2);
    EXPECT_TRUE(Standing().empty());
    // With no label to wait for, the 5 bones show at once; a record made by mistake would hold
    // them back.
    EXPECT_EQ(Bones().AmountWithDelayedVisualization(), BigDouble(5.0));
}

TEST_F(SpawnCurrencyEffect, BankGainShowsAtOnceAndDoesNotFly) {
    hm::engine::SceneObject& counter = AddCounter("Bones");
    Gain("Bones", 40.0, true, CurrencyAddSourceType::Bank);
    bench->Step(2);
    EXPECT_EQ(Bones().AmountWithDelayedVisualization(), BigDouble(40.0));
    ASSERT_EQ(Standing().size(), 1u);
    // A Bank label carries no record, which is why the 40 is already visible while the label still
    // stands.
    EXPECT_EQ(Standing().front().Get<CurrencyEffectComponent>().CurrencyDelayedVisualization, nullptr);
    bench->Step(kAppearFrames);
    EXPECT_TRUE(ActiveLabels().empty()) << "gone where it stood";
    EXPECT_EQ(counter.GetTransform().LocalScale(), glm::vec3(1.0f)) << "no landing punch";
}

TEST_F(SpawnCurrencyEffect, LabelOffTheCanvasIsDroppedAndReleasesItsRecord) {
    AddCounter("Bones");
    Gain("Bones", 12.0);
    bench->Step(2);
    ASSERT_EQ(Standing().size(), 1u);
    // Moved by hand while the label is still appearing. x = 700 lies beyond the right edge at 640,
    // while y = 0 is inside, so the width alone decides.
    Standing().front().Get<CurrencyEffectComponent>().rectTransform.Get()->SetAnchoredPosition({700.0f, 0.0f});
    bench->Step(kAppearFrames);
    EXPECT_TRUE(ActiveLabels().empty());
    EXPECT_EQ(Bones().AmountWithDelayedVisualization(), BigDouble(12.0));
    // Checked apart from the amount, so that no spent record may linger in the model's list.
    EXPECT_TRUE(Bones().DelayedVisualizations().empty());
}

TEST_F(SpawnCurrencyEffect, WithoutACounterTheLabelIsDroppedWithoutFlying) {
    Gain("Bones", 8.0);
    // Two frames deliver the gain and the rest cover the appearance. No flight frames are added,
    // so the 8 must be released as soon as the appearance ends.
    bench->Step(2 + kAppearFrames);
    EXPECT_TRUE(ActiveLabels().empty());
    EXPECT_EQ(Bones().AmountWithDelayedVisualization(), BigDouble(8.0));
}

TEST_F(SpawnCurrencyEffect, ReusedLabelHoldsOnlyTheNewRecord) {
    AddCounter("Bones");
    Gain("Bones", 40.0, true, CurrencyAddSourceType::Bank);
    bench->Step(2 + kAppearFrames);
    ASSERT_TRUE(ActiveLabels().empty());
    // Counts pooled labels as well, so an equal count after the next gain means that no new label
    // was made.
    const size_t labels = bench->World().With<CurrencyEffectComponent>().Build().Count();

    Gain("Bones", 7.0);
    bench->Step(2);
    EXPECT_EQ(bench->World().With<CurrencyEffectComponent>().Build().Count(), labels) << "the pooled label again";
    ASSERT_EQ(Bones().DelayedVisualizations().size(), 1u);
    EXPECT_EQ(Bones().DelayedVisualizations().front()->Amount, BigDouble(7.0));
    // The model holds 47 by now; less the pending 7 the counter shows 40. A record left from the
    // Bank gain would make it lower.
    EXPECT_EQ(Bones().AmountWithDelayedVisualization(), BigDouble(40.0));
}

// Positions are measured from the canvas centre. For a size of 100 by 50, x runs from -50 up to
// but not including 50, and y from -25 up to but not including 25.
TEST_F(SpawnCurrencyEffect, CanvasRuleIncludesLowerEdgesOnly) {
    const glm::vec2 size{100.0f, 50.0f};
    EXPECT_TRUE(SpawnCurrencyEffectSystem::IsOnCanvas({-50.0f, -25.0f}, size));
    EXPECT_FALSE(SpawnCurrencyEffectSystem::IsOnCanvas({50.0f, 0.0f}, size));
    EXPECT_FALSE(SpawnCurrencyEffectSystem::IsOnCanvas({0.0f, 25.0f}, size));
    EXPECT_TRUE(SpawnCurrencyEffectSystem::IsOnCanvas({49.0f, 24.0f}, size));
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::CurrencyEffects::Testing
