/*
 * Starts an installer with small test modules and checks the order in which they install and
 * initialize, and what happens when one cannot. A module's dependencies are installed before it,
 * whatever the order numbers say, and a module is tried only once. Failures are logged and stay
 * with the modules they affect, but they also make the initialization task fail, as the cycle
 * tests show. Results are read from the recorded steps, the log and the list of installed modules.
 */
#include "foundation/install/InstallContext.h"

#include <gtest/gtest.h>

#include "tests/foundation/install/InstallerFixture.h"

namespace Velloran::Install::testing {
namespace {

using Installing = InstallerFixture;

// The order numbers vary while installs, the expected sequence, is the same in each case. PrintTo
// is the hook GoogleTest uses to print a parameter, here by its name.
struct OrderCase {
    const char* name;
    int orderA;
    int orderB;
    std::vector<std::string> installs;
    friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

class DependencyFirst : public InstallerFixture, public ::testing::WithParamInterface<OrderCase> {};

// A depends on B; whichever order they have, B installs first and once.
TEST_P(DependencyFirst, DependencyInstallsBeforeItsDependentAndOnlyOnce) {
    TestModule& b = Add("B", GetParam().orderB);
    TestModule& a = Add("A", GetParam().orderA, {&b});
    // A is listed ahead of B, so the list order alone would give the wrong result when the order
    // numbers are equal.
    MainInstaller& installer = Start({&a, &b});

    EXPECT_EQ(Seen("install"), GetParam().installs);
    EXPECT_EQ(installer.GetInstallContext().InstalledModules(), (std::vector<ScriptableModule*>{&b, &a}));
}

INSTANTIATE_TEST_SUITE_P(Orders, DependencyFirst,
                         ::testing::Values(OrderCase{"DependencyOrderedFirst", 10, -10, {"B", "A"}},
                                           OrderCase{"DependentOrderedFirst", -10, 10, {"B", "A"}},
                                           OrderCase{"EqualOrders", 0, 0, {"B", "A"}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Installing, ModuleReachedOnlyAsDependencyIsInstalledToo) {
    TestModule& hidden = Add("Hidden");
    TestModule& a = Add("A", 0, {&hidden});
    // Hidden is not in the list given to the installer; it is reached only through A and still
    // goes first.
    Start({&a});
    EXPECT_EQ(Seen("install"), (std::vector<std::string>{"Hidden", "A"}));
}

TEST_F(Installing, EqualOrdersKeepTheirListOrderThroughEveryStep) {
    TestModule& c = Add("C", 5);
    TestModule& a = Add("A", 5);
    TestModule& b = Add("B", -5);
    // B leads with order -5. C and A share 5, so they keep the order of this list, which a sort
    // that is not stable could break.
    Start({&c, &a, &b}, InitializationMode::Sequenced);
    RunUntilInitialized();
    const std::vector<std::string> expected{"B", "C", "A"};
    EXPECT_EQ(Seen("install"), expected);
    EXPECT_EQ(Seen("init"), expected);
    EXPECT_EQ(Seen("after"), expected);
}

TEST_F(Installing, CycleIsReportedOnceUnderTheFirstModuleAndNeitherInstalls) {
    hm::core::ScopedLogCapture log;
    TestModule& a = Add("A", 0);
    TestModule& b = Add("B", 1, {&a});
    // Set afterwards because each module needs a pointer to the other, and B did not exist when A
    // was added.
    a.dependencies = {&b};
    MainInstaller& installer = Start({&a, &b});

    std::vector<std::string> errors;
    for (const auto& r : log->Records())
        if (r.level == hm::core::LogLevel::Error) errors.push_back(r.message);
    // Stops the test here if there are too few errors, since the next lines index the list.
    ASSERT_GE(errors.size(), 2u);
    // A is tried first, leads to B, and B leads back to A, so the cycle is reported under A. B has
    // been tried by then, so its own turn adds no second failure.
    EXPECT_EQ(errors[0], "Module circular dependency found for A");
    EXPECT_EQ(errors[1], "Module 'A' failed on Install()");
    EXPECT_FALSE(log->ContainsFragment("'B' failed"));
    EXPECT_TRUE(Seen("install").empty());
    EXPECT_TRUE(installer.GetInstallContext().InstalledModules().empty());
    RunUntilInitialized();
    // A failed install does not end the start-up quietly: the initialization still runs and its
    // task carries the error.
    EXPECT_TRUE(installer.InitializationTask().IsFaulted());
    (void)installer.InitializationTask().Exception();
}

// Initializing a cycle used to leave every module on it waiting for itself, so the start-up hung.
TEST_F(Installing, CycleFailsTheInitializationInsteadOfWaitingForever) {
    hm::core::ScopedLogCapture log;
    TestModule& a = Add("A", 0);
    TestModule& b = Add("B", 1, {&a});
    a.dependencies = {&b};
    Start({&a, &b}, InitializationMode::Sequenced);
    RunUntilInitialized();

    hm::tasks::Task<> task = MainInstaller::Instance().InitializationTask();
    ASSERT_TRUE(task.IsFaulted());
    // Reading the result of a faulted task throws the stored exception, so its type can be
    // checked.
    EXPECT_THROW(task.Result(), hm::core::InvalidOperationException);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error,
                              "[Install] 'A' initialization failed: Module circular dependency found for A"));
    EXPECT_TRUE(Seen("init").empty());
}

TEST_F(Installing, FailedInstallIsLoggedAfterItsErrorAndTheOthersGoOn) {
    hm::core::ScopedLogCapture log;
    TestModule& broken = Add("Broken", 0);
    // Above has the lower order, so it reaches Broken first and fails with it. Broken is not tried
    // again for Later.
    broken.onInstall = [] { throw hm::core::InvalidOperationException("no service"); };
    TestModule& above = Add("Above", 1, {&broken});
    TestModule& later = Add("Later", 2, {&broken});
    MainInstaller& installer = Start({&above, &later});

    const auto& records = log->Records();
    std::vector<std::string> errors;
    for (const auto& r : records)
        if (r.level == hm::core::LogLevel::Error) errors.push_back(r.message);
    // The chain through Above fails; Later finds Broken already tried and installs.
    EXPECT_EQ(errors, (std::vector<std::string>{"no service", "Module 'Above' failed on Install()"}));
    EXPECT_EQ(installer.GetInstallContext().InstalledModules(), (std::vector<ScriptableModule*>{&later}));
    // Broken appears here although it threw, because its install step did run. The list of
    // installed modules leaves it out.
    EXPECT_EQ(Seen("install"), (std::vector<std::string>{"Broken", "Later"}));
}

TEST_F(Installing, NullDependencyFailsTheModuleThatListsIt) {
    hm::core::ScopedLogCapture log;
    // A null entry counts as a failed dependency: A's own install step does not run, and its
    // initialization fails as well.
    TestModule& a = Add("A", 0, {nullptr});
    MainInstaller& installer = Start({&a});
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "Module 'A' failed on Install()"));
    EXPECT_TRUE(Seen("install").empty());
    RunUntilInitialized();
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "[Install] 'A' initialization failed: module"));
    (void)installer.InitializationTask().Exception();
}

}  // namespace
}  // namespace Velloran::Install::testing
