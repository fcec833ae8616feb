// What a deck change costs the battle, through the real card, unit and buff models.
//
// 30 cards, each with all 65 boost lists and a zombie unit that summons, leaves a unit behind and
// carries all seven buff kinds: about 9,000 registrations (each card's in-deck lists reach every
// zombie). Target: after one deck change (a card swapped out of a slot), the invalidation and
// recompute plus a full read of every unit's battle getters and every card's energy cost at most
// 1 ms. The floor is the same full read in a frame without a change, which recomputes nothing
// (its counters must stay 0; the tests assert the same).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/Bench.h"
#include "boosts/markers/BoostMarkers.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "foundation/savegame/GameSaver.h"
#include "foundation/savegame/PlayerPrefs.h"
#include "meta/progression/ZombieCardBoostsInitializer.h"
#include "platform/reactive/Runtime.h"

namespace {

using namespace BWK::Hollowmere::ECS::Code;
using Skerrow::Numeric::BigDouble;
using Units::UnitModel;
using ZombieCollection::ZombieCardDef;
using ZombieCollection::ZombieCardModel;
using ZombieCollection::ZombieCardsModel;
namespace SaveGame = Brindlewick::Modules::SaveGame;
namespace bench = hm::bench;

// Builds a full set of card, unit and buff models and times reading them, with and without a deck
// change. Horde fills the tables in memory, creates the models over them, lets the boosts
// initializer register everything and does one read before the timing begins. Both benchmarks then
// repeat a frame of FullRead followed by EndFrame, and the first swaps a deck card beforehand. The
// sum FullRead returns serves as the check: it must differ after each swap and stay the same
// without one. Boost registries, globals and save state are shared by the process, so Horde resets
// them at both ends of its life.
constexpr int kCards = 30;

// One key serves a card, its unit row and its place in the deck: i = 4 gives "Zombie4" in all
// three.
std::string CardKey(int i) { return "Zombie" + std::to_string(i); }

// The currency lookup handed to IndexIn: "Energy" gives index 0 and every other key gives 2, so an
// unknown key is not reported. The rows are static because Get returns a reference.
struct CurrencyRows {
    struct Row {
        std::int32_t index;
        std::int32_t Index() const { return index; }
    };
    const Row& Get(const std::string& key) const {
        static const Row energy{0}, brains{2};
        return key == "Energy" ? energy : brains;
    }
};

// Declaration order matters here: members are destroyed in reverse, so the preferences, the
// variant and the tables, which the models are given by pointer, outlive the models.
struct Horde {
    SaveGame::MemoryPlayerPrefs prefs;
    Skerrow::Globals::GlobalVariableString variant{{.name = "AbVariant", .customKey = "", .defaultValue = ""}};
    std::unique_ptr<Skerrow::Globals::GlobalVariableListString> deck;
    std::unique_ptr<Skerrow::Globals::GlobalVariableInt> locationIndex;
    Units::UnitDataTable unitTable;
    Units::UnitBuffDataTable buffTable;
    ZombieCollection::ZombieCardsDataTable cardTable;
    ZombieCollection::ZombieCardRarityDataTable rarityTable;
    std::unique_ptr<Units::UnitsModel> units;
    std::unique_ptr<Units::UnitBuffsModel> buffs;
    std::unique_ptr<ZombieCardsModel> cards;
    std::unique_ptr<ZombieCollection::ZombieCardBoostsInitializer> initializer;
    // The boost count taken straight after OnAwake. Later deck changes do not update it; the
    // benchmarks only report it.
    std::size_t registered = 0;

