// The Tarvani campaign's missions, played through their built plug-ins by
// the stand-in host. The golden transcripts hold each
// mission's paths text by text; these tests hold what differs only in data
// across the missions as tables, and what a transcript cannot reach: the
// level table at its edges, the balance of lost value at its boundaries,
// a difficulty the host should never answer, the wave's cells.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "StandInHost.h"

namespace {

constexpr int kPlayerTeam = 0;
constexpr int kEnemyTeam = 6;

std::string PluginPath(const std::string& name) { return std::string(SCR_DIR) + "/" + name + ".scr"; }

// A battle of one Tarvani mission with the host's setup ships of the
// player's team (the missions accept them).
struct Tarvani {
    explicit Tarvani(const std::string& plugin, int difficulty = 1, int ships = 1) {
        b = std::make_unique<host::Battle>(PluginPath(plugin));
        b->SetDifficulty(difficulty);
        for (int i = 0; i < ships; ++i) b->AddSetupUnit("H-CA");
    }
    void Start() { b->Setup(); }

    HostHandle At(int team, int index = 0) const { return b->Unit(team, index).handle; }
    // Destroys the first n units of team 6 still standing; the last result.
    int DestroyVorgaths(int n) {
        int result = 0;
        for (int i = 0; n > 0 && i < b->UnitCount(kEnemyTeam); ++i) {
            const host::UnitRecord& u = b->Unit(kEnemyTeam, i);
            if (destroyed_.size() <= static_cast<std::size_t>(i)) destroyed_.resize(i + 1);
            if (destroyed_[i] || u.currentTeam != kEnemyTeam) continue;
            destroyed_[i] = true;
            result = b->Destroy(u.handle);
            b->PlaceUnits();  // a wave's units, when one came
            --n;
        }
        return result;
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const host::Message& m : b->Messages()) out.push_back(m.text);
        return out;
    }

    std::unique_ptr<host::Battle> b;

private:
    std::vector<bool> destroyed_;
};

struct MissionCase {
    std::string plugin;
    std::string next;
    int vorgaths;        // team 6 at setup, difficulty 1
    int toWin;           // team 6 units to destroy, waves included
    int fixedVorgaths;   // those that do not depend on the difficulty
    int allies;          // team 7 at difficulty 1
    int fixedAllies;
    friend std::ostream& operator<<(std::ostream& o, const MissionCase& c) { return o << c.plugin; }
};

const MissionCase kMissions[] = {
    {"Tarvan1", "Tarvan2.scr", 9, 9, 3, 3, 3},
    {"Tarvan2", "Tarvan3.scr", 12, 12, 9, 0, 0},
    {"Tarvan3", "Tarvan4.scr", 9, 9, 3, 1, 0},
    {"Tarvan4", "Tarvan5.scr", 12, 15, 9, 3, 0},
    {"Tarvan5", "Tarvan6.scr", 5, 8, 5, 6, 0},
    {"Tarvan61", "Tarvan7.scr", 6, 12, 0, 1, 0},
    {"Tarvan7", "Tarvan8.scr", 12, 15, 9, 3, 0},
    {"Tarvan7Ally", "Kindred.scr", 12, 15, 8, 3, 0},
};

class Mission : public ::testing::TestWithParam<MissionCase> {};

// The next script is named whatever the outcome: won, beaten, left.
TEST_P(Mission, NamesTheNextScriptWhateverHappened) {
    const MissionCase& m = GetParam();
    {
        Tarvani t(m.plugin);
        t.Start();
        EXPECT_EQ(t.b->UnitCount(kEnemyTeam), m.vorgaths);
        EXPECT_EQ(t.b->UnitCount(7), m.allies);
        const int result = t.DestroyVorgaths(m.toWin);
        EXPECT_EQ(result, RESULT_DESTROYED);
        t.b->Finish(result);
        EXPECT_EQ(t.b->NextScript(), m.next);
    }
    {
        Tarvani t(m.plugin);
        t.Start();
        const int result = t.b->Destroy(t.At(kPlayerTeam));
        EXPECT_EQ(result, RESULT_PLAYER_DESTROYED);
        t.b->Finish(result);
        EXPECT_EQ(t.b->NextScript(), m.next);
    }
    Tarvani t(m.plugin);
    t.Start();
    const int result = t.b->TeamLeft(kPlayerTeam);
    EXPECT_EQ(result, RESULT_OPPONENT_OTHER);  // disengaging returns 8 at once
    EXPECT_EQ(t.b->OutcomeLevel(), 4);
    t.b->Finish(result);
    EXPECT_EQ(t.b->NextScript(), m.next);
}

