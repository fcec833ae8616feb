/*
 * Carries one answer from the purchase system to its readers: the way an item can be bought, plus
 * the currency and amount that way costs. The factories keep the three fields consistent, which
 * matters because Purchase dereferences the currency key for the two paid types without testing
 * it.
 */
#pragma once
// How a currency-shop item can be bought right now (CurrenciesStorePurchaseSystem::GetAvailability).
// The enum's numbers and member names are what logs and screens show.

#include <cstdint>
#include <optional>
#include <string>

namespace BWK::Hollowmere::ECS::Code::CurrenciesStore {

// A new value needs a case in ToString and a decision in Purchase, whose default branch charges a
// currency, and in the badge system, which marks only the types it names.
enum class CurrenciesStorePurchaseAvailabilityType : std::int32_t {
    Locked = 0,
    KeysHardCurrency = 1,
    SpecialFree = 2,
    SpecialVideo = 3,
    HardCurrency = 4,
    NoEnoughHardCurrency = 5,
};

// "Locked", "KeysHardCurrency", ...
const char* ToString(CurrenciesStorePurchaseAvailabilityType type);

struct CurrenciesStorePurchaseAvailability {
    // Locked by default, so an answer nobody filled in cannot be bought.
    CurrenciesStorePurchaseAvailabilityType Type = CurrenciesStorePurchaseAvailabilityType::Locked;
    std::optional<std::string> HardCurrencyKey{};  // none for Locked and the two slots
    std::int32_t HardCurrencyPrice = 0;

    CurrenciesStorePurchaseAvailability() = default;
    CurrenciesStorePurchaseAvailability(CurrenciesStorePurchaseAvailabilityType type,
                                        std::optional<std::string> hardCurrencyKey, std::int32_t hardCurrencyPrice)
        : Type(type), HardCurrencyKey(std::move(hardCurrencyKey)), HardCurrencyPrice(hardCurrencyPrice) {}

    static CurrenciesStorePurchaseAvailability Locked() {
        return {CurrenciesStorePurchaseAvailabilityType::Locked, std::nullopt, 0};
    }
    // The price counts units of the key currency, not the item's own `price`; GetAvailability
    // passes 1.
    static CurrenciesStorePurchaseAvailability KeyHardCurrency(std::string key, std::int32_t price) {
        return {CurrenciesStorePurchaseAvailabilityType::KeysHardCurrency, std::move(key), price};
    }
    static CurrenciesStorePurchaseAvailability SpecialFree() {
        return {CurrenciesStorePurchaseAvailabilityType::SpecialFree, std::nullopt, 0};
    }
    static CurrenciesStorePurchaseAvailability SpecialVideo() {
        return {CurrenciesStorePurchaseAvailabilityType::SpecialVideo, std::nullopt, 0};
    }
    static CurrenciesStorePurchaseAvailability HardCurrency(std::string key, std::int32_t price) {
        return {CurrenciesStorePurchaseAvailabilityType::HardCurrency, std::move(key), price};
    }
    // Keeps the currency and the full price, not the missing part: at 3 Gems held and a price of 5
    // it carries 5.
    static CurrenciesStorePurchaseAvailability NoEnoughHardCurrency(std::string key, std::int32_t price) {
        return {CurrenciesStorePurchaseAvailabilityType::NoEnoughHardCurrency, std::move(key), price};
    }

    // Compares all three fields, so the same type at price 5 and at price 10 counts as different.
    friend bool operator==(const CurrenciesStorePurchaseAvailability&,
                           const CurrenciesStorePurchaseAvailability&) = default;
};

}  // namespace BWK::Hollowmere::ECS::Code::CurrenciesStore