    // The shared state is cleared first, so what an earlier Horde left behind does not add to this
    // one's count. Save state is loaded from the in-memory preferences before the globals are
    // created, and the tables are filled before the models are initialized from them.
    Horde() {
        Boosts::ResetBoostRegistriesForTests();
        Skerrow::Globals::GlobalsSaveControl::Reset();
        SaveGame::GameSaver::Configure({nullptr, &prefs, {}});
        SaveGame::GameSaver::Load();
        // The deck starts with cards 0 to 3, so slot 3 holds Zombie3. The deck change benchmark
        // counts on this for its first swap.
        deck = std::make_unique<Skerrow::Globals::GlobalVariableListString>(
            Skerrow::Globals::GlobalVariableListString::Setup{
                .name = "ZombieCardsDeck",
                .customKey = "deck",
                .defaultValue = {CardKey(0), CardKey(1), CardKey(2), CardKey(3)}});
        locationIndex = std::make_unique<Skerrow::Globals::GlobalVariableInt>(
            Skerrow::Globals::GlobalVariableInt::Setup{.name = "LocationIndex", .customKey = "", .defaultValue = 0});

        // These keys must match the buff names set on each card's unit below.
        for (const char* buff :
             {"SelfOnKill", "SelfOnAttack", "Associate", "AssociateOnAttack", "RandomAssociate", "OnDamage", "Initial"})
            buffTable.MutableItems().push_back({.key = buff, .baseDamagePerSecond = 2, .baseDamageFrequency = 500});
        // The units that the cards' zombies summon or leave behind. They have no card of their
        // own, so the unit table ends up with 32 rows for 30 cards.
        for (const char* helper : {"Skeleton", "Crawler"})
            unitTable.MutableItems().push_back({.key = helper,
                                                .category = "zombie",
                                                .behaviour = "zombie",
                                                .baseHealth = 20,
                                                .baseSpeed = 2,
                                                .visionRange = 8,
                                                .baseAttackRange = 1,
                                                .baseAttackSpeed = 1,
                                                .baseDamage = 4});
        rarityTable.MutableItems().push_back({.key = "Common",
                                              .baseRank = 1,
                                              .maxRank = 10,
                                              .points = std::make_shared<Brindlewick::QVF::FormulaProtectedIntList>(
                                                  std::vector<std::string>{"10 * n + 10"})});
        for (int i = 0; i < kCards; ++i) {
            Units::UnitDef unit{.key = CardKey(i),
                                .category = "zombie",
                                .behaviour = "zombie",
                                .baseHealth = 40,
                                .baseSpeed = 2,
                                .visionRange = 10,
                                .baseAttackRange = 1.2f,
                                .baseAttackSpeed = 1,
                                .baseDamage = 8};
            unit.summonType = "Skeleton";
            unit.spawnUnitOnDead = "Crawler";
            unit.buffSelfOnKill = "SelfOnKill";
            unit.buffSelfOnAttack = "SelfOnAttack";
            unit.buffAssociate = "Associate";
            unit.buffAssociateOnAttack = "AssociateOnAttack";
            unit.buffRandomAssociate = "RandomAssociate";
            unit.buffOnDamage = "OnDamage";
            unit.initialBuff = "Initial";
            unitTable.MutableItems().push_back(unit);

            ZombieCardDef card{.key = CardKey(i), .baseVisible = true, .baseEnergyCost = BigDouble(10.0)};
// Expanded once for each boost list, this gives the card's field a list of the matching type with
// the single formula 0.5 * n; n = 3 gives 1.5. The property argument is not used.
#define HM_FILL(kind, field, property) \
    card.field = std::make_shared<ZombieCardDef::kind##List>(std::vector<std::string>{"0.5 * n"});
            HM_ZOMBIE_CARD_BOOST_LISTS(HM_FILL)
#undef HM_FILL
            // Ranks 1 to 5, so a swapped card changes what the frame reads.
            card.rank = std::make_shared<Skerrow::SavedVariableInt>(CardKey(i) + ".rank", 1 + i % 5);
            card.points = std::make_shared<Skerrow::SavedVariableInt>(CardKey(i) + ".points", 0);
            cardTable.MutableItems().push_back(card);
        }
        unitTable.SetName("Units");
        buffTable.SetName("UnitBuffs");
        cardTable.SetName("ZombieCards");
        rarityTable.SetName("ZombieCardRarities");
        units =
            std::make_unique<Units::UnitsModel>(Models::TableProperty<Units::UnitDataTable>(&unitTable, &variant, {}));
        buffs = std::make_unique<Units::UnitBuffsModel>(
            Models::TableProperty<Units::UnitBuffDataTable>(&buffTable, &variant, {}));
        cards = std::make_unique<ZombieCardsModel>(ZombieCardsModel::Setup{
            .dataTable = Models::TableProperty<ZombieCollection::ZombieCardsDataTable>(&cardTable, &variant, {}),
            .rarityDataTable =
                Models::TableProperty<ZombieCollection::ZombieCardRarityDataTable>(&rarityTable, &variant, {}),
            .zombieCardsDeck = deck.get(),
            .locationIndex = locationIndex.get()});
        // All three models are initialized before the boosts initializer is built, since it works
        // on them by reference.
        units->Initialize();
        buffs->Initialize();
        cards->Initialize();
        initializer = std::make_unique<ZombieCollection::ZombieCardBoostsInitializer>(
            *units, *cards, ZombieCollection::ZombieCardBoostsInitializer::IndexIn(CurrencyRows{}), *buffs);
        initializer->OnAwake();
        registered = Boosts::RegisteredBoostCount();
        // Warms the getters, so that the first measured frame does not also pay for the first
        // computation of every value.
        bench::Keep(FullRead());
    }
    // Teardown runs from user to used: the initializer goes before the models it refers to, and
    // the cards go before the deck they point to. The saver is reset while prefs, a member, is
    // still alive. The units, buffs and tables follow after this body.
    ~Horde() {
        initializer.reset();
        Boosts::ResetBoostRegistriesForTests();
        cards.reset();
        deck.reset();
        Skerrow::Globals::GlobalsUpdater::Reset();
        Skerrow::Globals::GlobalsSaveControl::Reset();
        SaveGame::GameSaver::Reset();
    }

