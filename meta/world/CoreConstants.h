/*
 * Groups compile-time strings into nested structs that act purely as scopes; nothing here runs or
 * holds state. Every member is a plain const char*, so the compiler cannot tell a key of one group
 * from a key of another, and a changed text still compiles while it stops matching the data.
 * Comparing two of them with == compares addresses, so compare contents, for example through
 * std::string. Static constexpr members are implicitly inline, so many source files can include
 * the header.
 */
#pragma once
// The string keys code uses to address table rows, drop types, behaviours, categories, buffs,
// spawn rejections and store categories. Each value is a key of the game data or a text of the
// system (analytics, toasts), used exactly as written.

namespace BWK::Hollowmere::ECS::Code {

struct CoreConstants {
    // Complete addresses including the scheme, so nothing has to be put in front of them.
    struct Urls {
        static constexpr const char* TERMS_OF_SERVICE = "https://hollowmere.example/terms-of-service";
        static constexpr const char* PRIVACY_POLICY = "https://hollowmere.example/privacy-policy";
        static constexpr const char* CCPA_DO_NOT_SELL = "https://hollowmere.example/do-not-sell";
    };
    // These name kinds of drop, in lower case, and are not the keys of single currencies: CURRENCY
    // is "currency", while Currencies::BLOOD is "Blood".
    struct DropTypes {
        static constexpr const char* CURRENCY = "currency";
        static constexpr const char* HARD_CURRENCY = "hard_currency";
        static constexpr const char* CHEST = "chest";
        static constexpr const char* MEGA_KNIGHT_CARD = "mega_knight_card";
        static constexpr const char* ZOMBIE_CARD = "zombie_card";
        static constexpr const char* LIST = "list";
    };
    struct Constructions {
        static constexpr const char* CURSED_GRAVEYARD = "Cursed_Graveyard";
        static constexpr const char* BONE_BANK = "Bone_Bank";
        static constexpr const char* ANCIENT_CASTLE = "Ancient_Castle";
    };
    // BONES has the same text as BuffFeatures::BONES. Choose the constant by meaning, so that
    // renaming one key leaves the other alone.
    struct Currencies {
        static constexpr const char* ENERGY = "Energy";
        static constexpr const char* BLOOD = "Blood";
        static constexpr const char* BRAINS = "Brains";
        static constexpr const char* BONES = "Bones";
    };
    // GEMS shares its text with StoreCategories::GEMS, but here it is a currency and there a store
    // category.
    struct HardCurrencies {
        static constexpr const char* GEMS = "Gems";
        static constexpr const char* KEY_WOOD_CHEST = "Key_Wood_Chest";
    };
    // Boss forms are keys of their own, so an exact comparison with TURRET_GUN does not match
    // TURRET_GUN_BOSS; code that means both must test both. The same holds for the turret
    // generator, the engineer and the mech.
    struct Units {
        static constexpr const char* ZOMBIE_CRAWLER = "Zombie_Crawler";
        static constexpr const char* TURRET_GUN = "Turret_Gun";
        static constexpr const char* TURRET_GUN_BOSS = "Turret_Gun_Boss";
        static constexpr const char* TURRET_GENERATOR = "Turret_Generator";
        static constexpr const char* TURRET_GENERATOR_BOSS = "Turret_Generator_Boss";
        static constexpr const char* SIGNALING = "Signaling";
        static constexpr const char* ZOMBIE = "Zombie";
        static constexpr const char* CIVILIAN = "Civilian";
        static constexpr const char* TORCHBEARER = "Torchbearer";
        static constexpr const char* BOMBER = "Bomber";
        static constexpr const char* SHOTGUNNER = "Shotgunner";
        static constexpr const char* POLICE = "Police";
        static constexpr const char* ARMY = "Army";
        static constexpr const char* DOOR = "Door";
        static constexpr const char* SPIKED_DOOR = "Spiked_Door";
        static constexpr const char* MEGA_KNIGHT = "Mega_Knight";
        static constexpr const char* EXPLODING_BARREL = "Exploding_Barrel";
        static constexpr const char* ENGINEER = "Engineer";
        // The suffix is in capitals here, unlike "Mech_Boss" and the turret bosses, so a key built
        // by adding "_Boss" to ENGINEER would not equal this one.
        static constexpr const char* ENGINEER_BOSS = "Engineer_BOSS";
        static constexpr const char* MECH = "Mech";
        static constexpr const char* MECH_BOSS = "Mech_Boss";
        static constexpr const char* FOOTBALL = "Football";
        static constexpr const char* SNIPER = "Sniper";
        static constexpr const char* FLAMETHROWER = "Flamethrower";
        static constexpr const char* FIRE_TURRET_GENERATOR = "Fire_Turret_Generator";
        static constexpr const char* FIRE_TURRET_GUN = "Fire_Turret_Gun";
        static constexpr const char* VIP_PERSON = "Vip_Person";
    };
    // Lower case sets these apart from unit keys: ZOMBIE is "zombie" here and "Zombie" in Units,
    // and a case-sensitive comparison treats them as different.
    struct UnitBehaviours {
        static constexpr const char* ZOMBIE = "zombie";
        static constexpr const char* HUMAN_DEFENDER = "human_defender";
        static constexpr const char* STATIC_OBJECT = "static_object";
        static constexpr const char* MEGA_KNIGHT = "mega_knight";
    };
    // ZOMBIE has the same text as UnitBehaviours::ZOMBIE, yet the two groups are separate sets:
    // "human" is a category, "human_defender" a behaviour.
    struct UnitCategories {
        static constexpr const char* ZOMBIE = "zombie";
        static constexpr const char* HUMAN = "human";
        static constexpr const char* OBJECT = "object";
    };
    // Keys for looking up a chance model; each has to equal the key field of a chance row.
    struct Chances {
        static constexpr const char* BRAINS_RECOVER = "Brains_Recover";
        static constexpr const char* ZOMBIE_BECOME = "Zombie_Become";
        static constexpr const char* NECROMANCER_REBORN = "Necromancer_Reborn";
    };
    struct Locations {
        static constexpr const char* LOCATION = "Location";
    };
    // Same text as Units::MEGA_KNIGHT, but not the same as the lower-case behaviour "mega_knight".
    struct MegaKnights {
        static constexpr const char* MEGA_KNIGHT = "Mega_Knight";
    };
    // Buff keys carry a "Zombie_" prefix that the feature keys below lack: "Zombie_Vampire" is a
    // buff, "Vampire" a feature.
    struct UnitBuffs {
        static constexpr const char* ZOMBIE_TOXIC = "Zombie_Toxic";
        static constexpr const char* ZOMBIE_FLAMY = "Zombie_Flamy";
        static constexpr const char* ZOMBIE_FROZEN = "Zombie_Frozen";
        static constexpr const char* ZOMBIE_HEALER = "Zombie_Healer";
        static constexpr const char* ZOMBIE_VAMPIRE = "Zombie_Vampire";
    };
    struct BuffFeatures {
        static constexpr const char* STUN = "Stun";
        static constexpr const char* MASS_INFECTION = "Mass_Infection";
        static constexpr const char* VAMPIRE = "Vampire";
        static constexpr const char* BONES = "Bones";
        static constexpr const char* BLOODY_MARK = "Bloody_Mark";
        static constexpr const char* INVULNERABILITY = "Invulnerability";
    };
    // The only group whose texts equal their constant names, capitals included.
    struct RejectReasons {
        static constexpr const char* AREA_LOCKED = "AREA_LOCKED";
        static constexpr const char* NO_ENERGY = "NO_ENERGY";
        static constexpr const char* LEVEL_NOT_RUNNING = "LEVEL_NOT_RUNNING";
        static constexpr const char* SELECT_ZOMBIE = "SELECT_ZOMBIE";
    };
    // CURRENCIES is the plural "Currencies", distinct from the drop type "currency".
    struct StoreCategories {
        static constexpr const char* GEMS = "Gems";
        static constexpr const char* CURRENCIES = "Currencies";
    };
};

}  // namespace BWK::Hollowmere::ECS::Code
