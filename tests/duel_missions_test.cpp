// The duel missions, played through their built plug-ins by the stand-in
// host. The golden transcripts hold the chains of duels, the restocks and
// the retreats text by text; these tests hold what a transcript cannot
// reach: the score ladders at their boundaries (the score counts
// fractions), the levels by the total, "SKIP SHIP" at the edge of its
// range, the map by the draw and by the host's override, and Standoff2's
// opponent by the host's answer, the draw and the difficulty.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <ostream>
#include <string>
#include <vector>

#include "StandInHost.h"

namespace {

constexpr int kPlayerTeam = 0;
constexpr int kOpponentTeam = 6;

std::string PluginPath(const std::string& name) { return std::string(SCR_DIR) + "/" + name + ".scr"; }

// A battle of one duel mission: the host's answers are set up by
// `prepare`, then the battle is set up.
struct Duel {
    explicit Duel(const std::string& plugin, int difficulty = 1,
                  const std::function<void(host::Battle&)>& prepare = [](host::Battle&) {}) {
        b = std::make_unique<host::Battle>(PluginPath(plugin));
        b->SetDifficulty(difficulty);
        prepare(*b);
        b->Setup();
    }

    HostHandle Cruiser() const { return b->Unit(kPlayerTeam, 0).handle; }
    // The newest opponent.
    HostHandle Opponent() const { return b->Unit(kOpponentTeam, b->UnitCount(kOpponentTeam) - 1).handle; }
    // Destroys the current opponent and places the next one.
    int WinDuel() {
        const int result = b->Destroy(Opponent());
        b->PlaceUnits();
        return result;
    }
    const std::string& LastShown() const { return b->Messages().back().text; }

    std::unique_ptr<host::Battle> b;
};

// ============================================================================
// The Gauntlet's score ladder, read live on the timer: the total so far
// plus the current duel, (opponent damage - own damage) / 10. With the
// total at 0 the host's answers give the value directly.
struct LadderCase {
    float opponentDamage;
    float ownDamage;
    std::string text;
};

void PrintTo(const LadderCase& c, std::ostream* os) { *os << (c.opponentDamage - c.ownDamage) / 10 << " points"; }

class GauntletLadder : public ::testing::TestWithParam<LadderCase> {};

TEST_P(GauntletLadder, ReadsTheLiveScore) {
    const LadderCase& c = GetParam();
    Duel d("Gauntlet");
    d.b->SetCondition(d.Cruiser(), c.ownDamage);
    d.b->SetCondition(d.Opponent(), c.opponentDamage);
    d.b->Timer();
    // The score text first, then the first hint.
    const std::vector<host::Message>& shown = d.b->Messages();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2].text, c.text);
    EXPECT_EQ(shown[shown.size() - 2].kind, MSG_NOTICE);
}

