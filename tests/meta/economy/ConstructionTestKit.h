/*
 * Builds a small economy in memory and gives tests the live models, the variables behind them and
 * a world to step. The variables come first, the tables point at them, and the models point at the
 * tables, so each layer has to outlive the one built on it. SetUpEconomy makes the currencies, the
 * gems and the location row; BuildConstructions comes after it, because the construction model
 * takes pointers to the first two models. The fixture at the end boots the analytics module and
 * sets the clock before it builds the economy, and undoes this in the opposite order. Its two time
 * helpers differ in whether the world's systems run.
 */
#pragma once
// Construction and bank tests: the analytics module installed (gem spending reports through
// it), a manual clock for game time and the device's wall clock, currencies and gems over
// variables made in code, one location row in a world of the test's own, and a construction
// table model over rows made here.
//
// `ConstructionKit` is that economy without a fixture of its own, for the tests of other layers
// that hold it beside theirs (the construction flows): set it up once the modules are booted.

#include <memory>
#include <string>
#include <vector>

#include "boosts/markers/BoostMarkers.h"
#include "foundation/ecs/KeyToEntityDictionary.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "meta/economy/ConstructionsModel.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/HardCurrencyModel.h"
#include "platform/core/DateTime.h"
#include "platform/ecs/World.h"
#include "tests/meta/economy/EconomyTestKit.h"
#include "tests/meta/models/ModelTestKit.h"
#include "tests/services/support/ModuleRun.h"

namespace BWK::Hollowmere::ECS::Code::testing {

class ConstructionKit {
protected:
    using BigDouble = Skerrow::Numeric::BigDouble;
    using DateTime = hm::core::DateTime;

    // Currencies Energy 50, Blood 500, Brains 300, Bones 400, the gems, the location row.
    void SetUpEconomy() {
        // The boost registries are static and outlive a test, so they are emptied here and again
        // at teardown. Without this, boosts registered by one test could change limits and rates
        // in the next.
        Boosts::ResetBoostRegistriesForTests();
        currencyTable_ = TableOf<Currencies::CurrencyDataTable>(
            "Currencies", {Currency("Energy", 50), Currency("Blood", 500), Currency("Brains", 300), Currency("Bones", 400)});
        // The property holds a raw pointer to the table, so the table stays in a member for as
        // long as the model lives.
        currencies_ = std::make_unique<Currencies::CurrenciesModel>(
            Models::TableProperty<Currencies::CurrencyDataTable>(currencyTable_.get(), &abVariant, {}));
        currencies_->SetName("Currencies");
        currencies_->Initialize();

        // The gem amount is the kit's own variable, so a test can set gemsAmount directly. The two
        // analytics counters are saved variables instead and start at their type's default.
        Currencies::HardCurrencyDef gems{.key = "Gems", .amountReadonlyInternal = &gemsAmount};
        gems.forAnalyticsAmountAds = Saved<Skerrow::SavedVariableInt>("Gems.ads");
        gems.forAnalyticsAmountIap = Saved<Skerrow::SavedVariableInt>("Gems.iap");
        hardTable_ = TableOf<Currencies::HardCurrencyDataTable>("HardCurrencies", {gems});
        hardCurrencies_ = std::make_unique<Currencies::HardCurrenciesModel>(
            Models::TableProperty<Currencies::HardCurrencyDataTable>(hardTable_.get(), &abVariant, {}));
        hardCurrencies_->SetName("HardCurrencies");
        hardCurrencies_->Initialize();

        auto lookup = std::make_shared<Skerrow::KeyToEntityDictionary>();
        hm::ecs::Entity location = world.CreateEntity();
        // The four currency keys have to match rows of the currency table above, and currentIndex
        // points at levelIndex, so a test moves the location's level by setting that variable.
        location.Set(Locations::LocationDefComponent{.key = "Location",
                                                     .bloodKey = "Blood",
                                                     .brainsKey = "Brains",
                                                     .bonesKey = "Bones",
                                                     .energyKey = "Energy",
                                                     .currentIndex = &levelIndex});
        // The dictionary key has to equal the value of locationKey, whose default is "Location".
        lookup->Add("Location", location);
        world.CreateEntity().Set(Skerrow::LookupComponent<Locations::LocationDefComponent>{lookup});
        world.Refresh();
    }
    void TearDownEconomy() {
        // The construction model holds raw pointers to both currency models, so it goes first.
        constructions_.reset();
        hardCurrencies_.reset();
        currencies_.reset();
        // The pool of records is static and a pending record points at its currency, so it is
        // reset once the currency models are gone.
        Currencies::CurrencyModel::ResetDelayedVisualizationPoolForTests();
        Boosts::ResetBoostRegistriesForTests();
    }

