/*
 * Gives a test control over when an advert ends and how much time passes meanwhile. HeldProvider
 * hands out the task of a fresh CompletionSource for a show and keeps the source in a queue until
 * Answer or Fail resolves it. One ManualTimeScale ties the parts together: Step multiplies game
 * time by it, and the provider samples it when a show opens. The globals, the scheduler and the
 * game saver hold static state, so they are reset on both sides of a test.
 */
#pragma once
// A run for the advertising tests: the local saved-game store loaded, a hand-driven frame loop
// with a time scale, and a provider whose shows the test answers.

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "foundation/savegame/GameSaver.h"
#include "foundation/savegame/PlayerPrefs.h"
#include "platform/core/Log.h"
#include "platform/reactive/Runtime.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Scheduler.h"
#include "services/advertising/IAdvertisingProvider.h"
#include "services/advertising/ITimeScale.h"

namespace Brindlewick::Modules::Advertising::Testing {

class ManualTimeScale final : public ITimeScale {
public:
    float TimeScale() const override { return scale; }
    void SetTimeScale(float value) override { scale = value; }
    float scale = 1.0f;
};

// Each show waits for the test: `Answer` completes the oldest open show, `Fail` faults it.
class HeldProvider final : public AdvertisingProviderBase {
public:
    HeldProvider() { SetName("HeldProvider"); }

    void Initialize() override { calls.push_back("Initialize"); }
    bool IsRewardedAvailable() const override { return rewardedAvailable; }
    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    hm::tasks::Task<AdResultPtr> ShowRewarded(std::string placement) override {
        return Open("ShowRewarded " + placement);
    }
    hm::tasks::Task<AdResultPtr> ShowInterstitial(std::string placement) override {
        return Open("ShowInterstitial " + placement);
    }
    void CacheInterstitial() override {
        calls.push_back("CacheInterstitial");
        if (throwOnCache) throw std::runtime_error("cache broke");
    }
    void DisableInterstitialsForever() override {
        calls.push_back("DisableInterstitialsForever");
        if (throwOnCache) throw std::runtime_error("disable broke");
    }

    // Takes the source out of the queue before resolving it, since resolving can run the waiting
    // code at once, and that code may open another show. An index with no open show throws
    // std::out_of_range.
    void Answer(AdResultPtr result, size_t index = 0) {
        auto source = open.at(index);
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(index));
        source.SetResult(std::move(result));
    }
    // Needs an open show: front() does not check for an empty queue, unlike at() in Answer.
    void Fail(const std::string& message) {
        auto source = open.front();
        open.pop_front();
        source.SetException(std::make_exception_ptr(std::runtime_error(message)));
    }

    bool rewardedAvailable = false;
    bool throwOnCache = false;
    std::vector<std::string> calls;
    std::deque<hm::tasks::CompletionSource<AdResultPtr>> open;
    std::vector<float> scaleAtShow;  // the time scale each show began under
    // While this is null, shows are recorded without a scale.
    ManualTimeScale* timeScale = nullptr;

private:
    hm::tasks::Task<AdResultPtr> Open(std::string call) {
        calls.push_back(std::move(call));
        if (timeScale) scaleAtShow.push_back(timeScale->scale);
        open.emplace_back();
        return open.back().Task();
    }
};

class AdvertisingFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;  // seconds

    void SetUp() override {
        Skerrow::Globals::GlobalsUpdater::Reset();
        Skerrow::Globals::GlobalsSaveControl::Reset();
        hm::tasks::Scheduler::ResetForTests();
        // The saver is handed the address of prefs, so it is configured before Load and reset in
        // TearDown, which runs while the member still exists.
        SaveGame::GameSaver::Configure({nullptr, &prefs, {}});
        SaveGame::GameSaver::Load();
    }
    void TearDown() override {
        hm::tasks::Scheduler::ResetForTests();
        Skerrow::Globals::GlobalsSaveControl::Reset();
        Skerrow::Globals::GlobalsUpdater::Reset();
        SaveGame::GameSaver::Reset();
        hm::reactive::ResetForTests();
    }

    // One frame at the current time scale: real time always passes, game time only when unpaused.
    void Step() {
        frame.frameCount += 1;
        frame.unscaledDeltaTime = kFrame;
        // At scale 1.5 a frame adds 0.025 s of game time and at 0 it adds nothing, while real time
        // gains 1/60 s either way.
        frame.deltaTime = kFrame * timeScale.scale;
        frame.time += frame.deltaTime;
        frame.unscaledTime += frame.unscaledDeltaTime;
        hm::tasks::Scheduler::Update(frame);
        Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();
        hm::reactive::Recompute();
    }
    void StepSeconds(double seconds) {
        // Rounds to the nearest frame. As a float, 1/60 is slightly too large, so 0.5 / kFrame
        // comes out just under 30 and plain truncation would run 29 frames.
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) Step();
    }

    SaveGame::MemoryPlayerPrefs prefs;
    hm::core::ScopedLogCapture log;
    ManualTimeScale timeScale;
    hm::tasks::FrameTime frame;
};

}  // namespace Brindlewick::Modules::Advertising::Testing
