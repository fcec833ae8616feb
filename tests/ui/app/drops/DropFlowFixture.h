#pragma once
// The reward screens mounted as the game mounts them, around stand-ins for what other screens
// and the battle provide:
//   - a root flow stand-in (`DropHostFlow`, pushed on the fixture's root navigator) that queues
//     pending drops and opens the drop routes on its own navigator, as `AppFlowState` does;
//   - a drop controller whose handlers record what they credit ("currency", "hard_currency",
//     "zombie_card"), the saved pending-drop list and its set-aside list, the chest-opened event;
//   - a chest scene that records its calls, and card stand-ins (template "CardStub": text "card",
//     button "closeCard") for the chest reveal cards and the reward cards that a test does not
//     register itself (`RegisterScreens`);
//   - drop entities by id, as the battle's death-drop systems would leave them.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/drops/DropController.h"
#include "foundation/drops/GlobalVariableListPendingDrop.h"
#include "foundation/savegame/GameSaver.h"
#include "meta/chests/OpenChestEvent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/tasks/WaitUntil.h"
#include "tests/foundation/drops/DropTestKit.h"
#include "tests/ui/app/flow/FlowFixture.h"
#include "ui/app/drops/DropFlows.h"
#include "ui/app/drops/DropRoutes.h"
#include "ui/app/drops/DropUnlockingFlowState.h"
#include "ui/app/drops/EventDropFlowState.h"
#include "ui/app/drops/IDropEntities.h"
#include "ui/app/drops/IDropFlowHost.h"
#include "ui/app/drops/UnitDropFlowState.h"
#include "ui/app/flow/FlowState.h"
#include "ui/app/navigation/NavigatorExtensions.h"
#include "ui/app/navigation/Routes.h"
#include "ui/features/cards/RewardCardWidgets.h"
#include "ui/features/chests/ChestRevealWidgets.h"

namespace BWK::Hollowmere::UI::Code::Testing {

using Velloran::DropSystem::Drop;
using Velloran::DropSystem::DropSourceType;
using Velloran::DropSystem::GlobalVariableListPendingDrop;
using Velloran::DropSystem::PendingDrop;

// ---- Stand-ins ----

class FakeChestScene final : public Widgets::IChestAnimationScene {
public:
    std::vector<std::string> calls;  // "play <key>", "cleanup"
    bool failPlay = false;

    hm::tasks::Task<> PlayChestAnimationScene(std::string chestKey) override {
        calls.push_back("play " + chestKey);
        if (failPlay) return hm::tasks::Task<>::FromException(std::make_exception_ptr(std::runtime_error("no chest scene")));
        return hm::tasks::CompletedTask();
    }
    hm::tasks::Task<> CleanupChestAnimationScene() override {
        calls.push_back("cleanup");
        return hm::tasks::CompletedTask();
    }
};

class FakeDropEntities final : public Widgets::IDropEntities {
public:
    std::vector<Widgets::UnitDropEntity> unitDrops;
    std::vector<Widgets::LocationDropEntity> locationDrops;
    std::vector<std::string> opened;

