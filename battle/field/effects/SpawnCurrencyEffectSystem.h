#pragma once
// The currency pop-ups: every gain raised with showEffect gets a label "+amount" with the
// currency's icon over the place of the gain; when the label's appearance ends it flies to the
// counter of its currency, which punches when it lands. While a label is pending it holds a
// delayed-visualization record of its currency for the amount, so the counter (which shows
// AmountWithDelayedVisualization) catches up only when the label lands or is dropped. A Bank
// gain holds no record and never flies: its label disappears where it stands.
//
//   {"type": "SpawnCurrencyEffectSystem", "currencies": "models/Currencies",
//    "currencyAddEvent": "globals/CurrencyAddEvent", "context": "contexts/CurrencyEffects"}
//
// Labels live under "Currency Effects (RUNTIME)", made under the world-UI canvas the first frame
// there is one (gains before that get no label). A label stands at its gain's world point (the
// engine draws its text there) and carries WorldUIComponent for the canvas placement. A label
// is dropped without flying when no counter shows its currency, or when it is off the canvas
// at the end of its appearance. Reads the same batch of CurrencyAddEvent as the currency
// system that applies it. Main thread only.

#include <memory>
#include <string>

#include "battle/field/effects/CurrencyEffectComponents.h"
#include "foundation/ecs/SingletonFilter.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/economy/CurrencyAddEvent.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {
class CurrenciesModel;
}
namespace BWK::Hollowmere::ECS::Code::WorldUI {
struct WorldUIParentComponent;
}

namespace BWK::Hollowmere::ECS::Code::CurrencyEffects {

class SpawnCurrencyEffectSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr const char* kRuntimeRootName = "Currency Effects (RUNTIME)";

    struct Setup {
        Currencies::CurrenciesModel* currencies = nullptr;
        Currencies::CurrencyAddEvent* currencyAddEvent = nullptr;
        const CurrencyEffectsContext* context = nullptr;
    };

    SpawnCurrencyEffectSystem();
    explicit SpawnCurrencyEffectSystem(Setup setup);
    ~SpawnCurrencyEffectSystem() override;

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    // Pending labels release their records; the root goes with every label under it.
    void Dispose() override;

    hm::engine::SceneObject* Root() const { return root_.Get(); }
    // The canvas rule: the label's anchored position, moved by half the canvas, lies in the
    // canvas rectangle (lower edges in, upper edges out).
    static bool IsOnCanvas(glm::vec2 anchoredPosition, glm::vec2 canvasSize);

private:
    bool EnsureRoot();
    void Spawn(const Currencies::CurrencyAddEvent::Args& gain);
    void Land(hm::ecs::EntityID label);
    void RemoveLabel(hm::ecs::EntityID label);

    Setup setup_;
    hm::engine::Ref<hm::engine::SceneObject> root_;
    hm::engine::Ref<hm::engine::RectTransform> canvas_;
    std::unique_ptr<Skerrow::SingletonFilter<WorldUI::WorldUIParentComponent>> parent_;
    hm::ecs::Filter* targets_ = nullptr;
    hm::ecs::Filter* standing_ = nullptr;  // labels over the world
};

}  // namespace BWK::Hollowmere::ECS::Code::CurrencyEffects
