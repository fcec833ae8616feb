/*
 * Feeds and draws the labels, buttons, locks and progress bars pinned over constructions.
 * RegisterConstructionOverlays ties each widget to a state factory and a view template. A state
 * reads the injected systems anew on each call; its view's Render first asks ShowRoot whether to
 * go on, then copies the values into nodes and variables. Render also stores the world position,
 * which LateUpdate uses to place the root again without a new render. A click runs the other way,
 * from the build button's view to its state and on to the app flow.
 */
#include "ui/features/constructions/ConstructionOverlays.h"

#include "battle/field/constructions/ConstructionSpawnSystems.h"
#include "battle/field/levelmap/LevelMapSystem.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/core/Element.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/app/appflow/AppFlow.h"
#include "ui/app/modules/UiViewTemplates.h"
#include "ui/menu/main_menu/WorldLayers.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using Skerrow::Numeric::BigDouble;

template <class TWidget>
bool ConstructionOverlayState<TWidget>::LevelMapOpen() const {
    if (!in_.levelMap) throw hm::core::InvalidOperationException(this->TypeName() + " has no level map system");
    return in_.levelMap->StartedLevelMap();
}

// Looks the model up by key on each call and keeps no reference, so a property always reflects the
// model's present values.
template <class TWidget>
ECS::Code::Construction::ConstructionModel& ConstructionOverlayState<TWidget>::Model() const {
    if (!in_.constructions) throw hm::core::InvalidOperationException(this->TypeName() + " has no constructions model");
    return in_.constructions->Get(Key());
}

namespace {

// The state is passed only to name its type in the error message.
template <class TState>
const ECS::Code::Construction::ConstructionSpawnSystem& Spawn(const TState& state, const ConstructionOverlayInputs& in) {
    if (!in.spawnSystem) throw hm::core::InvalidOperationException(state.TypeName() + " has no construction spawn system");
    return *in.spawnSystem;
}

}  // namespace

// The member templates are defined in this .cpp, so other units can link to them only through
// these instantiations. They must follow the definitions, and a new overlay widget needs its own
// line.
template class ConstructionOverlayState<ConstructionNameWidget>;
template class ConstructionOverlayState<ConstructionBuildButtonWidget>;
template class ConstructionOverlayState<ConstructionLockWidget>;
template class ConstructionOverlayState<ConstructionProgressWidget>;

glm::vec3 ConstructionNameState::WorldPosition() const { return Spawn(*this, In()).GetNamePosition(Key()); }
bool ConstructionNameState::Notify() const { return Spawn(*this, In()).GetNotify(Key()); }

glm::vec3 ConstructionBuildButtonState::WorldPosition() const { return Spawn(*this, In()).GetBuildButtonPosition(Key()); }

// The level map is asked first, so the model is not read while the map is open. Once a build
// starts, IsBuilding turns this overlay off and the progress overlay on.
bool ConstructionBuildButtonState::Visible() const {
    if (LevelMapOpen()) return false;
    const ECS::Code::Construction::ConstructionModel& model = Model();
    return !model.IsConstructionLevelLocked() && model.Rank() == 0 && !model.IsBuilding();
}

std::string ConstructionBuildButtonState::CurrencyKey() const {
    const ECS::Code::Construction::ConstructionModel& model = Model();
    // The order decides which price is shown when several are set: with Bones 50 and Energy 10 the
    // result is "Bones", and the energy price does not appear on the button.
    for (const char* type : {"Blood", "Bones", "Brains", "Energy"})
        if (ConstructionCostState::PriceOf(model, type) != BigDouble::Zero) return type;
    return {};
}

BigDouble ConstructionBuildButtonState::Price() const {
    const std::string key = CurrencyKey();
    // An empty key means that no price is set, so PriceOf is not asked for a currency without a
    // name.
    return key.empty() ? BigDouble::Zero : ConstructionCostState::PriceOf(Model(), key);
}

// The click is sent before the flow is looked up, so it is reported even when no flow is found and
// the call throws.
void ConstructionBuildButtonState::Build() {
    Analytics::SendClick(kPlacement, "open_construction");
    AppFlowState* flow = AppFlowState::Of(Context());
    if (!flow) throw hm::core::InvalidOperationException("No app flow above " + TypeName());
    flow->ShowConstructionUpgrade(Key());
}

glm::vec3 ConstructionLockState::WorldPosition() const { return Spawn(*this, In()).GetLockPosition(Key()); }

bool ConstructionLockState::Visible() const {
    if (LevelMapOpen()) return false;
    const ECS::Code::Construction::ConstructionModel& model = Model();
    // The lock flag splits rank 0 between two overlays: locked shows this badge, unlocked allows
    // the build button, so the two never share a construction.
    return model.Rank() == 0 && model.IsConstructionLevelLocked();
}

glm::vec3 ConstructionProgressState::WorldPosition() const { return Spawn(*this, In()).GetProgressPosition(Key()); }