    // A saved variable of the row under `key`, at its type's default.
    template <class TVariable>
    static std::shared_ptr<TVariable> Saved(std::string key) {
        return SavedOf<TVariable>(std::move(key));
    }

    // A variable of the run (never saved) holding `value`.
    template <class TVariable, class TValue>
    TVariable& Variable(std::string name, TValue value) {
        return variables_.Make<TVariable>(std::move(name), value);
    }

    // One key serves as the row's key, its type and the name of its amount variable. The limit of
    // 1000 leaves room above the starting amounts: Brains at 300 can take 700 more before an add
    // is clamped.
    Currencies::CurrencyDef Currency(std::string key, double amount) {
        return {.key = key,
                .amount = &Variable<Skerrow::Globals::GlobalVariableBigDouble>(key, BigDouble(amount)),
                .baseVisible = true,
                .hasLimit = true,
                .baseLimit = BigDouble(1000),
                .type = key};
    }

    // A construction of `maxRank` ranks whose lists are the given texts; free unless priced.
    Construction::ConstructionDef Row(std::string key, std::vector<std::string> buildTimes, std::int32_t maxRank = 3) {
        using Brindlewick::QVF::FormulaBigDoubleList;
        using Brindlewick::QVF::FormulaIntList;
        // The price and lock lists hold a single text each whatever maxRank is, and only the build
        // times come from the caller. The rank is a variable of the run, starting at 0, while the
        // three progress fields are saved variables named after the key. The key is copied and not
        // moved, because the later names are built from it. Tests that need a cost replace a price
        // list with one from Prices.
        return {.key = key,
                .maxRank = maxRank,
                .baseVisible = true,
                .baseBuildTimes = std::make_shared<FormulaIntList>(std::move(buildTimes)),
                .basePricesEnergy = std::make_shared<FormulaBigDoubleList>(std::vector<std::string>{"0"}),
                .basePricesBlood = std::make_shared<FormulaBigDoubleList>(std::vector<std::string>{"0"}),
                .basePricesBrains = std::make_shared<FormulaBigDoubleList>(std::vector<std::string>{"0"}),
                .basePricesBones = std::make_shared<FormulaBigDoubleList>(std::vector<std::string>{"0"}),
                .levelLocks = std::make_shared<FormulaIntList>(std::vector<std::string>{"1"}),
                .rank = &Variable<Skerrow::Globals::GlobalVariableInt>(key + ".rank", 0),
                .isBuilding = Saved<Skerrow::SavedVariableBool>("Constructions." + key + ".isBuilding"),
                .buildProgressTime = Saved<Skerrow::SavedVariableInt>("Constructions." + key + ".buildProgressTime"),
                .lastUpdateTime = Saved<Skerrow::SavedVariableDateTime>("Constructions." + key + ".lastUpdateTime")};
    }

    static std::shared_ptr<Brindlewick::QVF::FormulaBigDoubleList> Prices(std::vector<std::string> texts) {
        return std::make_shared<Brindlewick::QVF::FormulaBigDoubleList>(std::move(texts));
    }

    // Call this after SetUpEconomy, which creates the two currency models passed below. The
    // returned reference is good until TearDownEconomy.
    Construction::ConstructionsModel& BuildConstructions(std::vector<Construction::ConstructionDef> rows) {
        constructionTable_ = TableOf<Construction::ConstructionDataTable>("Constructions", std::move(rows));
        // Everything in Setup is a pointer to a member of the kit, so tests steer the model
        // through `builders` and `multiplier` and watch it through `started` and `completed`.
        constructions_ = std::make_unique<Construction::ConstructionsModel>(
            Models::TableProperty<Construction::ConstructionDataTable>(constructionTable_.get(), &abVariant, {}),
            Construction::ConstructionsModel::Setup{.currencies = currencies_.get(),
                                                    .hardCurrencies = hardCurrencies_.get(),
                                                    .maxBuildingCount = &builders,
                                                    .buildCostMultiplier = &multiplier,
                                                    .constructionStartedEvent = &started,
                                                    .constructionCompletedEvent = &completed,
                                                    .locationKey = &locationKey});
        constructions_->SetName("Constructions");
        constructions_->SetWorld(world);
        constructions_->Initialize();
        return *constructions_;
    }

