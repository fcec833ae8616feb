/*
 * Runs a stopgap main menu on a navigator of its own. A click in MenuView goes to the MenuState
 * currently bound, which either asks the root flow to act or starts a coroutine and lets it run on
 * unattended. Results come back through two shared atoms, the status text and the battle flag,
 * which Render reads to fill the labels and choose the visible panels. The popup test takes a
 * longer way: its states are registered first, then a flow route is pushed above the menu page and
 * pops itself when the flow completes.
 */
#include "boot/TemporaryMainMenu.h"

#include <exception>

#include "boot/TemporaryBattle.h"
#include "data/purchasing/ProductDataTable.h"
#include "data/tabrel/TabrelJson.h"
#include "foundation/install/MainInstaller.h"
#include "platform/core/Log.h"
#include "platform/reactive/Atom.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/Scheduler.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/navigation/Navigator.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewContext.h"
#include "platform/ui/views/ViewReference.h"
#include "platform/ui/views/ViewState.h"
#include "services/advertising/AdvertisingModule.h"
#include "services/purchasing/PurchasingModule.h"
#include "ui/app/alerts/AlertState.h"
#include "ui/app/appflow/AppFlow.h"
#include "ui/app/alerts/AlertView.h"
#include "ui/app/flow/FlowState.h"
#include "ui/app/location/LocationModule.h"
#include "ui/app/navigation/NavigatorExtensions.h"
#include "ui/app/navigation/Routes.h"
#include "ui/app/navigation/UITransitions.h"
#include "ui/app/processing/ProcessingState.h"
#include "ui/app/processing/ProcessingView.h"
#include "ui/app/widgets/CurrencyWidgets.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

using Brindlewick::Modules::Advertising::AdResultPtr;
using Brindlewick::Modules::Advertising::AdvertisingModule;
using Brindlewick::Modules::Purchasing::PurchaseResultPtr;
using Brindlewick::Modules::Purchasing::PurchasingModule;
using StatusText = hm::reactive::Atom<std::string>;

constexpr const char* kTag = "TemporaryMainMenu";
constexpr const char* kMenuRoute = "main_menu";
constexpr float kFlowFade = 0.2f;           // seconds
constexpr double kTestAdvertSearch = 0.5;  // seconds of real time behind the processing popup

namespace Widgets = BWK::Hollowmere::UI::Code::Widgets;
namespace Code = BWK::Hollowmere::UI::Code;

// Logs the text as well as showing it. The const reference does not stop the write, since
// constness covers the handle and not the value behind it.
void Report(const StatusText& status, const std::string& text) {
    hm::core::Log::Info(kTag, text);
    status.SetValue(text);
}

// Free coroutines holding the status by handle: the menu may be gone before they end.
hm::tasks::Task<> WatchAdvert(StatusText status) {
    status.SetValue("Showing a test advert");
    try {
        // Starting the advert inside the try means an exception thrown by the call itself ends in
        // the same status message as one rethrown by the co_await.
        hm::tasks::Task<AdResultPtr> show =
            AdvertisingModule::Instance().Advertisement().ShowRewarded(TemporaryMainMenu::kAdvertPlacement);
        const AdResultPtr result = co_await show;
        Report(status, "Advert: " + result->ToString());
    } catch (const std::exception& error) {
        hm::core::Log::Error(kTag, std::string("Test advert failed: ") + error.what());
        status.SetValue(std::string("Advert failed: ") + error.what());
    }
}

// The id is taken by value because the coroutine outlives the click: the copy sits in its frame,
// while a reference into the menu's string could dangle after the first suspension.
hm::tasks::Task<> Buy(std::string productId, StatusText status) {
    status.SetValue("Buying " + productId);
    try {
        hm::tasks::Task<PurchaseResultPtr> purchase = PurchasingModule::Instance().Purchasing().Purchase(productId);
        const PurchaseResultPtr result = co_await purchase;
        Report(status, "Purchase: " + result->ToString());
    } catch (const std::exception& error) {
        hm::core::Log::Error(kTag, "Purchase of '" + productId + "' failed: " + error.what());
        status.SetValue(std::string("Purchase failed: ") + error.what());
    }
}

// "battleButton": the practice battle; the menu steps aside while it runs.
hm::tasks::Task<> PlayBattle(StatusText status, hm::reactive::Atom<bool> inBattle) {
    // Raised before the battle starts, so the guard in MenuState::PlayBattle turns away a second
    // click while this one runs.
    inBattle.SetValue(true);
    try {
        // The callback captures its own copy of the status handle, so the battle can report
        // without reaching back into the menu.
        hm::tasks::Task<> battle = TemporaryBattle::Play([status](const std::string& text) { Report(status, text); });
        co_await battle;
    } catch (const std::exception& error) {
        hm::core::Log::Error(kTag, std::string("The practice battle failed: ") + error.what());
        status.SetValue(std::string("Battle failed: ") + error.what());
    }
    // Placed after the catch so that a battle that failed with a std::exception also brings the
    // menu card back.
    inBattle.SetValue(false);
}

