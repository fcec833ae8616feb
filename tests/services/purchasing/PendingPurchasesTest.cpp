/*
 * Drives PendingPurchases with hand-stepped frames through two endings: an answer from Complete
 * and the time-out. Enter hands out a task; Complete takes the entry out at once, but the task
 * finishes only in a later scheduler update, so each test steps frames before it reads a result.
 */
#include "services/purchasing/PendingPurchases.h"

#include <gtest/gtest.h>

#include "tests/services/purchasing/PurchasingFixture.h"

namespace Brindlewick::Modules::Purchasing {
namespace {

class PendingPurchasesTest : public Testing::PurchasingFixture {};

TEST_F(PendingPurchasesTest, ACompletionReachesItsCallerAtTheNextUpdate) {
    PendingPurchases pending("Test", 60.0);
    auto task = pending.Enter("gems");
    EXPECT_TRUE(pending.Contains("gems"));
    EXPECT_TRUE(pending.Complete("gems", PurchaseResult::Cancelled()));
    EXPECT_FALSE(pending.Contains("gems")) << "removed at once, so the same product can be bought again";
    EXPECT_FALSE(task.IsCompleted()) << "not inside the store's call";
    EXPECT_FALSE(pending.Complete("gems", PurchaseResult::Cancelled())) << "nothing pending any more";
    Step();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result()->ToString(), "Cancelled");
    // Runs past the 60 s limit counted from Enter, so a time-out left running would have logged by
    // now.
    StepSeconds(61);
    EXPECT_FALSE(log->ContainsFragment("timed out")) << "the time-out ended with the purchase";
}

TEST_F(PendingPurchasesTest, AnUnansweredPurchaseFailsAfterTheTimeOut) {
    PendingPurchases pending("Test", 60.0);
    auto task = pending.Enter("gems");
    StepSeconds(59.9);
    EXPECT_FALSE(task.IsCompleted());
    // 59.9 s is 3594 frames and 0.2 s adds 12, so the limit of 3600 frames falls inside this step.
    StepSeconds(0.2);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result()->ToString(), "Failed(Purchase timed out)");
    EXPECT_FALSE(pending.Contains("gems"));
    EXPECT_FALSE(pending.Complete("gems", PurchaseResult::Cancelled())) << "a late answer finds nothing pending";
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Warning,
                              "[Test] Purchase of 'gems' got no answer from the store; failed as timed out"));
}

}  // namespace
}  // namespace Brindlewick::Modules::Purchasing