float ConstructionProgressState::Progress() const {
    const std::int32_t total = Model().BuildTime();
    if (total == 0) return 1.0f;  // C++ would divide by zero
    // Both counts are integers, so they are cast before dividing; otherwise the bar would stay at
    // 0 until the end. With 50 of 200 seconds done it shows 0.25.
    return static_cast<float>(Model().BuildProgressTime()) / static_cast<float>(total);
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets

namespace BWK::Hollowmere::UI::Code::Views {
namespace {

// The box the element of a mounted state got from the layout (layout units).
hm::ui::Rect BoxOf(const hm::ui::State& state) {
    // The context is read only while mounted; an unmounted state, or a context that is not an
    // Element, yields an empty box.
    if (!state.IsMounted()) return {};
    const auto* element = dynamic_cast<const hm::ui::Element*>(&state.Context());
    return element ? element->layoutRect : hm::ui::Rect{};
}

template <class TWidget, class TState, class TView>
void RegisterOverlay(const Widgets::ConstructionOverlayInputs& inputs) {
    const hm::ui::ViewReference view = hm::ui::ViewReference::Of<TView>(UiViewTemplates::Get(TView::kTemplateName));
    // The factory captures the view and the inputs by value, so it may outlive this call. The
    // inputs hold plain pointers, so the systems behind them must outlive every state created.
    hm::ui::StateProvider::Register<TWidget>([view, inputs] { return std::make_unique<TState>(view, inputs); });
}

}  // namespace

template <class TState>
void ConstructionOverlayView<TState>::LateUpdate(const hm::ui::UiFrame&) {
    if (this->Current() && this->Root().Active())
        Widgets::WorldAnchor::Place(this->Root(), BoxOf(*this->Current()), worldPosition_);
}

// Returns its argument so that Render can leave at once when hidden, before it reads positions,
// prices or times that would not be shown.
template <class TState>
bool ConstructionOverlayView<TState>::ShowRoot(bool visible) {
    PartView::SetActive(this->Root(), visible);
    return visible;
}

template class ConstructionOverlayView<Widgets::ConstructionNameState>;
template class ConstructionOverlayView<Widgets::ConstructionBuildButtonState>;
template class ConstructionOverlayView<Widgets::ConstructionLockState>;
template class ConstructionOverlayView<Widgets::ConstructionProgressState>;

void ConstructionNameView::Render(Widgets::ConstructionNameState& state) {
    if (!ShowRoot(state.Visible())) return;
    worldPosition_ = state.WorldPosition();
    SetActive(Node("notification"), state.Notify());
    SetVariable("construction_key", state.Key());
    ApplyStyle("Default");
}

void ConstructionBuildButtonView::Awake() {
    ConstructionOverlayView::Awake();
    up_ = &Node("buildButtonUp", hm::ui::NodeKind::Button);
    down_ = &Node("buildButtonDown", hm::ui::NodeKind::Button);
    for (hm::ui::ViewNode* button : {up_, down_})
        button->OnClick().Subscribe([this] {
            // The state is fetched at click time, not captured, because the view may have lost it
            // or been given another since Awake.
            if (Current()) Current()->Build();
        });
    cantBuild_ = &Node("cantBuildButton");
    priceBg_ = &Node("priceBg");
}

void ConstructionBuildButtonView::Render(Widgets::ConstructionBuildButtonState& state) {
    if (!ShowRoot(state.Visible())) return;
    worldPosition_ = state.WorldPosition();
    const Skerrow::Numeric::BigDouble price = state.Price();
    // The price picks exactly one of the two buttons: above zero shows the down button with the
    // price background, zero shows the up button alone. Lacking resources only adds the cantBuild
    // node and leaves the chosen button active.
    const bool priced = price > Skerrow::Numeric::BigDouble::Zero;
    SetActive(*priceBg_, priced);
    SetActive(*down_, priced);
    SetActive(*up_, !priced);
    SetActive(*cantBuild_, !state.CanBuild());
    SetVariable("icon", state.CurrencyKey());
    SetVariable("amount", price.ToString());
    ApplyStyle(state.Style());
}

void ConstructionLockView::Render(Widgets::ConstructionLockState& state) {
    if (!ShowRoot(state.Visible())) return;
    worldPosition_ = state.WorldPosition();
    SetVariable("construction_level", std::to_string(state.Level()));
    ApplyStyle("Default");
}

void ConstructionProgressView::Awake() {
    ConstructionOverlayView::Awake();
    slider_ = &Node("slider", hm::ui::NodeKind::Slider);
}

void ConstructionProgressView::Render(Widgets::ConstructionProgressState& state) {
    if (!ShowRoot(state.Visible())) return;
    SetTime(state.TimeRemainingSeconds());
    slider_->SetValue(state.Progress());
    worldPosition_ = state.WorldPosition();
    ApplyStyle("Default");
}

// Run this before any overlay widget creates its state, since CreateState asks the StateProvider
// for it. The templates are fetched during this call, so they must be available by then.
void RegisterConstructionOverlays(const Widgets::ConstructionOverlayInputs& inputs) {
    RegisterOverlay<Widgets::ConstructionNameWidget, Widgets::ConstructionNameState, ConstructionNameView>(inputs);
    RegisterOverlay<Widgets::ConstructionBuildButtonWidget, Widgets::ConstructionBuildButtonState, ConstructionBuildButtonView>(inputs);
    RegisterOverlay<Widgets::ConstructionLockWidget, Widgets::ConstructionLockState, ConstructionLockView>(inputs);
    RegisterOverlay<Widgets::ConstructionProgressWidget, Widgets::ConstructionProgressState, ConstructionProgressView>(inputs);
}

}  // namespace BWK::Hollowmere::UI::Code::Views