// The test flow of "testAlertButton": looks for an advert behind the processing popup, then
// says none is available.
class TestAlertFlow final : public Widgets::StatefulFlowWidget {
public:
    // The state is looked up by widget type, so RegisterPopupStates has to run before this widget
    // is shown.
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<TestAlertFlow>(); }
    std::function<void(bool)> OnAnswered{};
};

// Does no search, it just waits; PushProcessing receives the function itself as the work to run.
hm::tasks::Task<> LookForAdvert() { co_await hm::tasks::DelayRealtime(kTestAdvertSearch); }

class TestAlertFlowState final : public Widgets::FlowState<TestAlertFlow> {
public:
    hm::ui::Color BackgroundColor() const override { return Code::UITransitions::DefaultBgColor; }

protected:
    // Both popups go on the flow's own navigator, one after the other: the alert is pushed once
    // the processing step has finished, and its bool answer is handed to OnAnswered.
    hm::tasks::Task<> Run() override {
        hm::tasks::Task<> searched = Code::NavigatorExtensions::PushProcessing(FlowNavigator(), LookForAdvert);
        co_await searched;
        hm::tasks::Task<bool> answered = Code::NavigatorExtensions::PushAdNotAvailable(FlowNavigator());
        const bool ok = co_await answered;
        // A local copy keeps the callable alive for the whole call whatever happens to the widget
        // meanwhile. The test matters because calling an empty std::function throws.
        const std::function<void(bool)> report = Widget().OnAnswered;
        if (report) report(ok);
    }
};

// The states the test flow needs, registered once per run (the UI modules take this over).
void RegisterPopupStates(const TemporaryMainMenu::PopupViews& views) {
    // Each type is checked by itself, so a state registered elsewhere is kept and opening the test
    // again adds nothing. The creators capture the templates of the first registration; other
    // views passed on a later call are ignored for types already registered.
    if (!hm::ui::StateProvider::IsRegistered(typeid(Widgets::Alerts::AlertWidget))) {
        const auto alert = hm::ui::ViewReference::Of<Code::Views::Alerts::AlertView>(views.alert);
        hm::ui::StateProvider::Register<Widgets::Alerts::AlertWidget>(
            [alert] { return std::make_unique<Widgets::Alerts::AlertState>(alert); });
    }
    if (!hm::ui::StateProvider::IsRegistered(typeid(Widgets::ProcessingWidget))) {
        const auto processing = hm::ui::ViewReference::Of<Code::Views::ProcessingView>(views.processing);
        hm::ui::StateProvider::Register<Widgets::ProcessingWidget>(
            [processing] { return std::make_unique<Widgets::ProcessingState>(processing); });
    }
    if (!hm::ui::StateProvider::IsRegistered(typeid(TestAlertFlow)))
        hm::ui::StateProvider::Register<TestAlertFlow>([] { return std::make_unique<TestAlertFlowState>(); });
}

// The menu's page, the first route of the menu's navigator.
class MenuPage final : public hm::ui::StatefulWidget {
public:
    // Shares ownership of the menu widget, so the template, product id and popups read through it
    // stay valid as long as the page exists.
    explicit MenuPage(std::shared_ptr<const TemporaryMainMenu> menu) : menu(std::move(menu)) {}
    std::unique_ptr<hm::ui::State> CreateState() override;
    std::shared_ptr<const TemporaryMainMenu> menu;
};

// A widget of the shared counters, once its module has registered its state.
template <class TWidget>
hm::ui::WidgetPtr Counter(std::shared_ptr<TWidget> widget) {
    // The check is made whenever the child's builder runs; a null result means there is no counter
    // to show at that point.
    return hm::ui::StateProvider::IsRegistered(typeid(TWidget)) ? std::move(widget) : nullptr;
}

// Holds what the menu shows and decides which actions are allowed. Its actions are const because
// they write through atom handles or call other objects, which lets the view work with a const
// pointer.
class MenuState final : public hm::ui::ViewState<MenuPage> {
public:
    explicit MenuState(hm::ui::ViewReference view)
        : ViewState(std::move(view)),
          currencies_(CreateChild([](hm::ui::BuildContext&) { return Counter(std::make_shared<Widgets::CurrencyPanelWidget>()); })),
          gems_(CreateChild([](hm::ui::BuildContext&) { return Counter(std::make_shared<Widgets::HardCurrencyWidget>(kGems)); })) {}

