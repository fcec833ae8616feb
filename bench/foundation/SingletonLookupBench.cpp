// Cost of reaching a module through the service locator, as some two hundred call sites do.
// Target: SingletonScriptableModule<T>::Instance() at most 20 ns.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/Bench.h"
#include "foundation/install/MainInstaller.h"
#include "foundation/install/MainInstallerPreload.h"
#include "foundation/install/ModuleOrder.h"
#include "foundation/install/SingletonScriptableModule.h"
#include "platform/core/Log.h"
#include "platform/tasks/Scheduler.h"

namespace {

using namespace Velloran::Install;

// Times Instance() on installed singleton modules and checks every answer by address. Each
// benchmark builds an Installed, which puts twelve instantiations of this template into a
// composition root and starts the main installer; the timed loop then looks modules up and counts
// the results that are the very members of that Installed. The parameter N makes each
// instantiation a type of its own, so the lookups have twelve distinct modules to tell apart.
template <int N>
class ServiceModule : public SingletonScriptableModule<ServiceModule<N>> {
public:
    const std::vector<ScriptableModule*>& Dependencies() const override { return ScriptableModule::EmptyDependencies; }
    int Order() const override { return ModuleOrder::NormalPriority; }
    void Install(InstallContext&) override {}
    hm::tasks::Task<> Initialize(InitializationContext&) override { return hm::tasks::CompletedTask(); }
    int calls = 0;
};

// Twelve singleton modules in the root, as the game has about a dozen.
struct Installed {
    ServiceModule<0> m0;
    ServiceModule<1> m1;
    ServiceModule<2> m2;
    ServiceModule<3> m3;
    ServiceModule<4> m4;
    ServiceModule<5> m5;
    ServiceModule<6> m6;
    ServiceModule<7> m7;
    ServiceModule<8> m8;
    ServiceModule<9> m9;
    ServiceModule<10> m10;
    ServiceModule<11> m11;

    // The modules are members, so they exist before this body runs and their raw pointers can go
    // into the root. The root has to be set before the first Instance() call, which starts the
    // installer.
    Installed() {
        hm::core::Log::SetErrorsOnly(true);
        MainInstallerPreload::SetCompositionRoot(std::make_shared<ScriptableCompositionRoot>(
            InitializationMode::Parallel,
            std::vector<ScriptableModule*>{&m0, &m1, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10, &m11}));
        MainInstaller::Instance();
    }
    // This body runs before the members are destroyed, so the scheduler and installer are reset
    // while the modules the root points to still exist.
    ~Installed() {
        hm::tasks::Scheduler::ResetForTests();
        MainInstaller::ResetForTests();
        hm::core::Log::Reset();
    }
};

void BM_SingletonLookupByType(benchmark::State& state) {
    Installed installed;
    long long right = 0;
    for (auto _ : state) {
        ServiceModule<7>& module = ServiceModule<7>::Instance();
        right += &module == &installed.m7;
        hm::bench::Keep(module);
    }
    hm::bench::Require(state, right == static_cast<long long>(state.iterations()), "a lookup found another module");
}
BENCHMARK(BM_SingletonLookupByType);

// Alternating types: every lookup is a different type's cached answer.
void BM_SingletonLookupAlternatingTypes(benchmark::State& state) {
    Installed installed;
    long long right = 0;
    for (auto _ : state) {
        right += &ServiceModule<2>::Instance() == &installed.m2;
        right += &ServiceModule<9>::Instance() == &installed.m9;
    }
    // Each iteration makes two lookups, so 1000 iterations count as 2000 items and need 2000
    // matches; the time per iteration covers both.
    state.SetItemsProcessed(state.iterations() * 2);
    hm::bench::Require(state, right == 2 * static_cast<long long>(state.iterations()), "a lookup found another module");
}
BENCHMARK(BM_SingletonLookupAlternatingTypes);

}  // namespace
