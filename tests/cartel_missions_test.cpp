// The cartel campaign's missions, played through their built plug-ins by
// the stand-in host. The golden transcripts
// (tests/golden/) hold each mission's paths with every text and request at
// the ranges of the simulated map; these tests set the ranges, conditions
// and difficulties a transcript cannot reach: the limits of devices, scans
// and transporters, the rating tables, the pairing and the campaign chain.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "StandInHost.h"

namespace {

constexpr int kPlayerTeam = 0;
constexpr int kEnemyTeam = 6;
constexpr int kPlanetTeam = 7;
constexpr int kTeam8 = 8;  // Corvale2's Q-ship, Corvale3's starbase

// Sounds of the campaign.
constexpr int kAck = 368, kRefused = 127, kScanned = 357, kBeamed = 122;

std::string PluginPath(const std::string& name) { return std::string(SCR_DIR) + "/" + name + ".scr"; }

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// A battle of one cartel mission, set up with one ship on the player's team.
class Cartel {
public:
    explicit Cartel(const std::string& plugin, int difficulty = 1) : Cartel(plugin, difficulty, [](host::Battle&) {}) {}
    // The same, with what the host offers or answers set up first.
    Cartel(const std::string& plugin, int difficulty, const std::function<void(host::Battle&)>& prepare) {
        b = std::make_unique<host::Battle>(PluginPath(plugin));
        b->SetDifficulty(difficulty);
        prepare(*b);
        b->Setup();
    }

    HostHandle Flagship() const { return b->Unit(kPlayerTeam, 0).handle; }
    HostHandle At(int team, int index = 0) const { return b->Unit(team, index).handle; }

    // The label a unit's menu slot offers now (REQ_MENU_ITEM: first = label,
    // second = slot); nullopt when it was never set.
    std::optional<int> Slot(HostHandle unit, int slot) const {
        std::optional<int> label;
        for (const host::Request& r : b->Requests(REQ_MENU_ITEM))
            if (r.unit == unit && r.second == slot) label = r.first;
        return label;
    }

    // Messages shown from the given count on.
    std::vector<std::string> ShownSince(std::size_t from) const {
        std::vector<std::string> out;
        for (std::size_t i = from; i < b->Messages().size(); ++i) out.push_back(b->Messages()[i].text);
        return out;
    }
    bool ShownSinceStartsWith(std::size_t from, const std::string& prefix) const {
        for (const std::string& m : ShownSince(from))
            if (StartsWith(m, prefix)) return true;
        return false;
    }

    // The attribute requests sent for a unit: (code, value).
    std::vector<std::pair<int, float>> Attributes(HostHandle unit) const {
        std::vector<std::pair<int, float>> out;
        for (const host::Request& r : b->Requests(REQ_SET_ATTRIBUTE))
            if (r.unit == unit) out.emplace_back(r.first, r.value);
        return out;
    }

    // Fires the story timer until the wave of step 14 has come, and reports
    // the new units to the plug-in.
    void BringTheWave() {
        for (int step = 0; step <= 14; ++step) b->Timer();
        b->PlaceUnits();
    }

    // Ends the battle by the opponent leaving unless it is over already;
    // the end result.
    int EndByTheOpponentLeaving(int lastResult) { return lastResult != 0 ? lastResult : b->TeamLeft(kEnemyTeam); }

    // Finishes the battle and returns the next script named.
    std::string NextScript(int result) {
        b->Finish(result);
        return b->NextScript().value_or("(none)");
    }

