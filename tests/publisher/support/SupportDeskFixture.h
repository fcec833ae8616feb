/*
 * Runs the support adapter against a desk object whose server is a lambda in the fixture. SetUp
 * gives the adapter a function that builds the desk and subscribes to the delete results. A test
 * then clicks nodes by name, and every click steps frames, so requests, reported and the screen
 * can be read straight afterwards. The adapter's state is static and outlives a single test, so it
 * is reset at both ends.
 */
#pragma once
// The support adapter over the game's desk stand-in: the desk's template on a recorded UI panel,
// a transport that keeps the requests and answers as the test says, the kit's consents given
// (the age and the data consent), the configuration of the game's assets. Frames step the task
// scheduler and the UI together.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/sdk/SupportDesk.h"
#include "platform/tasks/FrameTime.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "publisher/consent/Consent.h"
#include "publisher/core/config/Config.h"
#include "publisher/support/HalveryAdapter.h"
#include "publisher/support/UiModifier.h"
#include "tests/publisher/PublisherFixture.h"

namespace Quenmark::Halvery::test {

class SupportDeskFixture : public Quenmark::test::PublisherFixture {
protected:
    // Both consents are given before a desk can open, since the adapter opens no centre for a
    // player without the age consent.
    void SetUp() override {
        Config::ResetForTests();
        StartEngine();
        SDK::DataConsent().SetValue(true);
        SDK::Age13OrAboveConsent().SetValue(true);
        HalveryAdapter::ResetForTests();
        // Called for each new desk, so a test may close the centre and open it again. The lists it
        // writes to are the fixture's and run on across desks.
        HalveryAdapter::SetReference([this] {
            return std::make_unique<hm::sdk::SupportDesk>(
                ui.Panel(), views.Get(hm::sdk::SupportDesk::kTemplateName),
                [this](const hm::sdk::SupportDeskRequest& request, const hm::sdk::SupportDeskAnswer& answer) {
                    requests.push_back(request);
                    // An empty list means success, so a test lists only as many answers as it
                    // needs: {true} fails the first request and lets the next one pass.
                    const bool fail = !failures.empty() && failures.front();
                    if (!failures.empty()) failures.erase(failures.begin());
                    answer(fail ? hm::sdk::SupportDeskResponse{.isError = true, .errorReason = "offline"} : hm::sdk::SupportDeskResponse{});
                });
        });
        results = HalveryAdapter::OnDeleteUserDataRequestCreation().Connect(
            [this](DeleteDataRequestResult result) { reported.push_back(result); });
    }
    // The desk is built on the panel and views held by this fixture, so the adapter must let go of
    // it before those members are destroyed. The subscription is dropped first, so that the reset
    // can report nothing more.
    void TearDown() override {
        results = {};
        HalveryAdapter::ResetForTests();
        ui.Frame(kFrame);
        Config::ResetForTests();
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    // Tasks run before the UI, so a change made by a task is seen by the UI in the same frame. The
    // time carries on from one call to the next.
    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            time.frameCount += 1;
            time.deltaTime = time.unscaledDeltaTime = kFrame;
            time.time += kFrame;
            time.unscaledTime += kFrame;
            hm::tasks::Scheduler::Update(time);
            ui.Frame(kFrame);
        }
    }
    // Throws when no instance lives, so the test fails with a message and not on a null pointer.
    hm::sdk::SupportDesk& Desk() const {
        hm::sdk::SupportDesk* desk = HalveryAdapter::HalveryMain();
        if (!desk) throw std::runtime_error("no support desk");
        return *desk;
    }
    void Click(const char* node) {
        ASSERT_TRUE(screen.Click(hm::sdk::SupportDesk::kTemplateName, node)) << node << "\n" << screen.Dump();
        Frames(2);
    }
    // False for a missing view, a missing node and a hidden node alike.
    bool Shown(const char* node) const {
        const std::optional<hm::ui::RecordedView> view = screen.FindView(hm::sdk::SupportDesk::kTemplateName);
        // Points into the local view, which lives until the function returns.
        const hm::ui::RecordedNode* found = view ? view->Node(node) : nullptr;
        return found && found->shown;
    }
    std::string PanelTitle() const { return screen.Text(hm::sdk::SupportDesk::kTemplateName, "ModifiedUiPanelTitle"); }

    hm::ui::TemplateLibrary views = hm::ui::TemplateLibrary::FromFolder(HM_ASSETS_DIR "/views");
    hm::ui::UiRuntime ui;
    // Built on ui, so it must stay declared after it.
    hm::ui::RecordingBackend screen{ui};
    hm::tasks::FrameTime time;
    hm::core::ScopedLogCapture log;
    std::vector<hm::sdk::SupportDeskRequest> requests;
    std::vector<bool> failures;  // the next requests' answers: true fails
    std::vector<DeleteDataRequestResult> reported;
    hm::core::Connection results;
};

}  // namespace Quenmark::Halvery::test
