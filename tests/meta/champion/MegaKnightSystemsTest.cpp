/*
 * Runs the champion's systems frame by frame and checks what they do to rank, points, unit damage
 * and the worn and owned pieces. A test describes its item and hero rows, calls Start, changes the
 * global variables and then calls Frame to let the systems react. Points climb through rank
 * prices, while rank and worn pieces both feed the damage of the champion's units, so damage is
 * the visible end of most chains. The two bots act on the same piece lists that a player would
 * change, each behind its own switch. Work that passes through a batched event needs one more
 * frame to be seen, so the number of Frame calls matters.
 */
#include <gtest/gtest.h>

#include "tests/meta/champion/ChampionTestKit.h"

namespace BWK::Hollowmere::ECS::Code::testing {
namespace {

using Skerrow::Numeric::BigDouble;

class MegaKnightPoints : public ChampionTest {
protected:
    // Reads the ranks out of the current batch in the order they were raised, so the caller has to
    // be in the frame in which the batch is out.
    std::vector<std::int32_t> RankUps() {
        std::vector<std::int32_t> ranks;
        for (const auto& args : rankUp.BatchedChanges()) ranks.push_back(args.rank);
        return ranks;
    }
};

TEST_F(MegaKnightPoints, PointsBuyRanksOneAfterAnother) {
    struct Case {
        const char* what;
        std::int32_t rank;
        double add;
        std::int32_t wantRank;
        double wantPoints;
        std::vector<std::int32_t> wantEvents;
    };
    // rankPoints: leaving rank 1 costs 100, rank 2 200, rank 3 300, rank 4 400; max rank 5.
    const Case cases[] = {
        {"two ranks from one batch", 1, 350, 3, 50, {2, 3}},
        {"exactly the price", 1, 100, 2, 0, {2}},
        {"short of the price", 1, 99, 1, 99, {}},
        {"past the last rank the rest is dropped", 4, 5000, 5, 0, {5}},
        {"at the last rank points stay 0", 5, 10, 5, 0, {}},
    };
    // The formula list is read at the current rank and its last formula serves all later ranks:
    // index 0 gives 0, rank 1 gives 100 * 1 and rank 4 gives 100 * 4. From rank 1, 350 points pay
    // 100 and 200, and the remaining 50 are short of 300.
    Start({}, {Hero({"0", "100 * n"})});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one running world, so rank and points are set back by hand before the
        // batch is raised.
        rank.SetValue(c.rank);
        points.SetValue(BigDouble::Zero);
        addPoints.NextFrame({.pointToAdd = BigDouble(c.add)});
        Frame();  // the batch arrives
        Frame();  // the rank-up events arrive
        EXPECT_EQ(rank.Value(), c.wantRank);
        EXPECT_EQ(points.Value(), BigDouble(c.wantPoints));
        EXPECT_EQ(RankUps(), c.wantEvents);
    }
}

TEST_F(MegaKnightPoints, AZeroPriceStopsTheClimbAndClearsThePoints) {
    // At rank 1 the price is the second entry, 0. Without a stop, a free rank would be bought
    // again and again, so the rank stays and the 500 points are cleared.
    Start({}, {Hero({"100", "0"})});
    rank.SetValue(1);
    pointsSystem->AddPoints(BigDouble(500));
    EXPECT_EQ(rank.Value(), 1);
    EXPECT_EQ(points.Value(), BigDouble::Zero);
}

TEST_F(MegaKnightPoints, NegativePointsAreRefusedAndChangeNothing) {
    Start({}, {Hero({"100"})});
    rank.SetValue(1);
    // Starts from 40 and not 0, so that a refusal which cleared the points would show.
    points.SetValue(BigDouble(40));
    pointsSystem->AddPoints(BigDouble(-1));
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "MegaKnightPointsSystem pointsToAdd < 0"));
    EXPECT_EQ(rank.Value(), 1);
    EXPECT_EQ(points.Value(), BigDouble(40));
}

TEST_F(MegaKnightPoints, TheChampionStartsAtRankOneOnlyWhileEnabled) {
    enabled.SetValue(false);
    // The third list is the damage boost by rank, added to the knight's base of 30: nothing at
    // rank 0, 10 at rank 1 giving 40, and 30 at rank 3 giving 60.
    Start({}, {Hero({"100"}, 5, {"0", "10 * n"})});
    Frame();
    EXPECT_EQ(rank.Value(), 0);
    EXPECT_EQ(KnightDamage(), 30) << "no rank boost at rank 0";
    enabled.SetValue(true);
    Frame();
    EXPECT_EQ(rank.Value(), 1);
    EXPECT_EQ(KnightDamage(), 40);
    // No frame is run between this and the check, so the damage has to follow the rank at once.
    rank.SetValue(3);
    EXPECT_EQ(KnightDamage(), 60) << "the rank boost is the list at the rank";
    EXPECT_EQ(ZombieDamage(), 8);
}

class MegaKnightEquipmentBoosts : public ChampionTest {};