    std::unique_ptr<host::Battle> b;
};

// ============================================================================
// The campaign chain: a won mission names the next, a lost one itself, and
// leaving the campaign names the exit script only when the mission was not
// won.

struct ChainCase {
    std::string plugin;
    std::string next;
    // Plays the battle to a win; returns the end result.
    std::function<int(Cartel&)> win;
    // Chooses the mission's way to leave the campaign.
    std::function<void(Cartel&)> leaveCampaign;
    // Ends the battle rated but lost (by default the opponent leaves with
    // nothing done).
    std::function<int(Cartel&)> lose = [](Cartel& c) { return c.b->TeamLeft(kEnemyTeam); };
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.plugin; }

std::vector<ChainCase> ChainCases() {
    return {
        {"Corvale2", "Corvale3.scr",
         [](Cartel& c) {
             c.b->Capture(c.At(kTeam8), kPlayerTeam);  // the Gatling Phaser's Q-ship
             return c.b->TeamLeft(kEnemyTeam);
         },
         [](Cartel& c) {
             // "Exit Campaign" is offered on the escorts once the detonator
             // is fired; here nothing is within its range.
             c.b->SetRange(80.0f);
             c.b->Menu(c.Flagship(), 17);
             ASSERT_EQ(c.Slot(c.At(kEnemyTeam), 2), 16);
             c.b->Menu(c.At(kEnemyTeam), 16);
             EXPECT_EQ(c.Slot(c.Flagship(), 2), 17);  // the flagship's slot 2 shows the device label again
         }},
        {"Corvale3", "Corvale4.scr",
         [](Cartel& c) {
             c.b->Destroy(c.At(kTeam8));  // the starbase
             return c.b->TeamLeft(kEnemyTeam);
         },
         [](Cartel& c) {
             c.b->Menu(c.At(kPlanetTeam), 20);
             EXPECT_EQ(c.Slot(c.Flagship(), 2), 21);  // "Use Imploder" offered again
         }},
        {"Corvale4", "Corvale5.scr",
         [](Cartel& c) {
             c.b->Scan(c.Flagship(), 1);  // planet and creature within 30 (the default range is 10)
             return c.b->Destroy(c.At(kEnemyTeam));
         },
         [](Cartel& c) { c.b->Menu(c.At(kEnemyTeam), 21); }},  // "Self Destruct"
        {"Corvale5", "Corvale6.scr",
         [](Cartel& c) {
             c.b->Capture(c.At(kTeam8), kPlayerTeam);  // the base
             return c.b->TeamLeft(kEnemyTeam);
         },
         [](Cartel& c) { c.b->Menu(c.At(kEnemyTeam), 25); }},  // "Self Destruct"
        {"Corvale6", "Corvale7.scr",
         [](Cartel& c) { return c.b->TeamLeft(kEnemyTeam); },  // the station held, nothing lost
         [](Cartel& c) { c.b->Menu(c.At(kEnemyTeam), 20); },   // "Self Destruct"
         [](Cartel& c) { return c.b->Destroy(c.Flagship()); }},  // the station lost
    };
}

class Chain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(Chain, WonNamesTheNextScript) {
    Cartel c(GetParam().plugin);
    const int result = GetParam().win(c);
    ASSERT_NE(result, 0);
    EXPECT_LE(c.b->OutcomeLevel(), 1);
    EXPECT_EQ(c.NextScript(result), GetParam().next);
}

TEST_P(Chain, LostNamesItself) {
    {
        Cartel c(GetParam().plugin);
        const int result = GetParam().lose(c);
        EXPECT_GE(c.b->OutcomeLevel(), 2);
        EXPECT_EQ(c.NextScript(result), GetParam().plugin + ".scr");  // rated, not won
    }
    Cartel c(GetParam().plugin);
    EXPECT_EQ(c.NextScript(c.b->Destroy(c.Flagship())), GetParam().plugin + ".scr");  // not rated
}

TEST_P(Chain, LeavingTheCampaignNamesTheExitUnlessWon) {
    {
        Cartel c(GetParam().plugin);
        GetParam().leaveCampaign(c);
        EXPECT_EQ(c.NextScript(c.b->TeamLeft(kPlayerTeam)), "CorvaleExit.scr");
    }
    {
        Cartel c(GetParam().plugin);
        GetParam().leaveCampaign(c);
        EXPECT_EQ(c.NextScript(c.b->Destroy(c.Flagship())), "CorvaleExit.scr");
    }
    Cartel c(GetParam().plugin);
    GetParam().leaveCampaign(c);
    const int result = GetParam().win(c);
    EXPECT_EQ(c.NextScript(result), GetParam().next);  // won beats exit
}

INSTANTIATE_TEST_SUITE_P(Cartel, Chain, ::testing::ValuesIn(ChainCases()),
                         [](const auto& info) { return info.param.plugin; });

// ============================================================================
// Start configuration: with one ship on the player's team only the first
// escort gets it as target; the others get no order at all.

class Pairing : public ::testing::TestWithParam<std::string> {};

TEST_P(Pairing, OnlyTheFirstEscortTargetsTheOnlyShip) {
    Cartel c(GetParam());
    ASSERT_GE(c.b->UnitCount(kEnemyTeam), 3);
    EXPECT_EQ(c.b->OrderTarget(c.Flagship()), c.At(kEnemyTeam, 0));
    EXPECT_EQ(c.b->OrderTarget(c.At(kEnemyTeam, 0)), c.Flagship());
    for (int i = 1; i < c.b->UnitCount(kEnemyTeam); ++i)
        EXPECT_FALSE(c.b->OrderTarget(c.At(kEnemyTeam, i)).has_value()) << i;
    EXPECT_EQ(c.b->OrderTarget(c.At(kTeam8)), c.Flagship());  // the Q-ship or the starbase: the flagship
}

INSTANTIATE_TEST_SUITE_P(Cartel, Pairing, ::testing::Values("Corvale2", "Corvale3"));

// ============================================================================
// One-shot devices.

// Corvale3's Imploder acts on the unit whose menu was used, from below 25;
// an out-of-range try leaves it charged, and after a use it is spent.
TEST(Corvale3, TheImploderFiresOnceAndOnlyInRange) {
    Cartel c("Corvale3");
    const HostHandle starbase = c.At(kTeam8);
    ASSERT_EQ(c.Slot(starbase, 1), 19);  // "Hail StarBase "
    c.b->SetRange(25.0f);
    std::size_t from = c.b->Messages().size();
    c.b->Menu(starbase, 21);
    EXPECT_TRUE(c.ShownSinceStartsWith(from, "Target is out of weapon range, sir!  We need to be within 25K"));
    EXPECT_EQ(c.b->Sounds().back(), kRefused);
    EXPECT_TRUE(c.Attributes(starbase).empty());
    EXPECT_EQ(c.Slot(starbase, 1), 18);  // "Hail Vorgath", even on the starbase
    EXPECT_EQ(c.Slot(starbase, 2), 21);  // still charged

    c.b->SetRange(24.9f);
    from = c.b->Messages().size();
    c.b->Menu(starbase, 21);
    EXPECT_TRUE(c.ShownSinceStartsWith(from, "Activating the Globarin Imploder device"));
    EXPECT_EQ(c.b->Sounds().back(), kAck);
    EXPECT_EQ(c.Attributes(starbase), (std::vector<std::pair<int, float>>{{29, 100.0f}, {70, 5000.0f}}));
    EXPECT_EQ(c.Slot(starbase, 2), 20);  // "Exit Campaign"

    from = c.b->Messages().size();
    c.b->Menu(c.At(kEnemyTeam), 21);
    EXPECT_EQ(c.ShownSince(from), (std::vector<std::string>{
                                      "You have already used your Ancient Globarin Imploding Device! \n"}));
    EXPECT_TRUE(c.Attributes(c.At(kEnemyTeam)).empty());
}

// Corvale2's Quantum Detonator has no out-of-range branch: it is spent at
// the first use and wrecks the escorts below 60 of the Deduder (the Q-ship
// is spared); every escort then offers "Exit Campaign".
TEST(Corvale2, TheDetonatorWrecksTheEscortsWithinRange) {
    Cartel c("Corvale2");
    c.b->SetRange(60.0f);
    c.b->SetRange(c.Flagship(), c.At(kEnemyTeam, 1), 59.9f);
    c.b->Menu(c.Flagship(), 17);
    for (int i = 0; i < c.b->UnitCount(kEnemyTeam); ++i) {
        const HostHandle escort = c.At(kEnemyTeam, i);
        EXPECT_EQ(c.Attributes(escort).size(), i == 1 ? 2u : 0u) << i;
        EXPECT_EQ(c.Slot(escort, 1), 15) << i;
        EXPECT_EQ(c.Slot(escort, 2), 16) << i;
    }
    EXPECT_TRUE(c.Attributes(c.At(kTeam8)).empty());
    const std::size_t from = c.b->Messages().size();
    c.b->SetRange(1.0f);
    c.b->Menu(c.Flagship(), 17);
    EXPECT_EQ(c.ShownSince(from), (std::vector<std::string>{"You have already used your only Quantum Detonator! \n"}));
    EXPECT_EQ(c.Attributes(c.At(kEnemyTeam, 0)).size(), 0u);
}

// ============================================================================
// The planet scan (within 30) and the transporter (within 5), both limits
// included.

struct RangeCase {
    std::string plugin;
    int label;
    float range;
    bool within;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.plugin << " label " << c.label << " at " << c.range; }

class PlanetMenu : public ::testing::TestWithParam<RangeCase> {};

TEST_P(PlanetMenu, AnswersByTheRangeToThePlanet) {
    const RangeCase& rc = GetParam();
    Cartel c(rc.plugin);
    const HostHandle planet = c.At(kPlanetTeam);
    const int scan = rc.plugin == "Corvale2" ? 18 : 22;
    const int beam = scan + 1;
    c.b->SetRange(c.Flagship(), planet, rc.range);
    c.b->Menu(planet, rc.label);
    const int sound = c.b->Sounds().back();
    if (rc.label == scan) {
        EXPECT_EQ(sound, rc.within ? kScanned : kRefused);
        if (rc.within) {
            EXPECT_EQ(c.Slot(planet, 2), beam);
        } else {
            EXPECT_EQ(c.Slot(planet, 1), scan);
        }
    } else {
        EXPECT_EQ(sound, rc.within ? kBeamed : kRefused);
        // Within: the find is an end text at once, and the planet's slot 2
        // shows the device entry; beyond: the transporter is offered again.
        EXPECT_EQ(c.Slot(planet, 2), rc.within ? (rc.plugin == "Corvale2" ? 17 : 21) : beam);
        const int result = c.b->TeamLeft(kEnemyTeam);
        ASSERT_NE(result, 0);
        const auto texts = c.b->EndTexts();
        ASSERT_FALSE(texts.empty());
        if (rc.plugin == "Corvale3") {
            EXPECT_EQ(StartsWith(texts.front(), "You may have missed something"), !rc.within);
        } else {
            EXPECT_EQ(texts.size(), 1u);  // the level text alone: the salvage counts only with the Gatling Phaser
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cartel, PlanetMenu,
                         ::testing::Values(RangeCase{"Corvale2", 18, 30.0f, true},
                                           RangeCase{"Corvale2", 18, 30.01f, false},
                                           RangeCase{"Corvale2", 19, 5.0f, true},
                                           RangeCase{"Corvale2", 19, 5.01f, false},
                                           RangeCase{"Corvale3", 22, 30.0f, true},
                                           RangeCase{"Corvale3", 22, 30.01f, false},
                                           RangeCase{"Corvale3", 23, 5.0f, true},
                                           RangeCase{"Corvale3", 23, 5.01f, false}),
                         [](const auto& info) {
                             return info.param.plugin + "_label" + std::to_string(info.param.label) +
                                    (info.param.within ? "_within" : "_beyond");
                         });

// Corvale2: with the Gatling Phaser captured, the salvage beamed up makes
// level 0 without a second kill: end texts 36, 33, then the level's.
TEST(Corvale2, SalvageWithTheGatlingPhaserIsTheBestLevel) {
    Cartel c("Corvale2");
    c.b->SetRange(5.0f);
    c.b->Menu(c.At(kPlanetTeam), 19);
    c.b->Capture(c.At(kTeam8), kPlayerTeam);
    ASSERT_NE(c.b->TeamLeft(kEnemyTeam), 0);
    EXPECT_EQ(c.b->OutcomeLevel(), 0);
    const auto texts = c.b->EndTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Captain, we captured a working Gatling Phaser!!! ");
    EXPECT_TRUE(StartsWith(texts[1], "We managed to salvage some ship wreckage")) << texts[1];
    EXPECT_TRUE(StartsWith(texts[2], "Astounding Victory!")) << texts[2];
    EXPECT_EQ(c.b->Prestige(), (std::array<int, 5>{175, 105, 45, 0, -5}));  // one kill: the Q-ship
}

// ============================================================================
// Corvale3's rating: the starbase counts as a kill; with it down the kills
// decide between levels 0 and 1, without it between 2, 3 and 4, against
// thresholds that rise with the difficulty. End texts: 39 or 40, 42 with
// the starbase down, the level's text, 41 after a capture; prestige with
// 25 per kill.

struct Corvale3Case {
    int difficulty;
    bool starbase;
    int kills;     // team-6 units destroyed (the first one captured when `capture`)
    bool capture;
    int level;
};

void PrintTo(const Corvale3Case& c, std::ostream* os) {
    *os << "difficulty " << c.difficulty << (c.starbase ? ", starbase down, " : ", starbase standing, ") << c.kills
        << " kills" << (c.capture ? " (one a capture)" : "") << " -> level " << c.level;
}

class Corvale3Rating : public ::testing::TestWithParam<Corvale3Case> {};

TEST_P(Corvale3Rating, ByDifficultyStarbaseAndKills) {
    const Corvale3Case& rc = GetParam();
    Cartel c("Corvale3", rc.difficulty);
    if (rc.kills >= c.b->UnitCount(kEnemyTeam)) c.BringTheWave();
    ASSERT_LE(rc.kills, c.b->UnitCount(kEnemyTeam));
    int result = 0;
    if (rc.starbase) result = c.b->Destroy(c.At(kTeam8));
    for (int i = 0; i < rc.kills && result == 0; ++i)
        result = i == 0 && rc.capture ? c.b->Capture(c.At(kEnemyTeam, i), kPlayerTeam) : c.b->Destroy(c.At(kEnemyTeam, i));
    result = c.EndByTheOpponentLeaving(result);
    ASSERT_NE(result, 0);
    EXPECT_EQ(c.b->OutcomeLevel(), rc.level);

    std::vector<std::string> expected{"You may have missed something valuable on the planet... Do better next time! \n"};
    if (rc.starbase) expected.push_back("STARBASE DESTROYED!  Main mission goal accomplished...");
    const auto texts = c.b->EndTexts();
    ASSERT_EQ(texts.size(), expected.size() + 1 + (rc.capture ? 1 : 0));
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(texts[i], expected[i]) << i;
    static const char* const kHeadings[] = {"Astounding Victory!", "Victory!", "Minor Victory", "Defeat",
                                            "Devastating Defeat!"};
    EXPECT_TRUE(StartsWith(texts[expected.size()], kHeadings[rc.level])) << texts[expected.size()];
    if (rc.capture) {
        EXPECT_EQ(texts.back(), " \nCongratulations - You CAPTURED them!  (25 BPV BONUS!) \n");
    }

    const int bonus = 25 * (rc.kills + (rc.starbase ? 1 : 0));
    EXPECT_EQ(c.b->Prestige(), (std::array<int, 5>{bonus + 150, bonus + 80, bonus + 20, 0, -5}));
    EXPECT_EQ(c.NextScript(result), rc.level <= 1 ? "Corvale4.scr" : "Corvale3.scr");
}

INSTANTIATE_TEST_SUITE_P(Corvale3, Corvale3Rating,
                         ::testing::Values(
                             // difficulty 0: base and 5 more (the wave's one among them) reach 6
                             Corvale3Case{0, true, 5, false, 0}, Corvale3Case{0, true, 4, true, 1},
                             Corvale3Case{0, false, 2, false, 2}, Corvale3Case{0, false, 1, true, 3},
                             Corvale3Case{0, false, 0, false, 4},
                             // difficulty 1: 8 with the base; 3, 1 without
                             Corvale3Case{1, true, 7, true, 0}, Corvale3Case{1, true, 6, false, 1},
                             Corvale3Case{1, false, 3, false, 2}, Corvale3Case{1, false, 2, false, 3},
                             Corvale3Case{1, false, 1, false, 3}, Corvale3Case{1, false, 0, false, 4},
                             // difficulty 2: 10 with the base; 5, 3 without
                             Corvale3Case{2, true, 9, false, 0}, Corvale3Case{2, true, 8, false, 1},
                             Corvale3Case{2, false, 5, false, 2}, Corvale3Case{2, false, 4, false, 3},
                             Corvale3Case{2, false, 3, true, 3}, Corvale3Case{2, false, 2, false, 4}),
                         [](const auto& info) {
                             const Corvale3Case& rc = info.param;
                             return "d" + std::to_string(rc.difficulty) + (rc.starbase ? "_base_" : "_nobase_") +
                                    std::to_string(rc.kills) + (rc.capture ? "_capture" : "");
                         });

// The fuzzlets beamed up head the end texts (39, not 40); the capture of the
// starbase counts as its fall.
TEST(Corvale3, FuzzletsAndACapturedStarbase) {
    Cartel c("Corvale3");
    c.b->SetRange(5.0f);
    c.b->Menu(c.At(kPlanetTeam), 23);
    c.b->Capture(c.At(kTeam8), kPlayerTeam);
    const int result = c.b->TeamLeft(kEnemyTeam);
    ASSERT_NE(result, 0);
    EXPECT_EQ(c.b->OutcomeLevel(), 1);
    const auto texts = c.b->EndTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "We obtained some fuzzlets, captain!\n");
    EXPECT_EQ(texts[1], "STARBASE DESTROYED!  Main mission goal accomplished...");
    EXPECT_EQ(c.NextScript(result), "Corvale4.scr");
}

// ============================================================================
// Corvale4: the deep scan, the creature's feedback and the rating.

constexpr int kScanOnText = 0, kLongPlanet = 1, kCreatureScan = 2;
const char* const kCorvale4Texts[] = {"Commensing deep scan of this system, captain...", "Deep scan of Tavros I",
                                      "Scanning the creature now, captain."};

TEST(Corvale4, AScanOutOfRangeFindsNothingUntilTheStoryTicks) {
    Cartel c("Corvale4");
    const HostHandle planet = c.At(kPlanetTeam), creature = c.At(kEnemyTeam);
    c.b->SetRange(30.0f);  // within 30 means below 30
    std::size_t from = c.b->Messages().size();
    c.b->Scan(c.Flagship(), 1);
    EXPECT_EQ(c.ShownSince(from), (std::vector<std::string>{kCorvale4Texts[kScanOnText]}));
    EXPECT_TRUE(c.b->Watches(c.Flagship(), EV_SCAN));

    c.b->Timer();  // step 0: no scan tick
    c.b->SetRange(c.Flagship(), planet, 29.9f);
    c.b->SetRange(c.Flagship(), creature, 29.9f);
    from = c.b->Messages().size();
    c.b->Timer();  // step 1: the tick finds both, the long planet text once
    auto shown = c.ShownSince(from);
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[0], "Scanning Planet..");
    EXPECT_TRUE(StartsWith(shown[1], kCorvale4Texts[kLongPlanet])) << shown[1];
    EXPECT_EQ(shown[2], "Scanning Creature..");
    from = c.b->Messages().size();
    c.b->Timer();  // step 2: both again, no long text; the creature in range brings remark 47
    shown = c.ShownSince(from);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], "Scanning Planet..");
    EXPECT_EQ(shown[1], "Scanning Creature..");
    EXPECT_TRUE(StartsWith(shown[2], "Science Officer: The creature's skin")) << shown[2];

    // The scan off: creature in range is cleared, so the remarks stop and
    // the tick finds nothing; the creature stays scanned for the rating.
    from = c.b->Messages().size();
    c.b->Scan(c.Flagship(), 0);
    EXPECT_EQ(c.ShownSince(from), (std::vector<std::string>{"Terminating deep scan of system..."}));
    from = c.b->Messages().size();
    c.b->Timer();  // step 3: remark 48 only with the creature in range
    EXPECT_TRUE(c.ShownSince(from).empty());
    ASSERT_NE(c.b->TeamLeft(kEnemyTeam), 0);
    EXPECT_EQ(c.b->OutcomeLevel(), 1);
}