// Every mission carries the campaign's map: its name, 40 by 40.
TEST_P(Mission, CarriesTheCampaignMap) {
    Tarvani t(GetParam().plugin);
    t.Start();
    EXPECT_EQ(t.b->MapName(), "Tarvani Campaign Map");
    const std::vector<std::string> lines = t.b->MapLines();
    ASSERT_EQ(lines.size(), 46u);
    EXPECT_EQ(lines[0], "Tarvani Campaign Map");
    EXPECT_EQ(lines[1], "// Tarvani Campaign Map");
    EXPECT_EQ(lines[2], " +____1____2____3____4____5____6____7____8+");
    EXPECT_EQ(lines[43], " +----------------------------------------+");
    EXPECT_EQ(lines[44], "      1    2    3    4    5    6    7    8");
    EXPECT_EQ(lines[45], "///");
}

// A difficulty the host should never answer: no start prestige (every
// level 0) and none of the units whose class depends on it.
TEST_P(Mission, ADifficultyOutsideTheRangeSetsNoStartPrestige) {
    Tarvani t(GetParam().plugin, 5);
    t.Start();
    EXPECT_EQ(t.b->Prestige(), (std::array<int, 5>{0, 0, 0, 0, 0}));
    EXPECT_EQ(t.b->UnitCount(kEnemyTeam), GetParam().fixedVorgaths);
    EXPECT_EQ(t.b->UnitCount(7), GetParam().fixedAllies);
}

INSTANTIATE_TEST_SUITE_P(Tarvani, Mission, ::testing::ValuesIn(kMissions),
                         [](const auto& info) { return info.param.plugin; });

// ============================================================================
// The level by kills where level 0 needs exactly nine: kills (destroyed,
// then captured), how the battle ends, the level and the end texts' heads.

struct KillCase {
    std::string plugin;
    int destroyed;
    int captured;
    int level;
    std::vector<std::string> ends;  // the start of each end text
    std::array<int, 5> prestige;
    friend std::ostream& operator<<(std::ostream& o, const KillCase& c) {
        return o << c.plugin << " " << c.destroyed << "+" << c.captured;
    }
};

class Kills : public ::testing::TestWithParam<KillCase> {};

TEST_P(Kills, RateTheLevelAndTheBonus) {
    const KillCase& k = GetParam();
    Tarvani t(k.plugin);
    t.Start();
    t.DestroyVorgaths(k.destroyed);
    for (int i = 0; i < k.captured; ++i) t.b->Capture(t.At(kEnemyTeam, t.b->UnitCount(kEnemyTeam) - 1 - i), 0);
    if (t.b->Events().empty() || t.b->Events().back().result == 0) t.b->Disable(t.At(kPlayerTeam));
    EXPECT_EQ(t.b->OutcomeLevel(), k.level);
    const std::vector<std::string> ends = t.b->EndTexts();
    ASSERT_EQ(ends.size(), k.ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i) EXPECT_EQ(ends[i].rfind(k.ends[i], 0), 0u) << ends[i];
    EXPECT_EQ(t.b->Prestige(), k.prestige);
}

