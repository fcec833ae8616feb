// The console's soft-currency additions: the location's own currency of each kind, above its limit.
#include "meta/console/QuillonCurrency.h"

#include <gtest/gtest.h>

#include "meta/world/LocationDefComponent.h"
#include "platform/core/Exceptions.h"
#include "tests/meta/economy/EconomyTestKit.h"

namespace BWK::Hollowmere::Scripts::Console {
namespace {

using ECS::Code::Locations::LocationDefComponent;
using Skerrow::Numeric::BigDouble;

// Gives the tests a currency table in which the plain "Blood" and the crypt's "Crypt_Blood" both
// exist, so that crediting the wrong one can be seen.
class QuillonCurrencyTest : public ECS::Code::testing::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // The second argument is the starting amount. Crypt_Blood starts at 1000 and Crypt_Energy
        // at 50, both already at their limits, so an addition that respected the limit would leave
        // them unchanged. The pointer does not own the model.
        currencies = &BuildCurrencies({Currency("Blood", 0, true, 1000, 0, "Blood"),
                                       Currency("Crypt_Blood", 1000, true, 1000, 0, "Blood"),
                                       Currency("Crypt_Brains", 5, true, 1000, 0, "Brains"),
                                       Currency("Crypt_Bones", 0, false, 0, 0, "Bones"),
                                       Currency("Crypt_Energy", 50, true, 50, 1, "Energy")});
    }
    BigDouble Amount(const char* key) const { return currencies->Get(key).Amount(); }

    // Maps each kind to the location's own currency key. AddCurrency goes through these fields
    // when it is asked for a plain kind.
    LocationDefComponent crypt{.key = "Crypt",
                               .bloodKey = "Crypt_Blood",
                               .brainsKey = "Crypt_Brains",
                               .bonesKey = "Crypt_Bones",
                               .energyKey = "Crypt_Energy"};
    ECS::Code::Currencies::CurrenciesModel* currencies = nullptr;
};

TEST_F(QuillonCurrencyTest, EachKindGoesToTheLocationsOwnCurrencyInFullEvenAtItsLimit) {
    struct Case {
        const char* asked;
        const char* credited;
        double before, after;
    };
    const Case cases[] = {
        {"Blood", "Crypt_Blood", 1000, 101000},   // at its limit: the whole 100K still
        {"Brains", "Crypt_Brains", 5, 100005},
        {"Bones", "Crypt_Bones", 0, 100000},
        {"Energy", "Crypt_Energy", 50, 100050},
        {"Blood", "Crypt_Blood", 101000, 201000},  // far above it, again
    };
    // The rows run in order on one model. The last one starts from the 101000 left by the first,
    // so they can't be reordered freely.
    for (const Case& c : cases) {
        // Asserts the start amount, because the check after the addition says nothing if the row
        // began from another value.
        ASSERT_EQ(Amount(c.credited), BigDouble(c.before)) << c.asked;
        QuillonCurrency::AddCurrency(*currencies, crypt, c.asked, BigDouble(QuillonCurrency::kSoftAmount));
        EXPECT_EQ(Amount(c.credited), BigDouble(c.after)) << c.asked;
    }
    EXPECT_EQ(Amount("Blood"), BigDouble(0)) << "the campaign's blood is not this location's";
}

TEST_F(QuillonCurrencyTest, AnyOtherKeyIsUsedAsItIsAndAnUnknownOneIsTheModelsError) {
    // "Blood" is a kind and lands on Crypt_Blood, 1000 + 1. "Crypt_Brains" is already a currency
    // key and is used unchanged, 5 + 2.
    QuillonCurrency::AddCurrency(*currencies, crypt, "Blood", BigDouble(1));
    QuillonCurrency::AddCurrency(*currencies, crypt, "Crypt_Brains", BigDouble(2));
    EXPECT_EQ(Amount("Crypt_Brains"), BigDouble(7));
    try {
        QuillonCurrency::AddCurrency(*currencies, crypt, "Nope", BigDouble(3));
        // Reached only if no exception came. Without it a silent success would pass the test.
        ADD_FAILURE() << "no currency 'Nope'";
    } catch (const hm::core::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Key 'Nope' not exist in TabrelTableModel 'Currencies'");
    }
    EXPECT_EQ(Amount("Crypt_Blood"), BigDouble(1001));
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Console