// The creature's damage in percent, times 3, hits the Deduder when the
// creature was hit from below 8.
TEST(Corvale4, FeedbackFromCloseHits) {
    Cartel c("Corvale4");
    const HostHandle creature = c.At(kEnemyTeam);
    ASSERT_TRUE(c.b->Watches(creature, EV_HIT));
    c.b->SetCondition(creature, 50.0f);
    c.b->SetRange(c.Flagship(), creature, 7.9f);
    std::size_t from = c.b->Messages().size();
    c.b->Event(EV_HIT, creature, kEnemyTeam);
    EXPECT_EQ(c.Attributes(c.Flagship()), (std::vector<std::pair<int, float>>{{70, 150.0f}}));
    ASSERT_EQ(c.b->Messages().size(), from + 1);
    EXPECT_EQ(c.b->Messages().back().text, "Ouch!  We have taken feedback from our weapons fire... ");
    EXPECT_EQ(c.b->Messages().back().kind, MSG_ALARM);
    EXPECT_TRUE(c.b->Watches(creature, EV_HIT));  // watched again for the next hit

    c.b->SetRange(c.Flagship(), creature, 8.0f);
    c.b->SetCondition(creature, 90.0f);
    from = c.b->Messages().size();
    c.b->Event(EV_HIT, creature, kEnemyTeam);
    EXPECT_EQ(c.Attributes(c.Flagship()).size(), 1u);
    EXPECT_EQ(c.b->Messages().size(), from);
}

