#pragma once
// What the level map reads of the constructions: each construction in table order with what it
// needs to decorate the level at which it unlocks. The constructions' table model provides it;
// the level map system names that asset in its "constructions" field.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace BWK::Hollowmere::ECS::Code::Currencies {

struct ConstructionCatalogueEntry {
    std::string key{};
    bool baseVisible = false;             // the row is shown from the start
    std::int32_t rank = 0;                // 0 while never built
    std::int32_t requiredLevel = 0;       // the 1-based level number at which it unlocks
    std::string constructionPrefab{};     // its view template's asset name; empty for none
};

class IConstructionCatalogue {
public:
    virtual ~IConstructionCatalogue() = default;
    // Every construction in table order; ranks read reactively.
    virtual std::vector<ConstructionCatalogueEntry> CatalogueEntries() const = 0;
    virtual bool HasConstruction(std::string_view key) const = 0;
};

}  // namespace BWK::Hollowmere::ECS::Code::Currencies