    std::optional<Widgets::UnitDropEntity> FindUnitDrop(std::string_view guid) const override {
        for (const auto& drop : unitDrops)
            if (drop.guid == guid) return drop;
        return std::nullopt;
    }
    void MarkUnitDropOpened(std::string_view guid) override { opened.emplace_back(guid); }
    std::optional<Widgets::LocationDropEntity> FindLocationDrop(std::string_view guid) const override {
        for (const auto& drop : locationDrops)
            if (drop.guid == guid) return drop;
        return std::nullopt;
    }
};

class DropHostFlowState;

// What the stand-in root flow works on.
struct DropWorld {
    GlobalVariableListPendingDrop* pendingDrops = nullptr;
    DropHostFlowState* host = nullptr;  // while mounted
    std::vector<std::string> queued;  // "<source name>/<source type> <drop text>"
};

class DropHostFlow final : public Widgets::StatefulFlowWidget {
public:
    explicit DropHostFlow(DropWorld& world) : world(world) {}
    std::unique_ptr<hm::ui::State> CreateState() override;
    DropWorld& world;
};

class DropHostFlowState final : public Widgets::FlowState<DropHostFlow>, public Widgets::IDropFlowHost {
public:
    void InitState() override {
        FlowState::InitState();
        Widget().world.host = this;
    }
    void Dispose() override { Widget().world.host = nullptr; }
    void QueuePendingDrop(Drop drop, DropSourceType sourceType, std::string sourceName,
                          std::optional<std::string> sourceKey) override {
        Widget().world.queued.push_back(sourceName + "/" + std::to_string(static_cast<int>(sourceType)) + " " +
                                        drop.ToString());
        DropRoutes::QueuePendingDrop(*Widget().world.pendingDrops, std::move(drop), sourceType, std::move(sourceName),
                                     std::move(sourceKey));
    }
    void ShowUnitDrop(bool watchAd, Drop drop, std::string dropGuid) override {
        FlowNavigator()->Push(DropRoutes::BuildUnitDropFlowRoute(watchAd, std::move(drop), std::move(dropGuid))).Forget();
    }
    void ShowEventDrops(std::vector<Drop> drops) override {
        FlowNavigator()->Push(DropRoutes::BuildEventDropFlowRoute(std::move(drops))).Forget();
    }
    void ShowLocationDropWindow(Drop drop) override {
        FlowNavigator()->Push(DropRoutes::BuildLocationDropWindowRoute(std::move(drop))).Forget();
    }

protected:
    hm::tasks::Task<> Run() override {
        co_await hm::tasks::WaitUntil([] { return false; }, Lifetime());
    }
};

inline std::unique_ptr<hm::ui::State> DropHostFlow::CreateState() { return std::make_unique<DropHostFlowState>(); }

// A reveal or reward card: its text says what it shows; "closeCard" calls its `OnClose`.
template <class TWidget>
class CardStubState final : public hm::ui::ViewState<TWidget> {
public:
    using Describe = std::function<std::string(const TWidget&)>;
    CardStubState(hm::ui::ViewReference view, Describe describe)
        : hm::ui::ViewState<TWidget>(std::move(view)), describe(std::move(describe)) {}
    Describe describe;
};

template <class TWidget>
class CardStubView final : public hm::ui::ViewOf<CardStubState<TWidget>> {
protected:
    void Awake() override {
        if constexpr (requires(TWidget w) { w.OnClose; }) {
            this->Node("closeCard").OnClick().Subscribe([this] {
                // A copy: closing pops the card's route.
                const std::function<void()> close = this->Current()->Widget().OnClose;
                if (close) close();
            });
        }
    }
    void Render(CardStubState<TWidget>& state) override { this->Node("card").SetText(state.describe(state.Widget())); }
};

// ---- The fixture ----

class DropFlowFixture : public FlowFixture {
protected:
    static constexpr const char* kCard = "CardStub";
    static constexpr const char* kChest = "ChestStub";

    std::vector<std::string> RootModules() const override { return {"modules/Analytics", "modules/Advertising"}; }
    std::map<std::string, nlohmann::json> ExtraAssets() const override {
        return {{"modules/TrackingControl", {{"type", "TrackingControlModule"}}},
                {"providers/DummyAdvertising",
                 {{"type", "DummyAdvertisingProvider"}, {"rewardedAdAvailable", rewardedAdAvailable}}}};
    }