    static constexpr const char* kGems = "Gems";
    // The player's bones, blood and brains, and gems, in the menu's header.
    const hm::ui::ChildState& Currencies() const { return currencies_; }
    const hm::ui::ChildState& Gems() const { return gems_; }

    const TemporaryMainMenu& Menu() const { return *Widget().menu; }
    // Both templates are required, since the flow shows the processing popup before it gets to the
    // alert.
    bool OffersTestAlert() const { return Menu().Popups().alert && Menu().Popups().processing; }
    void ShowTestAlert() const {
        hm::ui::NavigatorState* navigator = hm::ui::Navigator::Of(Context());
        // The menu page is the navigator's first route, so CanPop() being true means something
        // already lies above it, such as an earlier test flow.
        if (!navigator || !OffersTestAlert() || navigator->CanPop()) return;  // one at a time
        // Must come before the push, because showing the flow creates its state through
        // StateProvider.
        RegisterPopupStates(Menu().Popups());
        auto flow = std::make_shared<TestAlertFlow>();
        // Captured by copy instead of `this`, so an answer can still be reported if the state has
        // gone.
        const StatusText status = status_;
        flow->OnAnswered = [status](bool ok) { Report(status, ok ? "Test alert: OK" : "Test alert: closed"); };
        auto route = std::make_shared<Code::FadeRoute>(hm::ui::RouteSettings{"test_alert_flow", hm::ui::ModalType::Popup},
                                                       [flow](hm::ui::BuildContext&) { return flow; }, kFlowFade, kFlowFade);
        // The pointer is weak because the route's builder already owns the flow; a strong one back
        // to the route would form a cycle that never frees either. The route may also have left
        // its navigator by the time the flow completes, hence the second test.
        flow->OnComplete = [weak = std::weak_ptr<hm::ui::Route>(route)] {
            const auto own = weak.lock();
            if (own && own->Navigator()) own->Navigator()->Pop(own);
        };
        // The push's own result is dropped, as the answer arrives through OnAnswered.
        navigator->Push(route).Forget();
    }

    const std::string& Status() const { return status_.Value(); }
    bool OffersProduct() const { return !Menu().ProductId().empty(); }
    // "Buy <product> — <price>"; the price follows the store (reactive).
    std::string BuyText() const {
        const std::string& product = Menu().ProductId();
        // Stays as the price while there is no installer: for a product "gem_pack" the button then
        // reads "Buy gem_pack — ...".
        std::string price = "...";
        // A lookup would build an installer; the menu only asks once the boot has one.
        if (Velloran::Install::MainInstaller::Current())
            price = PurchasingModule::Instance().Purchasing().GetLocalizedPriceString(product);
        return "Buy " + product + " \u2014 " + price;
    }

    void WatchTestAdvert() const { WatchAdvert(status_).Forget(); }
    // A town is loaded in place of the city (the level start sets the flags).
    bool InLevel() const {
        const Code::LocationModule& locations = Code::LocationModule::Instance();
        // With both flags true the answer is false, so a loaded city takes precedence over a
        // loaded level.
        return locations.LevelLoaded() && !locations.CityLoaded();
    }
    // The root flow starts the level and, asked to leave it, takes the player back to the city.
    void Play() const {
        if (InLevel() || inBattle_.Value()) return;
        // Without a root flow above this context the click does nothing and the status keeps its
        // old text.
        if (Widgets::AppFlowState* flow = Widgets::AppFlowState::Of(Context())) {
            status_.SetValue("Marching on the town");
            flow->TryShowStartLevel(Code::LocationModule::Instance().LocationKey());
        }
    }
    void GoToCity() const {
        if (!InLevel()) return;
        if (Widgets::AppFlowState* flow = Widgets::AppFlowState::Of(Context())) flow->ConfirmAbandonLevel();
    }
    bool InBattle() const { return inBattle_.Value(); }
    void PlayBattle() const {
        // The Legacy:: qualifier is needed: inside the class the plain name finds this member,
        // which takes no arguments, and not the coroutine.
        if (!InLevel() && !inBattle_.Value()) Legacy::PlayBattle(status_, inBattle_).Forget();
    }
    void BuyProduct() const {
        if (OffersProduct()) Buy(Menu().ProductId(), status_).Forget();
    }

private:
    // The coroutines get copies of these handles, so their later writes still have a target once
    // this state is destroyed.
    StatusText status_{"TemporaryMainMenu.status", ""};
    hm::reactive::Atom<bool> inBattle_{"TemporaryMainMenu.inBattle", false};
    hm::ui::ChildState& currencies_;
    hm::ui::ChildState& gems_;
};

