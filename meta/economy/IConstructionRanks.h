#pragma once
// What the currencies read of the constructions: a construction's current rank by key, as a
// reactive read (a visibility computed over it follows a finished build). The constructions'
// table model provides it; the currency table model names that asset in its "constructions"
// field.

#include <cstdint>
#include <string_view>

namespace BWK::Hollowmere::ECS::Code::Currencies {

class IConstructionRanks {
public:
    virtual ~IConstructionRanks() = default;
    // Throws the table model's missing-key error for a key without a construction.
    virtual std::int32_t ConstructionRank(std::string_view key) const = 0;
};

}  // namespace BWK::Hollowmere::ECS::Code::Currencies
