// The early single missions, played through their built plug-ins by the
// stand-in host. The golden transcripts (tests/golden/) hold each mission's
// paths with every text, unit, map cell and request; these tests add what a
// transcript cannot show: other player teams, refusals, the host's setup
// units and values, and the rules behind the rating.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "StandInHost.h"

namespace {

constexpr int kEnemyTeam = 6;
constexpr int kStoryTimer = 13;

std::string PluginPath(const std::string& name) { return std::string(SCR_DIR) + "/" + name + ".scr"; }

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::vector<host::Request> RequestsFor(const host::Battle& b, int code, HostHandle unit) {
    std::vector<host::Request> out;
    for (const host::Request& r : b.Requests(code))
        if (r.unit == unit) out.push_back(r);
    return out;
}

// ============================================================================
// Dorran1, Dorran2, Dorran3 and Lifeline: the Dorran1 pattern told by data.

// The player's team in a case's table: whichever the test chooses.
constexpr int kPlayersTeam = -1;

struct PatternCase {
    std::string plugin;
    std::string flagshipClass;
    int namedTeam;                  // a team whose first unit the host refuses
    std::vector<std::string> names;  // that team's names in creation order ("" for none)
    std::string disengagedHeading;
};

std::vector<PatternCase> PatternCases() {
    return {
        {"Dorran1", "F-DNH", kEnemyTeam,
         {"Sting", "Jolly Roger", "Grim Salt", "Brine Fang", "Hook", "Pirate's Den", "", "", ""},
         "You chickened out!:"},
        {"Dorran2", "H-PAH", kEnemyTeam,
         {"Kitty", "Meow", "Litterbox", "Nine Lives", "Purrr", "Cat's Meow", "Pouncer", "Prowlani"},
         "You chickened out!:"},
        {"Dorran3", "G-CDD", kPlayersTeam, {"Deduder", "Daisy", "Daffodyll"}, "You chickened out!:"},
        {"Lifeline", "F-CA+", kEnemyTeam, {"Redizevuza", " ", "Desolation"}, "You got away!:"},
    };
}

class PatternMission : public ::testing::TestWithParam<PatternCase> {
protected:
    static constexpr int kPlayerTeam = 3;

    void Start(host::Battle::RefusePredicate refuse = nullptr) {
        b = std::make_unique<host::Battle>(PluginPath(GetParam().plugin));
        b->setup().playerTeam = kPlayerTeam;
        b->AddSetupUnit("X-OFFERED");  // the pattern does not use the host's setup units
        if (refuse) b->RefuseWhen(std::move(refuse));
        b->Setup();
    }

    // Every team-6 unit destroyed; the last result.
    int BeatEnemy() {
        int result = 0;
        for (int i = 0; i < b->UnitCount(kEnemyTeam); ++i) result = b->Destroy(b->Unit(kEnemyTeam, i).handle);
        return result;
    }

