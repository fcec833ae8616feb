#pragma once
// An installer module: a service or screen module of the game, created from a JSON asset.
//
//   class MyModule : public ScriptableModule {
//   public:
//       const std::vector<ScriptableModule*>& Dependencies() const override { return EmptyDependencies; }
//       int Order() const override { return ModuleOrder::NormalPriority; }
//       void Install(InstallContext&) override { /* wire; synchronous */ }
//       hm::tasks::Task<> Initialize(InitializationContext&) override { co_await ...; }
//   protected:
//       void ReadSettings(hm::engine::AssetReader& reader) override { count_ = reader.Int("count", 3); }
//   };
//   ModuleRegistry::Register<MyModule>("MyModule");
//
// MainInstaller drives the three steps: `Install` once, dependencies first (a module reached
// twice installs once); `Initialize` once, after its dependencies' initializations, which run side
// by side; `AfterAllInitialized` once every root-list module has initialized, in `Order`. While the
// installer is being built (every Install, and each Initialize up to its first wait) modules reach
// each other through the module references they hold, never through a singleton lookup.
// Pause and quit reach every installed module, dependencies first.
//
// The asset field "waitForInitialization" (default true) is read for every module; a module that
// does not wait is started and not awaited. `Dependencies` may hold null slots (an empty reference
// in the asset): that module then fails to install and to initialize.

#include <vector>

#include "foundation/install/ScriptableAsset.h"
#include "platform/tasks/Task.h"

namespace Velloran::Install {

class InstallContext;
class InitializationContext;

class ScriptableModule : public ScriptableAsset {
public:
    // The shared empty list that modules without dependencies return.
    static const std::vector<ScriptableModule*> EmptyDependencies;

    virtual const std::vector<ScriptableModule*>& Dependencies() const = 0;
    virtual int Order() const = 0;
    virtual void Install(InstallContext& context) = 0;
    virtual hm::tasks::Task<> Initialize(InitializationContext& context) = 0;
    virtual void AfterAllInitialized() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }

    bool WaitForInitialization() const { return waitForInitialization_; }
    void SetWaitForInitialization(bool wait) { waitForInitialization_ = wait; }

    // Reads "waitForInitialization", then the module's own settings.
    void ReadFields(hm::engine::AssetReader& reader) override;

protected:
    virtual void ReadSettings(hm::engine::AssetReader& reader);

private:
    bool waitForInitialization_ = true;
};

}  // namespace Velloran::Install