struct Corvale4Case {
    float planetRange, creatureRange;
    bool kill;
    int level;
};

void PrintTo(const Corvale4Case& c, std::ostream* os) {
    *os << "planet at " << c.planetRange << ", creature at " << c.creatureRange << (c.kill ? ", killed" : "")
        << " -> level " << c.level;
}

class Corvale4Rating : public ::testing::TestWithParam<Corvale4Case> {};

TEST_P(Corvale4Rating, ByWhatWasScannedAndTheCreature) {
    const Corvale4Case& rc = GetParam();
    Cartel c("Corvale4");
    c.b->SetRange(c.Flagship(), c.At(kPlanetTeam), rc.planetRange);
    c.b->SetRange(c.Flagship(), c.At(kEnemyTeam), rc.creatureRange);
    c.b->Scan(c.Flagship(), 1);
    const int result = c.EndByTheOpponentLeaving(rc.kill ? c.b->Destroy(c.At(kEnemyTeam)) : 0);
    ASSERT_NE(result, 0);
    EXPECT_EQ(c.b->OutcomeLevel(), rc.level);
    ASSERT_EQ(c.b->EndTexts().size(), 1u);
    EXPECT_EQ(c.b->Prestige(), (std::array<int, 5>{150, 80, 20, 0, -5}));  // no bonus in this mission
    EXPECT_EQ(c.NextScript(result), rc.level <= 1 ? "Corvale5.scr" : "Corvale4.scr");
}

INSTANTIATE_TEST_SUITE_P(Corvale4, Corvale4Rating,
                         ::testing::Values(Corvale4Case{10.0f, 10.0f, true, 0},   // planet scanned, monster dead
                                           Corvale4Case{10.0f, 40.0f, true, 0},   // the creature need not be scanned
                                           Corvale4Case{10.0f, 10.0f, false, 1},  // both scanned
                                           Corvale4Case{10.0f, 40.0f, false, 2},  // the planet alone
                                           Corvale4Case{40.0f, 10.0f, true, 3},   // no planet scan: no good level
                                           Corvale4Case{40.0f, 10.0f, false, 3},
                                           Corvale4Case{40.0f, 40.0f, true, 4}),
                         [](const auto& info) {
                             const Corvale4Case& rc = info.param;
                             return std::string(rc.planetRange < 30 ? "planet" : "noplanet") +
                                    (rc.creatureRange < 30 ? "_creature" : "_nocreature") +
                                    (rc.kill ? "_kill" : "");
                         });

// "Exit Campaign" on the planet leaves the campaign, with the leaving text
// the mission otherwise never shows.
TEST(Corvale4, ExitCampaignLeavesTheCampaign) {
    Cartel c("Corvale4");
    const std::size_t from = c.b->Messages().size();
    c.b->Menu(c.At(kPlanetTeam), 20);
    EXPECT_EQ(c.ShownSince(from),
              (std::vector<std::string>{" Now leaving Vessik Campaign.... Hit ESC to end mission...  \n "}));
    EXPECT_EQ(c.NextScript(c.b->TeamLeft(kPlayerTeam)), "CorvaleExit.scr");
}

// ============================================================================
// Corvale5: the base, Zeziduver, and the newcomers while he lives.

constexpr int kZeziduverTeam = 9;

struct Corvale5Case {
    std::string name;
    bool captureBase;
    int zeziduver;    // 0: left alone, 1: destroyed, 2: captured
    int kills;        // team-6 units destroyed
    bool destroyBase;  // at the end: 4096 at once
    int level;
};

class Corvale5Rating : public ::testing::TestWithParam<Corvale5Case> {};

TEST_P(Corvale5Rating, ByTheBaseZeziduverAndTheKills) {
    const Corvale5Case& rc = GetParam();
    Cartel c("Corvale5");
    if (rc.captureBase) {
        c.b->Capture(c.At(kTeam8), kPlayerTeam);
        c.b->PlaceUnits();
        ASSERT_EQ(c.b->UnitCount(kZeziduverTeam), 1);
    }
    if (rc.zeziduver == 1) c.b->Destroy(c.At(kZeziduverTeam));
    if (rc.zeziduver == 2) c.b->Capture(c.At(kZeziduverTeam), kPlayerTeam);
    for (int i = 0; i < rc.kills; ++i) {
        c.b->Destroy(c.At(kEnemyTeam, i));
        c.b->PlaceUnits();
    }
    int result = 0;
    if (rc.destroyBase) {
        result = c.b->Destroy(c.At(kTeam8));
        EXPECT_EQ(result, RESULT_PLAYER_LEFT);
    } else {
        result = c.b->TeamLeft(kEnemyTeam);
    }
    EXPECT_EQ(c.b->OutcomeLevel(), rc.level);
    EXPECT_EQ(c.NextScript(result), rc.level <= 1 ? "Corvale6.scr" : "Corvale5.scr");
}

INSTANTIATE_TEST_SUITE_P(
    Corvale5, Corvale5Rating,
    ::testing::Values(Corvale5Case{"BaseAndZeziduverDestroyed", true, 1, 0, false, 0},
                      Corvale5Case{"BaseAndZeziduverCaptured", true, 2, 0, false, 1},
                      Corvale5Case{"BaseAlone", true, 0, 3, false, 1},
                      Corvale5Case{"BaseCapturedThenDestroyed", true, 1, 1, true, 4},
                      Corvale5Case{"SixKills", false, 0, 6, false, 2},
                      Corvale5Case{"FiveKillsThenTheBaseDestroyed", false, 0, 5, true, 3},
                      Corvale5Case{"TwoKills", false, 0, 2, false, 3},
                      Corvale5Case{"OneKill", false, 0, 1, false, 4}),
    [](const auto& info) { return info.param.name; });

// Every kill after the sixth brings one O-PR1 at marker 15, captures too,
// until Zeziduver's ship is destroyed.
TEST(Corvale5, NewcomersUntilZeziduverIsDestroyed) {
    Cartel c("Corvale5");
    c.b->Capture(c.At(kTeam8), kPlayerTeam);  // Zeziduver and three escorts: ten on team 6
    c.b->PlaceUnits();
    ASSERT_EQ(c.b->UnitCount(kEnemyTeam), 10);
    for (int i = 0; i < 6; ++i) c.b->Destroy(c.At(kEnemyTeam, i));
    c.b->PlaceUnits();
    EXPECT_EQ(c.b->UnitCount(kEnemyTeam), 10);
    c.b->Capture(c.At(kEnemyTeam, 6), kPlayerTeam);  // the seventh kill
    c.b->PlaceUnits();
    ASSERT_EQ(c.b->UnitCount(kEnemyTeam), 11);
    EXPECT_EQ(c.b->Unit(kEnemyTeam, 10).classCode, "O-PR1");
    EXPECT_EQ(c.b->Unit(kEnemyTeam, 10).marker, 15);
    c.b->Destroy(c.At(kEnemyTeam, 7));
    c.b->PlaceUnits();
    EXPECT_EQ(c.b->UnitCount(kEnemyTeam), 12);
    c.b->Destroy(c.At(kZeziduverTeam));
    c.b->Destroy(c.At(kEnemyTeam, 8));
    c.b->PlaceUnits();
    EXPECT_EQ(c.b->UnitCount(kEnemyTeam), 12);
}

// The base warns above 80 percent damage, a fraction above too.
TEST(Corvale5, TheBaseWarnsAboveEightyPercent) {
    for (const auto& [damage, warned] : {std::pair{80.0f, false}, std::pair{80.5f, true}, std::pair{95.0f, true}}) {
        Cartel c("Corvale5");
        c.b->SetCondition(c.At(kTeam8), damage);
        const std::size_t from = c.b->Messages().size();
        c.b->Event(EV_HIT, c.At(kTeam8), kTeam8);
        EXPECT_EQ(c.ShownSinceStartsWith(from, "Sir, the base station has taken major damage"), warned) << damage;
        if (warned) {
            EXPECT_EQ(c.b->Messages().back().kind, MSG_ALARM);
        }
    }
}

// ============================================================================
// Corvale6: losses rate the defence; a pirate destroyed early is replaced,
// and the thirteenth kill brings the support ships once.

