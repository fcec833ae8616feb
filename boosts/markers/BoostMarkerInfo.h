#pragma once
// What the catalogue knows of each boost marker (BoostMarkers.h): its kind, the table whose row
// index its boosts carry, who reads it by which rule, and who writes it.

#include <cstdint>
#include <string_view>

namespace BWK::Hollowmere::ECS::Code::Boosts {

enum class BoostKind : std::uint8_t { Float, BigDouble, Bool };

// The meaning of a boost's `index`.
enum class BoostRows : std::uint8_t {
    Unit,       // unit row index
    Buff,       // unit-buff row index
    Currency,   // currency row index
    Bank,       // the offline-bank row's `index` field
    Collector,  // always 0: the one bone-collector parameter set
    Chance,     // chance row index
    Card,       // zombie-card row index
    Offer,      // the advert-offer row's `index` field
    None,
};

// How the reader combines the row's boosts.
enum class BoostReadRule : std::uint8_t {
    Additive,        // base + S
    Percent,         // value + value * S * 0.01, after the parameter's additive marker
    BaseSum,         // the row's base + the plain sum
    CachedAdditive,  // per-frame evaluator, additive
    CachedPercent,   // per-frame evaluator, percent
    Gate,            // boolean product of gates
    None,            // nothing reads it
};

// The writers, one bit each.
enum BoostWriter : std::uint8_t {
    kNoWriter = 0,
    kUpgradeWriter = 1 << 0,            // U: the upgrade initializer, level = upgrade rank
    kGemUpgradeWriter = 1 << 1,         // G: the gem-upgrade initializer, level = gem-upgrade rank
    kLocationWriter = 1 << 2,           // L: the location initializer, level = the location's currentIndex
    kZombieCardWriter = 1 << 3,         // C: the zombie-card boost initializer, level = card rank
    kChampionWriter = 1 << 4,           // K: the champion initializer, level = the champion's rank
    kChampionEquipmentWriter = 1 << 5,  // E: the champion-equipment initializer, key-driven
    kAdOfferGateWriter = 1 << 6,        // A: the advert-offer gates
};

// The writer codes of a writers text: the first letter of each comma-separated item
// ("U, C deck (the \"Energy\" row)" gives U and C; "none" gives nothing).
constexpr std::uint8_t ParseBoostWriters(std::string_view text) {
    std::uint8_t writers = kNoWriter;
    bool atItem = true;
    int depth = 0;  // commas inside parentheses do not start items
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            atItem = true;
            continue;
        }
        if (c == ' ' || !atItem) continue;
        atItem = false;
        switch (c) {
            case 'U':
                writers |= kUpgradeWriter;
                break;
            case 'G':
                writers |= kGemUpgradeWriter;
                break;
            case 'L':
                writers |= kLocationWriter;
                break;
            case 'C':
                writers |= kZombieCardWriter;
                break;
            case 'K':
                writers |= kChampionWriter;
                break;
            case 'E':
                writers |= kChampionEquipmentWriter;
                break;
            case 'A':
                writers |= kAdOfferGateWriter;
                break;
            default:
                break;  // "none"
        }
    }
    return writers;
}

struct BoostMarkerInfo {
    std::string_view name;
    BoostKind kind;
    BoostRows rows;
    BoostReadRule rule;
    std::string_view reader;   // the model property or system that reads it, with the rule's details
    std::string_view writers;  // writer codes with their forms: "deck", "all", "fn" (a function of a stat)

    constexpr std::uint8_t Writers() const { return ParseBoostWriters(writers); }
    constexpr bool HasRegistry() const { return kind != BoostKind::Bool && rule != BoostReadRule::None; }
};

}  // namespace BWK::Hollowmere::ECS::Code::Boosts
