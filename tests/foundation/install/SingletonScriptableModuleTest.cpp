/*
 * Checks how a singleton module is found by its type: which modules count, from what moment, and
 * what happens after the installer has been replaced. Lookups go through the installer, so Start
 * comes first and builds it from the given root. Failed lookups are compared by message, because
 * the text names the type that was asked for.
 */
#include "foundation/install/SingletonScriptableModule.h"

#include <gtest/gtest.h>

#include "tests/foundation/install/InstallerFixture.h"

namespace Velloran::Install::testing {
namespace {

using hm::core::LogLevel;
using Singletons = InstallerFixture;

// Derives from SingletonA without being registered as one; it can be looked up only under its own
// exact type.
class DerivedA : public SingletonA {
public:
    using SingletonA::SingletonA;
};

// Returns the message of a failed lookup, or "(no error)" if the lookup succeeds. Exceptions of
// other types pass through and fail the test.
std::string NotInstalledMessage(const std::function<void()>& lookup) {
    try {
        lookup();
    } catch (const hm::core::InvalidOperationException& e) {
        return e.what();
    }
    return "(no error)";
}

TEST_F(Singletons, LookupByExactTypeAsSoonAsTheInstallerExists) {
    SingletonA& a = Add<SingletonA>("A");
    SingletonB& b = Add<SingletonB>("B");
    // Keeps initialization unfinished, so the lookups below prove that installing is enough.
    a.Hold();
    Start({&a, &b});
    EXPECT_FALSE(MainInstaller::Instance().InitializationTask().IsCompleted());
    EXPECT_EQ(&SingletonScriptableModule<SingletonA>::Instance(), &a);
    EXPECT_EQ(&SingletonB::Instance(), &b);
    EXPECT_EQ(&SingletonA::Instance(), &a) << "cached answer";
}

TEST_F(Singletons, SubclassOrDependencyOnlyModuleIsNotInstalledForLookup) {
    DerivedA& derived = Add<DerivedA>("Derived");
    SingletonB& hidden = Add<SingletonB>("Hidden");
    TestModule& top = Add("Top", 0, {&hidden});
    Start({&derived, &top});
    // Hidden is installed as Top's dependency, yet its lookup fails below: only modules listed in
    // the root itself are found by type.
    EXPECT_TRUE(MainInstaller::Instance().GetInstallContext().IsInstalled(&hidden));
    EXPECT_EQ(NotInstalledMessage([] { SingletonA::Instance(); }), "Module of type 'SingletonA' not installed");
    EXPECT_EQ(NotInstalledMessage([] { SingletonB::Instance(); }), "Module of type 'SingletonB' not installed");
    EXPECT_EQ(&SingletonScriptableModule<DerivedA>::Instance(), &derived);
}

TEST_F(Singletons, ResetInstallerIsNotAnsweredFromTheCache) {
    SingletonA& first = Add<SingletonA>("First");
    Start({&first});
    EXPECT_EQ(&SingletonA::Instance(), &first);

    // Coroutines of the old installer are dropped before the installer they refer to.
    hm::tasks::Scheduler::ResetForTests();
    MainInstaller::ResetForTests();
    // The fixture still owns First, so Second has a different address and a stale cached answer
    // would be noticed.
    SingletonA& second = Add<SingletonA>("Second");
    Start({&second});
    EXPECT_EQ(&SingletonA::Instance(), &second);

    hm::tasks::Scheduler::ResetForTests();
    MainInstaller::ResetForTests();
    // With an empty root the cached Second must not be returned either; the lookup has to fail.
    Start({});
    EXPECT_EQ(NotInstalledMessage([] { SingletonA::Instance(); }), "Module of type 'SingletonA' not installed");
}

// Two of one type used to break the singleton map and with it every later access of the installer.
TEST_F(Singletons, SecondModuleOfOneSingletonTypeIsRejectedNamingBoth) {
    hm::core::ScopedLogCapture log;
    SingletonA& first = Add<SingletonA>("AnalyticsMain", 5);
    SingletonA& second = Add<SingletonA>("AnalyticsCopy", 0);
    SingletonB& other = Add<SingletonB>("Other", 1);
    // The array order decides which of the two is kept: AnalyticsMain is listed first and wins,
    // although AnalyticsCopy has the lower order (0 against 5). The order value only sorts what
    // remains, so Other (1) is installed before AnalyticsMain (5).
    MainInstaller& installer = Start({&first, &second, &other});
    RunUntilInitialized();

    EXPECT_TRUE(
        log->Contains(LogLevel::Error,
                      "[Install] Module 'AnalyticsCopy' is a second singleton module of type 'SingletonA' after "
                      "'AnalyticsMain'; it is not installed"));
    EXPECT_EQ(&SingletonA::Instance(), &first);
    EXPECT_EQ(&SingletonB::Instance(), &other);
    EXPECT_EQ(installer.GetInstallContext().InstalledModules(), (std::vector<ScriptableModule*>{&other, &first}));
    EXPECT_EQ(Seen("init"), (std::vector<std::string>{"Other", "AnalyticsMain"}));
    EXPECT_EQ(Seen("after"), (std::vector<std::string>{"Other", "AnalyticsMain"}));
    EXPECT_TRUE(installer.InitializationTask().IsCompletedSuccessfully());
}

// Reading the installer from inside its own construction used to start building a second one.
TEST_F(Singletons, LookupDuringInstallThrowsAClearErrorAndTheInstallGoesOn) {
    hm::core::ScopedLogCapture log;
    SingletonA& a = Add<SingletonA>("A", 0);
    SingletonB& b = Add<SingletonB>("B", 1);
    // A has the lower order and is already installed at this point. The lookup fails all the same,
    // because the installer is still under construction.
    b.onInstall = [] { SingletonA::Instance(); };
    Start({&a, &b});

    EXPECT_TRUE(log->Contains(LogLevel::Error, "Module 'B' failed on Install()"));
    EXPECT_TRUE(log->ContainsFragment("[Install] MainInstaller.Instance was read while the installer is being built"));
    // B wrote its entry before the lookup threw, so it appears here but not among the installed
    // modules below.
    EXPECT_EQ(Seen("install"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(MainInstaller::Instance().GetInstallContext().InstalledModules(), (std::vector<ScriptableModule*>{&a}));
    // Once built, the lookup works from anywhere.
    EXPECT_EQ(&SingletonA::Instance(), &a);
}

}  // namespace
}  // namespace Velloran::Install::testing