    void SetUp() override {
        FlowFixture::SetUp();
        pendingDrops = MakeList("PendingDrops", "pending_drops");
        setAside = MakeList("PendingDropsSetAside", "pending_drops_set_aside");
        world.pendingDrops = pendingDrops.get();
        for (const char* type : {"currency", "hard_currency", "zombie_card"}) handlers[type] = AddHandler(type);

        hm::ui::StateProvider::Register<Widgets::DropUnlockingFlow>([this] {
            return std::make_unique<Widgets::DropUnlockingFlowState>(*pendingDrops, openChestEvent, *setAside,
                                                                     controller, chestScene);
        });
        hm::ui::StateProvider::Register<Widgets::UnitDropFlow>(
            [this] { return std::make_unique<Widgets::UnitDropFlowState>(entities); });
        hm::ui::StateProvider::Register<Widgets::EventDropFlow>([] { return std::make_unique<Widgets::EventDropFlowState>(); });

        RegisterScreens();
        const auto chestView = hm::ui::ViewTemplate::Parse(
            kChest, R"({"root": {"type": "panel", "name": "chest", "children": [{"type": "text", "name": "card"}]}})");
        if (!hm::ui::StateProvider::IsRegistered(typeid(Widgets::ChestWidget))) {
            hm::ui::StateProvider::Register<Widgets::ChestWidget>([this, chestView] {
                ++chestPages;
                return std::make_unique<CardStubState<Widgets::ChestWidget>>(
                    hm::ui::ViewReference::Of<CardStubView<Widgets::ChestWidget>>(chestView),
                    [](const Widgets::ChestWidget&) { return std::string(); });
            });
        }
        using namespace Widgets;
        RegisterCard<ChestResourceCardDropWidget>([](const ChestResourceCardDropWidget& w) {
            return "reveal " + w.ResourceType + " " + w.ResourceKey + " " + w.Amount.ToString();
        });
        RegisterCard<ChestZombieCardDropWidget>(
            [](const ChestZombieCardDropWidget& w) { return "reveal zombie " + w.ZombieCardKey + " " + std::to_string(w.Amount); });
        RegisterCard<ChestMegaKnightCardDropWidget>([](const ChestMegaKnightCardDropWidget& w) {
            return "reveal champion " + w.CardKey + " " + std::to_string(w.CardRank);
        });
        RegisterCard<ResourceCardWidget>([](const ResourceCardWidget& w) { return "resource " + w.ResourceKey + " " + w.Amount; });
        RegisterCard<ZombieCardWidget>(
            [](const ZombieCardWidget& w) { return "zombie " + w.ZombieCardKey + " " + std::to_string(w.Amount); });
        RegisterCard<LocationZombieCardWidget>([](const LocationZombieCardWidget& w) {
            return "location zombie " + w.ZombieCardKey + " " + std::to_string(w.Amount);
        });
        RegisterCard<MegaKnightPreviewCardWidget>([](const MegaKnightPreviewCardWidget& w) {
            return "champion " + w.CardKey + " " + std::to_string(w.CardRank) + " " + std::to_string(w.CardLevel);
        });
        RegisterCard<LocationMegaKnightPreviewCardWidget>([](const LocationMegaKnightPreviewCardWidget& w) {
            return "location champion " + w.CardKey + " " + std::to_string(w.CardRank);
        });

        auto flow = std::make_shared<DropHostFlow>(world);
        Root().Push(std::make_shared<FadeRoute>(hm::ui::RouteSettings{"app_flow", hm::ui::ModalType::Fullscreen},
                                                [flow](hm::ui::BuildContext&) { return flow; }, 0.0f, 0.0f))
            .Forget();
        Frames(3);
        ASSERT_NE(Host(), nullptr);
    }
    void TearDown() override {
        app.Dispose();  // the screens go before the variables and handlers they hold
        FlowFixture::TearDown();
    }