// Destroys team-6 units, the newest last, until `kills` were destroyed.
void DestroyPirates(Cartel& c, int kills) {
    for (int i = 0; kills > 0; ++i, --kills) {
        c.b->Destroy(c.At(kEnemyTeam, i));
        c.b->PlaceUnits();
    }
}

// The second fleet (story step 2) first, so that team 6 outlasts the
// counting: ten pirates.
void BringTheSecondFleet(Cartel& c) {
    for (int step = 0; step <= 2; ++step) c.b->Timer();
    c.b->PlaceUnits();
    ASSERT_EQ(c.b->UnitCount(kEnemyTeam), 10);
}

TEST(Corvale6, PiratesAreReplacedUntilTheEighthKillAndTheSupportShipsComeOnce) {
    Cartel c("Corvale6");
    BringTheSecondFleet(c);
    DestroyPirates(c, 7);  // kills 1 to 7: each replaced
    EXPECT_EQ(c.b->UnitCount(kEnemyTeam), 17);
    for (int i = 7; i < 12; ++i) c.b->Destroy(c.At(kEnemyTeam, i));  // kills 8 to 12: none
    c.b->PlaceUnits();
    EXPECT_EQ(c.b->UnitCount(kEnemyTeam), 17);
    EXPECT_EQ(c.b->UnitCount(kPlayerTeam), 6);  // the station and the platforms
    c.b->Destroy(c.At(kEnemyTeam, 12));  // the thirteenth kill
    c.b->PlaceUnits();
    ASSERT_EQ(c.b->UnitCount(kPlayerTeam), 12);
    EXPECT_EQ(c.b->Unit(kPlayerTeam, 6).classCode, "O-BR1");
    EXPECT_EQ(c.b->Sounds().back(), 119);
    c.b->Destroy(c.At(kEnemyTeam, 13));
    c.b->PlaceUnits();
    EXPECT_EQ(c.b->UnitCount(kPlayerTeam), 12);  // once
}

struct LossCase {
    int losses;
    int level;
};

class Corvale6Rating : public ::testing::TestWithParam<LossCase> {};

// Losses of any unit of the player's team count: the platforms, then the
// support ships once they came.
TEST_P(Corvale6Rating, ByTheLosses) {
    Cartel c("Corvale6");
    if (GetParam().losses > 5) {
        BringTheSecondFleet(c);
        DestroyPirates(c, 13);
        ASSERT_EQ(c.b->UnitCount(kPlayerTeam), 12);
    }
    for (int i = 1; i <= GetParam().losses; ++i) c.b->Destroy(c.At(kPlayerTeam, i));
    const int result = c.b->TeamLeft(kEnemyTeam);
    EXPECT_EQ(c.b->OutcomeLevel(), GetParam().level) << GetParam().losses;
    EXPECT_EQ(c.NextScript(result), GetParam().level <= 1 ? "Corvale7.scr" : "Corvale6.scr");
}

INSTANTIATE_TEST_SUITE_P(Corvale6, Corvale6Rating,
                         ::testing::Values(LossCase{0, 0}, LossCase{4, 0}, LossCase{5, 1}, LossCase{6, 1},
                                           LossCase{7, 2}, LossCase{8, 2}, LossCase{9, 3}, LossCase{11, 3}),
                         [](const auto& info) { return "losses" + std::to_string(info.param.losses); });

// The station is known by what it is, not by the handle the host gave it
// (1001 here): its loss ends the battle at once, level 4, whatever else.
TEST(Corvale6, TheStationLostEndsTheBattleAtLevelFour) {
    Cartel c("Corvale6");
    ASSERT_NE(c.Flagship(), 1);
    EXPECT_EQ(c.b->Destroy(c.At(kPlayerTeam, 1)), 0);  // a platform: the battle goes on
    EXPECT_EQ(c.b->Destroy(c.Flagship()), RESULT_PLAYER_LEFT);
    EXPECT_EQ(c.b->OutcomeLevel(), 4);
    EXPECT_EQ(c.b->EndTexts().front().rfind("Devastating Defeat!", 0), 0u);
}

// ============================================================================
// Corvale7: the councils, the truce, the devices and the wormhole.

constexpr int kDunmarr = 7, kZibbor = 8, kGlobarin = 9, kRaiders = 10, kAsteroid = 11;

// The story's timer, fired n times.
void Tick(Cartel& c, int n) {
    for (int i = 0; i < n; ++i) c.b->Timer();
}

// Every council won over from within range, and the story to step 9.
void WinTheCouncils(Cartel& c) {
    c.b->SetRange(5.0f);
    c.b->Menu(c.At(kEnemyTeam), 25);  // the Quaveli asked nicely
    c.b->Menu(c.At(kDunmarr), 32);    // the Chittrak's truce refused: answered all the same
    c.b->Menu(c.At(kZibbor), 35);     // the Zibbor asked nicely
    Tick(c, 10);                      // steps 0 to 9: the raiders
    c.b->PlaceUnits();
}

// The declogger fired at the asteroid from within 25, and the Deduder's
// arrival in the wormhole.
void EnterTheWormhole(Cartel& c) {
    c.b->SetRange(c.Flagship(), c.At(kAsteroid), 20.0f);
    c.b->Menu(c.At(kAsteroid), 42);
    ASSERT_EQ(c.b->Requests(REQ_MOVE_TO).size(), 1u);
    c.b->Event(EV_ARRIVED, c.Flagship(), kPlayerTeam);
    c.b->PlaceUnits();
}

TEST(Corvale7, TheCouncilsListenOnlyFromWithinTen) {
    for (const auto& [range, answered] : {std::pair{10.0f, false}, std::pair{9.5f, true}}) {
        Cartel c("Corvale7");
        c.b->SetRange(range);
        const std::size_t from = c.b->Messages().size();
        c.b->Menu(c.At(kZibbor), 33);
        const std::vector<std::string> shown = c.ShownSince(from);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(StartsWith(shown.front(), "Zibbor Council, Greetings!"), answered) << range;
        EXPECT_EQ(c.Slot(c.At(kZibbor), 1), answered ? 35 : 33);  // the next item, or the same again
        EXPECT_EQ(c.b->Sounds().front(), kAck);                     // first, in range or not
    }
}

// Step 8 waits for the Quaveli and Zibbor won over and the Chittrak's
// truce answered; a threat after asking nicely undoes it.
TEST(Corvale7, TheStoryWaitsForTheCouncils) {
    Cartel c("Corvale7");
    c.b->SetRange(5.0f);
    c.b->Menu(c.At(kEnemyTeam), 25);
    c.b->Menu(c.At(kZibbor), 35);
    Tick(c, 12);  // steps 0 to 8, then step 8 three more times
    EXPECT_EQ(c.b->UnitCount(kRaiders), 0);
    c.b->Menu(c.At(kDunmarr), 31);  // the truce accepted
    c.b->Menu(c.At(kZibbor), 36);   // the Zibbor threatened: no longer won
    Tick(c, 2);
    EXPECT_EQ(c.b->UnitCount(kRaiders), 0);
    c.b->Menu(c.At(kZibbor), 35);
    Tick(c, 2);  // step 8 passes, step 9 brings the raiders
    c.b->PlaceUnits();
    EXPECT_EQ(c.b->UnitCount(kRaiders), 7);
}

// Dunmarr's mean damage above 10 (fractions count) offers the truce at each
// hit on a planet until it is answered.
TEST(Corvale7, TheTruceOfferFollowsDunmarrsMeanDamage) {
    Cartel c("Corvale7");
    const auto offers = [&] { return c.b->Requests(REQ_MENU_ITEM).size(); };
    c.b->SetCondition(c.At(kDunmarr), 10.0f);
    std::size_t before = offers();
    c.b->Event(EV_HIT, c.At(kZibbor), kZibbor);
    EXPECT_EQ(offers(), before);
    c.b->SetCondition(c.At(kDunmarr), 10.5f);
    c.b->Event(EV_HIT, c.At(kZibbor), kZibbor);
    EXPECT_EQ(c.Slot(c.At(kDunmarr), 1), 31);
    EXPECT_EQ(c.Slot(c.At(kDunmarr), 2), 32);
    EXPECT_EQ(c.b->Sounds().back(), 367);
    c.b->SetRange(5.0f);
    c.b->Menu(c.At(kDunmarr), 31);
    before = offers();
    c.b->Event(EV_HIT, c.At(kDunmarr), kDunmarr);
    EXPECT_EQ(offers(), before);
}