// Nine kills exactly give level 0; Tarvan4's wave makes more possible, and
// ten or more give level 1. The player's ship disabled ends the battle
// (256, rated as usual) when the Vorgaths are not all gone.
INSTANTIATE_TEST_SUITE_P(
    Tarvani, Kills,
    ::testing::Values(KillCase{"Tarvan1", 9, 0, 0, {"Astounding Victory!"}, {375, 305, 245, 0, -5}},
                      KillCase{"Tarvan1", 7, 1, 1, {"Victory!", "\n\nWe have captured"}, {375, 305, 245, 0, -5}},
                      KillCase{"Tarvan1", 6, 0, 2, {"Draw "}, {300, 230, 170, 0, -5}},
                      KillCase{"Tarvan1", 5, 0, 3, {"Defeat! "}, {275, 205, 145, 0, -5}},
                      KillCase{"Tarvan3", 9, 0, 0, {"Astounding Victory!"}, {375, 305, 245, 0, -5}},
                      KillCase{"Tarvan4", 9, 0, 0, {"Astounding Victory!"}, {375, 305, 245, 0, -5}},
                      KillCase{"Tarvan4", 10, 0, 1, {"Victory!"}, {400, 330, 270, 0, -5}},
                      KillCase{"Tarvan4", 15, 0, 1, {"Victory!"}, {525, 455, 395, 0, -5}},
                      KillCase{"Tarvan5", 8, 0, 1, {"Victory!"}, {350, 280, 220, 0, -5}},
                      KillCase{"Tarvan5", 5, 1, 2, {"Draw ", "\n\nWe have captured"}, {325, 255, 195, 0, -5}},
                      KillCase{"Tarvan5", 5, 0, 3, {"Defeat! "}, {275, 205, 145, 0, -5}},
                      KillCase{"Tarvan61", 5, 0, 0, {"Astounding Victory!"}, {275, 205, 145, 0, -5}},
                      KillCase{"Tarvan61", 12, 0, 0, {"Astounding Victory!"}, {450, 380, 320, 0, -5}},
                      KillCase{"Tarvan61", 2, 1, 1, {"Victory!", "\n\nWe have captured"}, {250, 180, 120, 0, -5}},
                      KillCase{"Tarvan61", 2, 0, 2, {"Draw "}, {200, 130, 70, 0, -5}},
                      KillCase{"Tarvan61", 0, 0, 3, {"Defeat! "}, {150, 80, 20, 0, -5}},
                      KillCase{"Tarvan7", 9, 0, 0, {"Astounding Victory!"}, {375, 305, 245, 0, -5}},
                      KillCase{"Tarvan7", 10, 0, 1, {"Victory!"}, {400, 330, 270, 0, -5}},
                      KillCase{"Tarvan7Ally", 9, 0, 0, {"Astounding Victory!"}, {375, 305, 245, 0, -5}},
                      KillCase{"Tarvan7Ally", 8, 2, 1, {"Victory!", "\n\nWe have captured"}, {450, 380, 320, 0, -5}},
                      KillCase{"Tarvan7Ally", 6, 0, 2, {"Draw "}, {300, 230, 170, 0, -5}}));

// Disengaging suppresses the capture addendum: alone when the player's
// team leaves (level 4), after the level's text when the Vorgaths leave.
TEST(Tarvani, DisengagingSuppressesTheCaptureAddendum) {
    for (const int leaving : {kPlayerTeam, kEnemyTeam}) {
        Tarvani t("Tarvan1");
        t.Start();
        t.b->Capture(t.At(kEnemyTeam, 2), 0);
        EXPECT_EQ(t.b->TeamLeft(leaving), RESULT_OPPONENT_OTHER);
        const std::vector<std::string> ends = t.b->EndTexts();
        ASSERT_EQ(ends.size(), leaving == kPlayerTeam ? 1u : 2u) << leaving;
        EXPECT_EQ(ends.back().rfind("You chickened out!:", 0), 0u);
        EXPECT_EQ(t.b->Prestige()[0], 150 + 50);
    }
}

// ============================================================================
// Timers.

// The taunt cycle: steps 0 to 9 once (five restarts of 24, then 48), then
// steps 6 to 9 for ever.
TEST(Tarvani, TheTauntCycleLoopsOverItsLastFourSteps) {
    Tarvani t("Tarvan1");
    t.Start();
    const std::size_t start = t.b->Messages().size();
    for (int i = 0; i < 14; ++i) t.b->Timer();
    const std::vector<std::string> shown = t.Shown();
    const std::vector<std::string> taunts(shown.begin() + static_cast<long>(start), shown.end());
    ASSERT_EQ(taunts.size(), 14u);
    // Steps 6..9 come again, in order, after step 9.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(taunts[10 + i], taunts[6 + i]) << i;
    EXPECT_EQ(taunts[0], "VORGATH SHIP TRANSMISSION: Ah, our prey returns.  Good!");
    EXPECT_NE(taunts[9], taunts[5]);
    std::vector<int> durations;
    for (const auto& [timer, duration] : t.b->Timers()) {
        EXPECT_EQ(timer, 13);
        durations.push_back(duration);
    }
    EXPECT_EQ(durations, (std::vector<int>{20, 24, 24, 24, 24, 24, 48, 48, 48, 48, 48, 48, 48, 48, 48}));
}

