// The stand-alone story missions, played through their built plug-ins by
// the stand-in host. The golden transcripts hold each mission's paths
// text by text; these tests hold what differs only in data between
// Kindred and KindredRev as tables, and what a transcript cannot reach:
// the rating rows at their edges, each difficulty, the rescue by capture,
// Dreadline's waves by timer and by kills.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <utility>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "StandInHost.h"

namespace {

constexpr int kPlayerTeam = 0;
constexpr int kEnemyTeam = 6;
constexpr int kSecondTeam = 7;

std::string PluginPath(const std::string& name) { return std::string(SCR_DIR) + "/" + name + ".scr"; }

// A battle of one story mission with the host's setup ships of the
// player's team (the missions accept them), set up at once.
struct Story {
    explicit Story(const std::string& plugin, int difficulty = 1, int ships = 1) {
        b = std::make_unique<host::Battle>(PluginPath(plugin));
        b->SetDifficulty(difficulty);
        for (int i = 0; i < ships; ++i) b->AddSetupUnit("F-CA");
        b->Setup();
    }

    HostHandle Flagship() const { return b->Unit(kPlayerTeam, 0).handle; }
    HostHandle At(int team, int index = 0) const { return b->Unit(team, index).handle; }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const host::Message& m : b->Messages()) out.push_back(m.text);
        return out;
    }

    std::unique_ptr<host::Battle> b;
};

// ============================================================================
// Kindred and KindredRev: one pursuit told from either side.

// What the two missions' data make of the same steps: the next script,
// the start (the message at setup, or only at the first taunt, and the
// first timer), and where the taunt cycle loops after step 9 (the text
// the eleventh firing shows, as a taunt step).
struct PursuitSide {
    std::string plugin;
    std::string next;
    bool startAtSetup;
    int firstTimer;
    int loopStep;  // the step the eleventh firing plays
};

void PrintTo(const PursuitSide& s, std::ostream* os) { *os << s.plugin; }

class PursuitSides : public ::testing::TestWithParam<PursuitSide> {};

TEST_P(PursuitSides, DifferOnlyInData) {
    const PursuitSide& side = GetParam();
    Story s(side.plugin);
    const std::size_t atSetup = s.b->Messages().size();
    EXPECT_EQ(atSetup, side.startAtSetup ? 1u : 0u);
    EXPECT_EQ(s.b->Timers(), (std::vector<std::pair<int, int>>{{13, side.firstTimer}}));
    // The first firing: taunt 34 as a notice, then the start message where
    // setup did not show it.
    s.b->Timer();
    const std::vector<std::string> first = s.Shown();
    ASSERT_EQ(first.size(), atSetup + (side.startAtSetup ? 1u : 2u));
    EXPECT_EQ(s.b->Messages()[atSetup].kind, MSG_NOTICE);
    if (!side.startAtSetup) {
        EXPECT_EQ(s.b->Messages().back().kind, MSG_SHORT);
    }
    // Ten firings make the first pass; the eleventh plays the loop's step,
    // the same text as that step's first time.
    std::vector<std::string> byStep{s.b->Messages()[atSetup].text};
    for (int step = 1; step < 10; ++step) {
        s.b->Timer();
        byStep.push_back(s.b->Messages().back().text);
    }
    s.b->Timer();
    EXPECT_EQ(s.b->Messages().back().text, byStep[static_cast<std::size_t>(side.loopStep)]);
    const std::vector<std::pair<int, int>> timers = s.b->Timers();
    ASSERT_EQ(timers.size(), 12u);
    for (std::size_t i = 1; i < timers.size(); ++i) EXPECT_EQ(timers[i], std::make_pair(13, 24)) << i;
    // Whatever happened, the same next script.
    s.b->Finish(s.b->TeamLeft(kEnemyTeam));
    EXPECT_EQ(s.b->NextScript(), side.next);
}

INSTANTIATE_TEST_SUITE_P(Story, PursuitSides,
                         ::testing::Values(PursuitSide{"Kindred", "Nightveil.scr", true, 20, 6},
                                           PursuitSide{"KindredRev", "Dreadline.scr", false, 5, 4}),
                         [](const auto& info) { return info.param.plugin; });

