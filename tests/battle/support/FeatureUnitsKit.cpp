/*
 * Connects the special-unit and effect systems to the bench, and gives tests a way to build and
 * read a feature panel. The two setup functions go through the bench's systems context, so
 * factories made from them share its events. AddPanelTemplate registers a template whose panel
 * PanelOf later inspects on a spawned unit.
 */
#include "tests/battle/support/FeatureUnitsKit.h"

#include <nlohmann/json.hpp>

#include "battle/field/installer/UnitSystemList.h"
#include "battle/units/components/UnitViewComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/WorldText.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing::Specials {

Systems::Features::FeatureSetup FeatureSetupOf(BattleBench& bench) {
    return UnitSystemList::FeatureSetupOf(bench.SystemsContext());
}

Effects::EffectSetup EffectSetupOf(BattleBench& bench) { return UnitSystemList::EffectSetupOf(bench.SystemsContext().setup); }

std::vector<BattleBench::SystemFactory> AfterGrid(std::vector<BattleBench::SystemFactory> systems,
                                                  const std::vector<BattleBench::SystemFactory>& extra) {
    // Inserting the range keeps the order of extra: {A, B} puts A at kAfterGrid and B one place
    // later. The list needs at least kAfterGrid entries.
    systems.insert(systems.begin() + BattleBench::kAfterGrid, extra.begin(), extra.end());
    return systems;
}

void AddPanelTemplate(BattleBench& bench) {
    // Panel starts inactive, so a test can see a system switch it on.
    bench.GetEngine().GetAssets().AddDocument(kPanelTemplate, nlohmann::json::parse(R"({
        "kind": "template", "template": "units/parts/Fixture", "name": "Panel_Unit",
        "components": [
            {"type": "Renderer", "shape": "box", "size": [1.0, 1.0], "height": 1.0},
            {"type": "UnitControl", "renderer": "", "unitStatusControl": "Status", "extraUnitFeature": "Panel"}
        ],
        "children": [
            {"name": "Panel", "position": [0, 3, 0], "active": false,
             "components": [{"type": "ExtraUnitFeature", "value": "Panel/Value", "canvas": "Panel"}],
             "children": [{"name": "Value", "components": [{"type": "WorldText", "text": ""}]}]}
        ]
    })"));
}

PanelView PanelOf(BattleBench& bench, EntityID unit) {
    // A missing canvas, value or WorldText leaves the matching fields at false or empty. Each flag
    // is read from its own object, so the label can count as shown under a hidden canvas.
    PanelView view;
    const auto& panel = bench.Get<Units::Components::ExtraUnitFeatureComponent>(unit);
    if (const hm::engine::SceneObject* canvas = panel.canvas.Get()) view.canvasShown = canvas->ActiveSelf();
    if (const hm::engine::SceneObject* value = panel.value.Get()) {
        view.valueShown = value->ActiveSelf();
        if (const auto* text = value->GetComponent<hm::engine::WorldText>()) view.text = text->Text();
    }
    return view;
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing::Specials