// Tarvan2's countdown: eleven warnings a minute apart after the first 55
// seconds, then the posts come online and every ship of the player's team
// is blown up; the failure step repeats while the battle lasts.
TEST(Tarvan2, TheCountdownRunsOut) {
    Tarvani t("Tarvan2", 1, 2);
    t.Start();
    for (int i = 0; i < 11; ++i) EXPECT_EQ(t.b->Timer(), 0);
    EXPECT_EQ(t.Shown().back(), "Listening Posts operational in 1 minute!!");
    EXPECT_TRUE(t.b->Requests(REQ_SET_ATTRIBUTE).empty());
    t.b->Timer();
    const std::vector<std::string> shown = t.Shown();
    EXPECT_EQ(shown[shown.size() - 2], "Listening Posts coming online!  ");
    EXPECT_EQ(shown.back(), "Listening Posts are OPERATIONAL!  Mission a failure!");
    std::vector<std::pair<HostHandle, int>> blown;
    for (const host::Request& r : t.b->Requests(REQ_SET_ATTRIBUTE)) blown.emplace_back(r.unit, r.first);
    const HostHandle a = t.At(kPlayerTeam, 0), b = t.At(kPlayerTeam, 1);
    EXPECT_EQ(blown, (std::vector<std::pair<HostHandle, int>>{
                         {a, ATTR_29}, {a, ATTR_DAMAGE}, {b, ATTR_29}, {b, ATTR_DAMAGE}}));
    t.b->Timer();
    EXPECT_EQ(t.Shown().back(), "Listening Posts are OPERATIONAL!  Mission a failure!");
    EXPECT_EQ(t.b->Requests(REQ_SET_ATTRIBUTE).size(), 8u);
    std::vector<int> durations;
    for (const auto& timer : t.b->Timers()) durations.push_back(timer.second);
    EXPECT_EQ(durations.front(), 55);
    EXPECT_EQ(durations.size(), 14u);
}

// ============================================================================
// Tarvan2's rating: the value the Vorgaths lost against the value the
// player's side lost, the weaker side getting the difference to its
// credit. The Vorgaths leave, so all their 300 points count as lost; the
// player's ship is worth those 300 and `extra` more, which is the
// Vorgaths' credit, so the ratio is 300 * 100 / extra: the level changes
// at 200, 110, 91 and 30.

struct RatioCase {
    int extra;
    int level;
};

class Tarvan2Ratio : public ::testing::TestWithParam<RatioCase> {};

TEST_P(Tarvan2Ratio, ByTheBalanceOfLostValue) {
    Tarvani t("Tarvan2");
    t.b->SetPoints("K-F5", 100);
    t.b->SetPoints("K-LP", 0);
    t.b->SetPoints("H-CA", 300 + GetParam().extra);
    t.Start();
    EXPECT_EQ(t.b->TeamLeft(kEnemyTeam), RESULT_OPPONENT_OTHER);
    EXPECT_EQ(t.b->OutcomeLevel(), GetParam().level) << GetParam().extra;
    EXPECT_EQ(t.b->EndTexts().size(), 1u);  // disengaging: text 12 alone
}

INSTANTIATE_TEST_SUITE_P(Tarvan2, Tarvan2Ratio,
                         ::testing::Values(RatioCase{150, 0}, RatioCase{151, 1}, RatioCase{272, 1},
                                           RatioCase{273, 2}, RatioCase{329, 2}, RatioCase{330, 3},
                                           RatioCase{1000, 3}, RatioCase{1001, 4}),
                         [](const auto& info) { return "extra" + std::to_string(info.param.extra); });

// ============================================================================
// Tarvan4's wave: once, at the fourth destruction (a capture counts as a
// kill but only a destruction brings it), on the cells of the support
// ships' markers.

TEST(Tarvan4, TheWaveComesOnceOnTheSupportShipsCells) {
    Tarvani t("Tarvan4");
    t.Start();
    ASSERT_EQ(t.b->UnitCount(kEnemyTeam), 12);
    t.DestroyVorgaths(3);
    t.b->Capture(t.At(kEnemyTeam, 11), 0);
    EXPECT_EQ(t.b->UnitCount(kEnemyTeam), 12);  // four kills, but the fourth was a capture
    t.DestroyVorgaths(1);
    ASSERT_EQ(t.b->UnitCount(kEnemyTeam), 15);
    EXPECT_EQ(t.Shown().back(), "\n Captain!  Enemy reinforcements arriving! \n ");
    t.DestroyVorgaths(6);
    EXPECT_EQ(t.b->UnitCount(kEnemyTeam), 15);  // passing the threshold again brings nothing
    for (int i = 0; i < 3; ++i) {
        const host::UnitRecord& wave = t.b->Unit(kEnemyTeam, 12 + i);
        const host::UnitRecord& start = t.b->Unit(kEnemyTeam, 9 + i);
        EXPECT_EQ(wave.marker, start.marker);
        EXPECT_EQ(std::make_pair(wave.placedColumn, wave.placedRow),
                  std::make_pair(start.placedColumn, start.placedRow));
    }
}