// The rating: the cruiser destroyed or not, a number of escort ships
// destroyed, then team 6 leaves unless the battle is over already.
struct PursuitRating {
    std::string plugin;
    bool cruiserDown;
    int kills;
    int level;
    int result;  // the result of the last event
};

void PrintTo(const PursuitRating& r, std::ostream* os) {
    *os << r.plugin << (r.cruiserDown ? ", cruiser down, " : ", cruiser free, ") << r.kills << " kills";
}

class PursuitRatings : public ::testing::TestWithParam<PursuitRating> {};

TEST_P(PursuitRatings, ByKillsAndTheCruiser) {
    const PursuitRating& r = GetParam();
    Story s(r.plugin);
    int result = 0;
    if (r.cruiserDown) result = s.b->Destroy(s.At(kSecondTeam));
    for (int i = 0; i < r.kills; ++i) result = s.b->Destroy(s.At(kEnemyTeam, i));
    if (result == 0) result = s.b->TeamLeft(kEnemyTeam);
    EXPECT_EQ(result, r.result);
    EXPECT_EQ(s.b->OutcomeLevel(), r.level);
    ASSERT_FALSE(s.b->EndTexts().empty());
    const std::vector<std::string> headings = {"Astounding Victory!", "Victory!", "Draw ", "Defeat! ",
                                               "Devastating Defeat! "};
    EXPECT_EQ(s.b->EndTexts()[0].rfind(headings[static_cast<std::size_t>(r.level)], 0), 0u) << s.b->EndTexts()[0];
}

INSTANTIATE_TEST_SUITE_P(
    Story, PursuitRatings,
    ::testing::Values(
        // Kindred: three kills save the cruiser's day; its loss costs a
        // level; alive with fewer than three kills is the worst.
        PursuitRating{"Kindred", false, 3, 0, RESULT_DESTROYED}, PursuitRating{"Kindred", true, 3, 1, RESULT_DESTROYED},
        PursuitRating{"Kindred", true, 2, 2, RESULT_OPPONENT_OTHER},
        PursuitRating{"Kindred", true, 1, 2, RESULT_OPPONENT_OTHER},
        PursuitRating{"Kindred", true, 0, 3, RESULT_OPPONENT_OTHER},
        PursuitRating{"Kindred", false, 2, 4, RESULT_OPPONENT_OTHER},
        PursuitRating{"Kindred", false, 0, 4, RESULT_OPPONENT_OTHER},
        // KindredRev: the cruiser down decides, the kills how well; three
        // kills with it down end the hunt at once.
        PursuitRating{"KindredRev", true, 3, 0, RESULT_OPPONENT_OTHER},
        PursuitRating{"KindredRev", true, 2, 1, RESULT_OPPONENT_OTHER},
        PursuitRating{"KindredRev", true, 1, 2, RESULT_OPPONENT_OTHER},
        PursuitRating{"KindredRev", true, 0, 2, RESULT_OPPONENT_OTHER},
        PursuitRating{"KindredRev", false, 3, 3, RESULT_DESTROYED},
        PursuitRating{"KindredRev", false, 1, 3, RESULT_OPPONENT_OTHER}),
    [](const auto& info) {
        return info.param.plugin + (info.param.cruiserDown ? "_down_" : "_free_") + std::to_string(info.param.kills);
    });

// The three officers come aboard at the first capture that frees them,
// once: in Kindred any capture (the cruiser's too, which is no kill); in
// KindredRev only the escort's or the cruiser's, which count as kills
// (the cruiser's downs it), never the player's own ship's.
struct RescueCase {
    std::string plugin;
    int team;        // the team of the captured unit
    bool counted;    // a kill, with the capture text
    bool rescued;
};

void PrintTo(const RescueCase& c, std::ostream* os) { *os << c.plugin << ", team " << c.team; }

class PursuitRescue : public ::testing::TestWithParam<RescueCase> {};

