/*
 * Picks which construction panel to show, and supplies the values and button actions behind the
 * panels and the popup. ConstructionState turns a model into a panel widget carrying the same key,
 * and that panel's state looks the model up again by the key, so no model data is handed from one
 * to the other. The panel's buttons end in a call on the root flow found from the state's context,
 * while the popup's buttons report to callbacks on its widget. The static helpers work on their
 * arguments alone.
 */
#include "ui/features/constructions/ConstructionPanelStates.h"

#include <vector>

#include "platform/ui/layout/Layouts.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/app/appflow/AppFlow.h"
#include "ui/menu/construction_upgrade/ConstructionUpgradeScreen.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using Skerrow::Numeric::BigDouble;

namespace {

constexpr std::int64_t kSecondsPerMinute = 60, kSecondsPerHour = 3600, kSecondsPerDay = 86400;

// Throws instead of returning null, so callers use the reference unchecked.
AppFlowState& RootFlowOf(const hm::ui::State& state) {
    AppFlowState* flow = AppFlowState::Of(state.Context());
    if (!flow) throw hm::core::InvalidOperationException("No app flow above " + state.TypeName());
    return *flow;
}

}  // namespace

// Each remainder strips the larger units before the division: 93784 seconds leave 7384 after 1
// day, which gives 2 hours, 3 minutes and 4 seconds.
TimeParts TimeParts::Of(std::int64_t totalSeconds) {
    // A negative span (a build past its time) splits with every part negative or zero.
    return {totalSeconds / kSecondsPerDay, totalSeconds % kSecondsPerDay / kSecondsPerHour,
            totalSeconds % kSecondsPerHour / kSecondsPerMinute, totalSeconds % kSecondsPerMinute};
}

// ---- ConstructionState ----

ConstructionState::Panel ConstructionState::Choose(const ConstructionModel& construction) {
    // The order of the tests matters: a level lock hides a running build, and a running build
    // hides the top rank. A build with time 0 fails the second test and ends as completed or
    // available.
    if (construction.IsConstructionLevelLocked()) return Panel::LevelLocked;
    if (construction.IsBuilding() && construction.BuildTime() != 0) return Panel::Building;
    if (construction.AtMaxRank()) return Panel::Completed;
    return Panel::Available;
}

hm::ui::WidgetPtr ConstructionState::Build(hm::ui::BuildContext&) {
    const std::string& key = Widget().ConstructionKey;
    switch (Choose(Constructions(TypeName()).Get(key))) {
        case Panel::LevelLocked: return std::make_shared<ConstructionLevelLockedWidget>(key);
        case Panel::Building: return std::make_shared<ConstructionBuildingWidget>(key);
        case Panel::Completed: return std::make_shared<ConstructionCompletedWidget>(key);
        case Panel::Available: break;
    }
    return std::make_shared<ConstructionAvailableWidget>(key);
}

// ---- ConstructionAvailableState ----

ConstructionAvailableState::ConstructionAvailableState(hm::ui::ViewReference view, ConstructionsModel* constructions)
    : ConstructionPanelState(std::move(view), constructions), cost_(CreateChild([this](hm::ui::BuildContext&) { return BuildCost(); })) {}

// Adds a row for each price that is not zero, in the order of kPriceTypes. Prices of 50 Blood and
// 20 Bones give two rows, Blood first.
hm::ui::WidgetPtr ConstructionAvailableState::BuildCost() {
    const ConstructionModel& construction = Model();
    std::vector<hm::ui::WidgetPtr> rows;
    for (const char* type : kPriceTypes)
        if (ConstructionCostState::PriceOf(construction, type) != BigDouble::Zero)
            rows.push_back(std::make_shared<ConstructionCostWidget>(Widget().ConstructionKey, type));
    // The column is never empty: without a price it holds the single free row.
    if (rows.empty()) rows.push_back(std::make_shared<ConstructionFreeCostWidget>());
    return std::make_shared<hm::ui::Column>(hm::ui::Flex::Setup{
        .children = std::move(rows), .mainAlign = hm::ui::Align::Start, .mainSize = hm::ui::AxisSize::Max});
}