// ============================================================================
// Tarvan5: the Felisks on team 8 fight beside the Vorgaths, but their
// losses count nowhere, destroyed or captured.

TEST(Tarvan5, FeliskLossesNeverCount) {
    constexpr int kFelisks = 8;
    Tarvani t("Tarvan5");
    t.Start();
    ASSERT_EQ(t.b->UnitCount(kFelisks), 4);
    const std::size_t shown = t.b->Messages().size();
    for (int i = 0; i < 3; ++i) t.b->Destroy(t.At(kFelisks, i));
    t.b->Capture(t.At(kFelisks, 3), kPlayerTeam);
    EXPECT_EQ(t.b->Messages().size(), shown);  // no kill or capture message
    EXPECT_EQ(t.b->UnitCount(kEnemyTeam), 5);  // and no wave
    t.b->Disable(t.At(kPlayerTeam));
    EXPECT_EQ(t.b->OutcomeLevel(), 3);
    EXPECT_EQ(t.b->EndTexts().size(), 1u);  // no capture addendum either
    EXPECT_EQ(t.b->Prestige(), (std::array<int, 5>{150, 80, 20, 0, -5}));
}

// ============================================================================
// Tarvan6: the Velt ship to protect, the wave at the first destruction,
// the early end, and the branch to the bonus mission.

struct VeltCase {
    std::string name;
    bool veltLost;
    int destroyed;
    int captured;
    int level;
    std::string next;
};

class Tarvan6Branch : public ::testing::TestWithParam<VeltCase> {};