TEST_P(PursuitRescue, AtTheFirstCaptureThatFreesThem) {
    const RescueCase& c = GetParam();
    Story s(c.plugin, 1, 2);
    const int captor = c.team == kPlayerTeam ? kEnemyTeam : kPlayerTeam;
    s.b->Capture(s.At(c.team, c.team == kPlayerTeam ? 1 : 0), captor);
    const auto officers = [&] { return s.b->Requests(REQ_OFFICER).size(); };
    EXPECT_EQ(officers(), c.rescued ? 6u : 0u);
    if (c.rescued) {
        std::vector<std::pair<int, std::string>> named;
        for (const host::Request& r : s.b->Requests(REQ_OFFICER)) {
            EXPECT_EQ(r.unit, s.Flagship());
            if (!r.text.empty()) named.emplace_back(r.first, r.text);
        }
        EXPECT_EQ(named, (std::vector<std::pair<int, std::string>>{{2, "Sorvenne"}, {4, "Belmik"}, {5, "Nyxara"}}));
    }
    // A second capture never repeats the rescue.
    s.b->Capture(s.At(kEnemyTeam, 2), kPlayerTeam);
    EXPECT_EQ(officers(), 6u);
    // The kills: the second capture always counts; the first if counted.
    // Two kills, or one, and the battle ended by team 6 leaving.
    s.b->TeamLeft(kEnemyTeam);
    const bool down = c.plugin == "KindredRev" && c.team == kSecondTeam;
    const int kills = 1 + (c.counted ? 1 : 0);
    const int expected = c.plugin == "Kindred" ? (kills >= 3 ? 0 : 4) : (!down ? 3 : kills >= 2 ? 1 : 2);
    EXPECT_EQ(s.b->OutcomeLevel(), expected);
}

INSTANTIATE_TEST_SUITE_P(Story, PursuitRescue,
                         ::testing::Values(RescueCase{"Kindred", kEnemyTeam, true, true},
                                           RescueCase{"Kindred", kSecondTeam, false, true},
                                           RescueCase{"Kindred", kPlayerTeam, false, true},
                                           RescueCase{"KindredRev", kEnemyTeam, true, true},
                                           RescueCase{"KindredRev", kSecondTeam, true, true},
                                           RescueCase{"KindredRev", kPlayerTeam, false, false}),
                         [](const auto& info) {
                             return info.param.plugin + "_team" + std::to_string(info.param.team);
                         });

// The end addenda: disengaging (any team leaving), then the capture
// addendum and the officers' bonus, or the missed rescue. KindredRev
// keeps only the first when the battle was disengaged.
TEST(Story, TheAddendaAfterAPlayerLeaves) {
    for (const std::string plugin : {"Kindred", "KindredRev"}) {
        for (const bool capture : {false, true}) {
            Story s(plugin);
            if (capture) s.b->Capture(s.At(kEnemyTeam), kPlayerTeam);
            EXPECT_EQ(s.b->TeamLeft(kPlayerTeam), RESULT_OPPONENT_OTHER);
            EXPECT_EQ(s.b->OutcomeLevel(), 4);
            std::vector<std::string> heads;
            for (const std::string& t : s.b->EndTexts()) heads.push_back(t.substr(0, 12));
            std::vector<std::string> expected{"You chickene"};
            if (plugin == "Kindred") expected.push_back(capture ? "\n \nWe captur" : "\n \nWe never ");
            if (plugin == "Kindred" && capture) expected.push_back("\n \n BONUS!  ");
            EXPECT_EQ(heads, expected) << plugin << (capture ? " with a capture" : "");
        }
    }
}

// KindredRev's hunt ends at the first destruction, of any unit, after
// which the kills are three or more and the cruiser is down; captures
// alone do not end it.
TEST(Story, TheHuntEndsAtADestructionOnceThreeKillsAndTheCruiserAreDown) {
    Story s("KindredRev", 1, 2);
    EXPECT_EQ(s.b->Capture(s.At(kEnemyTeam, 0), kPlayerTeam), 0);
    EXPECT_EQ(s.b->Capture(s.At(kEnemyTeam, 1), kPlayerTeam), 0);
    EXPECT_EQ(s.b->Capture(s.At(kSecondTeam), kPlayerTeam), 0);  // three kills, the cruiser down
    EXPECT_EQ(s.b->Destroy(s.At(kPlayerTeam, 1)), RESULT_OPPONENT_OTHER);
    EXPECT_EQ(s.b->OutcomeLevel(), 0);
}

