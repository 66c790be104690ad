// The Tarvani campaign's missions Tarvan1 to Tarvan4, played through their
// built plug-ins by the stand-in host. The golden transcripts hold each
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
    if (!t.b->Events().empty() && t.b->Events().back().result == 0) t.b->Disable(t.At(kPlayerTeam));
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
                      KillCase{"Tarvan4", 15, 0, 1, {"Victory!"}, {525, 455, 395, 0, -5}}));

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

}  // namespace