    // What a battle frame reads: every unit's battle getters and every card's spawn cost.
    float FullRead() const {
        // Everything goes into one float, so a single comparison covers the whole read: 15 getters
        // for each of 32 units plus 30 energy costs, 510 values. The order of addition is fixed,
        // so unchanged values give exactly the same sum and callers can compare with ==.
        float sum = 0;
        for (const UnitModel* unit : units->Values()) {
            const UnitModel::UnitAttackResist& resist = unit->AttackResist();
            sum += unit->Damage() + unit->Health() + unit->Speed() + unit->AttackSpeed() + unit->AttackRange() +
                   unit->VisionRange() + unit->InitialShield() + unit->RegenByHealthMultiplier() +
                   unit->NecromancerProbability() + resist.Melee() + resist.Range() + resist.Explosion() +
                   resist.Fire() + resist.Poison() + resist.Freeze();
        }
        for (const ZombieCardModel* card : cards->Values()) sum += card->EnergyCost().ToFloatUnsafe();
        return sum;
    }

    // The globals are processed before the reactive recompute, so changes they make are already in
    // place when it runs. Both benchmarks call this inside the timed loop, so its cost is part of
    // the result.
    static void EndFrame() {
        Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();
        hm::reactive::Recompute();
    }
};

// Target: at most 1 ms. The card in slot 3 is swapped for one outside the deck, then the frame
// reads everything; the two decks give two different reads.
void BM_DeckChangeThenFullRead(benchmark::State& state) {
    Horde horde;
    // The card to bring in next. The first iteration replaces Zombie3 with Zombie4 and sets this
    // to 3, the second swaps them back, and so on. Their ranks are 4 and 5 (1 + i % 5), which is
    // what makes the two reads differ.
    int next = 4;
    float previous = horde.FullRead();
    long long changed = 0;
    for (auto _ : state) {
        // A reference to the card's model, not to the deck slot, so it still names the same card
        // while the deck changes. The swap needs the added card to land in slot 3 again, where the
        // next iteration looks for it.
        ZombieCardModel& out = *horde.cards->Deck()[3];
        horde.cards->RemoveCardFromDeck(out);
        horde.cards->AddCardToDeck(horde.cards->Get(CardKey(next)));
        next = next == 4 ? 3 : 4;
        const float read = horde.FullRead();
        // Compared with the previous iteration, not with a fixed value, because the sum alternates
        // between two decks. A stale read would repeat the last sum and leave the count short.
        changed += read != previous;
        previous = read;
        bench::Keep(read);
        Horde::EndFrame();
    }
    bench::Report(state, "boosts", static_cast<double>(horde.registered));
    // The finite check is needed because NaN compares unequal even to itself, so a broken sum
    // would otherwise count as a change every time.
    bench::Require(state, changed == static_cast<long long>(state.iterations()) && std::isfinite(previous),
                   "a deck change left the read unchanged");
}
BENCHMARK(BM_DeckChangeThenFullRead)->Unit(benchmark::kMicrosecond);

// The floor: the same frame without a change. Nothing recomputes.
void BM_FloorFullReadWithoutChange(benchmark::State& state) {
    Horde horde;
    // Taken after the constructor's warm read, so the difference below leaves out the first
    // computations and covers only the reads and frame ends from here on.
    const std::size_t before = horde.initializer->InDeckRankComputations();
    const float expected = horde.FullRead();
    long long same = 0;
    for (auto _ : state) {
        const float read = horde.FullRead();
        same += read == expected;
        bench::Keep(read);
        Horde::EndFrame();
    }
    const std::size_t recomputed = horde.initializer->InDeckRankComputations() - before;
    bench::Report(state, "boosts", static_cast<double>(horde.registered));
    bench::Report(state, "levels_recomputed", static_cast<double>(recomputed));
    bench::Require(state, same == static_cast<long long>(state.iterations()), "a read gave another value");
}
BENCHMARK(BM_FloorFullReadWithoutChange)->Unit(benchmark::kMicrosecond);

}  // namespace