    std::unique_ptr<GlobalVariableListPendingDrop> MakeList(const char* name, const char* key) {
        return std::make_unique<GlobalVariableListPendingDrop>(
            GlobalVariableListPendingDrop::Setup{.name = name, .customKey = key, .defaultValue = {}, .autoSave = true});
    }
    std::shared_ptr<Velloran::DropSystem::Testing::RecordingHandler> AddHandler(const std::string& type) {
        auto handler = std::make_shared<Velloran::DropSystem::Testing::RecordingHandler>(type, credited);
        controller.RegisterHandler(handler);
        return handler;
    }
    template <class TWidget>
    void RegisterCard(std::function<std::string(const TWidget&)> describe) {
        static const auto view = hm::ui::ViewTemplate::Parse(
            kCard, R"({"root": {"type": "panel", "name": "cardStub", "children": [
                          {"type": "text", "name": "card"}, {"type": "button", "name": "closeCard", "text": "OK"}]}})");
        if (hm::ui::StateProvider::IsRegistered(typeid(TWidget))) return;  // the real screen, from RegisterScreens
        hm::ui::StateProvider::Register<TWidget>([describe] {
            return std::make_unique<CardStubState<TWidget>>(hm::ui::ViewReference::Of<CardStubView<TWidget>>(view), describe);
        });
    }
    // Real screens a test wants in place of the stand-ins, registered before them.
    virtual void RegisterScreens() {}

    DropHostFlowState* Host() const { return world.host; }
    // The host flow's navigator: where the reward routes go.
    hm::ui::NavigatorState& HostNavigator() const { return *Host()->FlowNavigator(); }

    // The texts of the shown cards, back to front.
    std::vector<std::string> ShownCards() const {
        std::vector<std::string> cards;
        for (const auto& view : screen.Views())
            if (view.shown && view.templateName == kCard) cards.push_back(view.Node("card")->text);
        return cards;
    }
    // Closes the topmost card once it has come in, and lets its fade out finish.
    void CloseCard() {
        RunFor(0.25);
        ASSERT_TRUE(screen.Click(kCard, "closeCard"));
        RunFor(0.3);
    }
    // "<item key> <source name>" of every credited leaf, in order.
    std::vector<std::string> Credited() const {
        std::vector<std::string> keys;
        for (const auto& opened : credited) keys.push_back(opened.drop.ItemKey() + " " + opened.sourceName);
        return keys;
    }
    // What the saved game holds for a list, as its JSON text; empty before its first save.
    static std::string Stored(const GlobalVariableListPendingDrop& list) {
        return Brindlewick::Modules::SaveGame::GameSaver::HasKey(list.Key())
                   ? Brindlewick::Modules::SaveGame::GameSaver::GetString(list.Key())
                   : std::string();
    }
    void Queue(Drop drop, std::string sourceName = "level_completion_chest") {
        pendingDrops->Add(std::move(drop), DropSourceType::InGame, std::move(sourceName), std::nullopt);
    }
    // Shows `page` as a popup route of its own on the host's navigator, at once (no fade).
    hm::ui::RoutePtr Mount(hm::ui::WidgetPtr page, std::string name = "page") {
        auto route = std::make_shared<FadeRoute>(hm::ui::RouteSettings{std::move(name), hm::ui::ModalType::Popup},
                                                 [page](hm::ui::BuildContext&) { return page; }, 0.0f, 0.0f);
        HostNavigator().Push(route).Forget();
        Frames(2);
        return route;
    }
    // Starts the unlocking flow on the host's navigator; the task completes when it is popped.
    hm::tasks::Task<> Unlock() { return NavigatorExtensions::PushDropUnlockingFlow(&HostNavigator()); }

    // Adverts stop the engine's time while they play.
    hm::engine::Engine engine{hm::engine::EngineOptions{}, std::make_unique<hm::engine::HeadlessBackend>()};
    bool rewardedAdAvailable = true;
    int chestPages = 0;  // chest background pages made
    Velloran::DropSystem::DropController controller;
    std::vector<Velloran::DropSystem::Testing::OpenedDrop> credited;
    std::map<std::string, std::shared_ptr<Velloran::DropSystem::Testing::RecordingHandler>> handlers;
    std::unique_ptr<GlobalVariableListPendingDrop> pendingDrops;
    std::unique_ptr<GlobalVariableListPendingDrop> setAside;
    ECS::Code::Chests::OpenChestEvent openChestEvent{"OpenChestEvent"};
    FakeChestScene chestScene;
    FakeDropEntities entities;
    DropWorld world;
};

}  // namespace BWK::Hollowmere::UI::Code::Testing