// The declogger: out of range (25 and beyond) it stays charged and is
// offered again; in range it is spent, ordering the Deduder into the
// wormhole, and chosen again it says so.
TEST(Corvale7, TheDecloggerWorksOnceAndOnlyWithinTwentyFive) {
    Cartel c("Corvale7");
    c.b->SetRange(c.Flagship(), c.At(kAsteroid), 25.0f);
    c.b->Menu(c.At(kAsteroid), 42);
    EXPECT_EQ(c.b->Messages().back().text, "We are out of the device's range, sir! (25K maximum range)");
    EXPECT_EQ(c.b->Sounds().back(), kRefused);
    EXPECT_EQ(c.Slot(c.At(kAsteroid), 1), 42);
    EXPECT_TRUE(c.Attributes(c.At(kAsteroid)).empty());
    c.b->SetRange(c.Flagship(), c.At(kAsteroid), 24.5f);
    c.b->Menu(c.At(kAsteroid), 42);
    EXPECT_EQ(c.Attributes(c.At(kAsteroid)),
              (std::vector<std::pair<int, float>>{{ATTR_29, 100.0f}, {ATTR_DAMAGE, 5000.0f}}));
    const std::vector<host::Request> moves = c.b->Requests(REQ_MOVE_TO);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].unit, c.Flagship());
    EXPECT_EQ(moves[0].value, 1.0f);
    c.b->Menu(c.At(kAsteroid), 42);
    EXPECT_EQ(c.b->Messages().back().text, "We have already used our declogging device, sir!");
}

// The detonator fired at the asteroid destroys it for good; chosen again
// it is used up.
TEST(Corvale7, TheDetonatorOnTheAsteroidClosesTheWormhole) {
    Cartel c("Corvale7");
    c.b->SetRange(c.Flagship(), c.At(kAsteroid), 10.0f);
    const std::size_t from = c.b->Messages().size();
    c.b->Menu(c.At(kAsteroid), 43);
    EXPECT_TRUE(c.ShownSinceStartsWith(from, "Quantum Detonator Activated, [PLAYER_RANK]!  The wormhole has completely"));
    c.b->Menu(c.At(kAsteroid), 43);
    EXPECT_EQ(c.b->Messages().back().text, "We have already used our quantum detonator, sir!");
}

struct Corvale7Case {
    std::string name;
    std::function<int(Cartel&)> play;  // the end result
    int level;
    std::string next;
};

class Corvale7Stages : public ::testing::TestWithParam<Corvale7Case> {};

