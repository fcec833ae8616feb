/*
 * Checks what Purchasing adds on top of a provider and what it only passes on. A purchase raises
 * PurchaseInitiated, asks the provider, and raises PurchaseFinished with the asked id and the
 * result; exceptions from handlers of these two are logged and the purchase goes on. The
 * provider's own events are forwarded without that protection, so a handler's exception goes back
 * to the code that raised the event. ScriptedProvider answers within the call, so the tests need
 * no frame steps.
 */
#include "services/purchasing/Purchasing.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tasks/CompletionSource.h"
#include "tests/services/purchasing/PurchasingFixture.h"

namespace Brindlewick::Modules::Purchasing {
namespace {

// Answers each purchase with the next scripted result, or fails it when the script holds null.
class ScriptedProvider final : public PurchasingProviderBase {
public:
    PurchasingInitializationState InitializationState() const override { return state; }
    void Initialize() override {
        // The state changes before the events go out, so a handler that reads it already sees
        // Initialized.
        state = PurchasingInitializationState::Initialized;
        RaiseInitializationSucceed();
        // Raising failure after success lets one Initialize exercise all three forwarded events.
        RaiseInitializationFailed("late failure");
        RaisePurchaseRestored("no_ads");
    }
    bool HasProduct(const std::string& id) const override { return id == "no_ads"; }
    std::string GetLocalizedPriceString(const std::string& id) const override { return "price of " + id; }
    hm::tasks::Task<PurchaseResultPtr> Purchase(std::string productId) override {
        asked.push_back(productId);
        // The id is recorded first, so the first call reads entry 0 and the second entry 1; a call
        // beyond the end of the script throws std::out_of_range.
        PurchaseResultPtr next = script.at(asked.size() - 1);
        // A null entry gives a faulted task and no throw from Purchase itself, so the caller meets
        // the failure only through the task.
        if (!next)
            return hm::tasks::Task<PurchaseResultPtr>::FromException(
                std::make_exception_ptr(std::runtime_error("store broke")));
        hm::tasks::CompletionSource<PurchaseResultPtr> source;
        source.SetResult(next);
        return source.Task();
    }
    hm::tasks::Task<PurchasesRestoreResultPtr> RestorePurchases() override {
        hm::tasks::CompletionSource<PurchasesRestoreResultPtr> source;
        source.SetResult(PurchasesRestoreResult::Restored(2));
        return source.Task();
    }

    PurchasingInitializationState state = PurchasingInitializationState::Loading;
    std::vector<PurchaseResultPtr> script;
    std::vector<std::string> asked;
};

class PurchasingTest : public Testing::PurchasingFixture {
protected:
    ScriptedProvider provider;
    // Built from the provider, so it must be declared after it: members are constructed in
    // declaration order.
    Purchasing purchasing{provider};
    std::vector<std::string> events;
};

TEST_F(PurchasingTest, PurchaseFinishedComesForEveryKindOfResultWithTheAskedId) {
    const ProductDef gems = Testing::Row("gems", ProductType::Consumable, 499);
    // One entry for each id of the loop below, in the same order: gems succeeds, no_ads is
    // cancelled, pass fails.
    provider.script = {PurchaseResult::Succeed(gems), PurchaseResult::Cancelled(), PurchaseResult::Failed("nope")};
    purchasing.PurchaseInitiated().Subscribe([&](const std::string& id) { events.push_back("initiated " + id); });
    purchasing.PurchaseFinished().Subscribe([&](const std::string& id, const PurchaseResultPtr& r) {
        events.push_back("finished " + id + " " + r->ToString());
    });

    for (const char* id : {"gems", "no_ads", "pass"}) {
        auto purchase = purchasing.Purchase(id);
        ASSERT_TRUE(purchase.IsCompletedSuccessfully());
    }
    // Both handlers write to one list, so the comparison also covers their order: each purchase is
    // initiated and finished before the next one starts.
    EXPECT_EQ(events,
              (std::vector<std::string>{"initiated gems", "finished gems Succeed(gems)", "initiated no_ads",
                                        "finished no_ads Cancelled", "initiated pass", "finished pass Failed(nope)"}));
}

TEST_F(PurchasingTest, ThrowingHandlersAreLoggedAndThePurchaseGoesOn) {
    provider.script = {PurchaseResult::Cancelled()};
    int finished = 0;
    purchasing.PurchaseInitiated().Subscribe([](const std::string&) { throw std::runtime_error("initiated broke"); });
    purchasing.PurchaseFinished().Subscribe(
        [](const std::string&, const PurchaseResultPtr&) { throw std::runtime_error("finished broke"); });
    // Subscribed after the throwing handler, so the count of 1 shows that one handler's exception
    // does not keep the next from running.
    purchasing.PurchaseFinished().Subscribe([&](const std::string&, const PurchaseResultPtr&) { ++finished; });

    auto purchase = purchasing.Purchase("gems");
    ASSERT_TRUE(purchase.IsCompletedSuccessfully());
    EXPECT_TRUE(purchase.Result()->Is<PurchaseCancelled>());
    EXPECT_EQ(provider.asked, (std::vector<std::string>{"gems"})) << "the provider was still asked";
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(log->ContainsFragment("initiated broke"));
    EXPECT_TRUE(log->ContainsFragment("finished broke"));
}

TEST_F(PurchasingTest, AProviderFailurePassesThroughWithoutPurchaseFinished) {
    provider.script = {nullptr};
    int finished = 0;
    purchasing.PurchaseFinished().Subscribe([&](const std::string&, const PurchaseResultPtr&) { ++finished; });
    auto purchase = purchasing.Purchase("gems");
    // The provider's exception is not turned into a Failed result: the task is faulted, reading
    // Result throws it, and no finish event is raised.
    ASSERT_TRUE(purchase.IsFaulted());
    EXPECT_THROW(purchase.Result(), std::runtime_error);
    EXPECT_EQ(finished, 0);
}

TEST_F(PurchasingTest, ForwardsQuestionsAndTheProvidersEvents) {
    purchasing.InitializationSucceed().Subscribe([&] { events.push_back("succeed"); });
    purchasing.InitializationFailed().Subscribe([&](const std::string& e) { events.push_back("failed " + e); });
    purchasing.PurchaseRestored().Subscribe([&](const std::string& id) { events.push_back("restored " + id); });
    EXPECT_EQ(purchasing.InitializationState(), PurchasingInitializationState::Loading);
    purchasing.Initialize();
    EXPECT_EQ(purchasing.InitializationState(), PurchasingInitializationState::Initialized);
    EXPECT_EQ(events, (std::vector<std::string>{"succeed", "failed late failure", "restored no_ads"}));
    EXPECT_TRUE(purchasing.HasProduct("no_ads"));
    EXPECT_EQ(purchasing.GetLocalizedPriceString("gems"), "price of gems");
    auto restore = purchasing.RestorePurchases();
    EXPECT_EQ(restore.Result()->ToString(), "Restored(2)");
}

TEST_F(PurchasingTest, AForwardedEventsHandlerExceptionReachesTheProvidersRaiser) {
    purchasing.PurchaseRestored().Subscribe([](const std::string&) { throw std::runtime_error("restore handler"); });
    // The handler runs inside the last step of Initialize, so its exception leaves through
    // Initialize; by then the state is already Initialized.
    EXPECT_THROW(provider.Initialize(), std::runtime_error);
}

}  // namespace
}  // namespace Brindlewick::Modules::Purchasing