INSTANTIATE_TEST_SUITE_P(
    Gauntlet, GauntletLadder,
    ::testing::Values(LadderCase{1005, 0, " Your score is now Over 100 "},
                      LadderCase{1000, 0, " Your score is now Over 97 "},  // exactly 100: text 43, never "is 100"
                      LadderCase{970, 0, " Your score is now Over 95 "},   // a score on a line reads the one below
                      LadderCase{971, 0, " Your score is now Over 97 "},
                      LadderCase{801, 0, " Your score is now Over 80 "},
                      LadderCase{800, 0, " Your score is now 80"},
                      LadderCase{55, 0, " Your score is now 6"},  // 5.5: raised to the next whole number
                      LadderCase{90, 0, " Your score is now 9 "},  // 9 alone has a trailing blank
                      LadderCase{81, 0, " Your score is now 9 "},
                      LadderCase{80, 0, " Your score is now 8"},
                      LadderCase{1, 0, " Your score is now 1"},
                      LadderCase{30, 30, " Your score is now 0 "},
                      LadderCase{0, 1, " Your score is now Less than 0 "}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The level by the total of eight duels, each fought with the cruiser at
// the same damage: 90, 60, 40 and 20 percent of 80 are the lines; below 0
// the level is 2 without a level text. The score text of the total always
// closes the end texts.
struct TotalCase {
    float damage;  // the cruiser's, at every duel
    int level;
    std::vector<std::string> endTexts;  // how each begins
};

void PrintTo(const TotalCase& c, std::ostream* os) { *os << "damage " << c.damage; }

class GauntletTotal : public ::testing::TestWithParam<TotalCase> {};

TEST_P(GauntletTotal, DecidesTheLevel) {
    const TotalCase& c = GetParam();
    Duel d("Gauntlet");
    d.b->SetCondition(d.Cruiser(), c.damage);
    int result = 0;
    for (int duel = 0; duel < 8; ++duel) {
        result = d.WinDuel();
        if (duel < 7) {
            EXPECT_EQ(result, 0) << duel;
        }
    }
    EXPECT_EQ(result, RESULT_OPPONENT_OTHER);
    EXPECT_EQ(d.b->OutcomeLevel(), c.level);
    const std::vector<std::string> texts = d.b->EndTexts();
    ASSERT_EQ(texts.size(), c.endTexts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i].rfind(c.endTexts[i], 0), 0u) << texts[i];
    EXPECT_EQ(d.b->Prestige(), (std::array<int, 5>{0, 0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Gauntlet, GauntletTotal,
    ::testing::Values(TotalCase{0, 0, {"Astounding Victory!", " Your score is now 80"}},
                      TotalCase{10, 0, {"Astounding Victory!", " Your score is now 72"}},  // 72 exactly
                      TotalCase{11, 1, {"Victory.", " Your score is now 72"}},             // 71.2
                      TotalCase{40, 1, {"Victory.", " Your score is now 48"}},
                      TotalCase{41, 2, {"Draw.", " Your score is now 48"}},  // 47.2
                      TotalCase{61, 3, {"Defeat.", " Your score is now 32"}},  // 31.2
                      TotalCase{81, 4, {"Devastating Defeat!", " Your score is now 16"}},  // 15.2
                      TotalCase{100, 4, {"Devastating Defeat!", " Your score is now 0 "}},
                      TotalCase{110, 2, {" Your score is now Less than 0 "}}),  // -8: no level text
    [](const auto& info) { return "damage" + std::to_string(static_cast<int>(info.param.damage)); });

// "SKIP SHIP" destroys every opponent nearer than 999 (attributes 29 and
// 70; the host then reports it destroyed, which brings the next duel with
// its points); from 999 on it only offers the entries again. Either way
// the confirmation and sound 368 follow.
TEST(Gauntlet, SkipShipReachesBelow999) {
    for (const float range : {998.9f, 999.0f}) {
        Duel d("Gauntlet");
        const HostHandle first = d.Opponent();
        d.b->SetRange(d.Cruiser(), first, range);
        const std::size_t offers = d.b->Requests(REQ_MENU_ITEM).size();
        d.b->Menu(first, 28);
        std::vector<std::pair<int, float>> attributes;
        for (const host::Request& r : d.b->Requests(REQ_SET_ATTRIBUTE))
            if (r.unit == first) attributes.emplace_back(r.first, r.value);
        const bool reached = range < 999.0f;
        using Attributes = std::vector<std::pair<int, float>>;
        const Attributes destroyed = {{29, 100.0f}, {70, 5000.0f}};
        EXPECT_EQ(attributes, reached ? destroyed : Attributes{}) << range;
        EXPECT_EQ(d.b->Requests(REQ_MENU_ITEM).size(), offers + 2) << range;
        EXPECT_EQ(d.LastShown().rfind("Skipping this ship", 0), 0u) << range;
        EXPECT_EQ(d.b->Sounds().back(), 368) << range;
        if (!reached) continue;
        d.WinDuel();
        EXPECT_EQ(d.b->UnitCount(kOpponentTeam), 2);
        EXPECT_EQ(d.LastShown(), " Your score is now 10");  // the skipped duel still scores
    }
}

// Sound 301 comes only with the changes to duels 2 and 3.
TEST(Gauntlet, TheNewOpponentSoundOnlyAtTheFirstTwoChanges) {
    Duel d("Gauntlet");
    std::vector<int> withSound;
    for (int duel = 1; duel <= 7; ++duel) {
        const std::size_t before = d.b->Sounds().size();
        d.WinDuel();
        if (d.b->Sounds().size() > before) withSound.push_back(duel);
    }
    EXPECT_EQ(withSound, (std::vector<int>{1, 2}));
}

// The map: the draw of 1 to 3 picks it, unless the host overrides it; an
// override past the three maps falls back to the first.
struct MapCase {
    int draw;
    int override;
    std::string map;
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << "draw " << c.draw << ", override " << c.override; }

class DuelMaps : public ::testing::TestWithParam<MapCase> {};

TEST_P(DuelMaps, ByTheDrawOrTheOverride) {
    const MapCase& c = GetParam();
    for (const std::string plugin : {"Gauntlet", "Crucible"}) {
        Duel d(plugin, 1, [&](host::Battle& b) {
            b.setup().mapOverride = c.override;
            b.QueueRandom({1, c.draw});  // the setup's pick, then the map
        });
        EXPECT_EQ(d.b->MapName(), c.map) << plugin;
    }
}

INSTANTIATE_TEST_SUITE_P(Duel, DuelMaps,
                         ::testing::Values(MapCase{1, -1, "Normal Map"}, MapCase{2, -1, "Planet Map"},
                                           MapCase{3, -1, "Asteroid Map"}, MapCase{3, 0, "Normal Map"},
                                           MapCase{1, 1, "Planet Map"}, MapCase{1, 3, "Normal Map"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// ============================================================================
// Crucible: ten duels, the opponents by the difficulty, the level text
// shown as a message and the final ladder apart from the live one.

// Seven duels at 15 percent damage: 8.5 points each, 59.5 in all, level 2
// ("Draw." shown), and the final text "Over 55". The eighth opponent
// disabled ends the battle.
TEST(Crucible, ATotalOf59AndAHalf) {
    Duel d("Crucible");
    d.b->SetCondition(d.Cruiser(), 15);
    for (int duel = 0; duel < 7; ++duel) d.WinDuel();
    EXPECT_EQ(d.b->Disable(d.Opponent()), RESULT_OPPONENT_OTHER);
    EXPECT_EQ(d.b->OutcomeLevel(), 2);
    EXPECT_EQ(d.LastShown().rfind("Draw.", 0), 0u);
    EXPECT_EQ(d.b->EndTexts(), std::vector<std::string>{" Your score is now Over 55 "});
}

// The opponents by stage and difficulty; a difficulty outside 0..2 brings
// none at all.
TEST(Crucible, OpponentsByDifficulty) {
    const std::vector<std::vector<std::string>> expected = {
        {"F-DD+", "K-F5B", "M-SSS", "R-SEA", "H-CRU", "M-AMS", "L-DD", "G-DDF", "O-DW3", "M-SGS"},
        {"F-DWD", "K-FWK", "M-SSM", "R-SKL", "H-DWH", "M-AMM", "L-DWL", "G-BDL", "O-DBR2", "M-SGM"},
        {"F-NCL+", "K-D5", "M-SSL", "R-SPA", "H-TR+", "M-AML", "L-CWP", "G-CDD", "O-BR3", "M-SGL"},
    };
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        Duel d("Crucible", difficulty);
        for (int duel = 0; duel < 9; ++duel) d.WinDuel();
        std::vector<std::string> classes;
        for (int i = 0; i < d.b->UnitCount(kOpponentTeam); ++i) classes.push_back(d.b->Unit(kOpponentTeam, i).classCode);
        EXPECT_EQ(classes, expected[static_cast<std::size_t>(difficulty)]) << difficulty;
    }
    Duel none("Crucible", 3);
    EXPECT_EQ(none.b->UnitCount(kOpponentTeam), 0);
    EXPECT_EQ(none.b->UnitCount(kPlayerTeam), 1);  // the cruiser does not depend on it
}

// "HAIL" shows the reply and nothing else: no sound, the entry not
// offered again.
TEST(Crucible, HailOnlyAnswers) {
    Duel d("Crucible");
    const std::size_t offers = d.b->Requests(REQ_MENU_ITEM).size();
    const std::size_t sounds = d.b->Sounds().size();
    d.b->Menu(d.Opponent(), 28);
    EXPECT_EQ(d.b->Messages().back().kind, MSG_REPLY);
    EXPECT_EQ(d.b->Requests(REQ_MENU_ITEM).size(), offers);
    EXPECT_EQ(d.b->Sounds().size(), sounds);
}

// ============================================================================
// Standoff2: one opponent, drawn.

// The opponent by the host's answer to "Races^JRdMzoTcTbgble", the draw of
// 0 to 10 and the difficulty: a monster (by the host or a draw up to 3,
// then by a second draw of 0 to 3) or a cruiser the host picks; team 6's
// race from the draw whatever the answer.
struct OpponentCase {
    int answer;
    int draw;
    int difficulty;
    int monsterDraw;
    int race;
    std::string opponent;  // a class, or "" for a unit the host picks
    int kind;              // its kind (and preset), when the host picks it
};

void PrintTo(const OpponentCase& c, std::ostream* os) {
    *os << "answer " << c.answer << ", draw " << c.draw << ", difficulty " << c.difficulty;
}

class StandoffOpponent : public ::testing::TestWithParam<OpponentCase> {};

TEST_P(StandoffOpponent, ByTheAnswerTheDrawAndTheDifficulty) {
    const OpponentCase& c = GetParam();
    Duel d("Standoff2", c.difficulty, [&](host::Battle& b) {
        b.SetAskAnswer(c.answer);
        b.QueueRandom({1, c.draw, 1, c.monsterDraw});  // the setup's pick, the race, the map, the monster
    });
    ASSERT_EQ(d.b->UnitCount(kOpponentTeam), 1);
    const host::UnitRecord& opponent = d.b->Unit(kOpponentTeam, 0);
    EXPECT_EQ(opponent.race, c.race);
    if (c.opponent.empty()) {
        EXPECT_FALSE(opponent.hasClassCode);
        EXPECT_EQ(opponent.budget, 32767);
        EXPECT_EQ(opponent.presetPoints, c.kind);
    } else {
        EXPECT_EQ(opponent.classCode, c.opponent);
    }
    // Only a cruiser offers "HAIL" and is watched for hits.
    const bool monster = !c.opponent.empty();
    EXPECT_EQ(d.b->LastRequest(REQ_MENU_ITEM, opponent.handle).has_value(), !monster);
    EXPECT_EQ(d.b->Watches(opponent.handle, EV_HIT), !monster);
}

INSTANTIATE_TEST_SUITE_P(
    Standoff2, StandoffOpponent,
    ::testing::Values(OpponentCase{0, 4, 0, 0, 0, "", 5}, OpponentCase{0, 10, 1, 0, 6, "", 7},
                      OpponentCase{0, 7, 2, 0, 5, "", 7}, OpponentCase{0, 3, 0, 0, 8, "M-AMS", 0},
                      OpponentCase{0, 2, 1, 1, 8, "M-SGM", 0}, OpponentCase{0, 0, 2, 3, 8, "M-SSL", 0},
                      OpponentCase{1, 9, 1, 2, 3, "M-LCM", 0},  // the host asks for a monster: race 3 still
                      OpponentCase{1, 5, 2, 0, 1, "M-AML", 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The player's cruiser: a unit the host picks (kind 7, then 5 at
// difficulty 2), or the F-NCL+ for a Dudadiveva player at difficulty 2.
TEST(Standoff2, ThePlayersCruiser) {
    for (const auto& [difficulty, race, cls, kind] :
         std::vector<std::tuple<int, int, std::string, int>>{{0, 0, "", 7}, {1, 3, "", 7}, {2, 1, "", 5},
                                                             {2, 0, "F-NCL+", 0}}) {
        Duel d("Standoff2", difficulty, [&, race = race](host::Battle& b) { b.setup().playerRace = race; });
        const host::UnitRecord& cruiser = d.b->Unit(kPlayerTeam, 0);
        EXPECT_EQ(cruiser.marker, 1);
        if (cls.empty()) {
            EXPECT_FALSE(cruiser.hasClassCode) << difficulty << " " << race;
            EXPECT_EQ(cruiser.presetPoints, kind) << difficulty << " " << race;
        } else {
            EXPECT_EQ(cruiser.classCode, cls);
        }
    }
    Duel none("Standoff2", 3);
    EXPECT_EQ(none.b->UnitCount(kPlayerTeam), 0);
    EXPECT_EQ(none.b->UnitCount(kOpponentTeam), 0);
}

// "HAIL", as often as it is chosen, shows the reply each time.
TEST(Standoff2, HailAnswersEveryTime) {
    Duel d("Standoff2", 1, [](host::Battle& b) { b.QueueRandom({1, 10}); });
    for (int i = 0; i < 3; ++i) {
        d.b->Menu(d.Opponent(), 7);
        EXPECT_EQ(d.b->Messages().back().kind, MSG_REPLY);
    }
    EXPECT_EQ(d.b->Messages().size(), 3u);
}

}  // namespace