TEST_P(Corvale7Stages, TheLevelCountsTheStagesReached) {
    Cartel c("Corvale7");
    const int result = GetParam().play(c);
    ASSERT_NE(result, 0);
    EXPECT_EQ(c.b->OutcomeLevel(), GetParam().level);
    EXPECT_EQ(c.NextScript(result), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(
    Corvale7, Corvale7Stages,
    ::testing::Values(
        Corvale7Case{"NothingDone", [](Cartel& c) { return c.b->TeamLeft(kEnemyTeam); }, 4, "Corvale7.scr"},
        Corvale7Case{"ARaiderCaptured",
                     [](Cartel& c) {
                         WinTheCouncils(c);
                         c.b->Capture(c.At(kRaiders, 3), kPlayerTeam);
                         return c.b->TeamLeft(kEnemyTeam);
                     },
                     3, "Corvale7.scr"},
        Corvale7Case{"Peace",
                     [](Cartel& c) {
                         WinTheCouncils(c);
                         c.b->Capture(c.At(kRaiders), kPlayerTeam);
                         for (const auto& [team, label] : {std::pair{kEnemyTeam, 39}, std::pair{kDunmarr, 40},
                                                           std::pair{kZibbor, 41}})
                             c.b->Menu(c.At(team), label);
                         Tick(c, 2);  // steps 10 and 11
                         return c.b->TeamLeft(kEnemyTeam);
                     },
                     2, "Corvale7.scr"},
        Corvale7Case{"InTheWormhole",
                     [](Cartel& c) {
                         EnterTheWormhole(c);
                         return c.b->TeamLeft(kEnemyTeam);
                     },
                     1, "Corvale8.scr"},
        Corvale7Case{"TheGlobarinPlanetDestroyed",
                     [](Cartel& c) {
                         EnterTheWormhole(c);
                         c.b->Destroy(c.At(kGlobarin));  // the story to step 25 in 15 s
                         Tick(c, 1);
                         return c.b->TeamLeft(kEnemyTeam);
                     },
                     0, "Corvale8.scr"},
        Corvale7Case{"SelfDestructEndsItAtOnce",
                     [](Cartel& c) {
                         EnterTheWormhole(c);
                         return c.b->Menu(c.At(kGlobarin), 22);
                     },
                     1, "Corvale8.scr"},  // rated as it stands: won beats exit
        Corvale7Case{"SelfDestructBeforeAnything",
                     [](Cartel& c) { return c.b->Menu(c.At(kEnemyTeam), 22); }, 4, "CorvaleExit.scr"}),
    [](const auto& info) { return info.param.name; });

// The entry: the three planets removed, the Globarin planet and twelve
// fighters created, the map drawn round the wormhole's cell.
TEST(Corvale7, TheWormholeEntryRedrawsTheMap) {
    Cartel c("Corvale7");
    EnterTheWormhole(c);
    for (const int team : {kEnemyTeam, kDunmarr, kZibbor})
        EXPECT_EQ(c.Attributes(c.At(team)), (std::vector<std::pair<int, float>>{{ATTR_29, 100.0f}, {ATTR_DAMAGE, 5000.0f}}));
    EXPECT_EQ(c.b->UnitCount(kGlobarin), 1);
    EXPECT_EQ(c.b->UnitCount(12), 12);
    std::vector<int> cells;
    for (const host::Request& r : c.b->Requests(REQ_SET_MAP_CELL)) cells.push_back(r.first);
    EXPECT_EQ(cells, (std::vector<int>{'E', 'B', 'b', 'D', 'd', 'D', 'd', 'B', 'b'}));
}

// ============================================================================
// CorvaleCoda, the side mission: the host's own ships rescue two officers
// while enemy groups, bought within a budget that grows with the kills,
// keep coming.

constexpr int kDazoze1 = 7, kDazoze2 = 8;
constexpr int kBeamHer = 11, kBeamHim = 13;

// A battle of CorvaleCoda with the host's setup ships, whose first host id
// is 40 (so the groups' preset, the player's highest host id, stands
// apart from the table's 7). The setup's one pick is answered first; then
// `draws` answer the groups' draws of 0..2, and the seeded source the rest.
struct Coda : Cartel {
    explicit Coda(int difficulty = 1, std::vector<int> draws = {}, int ships = 1)
        : Cartel("CorvaleCoda", difficulty, [&](host::Battle& battle) {
              for (int i = 0; i < ships; ++i) battle.AddSetupUnit("F-CA");
              battle.SetNextHostId(40);
              draws.insert(draws.begin(), 100);
              battle.QueueRandom(draws);
          }) {}

    // The newest enemy.
    HostHandle LastEnemy() const { return At(kEnemyTeam, b->UnitCount(kEnemyTeam) - 1); }

    // Destroys the newest enemy and places what its loss brought.
    void KillOne() {
        b->Destroy(LastEnemy());
        b->PlaceUnits();
    }
    // Beams an officer up from right beside the planet.
    void Rescue(int planet, int label) {
        b->SetRange(Flagship(), At(planet), 1.0f);
        b->Menu(At(planet), label);
    }
    // The group draws made so far (the random callback asked for 0..2).
    int GroupDraws() const {
        int n = 0;
        for (const host::Draw& d : b->Draws()) n += d.low == 0 && d.high == 2 ? 1 : 0;
        return n;
    }
};

// The group of wave 0 by difficulty and draw: its size, budget (B = 75),
// markers and preset. Difficulty 0 draws nothing; one outside 0..2 buys
// nothing at all.
struct GroupCase {
    int difficulty;
    int draw;  // -1: none
    std::vector<int> markers;  // one per unit of the group
    int budget;
    int preset;
};

void PrintTo(const GroupCase& c, std::ostream* os) { *os << "difficulty " << c.difficulty << ", draw " << c.draw; }

class CodaGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(CodaGroups, ByDifficultyAndDraw) {
    const GroupCase& gc = GetParam();
    Coda c(gc.difficulty, gc.draw >= 0 ? std::vector<int>{gc.draw} : std::vector<int>{});
    EXPECT_EQ(c.GroupDraws(), gc.draw >= 0 ? 1 : 0);
    ASSERT_EQ(c.b->UnitCount(kEnemyTeam), static_cast<int>(gc.markers.size()));
    for (int i = 0; i < c.b->UnitCount(kEnemyTeam); ++i) {
        const host::UnitRecord& u = c.b->Unit(kEnemyTeam, i);
        EXPECT_FALSE(u.hasClassCode) << i;
        EXPECT_EQ(u.marker, gc.markers[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(u.budget, gc.budget) << i;
        EXPECT_EQ(u.presetPoints, gc.preset) << i;
        EXPECT_EQ(u.param, 50) << i;
    }
    // The planets come with wave 0 whatever the difficulty.
    EXPECT_EQ(c.b->Unit(kDazoze1, 0).classCode, "PL1");
    EXPECT_EQ(c.b->Unit(kDazoze2, 0).classCode, "PL3");
}

INSTANTIATE_TEST_SUITE_P(CorvaleCoda, CodaGroups,
                         ::testing::Values(GroupCase{0, -1, {15}, 75, 40}, GroupCase{1, 0, {15}, 125, 40},
                                           GroupCase{1, 1, {19, 20}, 75, 40}, GroupCase{1, 2, {18}, 100, 40},
                                           GroupCase{2, 0, {15}, 125, 40}, GroupCase{2, 1, {18, 19}, 100, 40},
                                           GroupCase{2, 2, {19}, 140, 7}, GroupCase{3, -1, {}, 0, 0}),
                         [](const auto& info) {
                             return "difficulty" + std::to_string(info.param.difficulty) + "_draw" +
                                    (info.param.draw >= 0 ? std::to_string(info.param.draw) : std::string("none"));
                         });

// Every kill raises the budget by 5 while it is below 135 and buys the next
// group with it; the twelfth kill reaches 135, later ones leave it there. A
// capture brings no group and no rise.
TEST(CorvaleCoda, TheBudgetGrowsWithTheKillsUpTo135) {
    Coda c(0);
    std::vector<int> budgets{c.b->Unit(kEnemyTeam, 0).budget};
    for (int kill = 1; kill <= 14; ++kill) {
        c.KillOne();
        budgets.push_back(c.b->Unit(kEnemyTeam, c.b->UnitCount(kEnemyTeam) - 1).budget);
    }
    EXPECT_EQ(budgets, (std::vector<int>{75, 80, 85, 90, 95, 100, 105, 110, 115, 120, 125, 130, 135, 135, 135}));
    const int units = c.b->UnitCount(kEnemyTeam);
    c.b->Timer();  // step 0: no group
    c.b->Capture(c.LastEnemy(), kPlayerTeam);
    c.b->PlaceUnits();
    EXPECT_EQ(c.b->UnitCount(kEnemyTeam), units);
}

// No group is bought, and nothing is drawn for it, while team 6 has 14 or
// more active units; at 13 a pair still comes, making 15.
TEST(CorvaleCoda, NoGroupBeyondThirteenActiveEnemies) {
    std::vector<int> draws(40, 1);  // a pair at every draw but the first
    draws[0] = 2;
    Coda c(1, draws);
    ASSERT_EQ(c.b->UnitCount(kEnemyTeam), 1);
    // The story brings a group at steps 2, 5, 8, 11 and 14.
    for (int fired = 0; fired < 45 && c.b->UnitCount(kEnemyTeam) < 15; ++fired) {
        c.b->Timer();
        c.b->PlaceUnits();
    }
    ASSERT_EQ(c.b->UnitCount(kEnemyTeam), 15);  // 1 + 7 pairs: the last came at 13
    const int drawn = c.GroupDraws();
    for (int fired = 0; fired < 15; ++fired) c.b->Timer();  // five more waves are due
    c.b->PlaceUnits();
    EXPECT_EQ(c.b->UnitCount(kEnemyTeam), 15);
    EXPECT_EQ(c.GroupDraws(), drawn);
    // A kill leaves 14 active: no group. The next leaves 13: a pair.
    c.b->Destroy(c.At(kEnemyTeam, 0));
    c.b->PlaceUnits();
    EXPECT_EQ(c.b->UnitCount(kEnemyTeam), 15);
    c.b->Destroy(c.At(kEnemyTeam, 1));
    c.b->PlaceUnits();
    EXPECT_EQ(c.b->UnitCount(kEnemyTeam), 17);
    EXPECT_EQ(c.GroupDraws(), drawn + 1);
}

// The transporters answer by the range from the flagship to the planet: 5
// and less beams the officer up into the flagship's slot (1 for Zenthari,
// 2 for Dorran) at level 5; beyond it the planet offers the item again.
struct RescueCase {
    int planet;
    int label;
    float range;
    bool aboard;
    int slot;
    std::string officer;
    std::string aboardText;
};

void PrintTo(const RescueCase& c, std::ostream* os) { *os << "label " << c.label << " at " << c.range; }

class CodaRescue : public ::testing::TestWithParam<RescueCase> {};

TEST_P(CodaRescue, WithinFiveOfThePlanet) {
    const RescueCase& rc = GetParam();
    Coda c;
    const HostHandle planet = c.At(rc.planet);
    c.b->SetRange(c.Flagship(), planet, rc.range);
    const std::size_t shown = c.b->Messages().size();
    const std::size_t offers = c.b->Requests(REQ_MENU_ITEM).size();
    c.b->Menu(planet, rc.label);
    ASSERT_EQ(c.b->Messages().size(), shown + 1);
    const std::string& text = c.b->Messages().back().text;
    std::vector<std::pair<int, int>> officers;  // (slot, level or name mark) on the flagship
    std::vector<std::string> names;
    for (const host::Request& r : c.b->Requests(REQ_OFFICER)) {
        EXPECT_EQ(r.unit, c.Flagship());
        officers.emplace_back(r.first, r.second);
        if (!r.text.empty()) names.push_back(r.text);
    }
    if (rc.aboard) {
        EXPECT_EQ(text, rc.aboardText);
        EXPECT_EQ(c.b->Sounds().back(), kBeamed);
        ASSERT_EQ(officers.size(), 2u);
        EXPECT_EQ(officers[0].first, rc.slot);
        EXPECT_EQ(officers[1], std::make_pair(rc.slot, 5));
        EXPECT_EQ(names, std::vector<std::string>{rc.officer});
        EXPECT_EQ(c.b->Requests(REQ_MENU_ITEM).size(), offers);
    } else {
        EXPECT_TRUE(StartsWith(text, "Captain, we are too far away to use the transporters")) << text;
        EXPECT_EQ(c.b->Sounds().back(), kRefused);
        EXPECT_TRUE(officers.empty());
        EXPECT_EQ(c.Slot(planet, 2), rc.label);
        EXPECT_EQ(c.b->Requests(REQ_MENU_ITEM).size(), offers + 1);
    }
}

namespace coda {
const std::string kZenthariAboard =
    "\n Captian, Legendary Engineer Zenthari is aboard.  She has assumed Engineering duties aboard the ship.. \n";
const std::string kDorranAboard =
    "\n Captian, Legendary Science Officer Dorran is aboard.  He has assumed the weapons console duties aboard the "
    "ship.. \n";
}  // namespace coda

INSTANTIATE_TEST_SUITE_P(
    CorvaleCoda, CodaRescue,
    ::testing::Values(RescueCase{kDazoze1, kBeamHer, 5.0f, true, 1, " Zenthari ", coda::kZenthariAboard},
                      RescueCase{kDazoze1, kBeamHer, 5.01f, false, 1, "", ""},
                      RescueCase{kDazoze2, kBeamHim, 5.0f, true, 2, " Dorran ", coda::kDorranAboard},
                      RescueCase{kDazoze2, kBeamHim, 5.01f, false, 2, "", ""}),
    [](const auto& info) {
        return std::string(info.param.label == kBeamHer ? "Zenthari" : "Dorran") + (info.param.aboard ? "_at5" : "_beyond5");
    });

// The rating: both officers aboard, the kills decide between levels 0, 1
// and 2 (four, one to three, none); anyone left behind is level 3 whatever
// the kills, with the texts of those left (Dorran's first). After the
// level's text, the capture text; prestige with 25 a kill and 50 a capture.
struct CodaRatingCase {
    bool zenthari, dorran;
    int destroyed, captured;
    int level;
    std::vector<std::string> endTexts;  // how each begins
    int prestige0;
};

void PrintTo(const CodaRatingCase& c, std::ostream* os) {
    *os << (c.zenthari ? "Zenthari " : "") << (c.dorran ? "Dorran " : "") << c.destroyed << " destroyed, "
        << c.captured << " captured";
}

class CodaRating : public ::testing::TestWithParam<CodaRatingCase> {};

TEST_P(CodaRating, ByTheRescuesAndTheKills) {
    const CodaRatingCase& rc = GetParam();
    Coda c;
    if (rc.zenthari) c.Rescue(kDazoze1, kBeamHer);
    if (rc.dorran) c.Rescue(kDazoze2, kBeamHim);
    for (int i = 0; i < rc.destroyed; ++i) c.KillOne();
    int result = 0;
    for (int i = 0; i < rc.captured; ++i) result = c.b->Capture(c.LastEnemy(), kPlayerTeam);
    if (result == 0) result = c.b->TeamLeft(kEnemyTeam);
    ASSERT_NE(result, 0);
    EXPECT_EQ(c.b->OutcomeLevel(), rc.level);
    const std::vector<std::string> texts = c.b->EndTexts();
    ASSERT_EQ(texts.size(), rc.endTexts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_TRUE(StartsWith(texts[i], rc.endTexts[i])) << texts[i];
    const int p0 = rc.prestige0;
    EXPECT_EQ(c.b->Prestige(), (std::array<int, 5>{p0, p0 - 70, p0 - 130, 0, -5}));
}

namespace coda {
const std::string kZenthariHome = "You managed to rescue Legendary Engineer Zenthari";
const std::string kDorranHome = "You managed to rescue Legendary Science Officer Dorran";
const std::string kZenthariLeft = "You left Legendary Engineer Zenthari";
const std::string kDorranLeft = "You left Legendary Science Officer Dorran";
const std::string kCaptured = " \nCongratulations - You CAPTURED them!  (50 BPV BONUS!) \n";
}  // namespace coda

INSTANTIATE_TEST_SUITE_P(
    CorvaleCoda, CodaRating,
    ::testing::Values(
        CodaRatingCase{true, true, 0, 0, 2, {coda::kZenthariHome, coda::kDorranHome, "Minor Victory"}, 150},
        CodaRatingCase{true, true, 1, 0, 1, {coda::kZenthariHome, coda::kDorranHome, "Victory!"}, 175},
        CodaRatingCase{true, true, 3, 0, 1, {coda::kZenthariHome, coda::kDorranHome, "Victory!"}, 225},
        CodaRatingCase{true, true, 4, 0, 0, {coda::kZenthariHome, coda::kDorranHome, "Astounding Victory!"}, 250},
        CodaRatingCase{true, true, 3, 1, 0,
                       {coda::kZenthariHome, coda::kDorranHome, "Astounding Victory!", coda::kCaptured}, 275},
        CodaRatingCase{true, false, 5, 0, 3, {coda::kDorranLeft, "Defeat \n"}, 275},
        CodaRatingCase{false, true, 0, 0, 3, {coda::kZenthariLeft, "Defeat \n"}, 150},
        CodaRatingCase{false, false, 4, 0, 3, {coda::kDorranLeft, coda::kZenthariLeft, "Defeat \n"}, 250}),
    [](const auto& info) {
        const CodaRatingCase& rc = info.param;
        return std::string(rc.zenthari ? "Z" : "") + (rc.dorran ? "D" : "") + "_" + std::to_string(rc.destroyed) +
               "destroyed_" + std::to_string(rc.captured) + "captured";
    });

// Whatever the end, the next script is "CorvaleSkip.scr": a won battle, a
// lost one, the player leaving (level 4 from the framework, without a
// rating, even with both officers aboard), the player's ship destroyed
// (not rated), and a Finish before any end.
struct CodaEnding {
    std::string name;
    std::function<int(Coda&)> end;
    int level;
};

void PrintTo(const CodaEnding& e, std::ostream* os) { *os << e.name; }

class CodaNext : public ::testing::TestWithParam<CodaEnding> {};

TEST_P(CodaNext, IsAlwaysTheJumpAheadScript) {
    Coda c;
    const int result = GetParam().end(c);
    EXPECT_EQ(c.b->OutcomeLevel(), GetParam().level);
    c.b->Finish(result);
    EXPECT_EQ(c.b->NextScript(), "CorvaleSkip.scr");
    EXPECT_EQ(c.b->Requests(REQ_NEXT_SCRIPT).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    CorvaleCoda, CodaNext,
    ::testing::Values(CodaEnding{"Won",
                                 [](Coda& c) {
                                     c.Rescue(kDazoze1, kBeamHer);
                                     c.Rescue(kDazoze2, kBeamHim);
                                     int result = 0;  // every enemy captured: no group comes
                                     for (int i = 0; i < c.b->UnitCount(kEnemyTeam); ++i)
                                         result = c.b->Capture(c.At(kEnemyTeam, i), kPlayerTeam);
                                     return result;
                                 },
                                 1},
                      CodaEnding{"Lost", [](Coda& c) { return c.b->TeamLeft(kEnemyTeam); }, 3},
                      CodaEnding{"PlayerLeftAfterBothRescues",
                                 [](Coda& c) {
                                     c.Rescue(kDazoze1, kBeamHer);
                                     c.Rescue(kDazoze2, kBeamHim);
                                     return c.b->TeamLeft(kPlayerTeam);
                                 },
                                 4},
                      CodaEnding{"PlayerDestroyed", [](Coda& c) { return c.b->Destroy(c.Flagship()); }, 5},
                      CodaEnding{"NotEnded", [](Coda&) { return 0; }, 5}),
    [](const auto& info) { return info.param.name; });

// The host's setup ships are the player's (markers 1 to 3); the player's
// team and both planets take the player's race, team 6 the race picked
// from the setup's second list; the planets are hostile without the
// fighting sides' second value.
TEST(CorvaleCoda, TheHostsShipsRacesAndRelations) {
    host::Battle b(PluginPath("CorvaleCoda"));
    b.setup().playerRace = 3;
    b.setup().list2[0] = 5;
    b.setup().list2[1] = 12;
    for (const char* ship : {"F-CA", "F-DD", "F-CL"}) b.AddSetupUnit(ship);
    b.Setup();
    ASSERT_EQ(b.UnitCount(kPlayerTeam), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b.Unit(kPlayerTeam, i).marker, i + 1);
        EXPECT_EQ(b.Unit(kPlayerTeam, i).race, 3);
        EXPECT_EQ(b.Level(b.Unit(kPlayerTeam, i).handle), 10.0f);
    }
    EXPECT_EQ(b.Unit(kEnemyTeam, 0).race, 5);
    EXPECT_EQ(b.Unit(kDazoze1, 0).race, 3);
    EXPECT_EQ(b.Unit(kDazoze2, 0).race, 3);
    EXPECT_EQ(b.Relation(kPlayerTeam, kEnemyTeam), 6);
    EXPECT_EQ(b.Relation(kDazoze1, kEnemyTeam), 6);
    EXPECT_EQ(b.Relation(kEnemyTeam, kDazoze2), 6);
    EXPECT_EQ(b.Relation(kPlayerTeam, kDazoze1), 6);
    // Each pair both ways, in this order: (team, towards team, second value).
    std::vector<std::tuple<int, int, int>> sent;
    for (const host::Request& r : b.Requests(REQ_SET_RELATION)) {
        EXPECT_EQ(r.first, 6);
        sent.emplace_back(r.second, static_cast<int>(r.third), r.fourth);
    }
    const std::vector<std::tuple<int, int, int>> expected = {
        {0, 6, 3}, {6, 0, 3}, {7, 0, 0}, {0, 7, 0}, {8, 0, 0}, {0, 8, 0}, {7, 6, 0}, {6, 7, 0}, {8, 6, 0}, {6, 8, 0}};
    EXPECT_EQ(sent, expected);
}

// The deep scan, when the host reports it: on (22), off (23), and the scan
// watched again each time.
TEST(CorvaleCoda, TheDeepScanToggles) {
    Coda c;
    for (const char* expected : {"Initiating deep scan of this system now, [PLAYER_RANK] [PLAYER_NAME] ",
                                 "Terminating deep scan of this system... ",
                                 "Initiating deep scan of this system now, [PLAYER_RANK] [PLAYER_NAME] "}) {
        c.b->Scan(c.Flagship(), 1);
        EXPECT_EQ(c.b->Messages().back().text, expected);
        EXPECT_TRUE(c.b->Watches(c.Flagship(), EV_SCAN));
    }
}

}  // namespace