class MenuView final : public hm::ui::ViewOf<MenuState> {
protected:
    void Awake() override {
        Node("watchAdvertButton", hm::ui::NodeKind::Button).OnClick().Subscribe([this] {
            // The bound state is fetched at click time, not captured in Awake, and a click with no
            // state bound is ignored.
            if (const MenuState* state = Current()) state->WatchTestAdvert();
        });
        Node("buyButton", hm::ui::NodeKind::Button).OnClick().Subscribe([this] {
            if (const MenuState* state = Current()) state->BuyProduct();
        });
        Node("testAlertButton", hm::ui::NodeKind::Button).OnClick().Subscribe([this] {
            if (const MenuState* state = Current()) state->ShowTestAlert();
        });
        Node("battleButton", hm::ui::NodeKind::Button).OnClick().Subscribe([this] {
            if (const MenuState* state = Current()) state->PlayBattle();
        });
        Node("menuStatus", hm::ui::NodeKind::Text);
        Node("playButton", hm::ui::NodeKind::Button).OnClick().Subscribe([this] {
            if (const MenuState* state = Current()) state->Play();
        });
        Node("cityButton", hm::ui::NodeKind::Button).OnClick().Subscribe([this] {
            if (const MenuState* state = Current()) state->GoToCity();
        });
        // Render dereferences both pointers unchecked, so Awake has to run before the first
        // Render.
        currencyPanel_ = &Node("currencyPanel", hm::ui::NodeKind::Host);
        gemsCounter_ = &Node("gemsCounter", hm::ui::NodeKind::Host);
    }
    void Render(MenuState& state) override {
        Context().TrySetString("title", TemporaryMainMenu::kTitle);
        Context().TrySetString("status", state.Status());
        Node("buyButton").SetActive(state.OffersProduct());
        // The text is built just for an offered product, which spares a price lookup with an empty
        // id.
        if (state.OffersProduct()) Context().TrySetString("buyText", state.BuyText());
        Node("testAlertButton").SetActive(state.OffersTestAlert());
        Context().TrySetString("levelStatus", state.Status());
        // The card and the bar are never active together: in a town the bar shows, in a practice
        // battle outside a town neither does, and otherwise the card does.
        Node("menuCard").SetActive(!state.InLevel() && !state.InBattle());
        Node("levelBar").SetActive(state.InLevel());
        Show(*currencyPanel_, state.Currencies());
        Show(*gemsCounter_, state.Gems());
    }

private:
    hm::ui::ViewNode* currencyPanel_ = nullptr;
    hm::ui::ViewNode* gemsCounter_ = nullptr;
};

// Defined down here because it needs MenuState and MenuView complete, and MenuState in turn is
// built on MenuPage.
std::unique_ptr<hm::ui::State> MenuPage::CreateState() {
    return std::make_unique<MenuState>(hm::ui::ViewReference::Of<MenuView>(menu->View()));
}

// The menu's navigator; its only fixed route is the menu page.
class MenuRootState final : public hm::ui::StateOf<TemporaryMainMenu> {
public:
    hm::ui::WidgetPtr Build(hm::ui::BuildContext&) override {
        // shared_from_this needs the widget to be owned by a shared_ptr already, otherwise it
        // throws std::bad_weak_ptr. The captured pointer keeps the menu alive for as long as the
        // route factory exists.
        const std::shared_ptr<const TemporaryMainMenu> menu =
            std::static_pointer_cast<const TemporaryMainMenu>(Widget().shared_from_this());
        auto page = [menu] {
            return hm::ui::PlainRoute({kMenuRoute}, [menu](hm::ui::BuildContext&) { return std::make_shared<MenuPage>(menu); });
        };
        // The initial route and the table key use the same constant, so the start route is sure to
        // be found in the table.
        return std::make_shared<hm::ui::Navigator>(hm::ui::Navigator::Setup{.initialRoute = kMenuRoute, .routes = {{kMenuRoute, page}}});
    }
};

}  // namespace

std::unique_ptr<hm::ui::State> TemporaryMainMenu::CreateState() { return std::make_unique<MenuRootState>(); }

std::string TemporaryMainMenu::FirstProductId(const std::filesystem::path& productTableFile) {
    try {
        const auto table = Skerrow::TabrelEditorV2::LoadTabrelTable<Brindlewick::Modules::Purchasing::ProductDataTable>(
            productTableFile, Skerrow::TabrelEditorV2::NoTabrelReferences());
        const auto& rows = table->SelfApi().Items();
        // Returned as a copy, since the table and its rows are destroyed on leaving the try block.
        if (!rows.empty()) return rows.front().key;
        hm::core::Log::Warning(kTag, "The product table " + productTableFile.string() + " has no rows");
    } catch (const std::exception& error) {
        hm::core::Log::Warning(kTag, std::string("No product to offer: ") + error.what());
    }
    // An empty table and a failed load both end here, and the empty id makes OffersProduct() hide
    // the buy button.
    return {};
}

}  // namespace BWK::Hollowmere::Scripts::Legacy