void ConstructionAvailableState::BeginConstruction() {
    Analytics::SendClick(kPlacement, "begin_construction");
    RootFlowOf(*this).InitiateBeginConstruction(Widget().ConstructionKey);
}

void ConstructionAvailableState::BattleForConstruction() {
    // The location is copied and the flow found before the screen closes, so the last call needs
    // nothing from this state. Without an enclosing upgrade screen the level still starts.
    const std::string location = Model().BattleLocation();
    AppFlowState& flow = RootFlowOf(*this);
    if (auto* screen = Context().FindAncestorState<ConstructionUpgradeState>()) screen->Close();
    flow.StartLevel(location);
}

// ---- ConstructionBuildingState ----

void ConstructionBuildingState::BuildInstantly() {
    Analytics::SendClick(kPlacement, "finish_for_gems");
    RootFlowOf(*this).InitiateFinishConstructionPurchase(Widget().ConstructionKey).Forget();
}

float ConstructionBuildingState::Progress(std::int32_t buildTime, std::int32_t remaining) {
    if (buildTime == 0) return 1.0f;  // C++ would divide by zero
    return static_cast<float>(buildTime - remaining) / static_cast<float>(buildTime);
}

std::int32_t ConstructionBuildingState::BuildPercent(std::int32_t buildTime, std::int32_t remaining) {
    if (buildTime == 0) return 100;
    // Multiplying in float avoids the int32 overflow that a long build time x 100 could cause.
    // With 300 seconds in total and 100 remaining this is 66.67, returned as 66; with 1 remaining
    // it is 99.67, returned as 99.
    const float percent = static_cast<float>(buildTime - remaining) * 100.0f / static_cast<float>(buildTime);
    return static_cast<std::int32_t>(percent);
}

// ---- Cost rows ----

BigDouble ConstructionCostState::PriceOf(const ConstructionModel& construction, const std::string& type) {
    // The match is exact and case-sensitive. A type added to kPriceTypes needs a branch here too,
    // or its price reads as zero and BuildCost gives it no row.
    if (type == "Energy") return construction.PriceEnergy();
    if (type == "Blood") return construction.PriceBlood();
    if (type == "Brains") return construction.PriceBrains();
    if (type == "Bones") return construction.PriceBones();
    return BigDouble::Zero;
}

// ---- MaxBuildingState ----

std::string MaxBuildingState::ConstructionKey() const {
    return Constructions(TypeName()).CheapestToFinishConstruction().value_or(kNothingBuilding);
}

std::int32_t MaxBuildingState::PriceGems() const {
    // The stand-in key of an idle city need not be a construction of the table: it costs nothing.
    ConstructionModel* construction = nullptr;
    return Constructions(TypeName()).TryGet(ConstructionKey(), construction) ? construction->GemsFinishPrice() : 0;
}

void MaxBuildingState::OnClose() {
    Analytics::SendClick(kPlacement, "close");
    // Calling an empty std::function would throw std::bad_function_call, hence the test.
    if (Widget().OnClose) Widget().OnClose();
}

void MaxBuildingState::OnFinish() {
    Analytics::SendClick(kPlacement, "finish");
    if (Widget().OnFinish) Widget().OnFinish();
}

// Together with Dispose this frames the popup's life with one open and one close event.
void MaxBuildingState::InitState() { Analytics::SendNavigation(kPlacement, Analytics::AnalyticsNavigationEventAction::Open); }
void MaxBuildingState::Dispose() { Analytics::SendNavigation(kPlacement, Analytics::AnalyticsNavigationEventAction::Close); }

}  // namespace BWK::Hollowmere::UI::Code::Widgets