    std::unique_ptr<host::Battle> b;
};

// The player's team is the one the setup names: its units, the command,
// and the relations both ways.
TEST_P(PatternMission, PlaysOnTheSetupsTeamWithItsOwnShips) {
    Start();
    for (const host::UnitRecord& u : b->Units()) EXPECT_NE(u.classCode, "X-OFFERED");
    EXPECT_EQ(b->Unit(kPlayerTeam, 0).classCode, GetParam().flagshipClass);
    ASSERT_EQ(b->Requests(REQ_TAKE_COMMAND).size(), 1u);
    EXPECT_EQ(b->Requests(REQ_TAKE_COMMAND)[0].unit, b->Unit(kPlayerTeam, 0).handle);
    const auto relations = b->Requests(REQ_SET_RELATION);
    ASSERT_EQ(relations.size(), 2u);
    EXPECT_EQ(std::make_tuple(relations[0].first, relations[0].second, relations[0].third, relations[0].fourth),
              std::make_tuple(6, kPlayerTeam, HostHandle{kEnemyTeam}, 3));
    EXPECT_EQ(std::make_tuple(relations[1].first, relations[1].second, relations[1].third, relations[1].fourth),
              std::make_tuple(6, kEnemyTeam, HostHandle{kPlayerTeam}, 3));
    EXPECT_EQ(b->Relation(kPlayerTeam, kEnemyTeam), 6);
    EXPECT_EQ(b->Relation(kPlayerTeam, 20), 0);
}

// A unit the host refuses uses no unit id, and the naming walk puts the
// names on the units that exist, in order.
TEST_P(PatternMission, NamesShiftWhenTheHostRefusesAUnit) {
    const PatternCase& c = GetParam();
    const int team = c.namedTeam == kPlayersTeam ? kPlayerTeam : c.namedTeam;
    int nth = 0;
    Start([&](const UnitSpec& creation, int) { return creation.team == team && nth++ == 0; });
    ASSERT_EQ(b->UnitCount(team), static_cast<int>(c.names.size()) - 1);
    EXPECT_EQ(b->Unit(team, 0).unitId, team * 107374182 + 1);
    for (int i = 0; i < b->UnitCount(team); ++i) {
        const std::string& name = c.names[static_cast<std::size_t>(i)];
        const auto named = b->Name(b->Unit(team, i).handle);
        if (name.empty())
            EXPECT_FALSE(named.has_value()) << i;
        else
            EXPECT_EQ(named, name) << i;
    }
}

// The host sends arrivals only for units a mission moved; this one never
// moves any, so an arrival shows nothing.
TEST_P(PatternMission, ArrivalWithoutAMoveShowsNothing) {
    Start();
    const std::size_t shown = b->Messages().size();
    EXPECT_EQ(b->Event(EV_ARRIVED, b->Unit(kEnemyTeam, 0).handle, kEnemyTeam), 0);
    EXPECT_EQ(b->Messages().size(), shown);
}

// After a victory the player's side may still be beaten once, and is
// reported; after that nothing more.
TEST_P(PatternMission, AVictoryThenThePlayerLost) {
    Start();
    EXPECT_EQ(BeatEnemy(), RESULT_DESTROYED);
    int result = 0;
    for (int i = 0; i < b->UnitCount(kPlayerTeam); ++i) result = b->Destroy(b->Unit(kPlayerTeam, i).handle);
    EXPECT_EQ(result, RESULT_PLAYER_DESTROYED);
    EXPECT_TRUE(b->EndTexts().empty());  // not rated: the end texts are gone
    EXPECT_EQ(b->Timer(), 0);
}

// Once the player has disengaged, the timer no longer reaches the mission:
// the next event reports the player's side gone once, then nothing.
TEST_P(PatternMission, TheStoryStopsWithTheBattle) {
    Start();
    EXPECT_EQ(b->TeamLeft(kPlayerTeam), RESULT_OPPONENT_OTHER);
    ASSERT_EQ(b->EndTexts().size(), 1u);
    EXPECT_TRUE(StartsWith(b->EndTexts()[0], GetParam().disengagedHeading)) << b->EndTexts()[0];
    const std::size_t shown = b->Messages().size();
    EXPECT_EQ(b->Timer(), RESULT_PLAYER_LEFT);
    EXPECT_EQ(b->Timer(), 0);
    EXPECT_EQ(b->Messages().size(), shown);
    EXPECT_EQ(b->OutcomeLevel(), 4);
}

INSTANTIATE_TEST_SUITE_P(Early, PatternMission, ::testing::ValuesIn(PatternCases()),
                         [](const ::testing::TestParamInfo<PatternCase>& info) { return info.param.plugin; });

// ============================================================================
// Dorran5: the player's own ships against an equal group the host chooses.

constexpr int kD5PlayerTeam = 1;
constexpr int kD5PlayerRace = 3;
constexpr int kFirstHostId = 40;

const std::vector<std::string> kD5Levels = {
    "Astounding Victory! ",  // heading only: the rest is ours
    "Victory! \n \nIt was a hard fought battle and you took a beating, but victory is yours non-the-less! ",
    "Draw \n \nNo clear victory for either side.",
    "Defeat \n \nYou managed to take more than you dished out.  Better luck next time! ",
    "Devastating Defeat! ",  // heading only
};

// Setup units (class, points) against a group valued groupPoints per unit,
// of race enemyRace (the setup's second list holds only that race).
std::unique_ptr<host::Battle> StartDorran5(const std::vector<std::pair<std::string, int>>& units, int groupPoints,
                                           int enemyRace = 5,
                                           host::Battle::RefusePredicate refuse = nullptr) {
    auto b = std::make_unique<host::Battle>(PluginPath("Dorran5"));
    b->setup().playerTeam = kD5PlayerTeam;
    b->setup().playerRace = kD5PlayerRace;
    b->setup().list2[0] = enemyRace;
    b->setup().list2[1] = SETUP_LIST12_END;
    b->SetNextHostId(kFirstHostId);
    for (const auto& [classCode, points] : units) {
        b->SetPoints(classCode, points);
        b->AddSetupUnit(classCode);
    }
    b->SetPoints("GROUP", groupPoints);
    if (refuse) b->RefuseWhen(std::move(refuse));
    b->Setup();
    return b;
}

HostHandle Player(const host::Battle& b, int i) { return b.Unit(kD5PlayerTeam, i).handle; }
HostHandle Enemy(const host::Battle& b, int i) { return b.Unit(kEnemyTeam, i).handle; }

TEST(Dorran5, ThreeSetupUnitsMeetAnEqualGroup) {
    auto b = StartDorran5({{"F-CA", 120}, {"F-DD", 80}, {"F-FF", 50}}, 100);
    ASSERT_EQ(b->UnitCount(kD5PlayerTeam), 3);
    ASSERT_EQ(b->UnitCount(kEnemyTeam), 3);
    const char* classes[] = {"F-CA", "F-DD", "F-FF"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("pair " + std::to_string(i));
        const host::UnitRecord& p = b->Unit(kD5PlayerTeam, i);
        EXPECT_EQ(p.classCode, classes[i]);
        EXPECT_EQ(p.marker, i + 1);
        EXPECT_EQ(p.setupIndex, i);
        EXPECT_EQ(p.race, kD5PlayerRace);

        const host::UnitRecord& e = b->Unit(kEnemyTeam, i);
        EXPECT_TRUE(e.IsGroup());
        EXPECT_EQ(e.team, kEnemyTeam);
        EXPECT_EQ(e.marker, 15 + i);
        EXPECT_EQ(e.budget, 120 + 80 + 50);
        EXPECT_EQ(e.presetPoints, kFirstHostId + 2);  // the player's highest host id
        EXPECT_EQ(e.param, 50);
        EXPECT_EQ(e.group, 0);
        EXPECT_EQ(e.extra, 0);
        EXPECT_EQ(e.race, 5);

        // Paired by list position: orders 7 both ways, two menu items each.
        EXPECT_EQ(b->Level(p.handle), 10.0f);
        EXPECT_FALSE(b->Level(e.handle).has_value());
        EXPECT_EQ(b->OrderTarget(p.handle), e.handle);
        EXPECT_EQ(b->OrderTarget(e.handle), p.handle);
        for (HostHandle unit : {p.handle, e.handle}) {
            EXPECT_EQ(b->LastRequest(REQ_ORDER, unit)->second, 7);
            const auto menu = RequestsFor(*b, REQ_MENU_ITEM, unit);
            ASSERT_EQ(menu.size(), 2u);
            EXPECT_EQ(std::make_tuple(menu[0].second, menu[0].first, static_cast<int>(menu[0].third), menu[0].text),
                      std::make_tuple(1, 3, 0, std::string("Hail Them")));
            EXPECT_EQ(std::make_tuple(menu[1].second, menu[1].first, static_cast<int>(menu[1].third), menu[1].text),
                      std::make_tuple(2, 4, 0, std::string("Self Destruct")));
        }
    }
    const auto command = b->Requests(REQ_TAKE_COMMAND);
    ASSERT_EQ(command.size(), 1u);
    EXPECT_EQ(command[0].unit, Player(*b, 0));

    const auto relations = b->Requests(REQ_SET_RELATION);
    ASSERT_EQ(relations.size(), 2u);
    EXPECT_EQ(std::make_tuple(relations[0].first, relations[0].second, relations[0].third, relations[0].fourth),
              std::make_tuple(6, kD5PlayerTeam, HostHandle{kEnemyTeam}, 3));
    EXPECT_EQ(std::make_tuple(relations[1].first, relations[1].second, relations[1].third, relations[1].fourth),
              std::make_tuple(6, kEnemyTeam, HostHandle{kD5PlayerTeam}, 3));

    ASSERT_EQ(b->Messages().size(), 1u);
    EXPECT_EQ(b->Messages()[0].text, "Science Officer:  Sir!  Sensors have picked up an enemy vessel closing fast! \n");
    EXPECT_EQ(b->Messages()[0].kind, MSG_SHORT);
    EXPECT_EQ(b->Timers(), (std::vector<std::pair<int, int>>{{kStoryTimer, 20}}));
    EXPECT_EQ(b->Prestige(), (std::array<int, 5>{150, 80, 20, 0, -5}));
    EXPECT_EQ(b->OutcomeLevel(), 5);
}

TEST(Dorran5, PlayerUnitWithoutAnOpponentGetsNoOrder) {
    auto b = StartDorran5({{"F-CA", 100}, {"F-DD", 100}, {"F-FF", 100}}, 100, 5,
                          [](const UnitSpec& creation, int) { return creation.classCode == nullptr && creation.marker == 17; });
    ASSERT_EQ(b->UnitCount(kEnemyTeam), 2);
    EXPECT_EQ(b->OrderTarget(Player(*b, 0)), Enemy(*b, 0));
    EXPECT_EQ(b->OrderTarget(Player(*b, 1)), Enemy(*b, 1));
    EXPECT_FALSE(b->OrderTarget(Player(*b, 2)).has_value());
    EXPECT_EQ(b->Level(Player(*b, 2)), 10.0f);
    EXPECT_EQ(RequestsFor(*b, REQ_MENU_ITEM, Player(*b, 2)).size(), 2u);
    EXPECT_EQ(b->OrderTarget(Enemy(*b, 1)), Player(*b, 1));
}

TEST(Dorran5, NoSetupUnitCreatesNoEnemy) {
    auto b = StartDorran5({}, 100);
    EXPECT_TRUE(b->Units().empty());
    EXPECT_EQ(b->Timer(), RESULT_PLAYER_DESTROYED);  // an empty side counts as beaten
    EXPECT_TRUE(b->EndTexts().empty());
}

// A menu entry the mission does not know (here the briefing's index)
// does nothing; the self-destruct only claims to fail.
TEST(Dorran5, MenuEntriesOnlyAnswer) {
    auto b = StartDorran5({{"F-CA", 100}}, 100);
    const std::size_t shown = b->Messages().size();
    const std::size_t sent = b->Requests().size();
    EXPECT_EQ(b->Menu(Player(*b, 0), 1), 0);
    EXPECT_EQ(b->Messages().size(), shown);
    EXPECT_EQ(b->Requests().size(), sent);
    EXPECT_EQ(b->Menu(Enemy(*b, 0), 4), 0);
    EXPECT_TRUE(b->Requests(REQ_SET_ATTRIBUTE).empty());
    EXPECT_EQ(b->Messages().size(), shown + 1);
}

// Only the capture of an enemy earns the bonus.
TEST(Dorran5, CapturingAPlayerUnitIsNoBonus) {
    auto b = StartDorran5({{"F-CA", 100}, {"F-DD", 100}}, 100);
    const std::size_t shown = b->Messages().size();
    EXPECT_EQ(b->Capture(Player(*b, 1), kEnemyTeam), 0);
    EXPECT_EQ(b->Messages().size(), shown);
    EXPECT_EQ(b->Destroy(Enemy(*b, 0)), 0);
    EXPECT_EQ(b->Destroy(Enemy(*b, 1)), RESULT_DESTROYED);
    ASSERT_EQ(b->EndTexts().size(), 1u);
    EXPECT_EQ(b->Prestige(), (std::array<int, 5>{150, 80, 20, 0, -5}));
}

// The outcome rating: each side's losses as the other sees them, the side
// weaker in value credited with the difference.
struct RatingCase {
    std::string name;
    std::vector<std::pair<std::string, int>> player;
    int groupPoints;
    int enemyRace;
    std::function<int(host::Battle&)> play;  // returns the final result
    int result;
    int level;
};

class Dorran5Rating : public ::testing::TestWithParam<RatingCase> {};

TEST_P(Dorran5Rating, Level) {
    const RatingCase& c = GetParam();
    auto b = StartDorran5(c.player, c.groupPoints, c.enemyRace);
    EXPECT_EQ(c.play(*b), c.result);
    EXPECT_EQ(b->OutcomeLevel(), c.level);
    const auto ends = b->EndTexts();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(StartsWith(ends[0], kD5Levels[static_cast<std::size_t>(c.level)])) << ends[0];
    EXPECT_EQ(b->Prestige(), (std::array<int, 5>{150, 80, 20, 0, -5}));
}

INSTANTIATE_TEST_SUITE_P(
    Dorran5, Dorran5Rating,
    ::testing::Values(
        // 100 against 150; the enemy's loss of 150 plus the 50 handicap
        // against no loss: 200 / 0 (counted as 1).
        RatingCase{"WeakerPlayerDestroysAll", {{"F-CA", 100}}, 150, 5,
                   [](host::Battle& b) { return b.Destroy(Enemy(b, 0)); }, RESULT_DESTROYED, 0},
        // Equal totals, no losses (a disabled unit is worth nothing to
        // race 6): 0 / 0.
        RatingCase{"EqualAndNoLosses", {{"F-CA", 100}}, 100, 6,
                   [](host::Battle& b) { return b.Disable(Player(b, 0)); }, RESULT_PLAYER_DISABLED, 2},
        // 300 against 100, the enemy leaves: its whole 100 against the
        // player's handicap of 200.
        RatingCase{"StrongerPlayerCreditsTheEnemy", {{"F-CA", 300}}, 100, 5,
                   [](host::Battle& b) { return b.TeamLeft(kEnemyTeam); }, RESULT_OPPONENT_OTHER, 3},
        // 100 against 300: two disabled enemies (75 each) plus 200 against
        // the player's loss of 80.
        RatingCase{"HandicapLiftsTheWeakerSide", {{"F-CA", 20}, {"F-DD", 80}}, 150, 5,
                   [](host::Battle& b) {
                       EXPECT_EQ(b.Destroy(Player(b, 1)), 0);
                       EXPECT_EQ(b.Disable(Enemy(b, 0)), 0);
                       return b.Disable(Enemy(b, 1));
                   },
                   RESULT_DISABLED, 0}),
    [](const ::testing::TestParamInfo<RatingCase>& info) { return info.param.name; });

}  // namespace