    // The cast cuts off what is finer than the clock's tick; 1.5 seconds becomes 1500 milliseconds
    // in that unit. It must be explicit, since a floating duration does not convert to an integer
    // one by itself.
    static std::chrono::system_clock::duration SecondsOf(double seconds) {
        return std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
    }

    BigDouble Amount(const char* key) const { return currencies_->Get(key).Amount(); }
    Currencies::CurrenciesModel& Currencies() { return *currencies_; }
    Currencies::HardCurrenciesModel& HardCurrencies() { return *hardCurrencies_; }

    // The currency, gem and construction tables all point at this one variable.
    Skerrow::Globals::GlobalVariableString abVariant{{.name = "AbVariant", .customKey = "", .defaultValue = ""}};
    Skerrow::Globals::GlobalVariableInt gemsAmount{{.name = "Gems", .customKey = "", .defaultValue = 100}};
    Skerrow::Globals::GlobalVariableInt levelIndex{{.name = "LocationIndex", .customKey = "", .defaultValue = 0}};
    Skerrow::Globals::GlobalVariableInt builders{{.name = "BuildersCount", .customKey = "", .defaultValue = 2}};
    Skerrow::Globals::GlobalVariableFloat multiplier{
        {.name = "ConstructionFinishGemMultiplier", .customKey = "", .defaultValue = 1.0f}};
    Skerrow::Globals::GlobalVariableString locationKey{
        {.name = "LocationKey", .customKey = "", .defaultValue = "Location"}};
    Construction::ConstructionStartedEvent started{"ConstructionStartedEvent"};
    Construction::ConstructionCompletedEvent completed{"ConstructionCompletedEvent"};
    // Holds the location row and is also the world given to the construction model.
    hm::ecs::World world;

private:
    // Members are destroyed in reverse order, so with the variables first and each table ahead of
    // its model, nothing is left pointing at a destroyed owner.
    RunVariables variables_;
    std::unique_ptr<Currencies::CurrencyDataTable> currencyTable_;
    std::unique_ptr<Currencies::CurrenciesModel> currencies_;
    std::unique_ptr<Currencies::HardCurrencyDataTable> hardTable_;
    std::unique_ptr<Currencies::HardCurrenciesModel> hardCurrencies_;
    std::unique_ptr<Construction::ConstructionDataTable> constructionTable_;
    std::unique_ptr<Construction::ConstructionsModel> constructions_;
};

class ConstructionTest : public hm::test::ModuleRun, protected ConstructionKit {
protected:
    void SetUp() override {
        ModuleRun::SetUp();
        const nlohmann::json root = {{"type", "ScriptableCompositionRoot"}, {"modules", {"modules/Analytics"}}};
        // A failed boot leaves SetUp here and skips the test body, but TearDown still runs; the
        // models are then null and resetting them does nothing.
        ASSERT_TRUE(Boot(GameAssets({{"CompositionRoot", root}})));
        // A fixed start keeps elapsed build time independent of the machine's date.
        frames.clock.SetUtc(hm::core::FromUnixSeconds(1'800'000'000));  // a day in 2027
        SetUpEconomy();
    }
    void TearDown() override {
        // The economy goes before the modules, because gem spending reports through analytics.
        TearDownEconomy();
        ModuleRun::TearDown();
    }

    // One frame: the world's systems with `dt` (the wall clock moves as much), then the frame end.
    void Frame(float dt = 1.0f / 60.0f) {
        // The clock moves before the systems run, so a system that reads it sees the time at the
        // end of this step.
        frames.clock.Advance(dt);
        world.Update(dt);
        Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();
    }
    // Moves the wall clock only.
    void Wait(double seconds) { frames.clock.SetUtc(frames.clock.UtcNow() + SecondsOf(seconds)); }
};

}  // namespace BWK::Hollowmere::ECS::Code::testing