// The prestige by difficulty: Kindred's bonus (here 25 for a kill) only
// at difficulty 0 and on the three best levels; KindredRev's at every
// difficulty and on level 3 too. A difficulty outside 0..2 creates no
// unit and leaves every level at 0.
struct PrestigeCase {
    std::string plugin;
    int difficulty;
    std::array<int, 5> prestige;
};

void PrintTo(const PrestigeCase& c, std::ostream* os) { *os << c.plugin << " at " << c.difficulty; }

class PursuitPrestige : public ::testing::TestWithParam<PrestigeCase> {};

TEST_P(PursuitPrestige, ByDifficultyWithTheBonus) {
    const PrestigeCase& c = GetParam();
    Story s(c.plugin, c.difficulty);
    if (c.difficulty > 2) {
        EXPECT_EQ(s.b->UnitCount(kEnemyTeam), 0);
        EXPECT_EQ(s.b->UnitCount(kSecondTeam), 0);
    } else {
        ASSERT_EQ(s.b->UnitCount(kEnemyTeam), 3);
        EXPECT_EQ(s.b->Unit(kSecondTeam, 0).marker, 20 - c.difficulty);
        s.b->Destroy(s.At(kEnemyTeam));
    }
    s.b->TeamLeft(kEnemyTeam);
    EXPECT_EQ(s.b->Prestige(), c.prestige);
}

INSTANTIATE_TEST_SUITE_P(
    Story, PursuitPrestige,
    ::testing::Values(PrestigeCase{"Kindred", 0, {225, 175, 145, 0, -5}},
                      PrestigeCase{"Kindred", 1, {240, 180, 120, 0, -5}},
                      PrestigeCase{"Kindred", 2, {300, 220, 120, 0, -5}}, PrestigeCase{"Kindred", 3, {0, 0, 0, 0, 0}},
                      PrestigeCase{"KindredRev", 0, {225, 175, 145, 25, -5}},
                      PrestigeCase{"KindredRev", 1, {265, 205, 145, 25, -5}},
                      PrestigeCase{"KindredRev", 2, {325, 245, 145, 25, -5}},
                      PrestigeCase{"KindredRev", 3, {0, 0, 0, 0, 0}}),
    [](const auto& info) { return info.param.plugin + "_difficulty" + std::to_string(info.param.difficulty); });

// The pairings at setup: Kindred's player ships aim at the Selvarans,
// the Selvarans at the cruiser (only the first has one), the cruiser at
// the first Selvaran; KindredRev's player ships at the cruiser (only the
// first), the escort at the player's ships (only the first has one), the
// cruiser at the player's first ship.
TEST(Story, ThePairingsOfEitherSide) {
    {
        Story k("Kindred");
        EXPECT_EQ(k.b->OrderTarget(k.Flagship()), k.At(kEnemyTeam, 0));
        EXPECT_EQ(k.b->OrderTarget(k.At(kEnemyTeam, 0)), k.At(kSecondTeam));
        EXPECT_EQ(k.b->OrderTarget(k.At(kEnemyTeam, 1)), std::nullopt);
        EXPECT_EQ(k.b->OrderTarget(k.At(kSecondTeam)), k.At(kEnemyTeam, 0));
    }
    Story r("KindredRev", 1, 2);
    EXPECT_EQ(r.b->OrderTarget(r.Flagship()), r.At(kSecondTeam));
    EXPECT_EQ(r.b->OrderTarget(r.At(kPlayerTeam, 1)), std::nullopt);
    EXPECT_EQ(r.b->OrderTarget(r.At(kEnemyTeam, 0)), r.Flagship());
    EXPECT_EQ(r.b->OrderTarget(r.At(kEnemyTeam, 1)), r.At(kPlayerTeam, 1));
    EXPECT_EQ(r.b->OrderTarget(r.At(kEnemyTeam, 2)), std::nullopt);
    EXPECT_EQ(r.b->OrderTarget(r.At(kSecondTeam)), r.Flagship());
}

}  // namespace
