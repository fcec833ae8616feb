#pragma once
// Installer tests: modules that write what happens to them into one journal, a root built from
// them, and frames stepped by hand on a manual clock.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/install/InstallContext.h"
#include "foundation/install/MainInstaller.h"
#include "foundation/install/MainInstallerPreload.h"
#include "foundation/install/ModuleRegistry.h"
#include "foundation/install/ScriptableModule.h"
#include "foundation/install/ScriptableReferences.h"
#include "foundation/install/SingletonScriptableModule.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/tasks/CompletionSource.h"
#include "tests/platform/tasks/TaskFixture.h"
#include "tests/support/MemoryAssets.h"

namespace Velloran::Install::testing {

using Journal = std::vector<std::string>;

// What a test module does; every step writes "<step>:<name>" to the journal first.
template <class Base>
class Recording : public Base {
public:
    Journal* journal = nullptr;
    std::vector<ScriptableModule*> dependencies;
    int order = 0;
    std::function<void()> onInstall;
    // When set, Initialize awaits this source; otherwise it completes at once.
    std::unique_ptr<hm::tasks::CompletionSource<>> gate;
    std::function<void()> onAfterAll;
    std::function<void(bool)> onPause;

    Recording() = default;
    Recording(std::string name, Journal& j, int o = 0, std::vector<ScriptableModule*> deps = {})
        : journal(&j), dependencies(std::move(deps)), order(o) {
        this->SetName(std::move(name));
    }

    // Initialize waits until Open().
    void Hold() { gate = std::make_unique<hm::tasks::CompletionSource<>>(); }
    void Open() { gate->SetResult(); }
    void Fail(const std::string& message) { gate->SetException(std::make_exception_ptr(hm::core::Exception(message))); }

    const std::vector<ScriptableModule*>& Dependencies() const override { return dependencies; }
    int Order() const override { return order; }
    void Install(InstallContext&) override {
        Write("install");
        if (onInstall) onInstall();
    }
    hm::tasks::Task<> Initialize(InitializationContext&) override {
        Write("init");
        if (gate) {
            hm::tasks::Task<> wait = gate->Task();
            co_await wait;
        }
        Write("ready");
    }
    void AfterAllInitialized() override {
        Write("after");
        if (onAfterAll) onAfterAll();
    }
    void OnApplicationPause(bool paused) override {
        Write(paused ? "pause" : "resume");
        if (onPause) onPause(paused);
    }
    void OnApplicationQuit() override { Write("quit"); }

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override {
        order = reader.Int("order", 0);
        dependencies = Velloran::Install::ReadReferences<ScriptableModule>(reader, "dependencies");
    }

private:
    void Write(const std::string& step) {
        if (journal) journal->push_back(step + ":" + this->Name());
    }
};

class TestModule : public Recording<ScriptableModule> {
public:
    using Recording::Recording;
};

class SingletonA : public Recording<SingletonScriptableModule<SingletonA>> {
public:
    using Recording::Recording;
};

class SingletonB : public Recording<SingletonScriptableModule<SingletonB>> {
public:
    using Recording::Recording;
};

class InstallerFixture : public hm::tasks::TaskFixture {
protected:
    void SetUp() override { hm::core::Clocks::SetReal(&clock); }
    void TearDown() override {
        hm::tasks::TaskFixture::TearDown();  // no coroutine left waiting on the installer
        MainInstaller::ResetForTests();
        ModuleRegistry::ResetForTests();
        hm::core::Clocks::Reset();
    }

    template <class T = TestModule>
    T& Add(std::string name, int order = 0, std::vector<ScriptableModule*> dependencies = {}) {
        auto module = std::make_unique<T>(std::move(name), journal, order, std::move(dependencies));
        T& ref = *module;
        owned.push_back(std::move(module));
        return ref;
    }

    // Builds the installer over a root of `modules` (array order).
    MainInstaller& Start(std::vector<ScriptableModule*> modules,
                         InitializationMode mode = InitializationMode::Parallel) {
        MainInstallerPreload::SetCompositionRoot(std::make_shared<ScriptableCompositionRoot>(mode, std::move(modules)));
        return MainInstaller::Instance();
    }

    // Serves these documents (only) to the preload's asset set.
    void Serve(std::map<std::string, nlohmann::json> documents) {
        assets = hm::test::MemoryAssets(std::move(documents));
        MainInstallerPreload::SetAssets(assets.get());
    }

    // Frames until the installer's task completes (at most `limit`); returns how many ran.
    int RunUntilInitialized(int limit = 100) {
        int frames = 0;
        while (!MainInstaller::Instance().InitializationTask().IsCompleted() && frames < limit) {
            clock.Advance(kFrame);
            Step();
            ++frames;
        }
        return frames;
    }

    // The journal entries that start with `step` + ":" in order, as module names.
    std::vector<std::string> Seen(const std::string& step) const {
        std::vector<std::string> names;
        for (const std::string& entry : journal)
            if (entry.starts_with(step + ":")) names.push_back(entry.substr(step.size() + 1));
        return names;
    }

    hm::core::ManualClock clock;
    Journal journal;
    std::vector<std::unique_ptr<ScriptableModule>> owned;
    std::unique_ptr<hm::engine::Assets> assets;  // what Serve serves
};

}  // namespace Velloran::Install::testing
