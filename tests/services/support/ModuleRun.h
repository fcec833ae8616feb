#pragma once
// Service modules installed the way the game installs them: a composition root and its module,
// provider, table and variable assets served from memory, every service type registered, the
// saved game loaded, frames stepped by hand.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/MainInstaller.h"
#include "foundation/install/MainInstallerPreload.h"
#include "foundation/install/ModuleRegistry.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "foundation/savegame/GameSaver.h"
#include "foundation/savegame/PlayerPrefs.h"
#include "platform/core/Log.h"
#include "platform/reactive/Runtime.h"
#include "services/ServiceModules.h"
#include "services/advertising/AdvertisingModules.h"
#include "services/purchasing/PurchasingModules.h"
#include "tests/services/support/Frames.h"
#include "tests/support/MemoryAssets.h"

namespace hm::test {

class ModuleRun : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace Brindlewick::Modules;
        Skerrow::Globals::GlobalsUpdater::Reset();
        Skerrow::Globals::GlobalsSaveControl::Reset();
        SaveGame::GameSaver::Configure({nullptr, &prefs, {}});
        SaveGame::GameSaver::Load();
        Skerrow::Globals::RegisterScriptableGlobalVariables();
        RegisterServiceModules();
        Advertising::RegisterAdvertisingModules();
        Purchasing::RegisterPurchasingModules();
    }
    void TearDown() override {
        hm::tasks::Scheduler::ResetForTests();  // no coroutine left waiting on a module
        Velloran::Install::MainInstaller::ResetForTests();
        Velloran::Install::MainInstallerPreload::ResetForTests();
        Velloran::Install::ModuleRegistry::ResetForTests();
        Skerrow::Globals::GlobalsSaveControl::Reset();
        Skerrow::Globals::GlobalsUpdater::Reset();
        Brindlewick::Modules::SaveGame::GameSaver::Reset();
        hm::reactive::ResetForTests();
    }

    // Installs the root "CompositionRoot" of `assets` and steps frames until every module has
    // initialized (at most a second); returns whether the initialization succeeded.
    bool Boot(std::map<std::string, nlohmann::json> assets) { return Boot(hm::test::MemoryAssets(std::move(assets))); }
    bool Boot(std::unique_ptr<hm::engine::Assets> assets) {
        assets_ = std::move(assets);
        Velloran::Install::MainInstallerPreload::SetAssets(assets_.get());
        Velloran::Install::MainInstallerPreload::LoadCompositionRoot();
        auto& installer = Velloran::Install::MainInstaller::Instance();
        for (int i = 0; i < 60 && !installer.InitializationTask().IsCompleted(); ++i) frames.Step();
        return installer.InitializationTask().IsCompletedSuccessfully();
    }

    // The game's assets folder, with `overrides` served first (a root of the test's own, modules
    // that other layers' assets will provide).
    static std::unique_ptr<hm::engine::Assets> GameAssets(std::map<std::string, nlohmann::json> overrides) {
        return hm::test::MemoryAssets(std::move(overrides), HM_ASSETS_DIR);
    }

    std::unique_ptr<hm::engine::Assets> assets_;  // the documents of the last Boot
    Brindlewick::Modules::SaveGame::MemoryPlayerPrefs prefs;
    hm::core::ScopedLogCapture log;
    Frames frames;
};

}  // namespace hm::test