TEST_P(Tarvan6Branch, ByTheVeltShipAndTheKills) {
    const VeltCase& c = GetParam();
    Tarvani t("Tarvan6");
    t.Start();
    if (c.veltLost) {
        t.b->Destroy(t.At(7));
        EXPECT_EQ(t.b->Messages().back().text, "Captain, the Velt ship has been destroyed....");
        EXPECT_EQ(t.b->Messages().back().kind, MSG_NOTICE);
    }
    for (int i = 0; i < c.captured; ++i) t.b->Capture(t.At(kEnemyTeam, i), kPlayerTeam);
    int result = t.DestroyVorgaths(c.destroyed);
    // Five kills with the Velt ship alive end the battle at once (8).
    const bool early = !c.veltLost && c.destroyed + c.captured == 5 && c.destroyed > 0;
    if (early) {
        EXPECT_EQ(result, RESULT_OPPONENT_OTHER);
    }
    if (result == 0) result = t.b->Disable(t.At(kPlayerTeam));
    EXPECT_EQ(t.b->OutcomeLevel(), c.level);
    t.b->Finish(result);
    EXPECT_EQ(t.b->NextScript(), c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Tarvan6, Tarvan6Branch,
    ::testing::Values(VeltCase{"FiveKillsVeltAlive", false, 5, 0, 0, "Tarvan61.scr"},
                      VeltCase{"FourKillsVeltAlive", false, 4, 0, 1, "Tarvan61.scr"},
                      VeltCase{"ThreeKillsAndACaptureVeltAlive", false, 3, 1, 1, "Tarvan61.scr"},
                      VeltCase{"ThreeKillsVeltAlive", false, 3, 0, 1, "Tarvan7.scr"},
                      VeltCase{"FiveKillsVeltLost", true, 5, 0, 1, "Tarvan7.scr"},
                      VeltCase{"FourKillsVeltLost", true, 4, 0, 1, "Tarvan7.scr"},
                      VeltCase{"OneKill", false, 1, 0, 2, "Tarvan7.scr"},
                      VeltCase{"NoKills", false, 0, 0, 3, "Tarvan7.scr"}),
    [](const auto& info) { return info.param.name; });

// A capture counts a kill but brings no wave; the first destruction does.
TEST(Tarvan6, TheFirstDestructionBringsTheWave) {
    Tarvani t("Tarvan6");
    t.Start();
    ASSERT_EQ(t.b->UnitCount(kEnemyTeam), 2);
    t.b->Capture(t.At(kEnemyTeam, 1), kPlayerTeam);
    EXPECT_EQ(t.b->UnitCount(kEnemyTeam), 2);
    t.DestroyVorgaths(1);
    EXPECT_EQ(t.b->UnitCount(kEnemyTeam), 5);
    t.DestroyVorgaths(1);
    EXPECT_EQ(t.b->UnitCount(kEnemyTeam), 5);
}

// The Velt ship is raised to level 10 and aimed at the first Felisk, with
// its own hail, whose reply never varies.
TEST(Tarvan6, TheVeltShipAndItsHail) {
    Tarvani t("Tarvan6", 1, 2);
    t.Start();
    const HostHandle velt = t.At(7);
    const std::size_t draws = t.b->Draws().size();
    EXPECT_EQ(t.b->Level(velt), 10.0f);
    EXPECT_EQ(t.b->OrderTarget(velt), t.At(kEnemyTeam, 0));
    for (int i = 0; i < 3; ++i) {
        t.b->Menu(velt, 6);
        EXPECT_EQ(t.Shown().back().rfind("Hailing the Velt ship, captain... \n \nVelt Captain:", 0), 0u);
    }
    EXPECT_EQ(t.b->Draws().size(), draws);
    EXPECT_EQ(t.b->Sounds(), (std::vector<int>{368, 368, 368}));
}

// ============================================================================
// Tarvan61: the Velt ship, the Velt starbase group on team 8, two waves.

TEST(Tarvan61, TheTwoWavesComeOnceEach) {
    Tarvani t("Tarvan61");
    t.Start();
    const std::vector<int> expected = {6, 9, 9, 9, 12, 12, 12, 12, 12, 12, 12, 12};
    for (std::size_t kills = 1; kills <= expected.size(); ++kills) {
        t.DestroyVorgaths(1);
        EXPECT_EQ(t.b->UnitCount(kEnemyTeam), expected[kills - 1]) << kills << " kills";
    }
}

// Four captures bring no wave; the destruction that makes five kills
// passes both thresholds and brings wave 2, then wave 3, in one event.
TEST(Tarvan61, OneDestructionCanBringBothWaves) {
    Tarvani t("Tarvan61");
    t.Start();
    for (int i = 0; i < 4; ++i) t.b->Capture(t.At(kEnemyTeam, i), kPlayerTeam);
    EXPECT_EQ(t.b->UnitCount(kEnemyTeam), 6);
    const std::size_t before = t.b->Units().size();
    t.DestroyVorgaths(1);
    ASSERT_EQ(t.b->UnitCount(kEnemyTeam), 12);
    std::vector<std::string> classes;
    for (std::size_t i = before; i < t.b->Units().size(); ++i) classes.push_back(t.b->Units()[i].classCode);
    EXPECT_EQ(classes, (std::vector<std::string>{"L-DD", "L-CL", "L-DD", "L-CA", "L-CL", "L-DD"}));
    const std::vector<std::string> shown = t.Shown();
    EXPECT_EQ(shown[shown.size() - 1], "\n Captain!  Enemy reinforcements arriving! \n ");
    EXPECT_EQ(shown[shown.size() - 2], "\n Captain!  Enemy reinforcements arriving! \n ");
}

// The Velt ship is aimed at the first Felisk; each unit of the starbase
// group at the Felisk at its own list position; all at level 10.
TEST(Tarvan61, TheVeltShipAndTheStarbaseGroupArePaired) {
    constexpr int kVeltBase = 8;
    Tarvani t("Tarvan61");
    t.Start();
    ASSERT_EQ(t.b->UnitCount(7), 1);
    ASSERT_EQ(t.b->UnitCount(kVeltBase), 4);
    EXPECT_EQ(t.b->OrderTarget(t.At(7)), t.At(kEnemyTeam, 0));
    EXPECT_EQ(t.b->Level(t.At(7)), 10.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.b->OrderTarget(t.At(kVeltBase, i)), t.At(kEnemyTeam, i)) << i;
        EXPECT_EQ(t.b->Level(t.At(kVeltBase, i)), 10.0f) << i;
    }
}