TEST_F(MegaKnightEquipmentBoosts, AWornPieceBoostsEveryChampionUnitByItsRank) {
    // Two weapon rows share the slot. The worn piece has rank 3, so "a" adds 5 * 3 to the base 30,
    // while "b" stays at index 0, where 100 * n is 0.
    Start({Item("a", Category::Weapon, "5 * n"), Item("b", Category::Weapon, "100 * n"), Item("h", Category::Helmet)});
    const auto piece = cards.Add("a", 3, 0);
    Frame();
    EXPECT_EQ(KnightDamage(), 30) << "owned is not worn";
    equipment.SetCard(Category::Weapon, piece.cardId);
    Frame();
    EXPECT_EQ(ActiveIndex("a"), 3);
    EXPECT_EQ(ActiveIndex("b"), 0) << "the other row of the slot";
    EXPECT_EQ(KnightDamage(), 45);
    EXPECT_EQ(ZombieDamage(), 8) << "only units with the champion's behaviour";

    cards.RemoveById(piece.cardId);  // a merge took it away; the slot still names it
    Frame();
    EXPECT_EQ(ActiveIndex("a"), 0);
    EXPECT_EQ(KnightDamage(), 30);
}

TEST_F(MegaKnightEquipmentBoosts, AnOwnedPieceOfAnUnknownKindIsDroppedAtStart) {
    // Pieces are added before Start, as if they came from a save made when the kind still had a
    // row. Start is what compares them with the rows.
    cards.Add("gone", 1, 0);
    const auto kept = cards.Add("a", 1, 0);
    Start({Item("a", Category::Weapon, "5 * n")});
    ASSERT_EQ(cards.Value().size(), 1u);
    EXPECT_EQ(cards.Value()[0], kept);
    EXPECT_TRUE(log->ContainsFragment("no item row 'gone'"));
}

class MegaKnightBots : public ChampionTest {};

TEST_F(MegaKnightBots, TheMergeBotMergesOneTripleAFrame) {
    Start({Item("a", Category::Weapon, "", 5), Item("m", Category::Helmet, "", 5)});
    // The list order matters for the results below: four rank-1 pieces, then the helmets, then
    // ranks 2, 2 and 3. A merge takes the first three equal pieces out and appends one of the next
    // rank at the end.
    for (int i = 0; i < 4; ++i) cards.Add("a", 1, 2);
    for (int i = 0; i < 3; ++i) cards.Add("m", 5, 0);  // at its max rank
    cards.Add("a", 2, 0);
    cards.Add("a", 2, 0);
    cards.Add("a", 3, 0);
    Frame();
    EXPECT_EQ(RanksOf("a"), (std::vector<std::int32_t>{1, 1, 1, 1, 2, 2, 3})) << "switched off";
    autoMerge.SetValue(true);
    Frame();
    // Three of the four rank-1 pieces became the rank-2 piece at the end. That makes three of rank
    // 2, but they wait for the next frame, which turns them into a second rank-3 piece.
    EXPECT_EQ(RanksOf("a"), (std::vector<std::int32_t>{1, 2, 2, 3, 2}));
    EXPECT_EQ(cards.Value().back().cardLevel, 2) << "the first piece's level";
    Frame();
    EXPECT_EQ(RanksOf("a"), (std::vector<std::int32_t>{1, 3, 3}));
    Frame();
    Frame();
    EXPECT_EQ(RanksOf("a"), (std::vector<std::int32_t>{1, 3, 3})) << "a lone rank-1 and two rank-3 pieces stay";
    EXPECT_EQ(RanksOf("m"), (std::vector<std::int32_t>{5, 5, 5})) << "never past the max rank";
}

TEST_F(MegaKnightBots, TheEquipmentBotWearsTheBestPieceOfEachSlot) {
    Start({Item("w", Category::Weapon), Item("h", Category::Helmet)});
    // Ranks 2, 4 and 4, so the best rank is neither the first piece nor unique. The bot has to
    // pass the lower one and keep the earlier of the tie.
    cards.Add("w", 2, 0);
    const auto best = cards.Add("w", 4, 0);
    cards.Add("w", 4, 0);
    // Names a piece that is not owned, in a slot for which no piece exists. The bot has to empty
    // it, not just skip the slot.
    equipment.SetCard(Category::Helmet, "stale");
    autoEquip.SetValue(true);
    Frame();
    std::string id;
    EXPECT_TRUE(equipment.TryGetCard(Category::Weapon, id));
    EXPECT_EQ(id, best.cardId) << "the first of the equal ranks";
    EXPECT_FALSE(equipment.TryGetCard(Category::Helmet, id)) << "a slot without pieces is cleared";
    // The bot's own flag stays on. The slot is emptied by hand, and it staying empty after a frame
    // shows that the bot did not run.
    enabled.SetValue(false);
    equipment.ResetCard(Category::Weapon);
    Frame();
    EXPECT_FALSE(equipment.TryGetCard(Category::Weapon, id)) << "off with the champion";
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::testing
