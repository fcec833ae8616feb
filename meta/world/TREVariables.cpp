/*
 * Carries tuning values from the table row into global variables. Variables() pairs each source
 * value with its target but writes nothing; SetupDataComponent then asks each pair to apply
 * itself, and the pair decides whether a saved value takes precedence.
 */
#include "meta/world/TREVariables.h"

#include "foundation/install/ScriptableReferences.h"

namespace BWK::Hollowmere::ECS::Code::TREVariables {

// Each assignment holds its own copy of the value and a plain pointer to the global, which must
// outlive it. Null globals are accepted here and throw only when applied.
std::vector<std::unique_ptr<TREVariable>> TREVariablesComponent::Variables() const {
    std::vector<std::unique_ptr<TREVariable>> variables;
    variables.reserve(6);
    variables.push_back(
        TREVariable::Assign(srcBoneCollectorCapacity, baseBoneCollectorCapacity, "baseBoneCollectorCapacity"));
    variables.push_back(TREVariable::Assign(srcBaseBoneCollectorExtraProbability, baseBoneCollectorExtraProbability,
                                            "baseBoneCollectorExtraProbability"));
    variables.push_back(
        TREVariable::Assign(srcEnergyForSpawnZombie, baseEnergyForSpawnZombie, "baseEnergyForSpawnZombie"));
    // The row's own list becomes the variable's value.
    variables.push_back(TREVariable::Assign(srcRateUsShowTime, rateUsShowTime, "rateUsShowTime"));
    variables.push_back(TREVariable::Assign(srcConstructionFinishGemMultiplier, constructionFinishGemMultiplier,
                                            "constructionFinishGemMultiplier"));
    variables.push_back(TREVariable::Assign(srcBuildersCount, buildersCount, "buildersCount"));
    return variables;
}

void TREVariablesInitializer::ReadFields(hm::engine::AssetReader& reader) {
    dataTable_ = Models::ReadTableProperty<TREVariablesDataTable>(reader, "dataTable");
}

void TREVariablesInitializer::SetupDataComponent(hm::ecs::Entity, TREVariablesComponent& row, int) {
    // Applied in list order, so a null global stops the loop with the earlier variables already
    // handled.
    for (const std::unique_ptr<TREVariable>& variable : row.Variables()) variable->SetValueIfUndefined();
}

}  // namespace BWK::Hollowmere::ECS::Code::TREVariables