// Five kills without the Velt ship give level 1, not 0; the starbase
// group's losses change nothing.
TEST(Tarvan61, TheVeltShipLostAndTheStarbaseGroupLost) {
    for (const bool veltLost : {false, true}) {
        Tarvani t("Tarvan61");
        t.Start();
        for (int i = 0; i < 4; ++i) t.b->Destroy(t.At(8, i));
        if (veltLost) t.b->Destroy(t.At(7));
        t.DestroyVorgaths(5);
        t.b->Disable(t.At(kPlayerTeam));
        EXPECT_EQ(t.b->OutcomeLevel(), veltLost ? 1 : 0) << veltLost;
        EXPECT_EQ(t.b->Prestige()[0], 150 + 5 * 25) << veltLost;
        t.b->Finish(0);
        EXPECT_EQ(t.b->NextScript(), "Tarvan7.scr");
    }
}

// ============================================================================
// Tarvan7 and Tarvan7Ally: the allies on team 7, paired against the
// Felisks, with their own hail; only Tarvan7Ally offers the hails again.

struct AllyCase {
    std::string plugin;
    int allyHail;
    std::vector<std::string> replies;  // the allies' replies, by draw
    bool rehail;
    friend std::ostream& operator<<(std::ostream& o, const AllyCase& c) { return o << c.plugin; }
};

class Allies : public ::testing::TestWithParam<AllyCase> {};

TEST_P(Allies, ArePairedAndAnswerTheirHail) {
    const AllyCase& c = GetParam();
    Tarvani t(c.plugin);
    t.Start();
    ASSERT_EQ(t.b->UnitCount(7), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.b->OrderTarget(t.At(7, i)), t.At(kEnemyTeam, i)) << i;
        EXPECT_FALSE(t.b->Level(t.At(7, i)).has_value()) << i;
    }
    const std::size_t offersBefore = t.b->Requests(REQ_MENU_ITEM).size();
    for (int draw = 0; draw < static_cast<int>(c.replies.size()); ++draw) {
        if (c.replies.size() > 1) t.b->QueueRandom({draw});
        t.b->Menu(t.At(7, 1), c.allyHail);
        EXPECT_EQ(t.Shown().back(), c.replies[static_cast<std::size_t>(draw)]);
    }
    t.b->Menu(t.At(kEnemyTeam, 2), 4);
    const std::vector<host::Request> offers = t.b->Requests(REQ_MENU_ITEM);
    ASSERT_EQ(offers.size() - offersBefore, c.rehail ? c.replies.size() + 1 : 0u);
    if (c.rehail) {
        EXPECT_EQ(offers.back().unit, t.At(kEnemyTeam, 2));
        EXPECT_EQ(offers.back().first, 4);
        EXPECT_EQ(offers[offersBefore].unit, t.At(7, 1));
        EXPECT_EQ(offers[offersBefore].first, c.allyHail);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tarvani, Allies,
    ::testing::Values(AllyCase{"Tarvan7", 5, {"Well met, Tarvani captain! "}, false},
                      AllyCase{"Tarvan7Ally",
                               5,
                               {"Well met, Dudadiveva captain! ",
                                "Greetings & Salutations, Dudadiveva!  The goddess Sorvenne foretold of your coming!",
                                "Welcome to our space, Dudadiveva!  We will appreciate any assistance...",
                                "Tarvani Captain:  The goddess Sorvenne spoke of you long ago: visitors from afar who "
                                "would come to our aid in the hour of our greatest need. That hour is now."},
                               true}),
    [](const auto& info) { return info.param.plugin; });

// Tarvan7Ally's promotional notices follow the taunts of steps 0, 1, 3, 6
// and 8, so in the loop over steps 6 to 9 they come twice every four steps.
TEST(Tarvan7Ally, PromotionalNoticesFollowSomeTaunts) {
    Tarvani t("Tarvan7Ally");
    t.Start();
    std::vector<int> perStep;
    for (int step = 0; step < 14; ++step) {
        const std::size_t before = t.b->Messages().size();
        t.b->Timer();
        int notices = 0;
        for (std::size_t i = before; i < t.b->Messages().size(); ++i) notices += t.b->Messages()[i].kind == MSG_NOTICE;
        perStep.push_back(notices);
    }
    EXPECT_EQ(perStep, (std::vector<int>{1, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
}

}  // namespace
