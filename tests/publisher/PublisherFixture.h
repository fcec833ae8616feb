#pragma once
// The publisher kit over in-memory preferences, reset around every test; `StartEngine` adds a
// headless engine over the game's assets with a fresh data folder.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/prefs/Preferences.h"
#include "platform/tasks/Scheduler.h"
#include "publisher/SDK.h"
#include "tests/support/TempDir.h"

namespace Quenmark::test {

class PublisherFixture : public ::testing::Test {
protected:
    PublisherFixture() { SDK::UsePreferencesForTests(&prefs); }
    ~PublisherFixture() override {
        SDK::ResetForTests();
        engine.reset();
        hm::tasks::Scheduler::ResetForTests();
    }

    hm::engine::Engine& StartEngine() {
        hm::engine::EngineOptions options;
        options.assetsDir = HM_ASSETS_DIR;
        options.application.persistentDataPath = dataDir.Path();
        engine =
            std::make_unique<hm::engine::Engine>(std::move(options), std::make_unique<hm::engine::HeadlessBackend>());
        return *engine;
    }

    hm::engine::Preferences prefs{hm::engine::Preferences::kInMemory};
    hm::test::TempDir dataDir{"hm-publisher"};
    std::unique_ptr<hm::engine::Engine> engine;
};

}  // namespace Quenmark::test
