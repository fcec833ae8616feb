// Every town of the campaign runs the bone piles and their collectors, as the practice field does:
// without them a kill's bones are never laid down, nothing is carried home and a won level pays no
// bones at all (so nothing priced in bones could be bought between levels).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Bones {
namespace {

nlohmann::json ReadAsset(const std::string& name) {
    std::ifstream file(std::string(HM_ASSETS_DIR) + "/" + name + ".json");
    return nlohmann::json::parse(file);
}

// The systems and installer fields of a battle scene's "[Installer]" object.
struct Wiring {
    std::set<std::string> systems;
    std::set<std::string> unitFields;
};

Wiring WiringOf(const nlohmann::json& scene) {
    Wiring wiring;
    for (const nlohmann::json& object : scene.at("objects")) {
        if (object.value("name", "") != "[Installer]") continue;
        for (const nlohmann::json& component : object.at("components")) {
            if (component.at("type") == "UnitSystemsInstaller")
                for (const auto& [field, value] : component.items()) wiring.unitFields.insert(field);
            for (const char* list : {"updateSystems", "lateSystems", "fixedSystems"})
                if (component.contains(list))
                    for (const nlohmann::json& system : component[list]) wiring.systems.insert(system.get<std::string>());
        }
    }
    return wiring;
}

TEST(TownBonesWiring, EveryCampaignTownRunsTheBoneSystemsOfThePracticeField) {
    const Wiring practice = WiringOf(ReadAsset("scenes/Battlefield_Practice"));
    std::vector<std::string> bones;
    std::copy_if(practice.systems.begin(), practice.systems.end(), std::back_inserter(bones),
                 [](const std::string& system) { return system.find("Bone") != std::string::npos; });
    ASSERT_GE(bones.size(), 4u) << "the practice field lays piles and sends collectors";

    const nlohmann::json campaign = ReadAsset("tables/Locations").at("items").at(0);
    ASSERT_FALSE(campaign.at("scenes").empty());
    for (const nlohmann::json& name : campaign.at("scenes")) {
        SCOPED_TRACE(name.get<std::string>());
        const Wiring town = WiringOf(ReadAsset("scenes/" + name.get<std::string>()));
        for (const std::string& system : bones) EXPECT_TRUE(town.systems.contains(system)) << system;
        // The kill's request that lays a pile, and the rank-up bonus the field's ranks pay.
        EXPECT_TRUE(town.unitFields.contains("boneSpawnRequestedEvent"));
        EXPECT_TRUE(town.unitFields.contains("zombieBonusOnRankUpSystem"));
        for (const char* system : {"systems/ZombieBonusOnRankUpSystem", "systems/SpawnCurrencyEffectSystem"})
            EXPECT_TRUE(town.systems.contains(system)) << system;
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Bones
