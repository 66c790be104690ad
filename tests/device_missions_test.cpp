// The device and hunter missions, played through their built plug-ins by
// the stand-in host. The golden transcripts hold each mission's paths at
// the ranges of the simulated map; these tests set the ranges, answers
// and difficulties a transcript cannot reach: the limits of the scans,
// the transporters and the devices, the wave scripts by timer, Umbral's
// replacements and their drawn budget, Holdout's frigates, and each
// rating table at its edges. Where the order of requests within one event
// matters, the tests read it off the host's log.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "StandInHost.h"

namespace {

constexpr int kPlayerTeam = 0;
constexpr int kEnemyTeam = 6;

std::string PluginPath(const std::string& name) { return std::string(SCR_DIR) + "/" + name + ".scr"; }

// A battle of one device mission, set up at once. The missions create the
// player's units themselves; the player's own ship is at range 0 from
// itself, everything else at the host's default range unless a test says.
class Mission {
public:
    explicit Mission(const std::string& plugin, int difficulty = 1,
                     const std::function<void(host::Battle&)>& prepare = [](host::Battle&) {}) {
        b = std::make_unique<host::Battle>(PluginPath(plugin));
        b->SetDifficulty(difficulty);
        prepare(*b);
        b->Setup();
        b->SetRange(Flagship(), Flagship(), 0.0f);
    }

    HostHandle Flagship() const { return b->Unit(kPlayerTeam, 0).handle; }
    HostHandle At(int team, int index = 0) const { return b->Unit(team, index).handle; }
    void RangeTo(HostHandle unit, float range) { b->SetRange(Flagship(), unit, range); }

    // "team:index" of a unit the host placed; "unbound" for a handle it
    // has not given out (0: a unit created but not placed yet).
    std::string Label(HostHandle handle) const {
        for (int team = 0; team < 20; ++team)
            for (int i = 0; i < b->UnitCount(team); ++i)
                if (handle != 0 && b->Unit(team, i).handle == handle)
                    return std::to_string(team) + ":" + std::to_string(i);
        return "unbound";
    }

    // Where the log stands now, and what came after a mark, entry by
    // entry: "say <the text's start>", "sound N", "menu T:I slot=label",
    // "range T:I", "attr T:I code", "timer D", "draw 0..75", "create T
    // CLASS mM" (a group: "create T group mM budget B").
    std::size_t Mark() const { return b->Log().size(); }
    std::vector<std::string> Since(std::size_t mark) const {
        std::vector<std::string> out;
        for (std::size_t i = mark; i < b->Log().size(); ++i) {
            const host::LogEntry& e = b->Log()[i];
            switch (e.kind) {
                case host::LogKind::Message:
                    out.push_back("say " + b->Messages()[e.index].text.substr(0, 24));
                    break;
                case host::LogKind::Random: {
                    const host::Draw& d = b->Draws()[e.index];
                    out.push_back("draw " + std::to_string(d.low) + ".." + std::to_string(d.high));
                    break;
                }
                case host::LogKind::Creation: {
                    const host::UnitRecord& u = b->Units()[e.index];
                    out.push_back("create " + std::to_string(u.team) + " " +
                                  (u.IsGroup() ? std::string("group") : u.classCode) + " m" + std::to_string(u.marker) +
                                  (u.IsGroup() ? " budget " + std::to_string(u.budget) : std::string()));
                    break;
                }
                case host::LogKind::Request: {
                    const host::Request& r = b->Requests()[e.index];
                    if (r.code == REQ_PLAY_SOUND) out.push_back("sound " + std::to_string(r.first));
                    if (r.code == REQ_MENU_ITEM)
                        out.push_back("menu " + Label(r.unit) + " " + std::to_string(r.second) + "=" +
                                      std::to_string(r.first));
                    if (r.code == REQ_QUERY) out.push_back("range " + Label(static_cast<HostHandle>(r.second)));
                    if (r.code == REQ_SET_ATTRIBUTE) out.push_back("attr " + Label(r.unit) + " " + std::to_string(r.first));
                    if (r.code == REQ_SET_TIMER) out.push_back("timer " + std::to_string(r.first));
                    break;
                }
                default:
                    break;
            }
        }
        return out;
    }
    // The messages shown since a mark, each by the start of its text.
    std::vector<std::string> SaidSince(std::size_t mark) const {
        std::vector<std::string> said;
        for (const std::string& s : Since(mark))
            if (s.rfind("say ", 0) == 0) said.push_back(s.substr(4));
        return said;
    }
    // The units destroyed by attributes 29 and 70 since a mark.
    std::vector<std::string> DestroyedSince(std::size_t mark) const {
        std::vector<std::string> out;
        for (const std::string& s : Since(mark))
            if (s.size() > 3 && s.compare(s.size() - 3, 3, " 70") == 0) out.push_back(s.substr(5, s.size() - 8));
        return out;
    }
    // The end texts, each by its start.
    std::vector<std::string> EndStarts(std::size_t length = 24) const {
        std::vector<std::string> out;
        for (const std::string& t : b->EndTexts()) out.push_back(t.substr(0, length));
        return out;
    }

    std::unique_ptr<host::Battle> b;
};

// ============================================================================
// Setup: the units in creation order on their markers, all on the map but
// for the groups' later markers, and the relations set both ways (or one
// way, Holdout's pair).

struct SetupCase {
    std::string plugin;
    std::vector<std::string> created;  // "team class mMarker", creation order
    std::vector<std::array<int, 3>> relations;  // team a towards team b: relation
};

void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.plugin; }

class Setup : public ::testing::TestWithParam<SetupCase> {};

TEST_P(Setup, CreatesTheUnitsInOrderOnTheirMarkers) {
    const SetupCase& c = GetParam();
    Mission m(c.plugin);
    std::vector<std::string> created;
    for (const host::UnitRecord& u : m.b->Units()) {
        created.push_back(std::to_string(u.team) + " " + (u.IsGroup() ? std::string("group") : u.classCode) + " m" +
                          std::to_string(u.marker));
        EXPECT_TRUE(u.markerFound) << created.back();
    }
    EXPECT_EQ(created, c.created);
    for (const auto& [a, b, relation] : c.relations) EXPECT_EQ(m.b->Relation(a, b), relation) << a << " towards " << b;
}

INSTANTIATE_TEST_SUITE_P(
    Device, Setup,
    ::testing::Values(
        SetupCase{"Dorran7",
                  {"0 O-CA3 m1", "6 group m6", "7 PL0 m2", "8 PL3 m3", "9 PL1 m4", "0 O-SBR m20", "0 O-LR+1 m19",
                   "0 O-LR+2 m18", "0 O-LR+3 m17", "0 O-CR+2 m16", "0 O-CR+1 m15"},
                  {{0, 6, 6}, {6, 0, 6}, {7, 0, 2}, {0, 9, 2}, {8, 6, 6}, {10, 0, 5}, {6, 10, 6}, {10, 9, 6}, {6, 7, 6}}},
        SetupCase{"Umbral",
                  {"8 PL1 m9", "9 PL3 m10", "0 O-CA3 m1", "7 O-SB+ m2", "7 O-BR3 m3", "7 O-HR2 m4", "7 O-CR1 m5",
                   "7 O-PR1 m6", "7 O-PR2 m7", "7 O-PR3 m8", "6 group m15"},
                  {{0, 6, 6}, {7, 0, 2}, {0, 8, 2}, {6, 7, 6}, {8, 6, 6}, {6, 9, 6}, {9, 7, 2}, {7, 9, 2}, {0, 10, 0}}},
        SetupCase{"Holdout",
                  {"0 K-D7K m1", "6 F-BATS m12", "6 F-Pol m16", "6 F-Pol m17", "6 F-FSPh m18", "6 F-FQS m19",
                   "6 F-FSPh m20", "6 F-FSPh m4", "6 F-FSPh m5"},
                  {{0, 6, 6}, {6, 0, 6}}}),
    [](const auto& info) { return info.param.plugin; });

// The second values of the relations: Umbral's later calls overwrite the
// earlier ones of the same pair, so team 6 and the planets end at 6, 3.
TEST(Device, UmbralsLaterRelationsOverwriteTheEarlier) {
    Mission m("Umbral");
    std::vector<std::string> sent;
    for (const host::Request& r : m.b->Requests(REQ_SET_RELATION))
        if ((r.second == 6 && r.third == 8) || (r.second == 8 && r.third == 6))
            sent.push_back(std::to_string(r.second) + ">" + std::to_string(r.third) + " " + std::to_string(r.fourth));
    // Each pair is sent both ways, 6 towards 8 first with 0, then 8
    // towards 6 with 3.
    EXPECT_EQ(sent, (std::vector<std::string>{"6>8 0", "8>6 0", "8>6 3", "6>8 3"}));
}

// ============================================================================
// The planets' menus: each scan and transporter at the edge of its range
// and just beyond it, with exactly the requests its description gives, in
// that order. "P" stands for the planet.

struct MenuCase {
    std::string name;
    std::string plugin;
    int planet;    // its team
    int label;
    float range;
    std::vector<std::string> trail;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class PlanetMenus : public ::testing::TestWithParam<MenuCase> {};

TEST_P(PlanetMenus, AreCheckedForRange) {
    const MenuCase& c = GetParam();
    Mission m(c.plugin);
    m.RangeTo(m.At(c.planet), c.range);
    const std::size_t mark = m.Mark();
    m.b->Menu(m.At(c.planet), c.label);
    std::vector<std::string> trail = m.Since(mark);
    const std::string planet = m.Label(m.At(c.planet));
    for (std::string& step : trail)
        if (const auto at = step.find(planet); at != std::string::npos) step.replace(at, planet.size(), "P");
    EXPECT_EQ(trail, c.trail);
}

INSTANTIATE_TEST_SUITE_P(
    Device, PlanetMenus,
    ::testing::Values(
        // Dorran7: the female on planet 0 (team 7), the male on planet 3
        // (team 8), both beamed up in slot 1; planet 1 (team 9) holds none.
        MenuCase{"Dorran7_scan0_within", "Dorran7", 7, 8, 30.0f,
                 {"range P", "say Captain, Sensors indicat", "sound 357", "menu P 1=9"}},
        MenuCase{"Dorran7_scan0_beyond", "Dorran7", 7, 8, 30.01f,
                 {"range P", "say Captain, we are too far ", "sound 127", "menu P 1=8"}},
        MenuCase{"Dorran7_beam0_within", "Dorran7", 7, 9, 5.0f,
                 {"range P", "say \n Captian,  Thar be whal", "sound 122"}},
        MenuCase{"Dorran7_beam0_beyond", "Dorran7", 7, 9, 5.01f,
                 {"range P", "say Captain, we are too far ", "sound 127", "menu P 1=9"}},
        MenuCase{"Dorran7_scan3_within", "Dorran7", 8, 10, 30.0f,
                 {"range P", "say Captain, Sensors indicat", "sound 120", "menu P 1=11"}},
        MenuCase{"Dorran7_scan3_beyond", "Dorran7", 8, 10, 31.0f,
                 {"range P", "say Captain, we are too far ", "sound 127", "menu P 1=10"}},
        MenuCase{"Dorran7_beam3_within", "Dorran7", 8, 11, 0.0f,
                 {"range P", "say \n Captian, A MALE WHALE ", "sound 122"}},
        MenuCase{"Dorran7_beam3_beyond", "Dorran7", 8, 11, 6.0f,
                 {"range P", "say Captain, we are too far ", "sound 127", "menu P 1=11"}},
        MenuCase{"Dorran7_scan1_within", "Dorran7", 9, 12, 30.0f,
                 {"range P", "say Captain, sensors indicat", "sound 120"}},
        MenuCase{"Dorran7_scan1_beyond", "Dorran7", 9, 12, 30.01f,
                 {"range P", "say Captain, we are too far ", "sound 127", "menu P 1=12", "menu P 2=14"}},
        // Umbral: the male on planet 1 (team 8), the female on planet 3
        // (team 9), both beamed up in slot 2; a scan too far plays the
        // sound before its text; the male's planet then offers the
        // detonator, the female's keeps its transporter.
        MenuCase{"Umbral_scan1_within", "Umbral", 8, 13, 30.0f,
                 {"range P", "say Captain, sensors are pic", "sound 357", "menu P 2=14"}},
        MenuCase{"Umbral_scan1_beyond", "Umbral", 8, 13, 30.01f,
                 {"range P", "sound 127", "say Captain, we are too far ", "menu P 1=13"}},
        MenuCase{"Umbral_beam1_within", "Umbral", 8, 14, 5.0f,
                 {"range P", "say \n Captain, the male whal", "sound 122", "menu P 2=12"}},
        MenuCase{"Umbral_beam1_beyond", "Umbral", 8, 14, 5.01f,
                 {"range P", "say Captain, we are too far ", "sound 127", "menu P 2=14"}},
        MenuCase{"Umbral_scan3_within", "Umbral", 9, 15, 30.0f,
                 {"range P", "say Captain, sensors are pic", "sound 357", "menu P 2=16"}},
        MenuCase{"Umbral_scan3_beyond", "Umbral", 9, 15, 40.0f,
                 {"range P", "sound 127", "say Captain, we are too far ", "menu P 1=15"}},
        MenuCase{"Umbral_beam3_within", "Umbral", 9, 16, 5.0f,
                 {"range P", "say \n Captian, the female wh", "sound 122"}},
        MenuCase{"Umbral_beam3_beyond", "Umbral", 9, 16, 5.01f,
                 {"range P", "say Captain, we are too far ", "sound 127", "menu P 2=16"}}),
    [](const auto& info) { return info.param.name; });

// Dorran7's planet 1, scanned from too far, offers to execute the helm
// officer until that is done; the execution is a text and sound 33.
TEST(Device, TheHelmOfficerIsOfferedUntilExecuted) {
    Mission m("Dorran7");
    const HostHandle planet1 = m.At(9);
    m.RangeTo(planet1, 31.0f);
    m.b->Menu(planet1, 12);
    std::size_t mark = m.Mark();
    m.b->Menu(planet1, 14);
    EXPECT_EQ(m.Since(mark), (std::vector<std::string>{"say HELM OFFICER:  Captain, ", "sound 33"}));
    mark = m.Mark();
    m.b->Menu(planet1, 12);
    EXPECT_EQ(m.Since(mark), (std::vector<std::string>{"range 9:0", "say Captain, we are too far ", "sound 127",
                                                       "menu 9:0 1=12"}));
}

// ============================================================================
// The devices, used once and then twice.

// Dorran7's Vireon Device walks team 10 (no units), team 6 and the
// player's team: each unit is offered the hail and self-destruct, then
// measured, and destroyed below 40 (on the player's team only above 1,
// which spares the player's own ship). The second use only says so.
TEST(Device, TheVireonDeviceDestroysEveryOtherUnitWithin40Once) {
    Mission m("Dorran7");
    m.RangeTo(m.At(kEnemyTeam), 39.9f);
    const std::array<float, 6> vessik = {1.0f, 1.01f, 39.99f, 40.0f, 50.0f, 0.5f};
    for (std::size_t i = 0; i < vessik.size(); ++i) m.RangeTo(m.At(kPlayerTeam, static_cast<int>(i) + 1), vessik[i]);
    std::size_t mark = m.Mark();
    EXPECT_EQ(m.b->Menu(m.Flagship(), 15), 0);
    const std::vector<std::string> trail = m.Since(mark);
    ASSERT_GE(trail.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(trail.begin(), trail.begin() + 6),
              (std::vector<std::string>{"menu 6:0 1=6", "menu 6:0 2=7", "range 6:0", "attr 6:0 29", "attr 6:0 70",
                                        "menu 0:0 1=6"}));
    EXPECT_EQ(std::vector<std::string>(trail.end() - 2, trail.end()),
              (std::vector<std::string>{"say You have successfully de", "sound 368"}));
    EXPECT_EQ(m.DestroyedSince(mark), (std::vector<std::string>{"6:0", "0:2", "0:3"}));

    mark = m.Mark();
    m.b->Menu(m.Flagship(), 15);
    EXPECT_EQ(m.Since(mark), (std::vector<std::string>{"say We have already used our"}));
}

// Once used, the device is no longer offered to units that join later:
// a wave's units get only the hail.
TEST(Device, LaterUnitsAreNotOfferedAUsedDevice) {
    Mission m("Dorran7");
    m.b->SetRange(100.0f);
    m.b->Menu(m.Flagship(), 15);
    for (int step = 0; step <= 2; ++step) m.b->Timer();
    const std::size_t mark = m.Mark();
    m.b->PlaceUnits();
    ASSERT_EQ(m.b->UnitCount(kEnemyTeam), 8);
    for (const std::string& s : m.Since(mark)) EXPECT_EQ(s.find(" 2=15"), std::string::npos) << s;
    EXPECT_EQ(m.b->LastRequest(REQ_MENU_ITEM, m.At(kEnemyTeam, 7))->first, 6);
}

// Umbral's Quantum Detonator: team 6, then the allies, each offered the
// hail and self-destruct, and destroyed below 60; the player's team is
// never measured. Afterwards the hails offer "Self Destruct" in slot 2.
TEST(Device, TheQuantumDetonatorSparesThePlayersTeam) {
    Mission m("Umbral");
    m.RangeTo(m.At(kEnemyTeam), 59.99f);
    m.RangeTo(m.At(7, 0), 60.0f);
    m.RangeTo(m.At(7, 6), 0.0f);
    std::size_t mark = m.Mark();
    m.b->Menu(m.At(kEnemyTeam), 12);
    const std::vector<std::string> trail = m.Since(mark);
    EXPECT_EQ(std::vector<std::string>(trail.begin(), trail.begin() + 6),
              (std::vector<std::string>{"menu 6:0 1=9", "menu 6:0 2=11", "range 6:0", "attr 6:0 29", "attr 6:0 70",
                                        "menu 7:0 1=9"}));
    EXPECT_EQ(std::vector<std::string>(trail.end() - 2, trail.end()),
              (std::vector<std::string>{"say Initiating Quantum Deton", "sound 368"}));
    // The default range is 10: every ally but the starbase at 60.
    EXPECT_EQ(m.DestroyedSince(mark),
              (std::vector<std::string>{"6:0", "7:1", "7:2", "7:3", "7:4", "7:5", "7:6"}));
    for (const std::string& s : trail) EXPECT_EQ(s.find("0:0"), std::string::npos) << s;

    mark = m.Mark();
    m.b->Menu(m.Flagship(), 12);
    EXPECT_EQ(m.Since(mark), (std::vector<std::string>{"say You have already used yo"}));
    mark = m.Mark();
    m.b->Menu(m.At(7, 0), 10);
    EXPECT_EQ(m.Since(mark), (std::vector<std::string>{"say Hailing Allied ship, cap", "sound 368", "menu 7:0 1=10",
                                                       "menu 7:0 2=11"}));
}

// Umbral's "Self Destruct" works after all: it destroys the player's first
// unit, whichever unit offered it, and puts the detonator back in its slot 2.
TEST(Device, UmbralsSelfDestructDestroysThePlayersFirstUnit) {
    Mission m("Umbral");
    m.b->Menu(m.Flagship(), 12);
    const std::size_t mark = m.Mark();
    m.b->Menu(m.At(7, 2), 11);
    EXPECT_EQ(m.Since(mark), (std::vector<std::string>{"say Captain....one of these ", "sound 313", "sound 351",
                                                       "attr 0:0 29", "attr 0:0 70", "menu 0:0 2=12"}));
    EXPECT_EQ(m.b->Destroy(m.Flagship()), RESULT_PLAYER_DESTROYED);
}

// Umbral's probe: its notice and sound 368; Dorran7 and Holdout say nothing.
TEST(Device, OnlyUmbralAnswersAProbe) {
    for (const std::string plugin : {"Umbral", "Dorran7", "Holdout"}) {
        Mission m(plugin);
        const std::size_t mark = m.Mark();
        EXPECT_EQ(m.b->Event(EV_PROBE, m.Flagship(), kPlayerTeam), 0);
        const std::vector<std::string> expected =
            plugin == "Umbral" ? std::vector<std::string>{"say Probe Away, Captain!  An", "sound 368"}
                               : std::vector<std::string>{};
        EXPECT_EQ(m.Since(mark), expected) << plugin;
        if (plugin == "Umbral") {
            EXPECT_EQ(m.b->Messages().back().kind, MSG_NOTICE);
        }
    }
}

// ============================================================================
// The wave scripts on timer 13.

// The sounds of the fifteen steps of both scripts: 369 with a line, none
// at step 3, 301 with a wave.
const std::vector<int> kScriptSounds = {369, 369, 301, 369, 301, 369, 369, 301, 369, 369, 301, 369, 369, 301};

// Dorran7: every step restarts the timer with 45; steps 2, 5, 8, 11, 14
// bring a group with as many units as the player's team has active, on
// markers 6, 7, 8..., for the budget 75 with the preset of the player's
// highest host id; after step 14 the script starts again at step 0.
TEST(Device, Dorran7sWavesComeByTimer) {
    Mission m("Dorran7");
    std::vector<int> waves;  // units per step
    std::vector<std::string> lines;
    for (int step = 0; step <= 15; ++step) {
        if (step == 4) {
            m.b->Destroy(m.At(kPlayerTeam, 1));
            m.b->Capture(m.At(kPlayerTeam, 2), kEnemyTeam);
        }
        const std::size_t before = m.b->Units().size();
        const std::size_t said = m.b->Messages().size();
        m.b->Timer();
        m.b->PlaceUnits();
        waves.push_back(static_cast<int>(m.b->Units().size() - before));
        ASSERT_EQ(m.b->Messages().size(), said + 1);
        lines.push_back(m.b->Messages().back().text);
    }
    EXPECT_EQ(waves, (std::vector<int>{0, 0, 7, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0}));
    EXPECT_EQ(lines[15], lines[0]);
    EXPECT_NE(lines[2].find("another enemy ship"), std::string::npos);
    const std::vector<int> sounds = m.b->Sounds();
    EXPECT_EQ(std::vector<int>(sounds.begin(), sounds.begin() + 14), kScriptSounds);
    const std::vector<std::pair<int, int>> timers = m.b->Timers();
    ASSERT_EQ(timers.size(), 17u);
    EXPECT_EQ(timers[0], std::make_pair(13, 20));
    for (std::size_t i = 1; i < timers.size(); ++i) EXPECT_EQ(timers[i], std::make_pair(13, 45)) << i;
    // The first wave: markers 6 to 12, budget 75, param 50, the preset the
    // highest host id of the player's team (its last unit, id 11).
    for (int i = 1; i <= 7; ++i) {
        const host::UnitRecord& u = m.b->Unit(kEnemyTeam, i);
        EXPECT_TRUE(u.IsGroup());
        EXPECT_EQ(std::make_tuple(u.marker, u.budget, u.param, u.presetPoints), std::make_tuple(5 + i, 75, 50, 11));
    }
    // At setup only the cruiser existed: one unit, its host id the preset.
    EXPECT_EQ(m.b->Unit(kEnemyTeam, 0).presetPoints, 1);
}

// Umbral: every step restarts the timer with 30; step 0 reports the
// whale songs still heard, once: after step 14 the script loops from
// step 6. The announcements and the last line are notices.
struct SongCase {
    bool male;
    bool female;
    std::string report;  // the start of the step-0 text
};

void PrintTo(const SongCase& c, std::ostream* os) { *os << (c.male ? "male " : "") << (c.female ? "female" : ""); }

class WhaleSongs : public ::testing::TestWithParam<SongCase> {};

TEST_P(WhaleSongs, AreReportedOnceThenTheScriptLoopsFromStep6) {
    const SongCase& c = GetParam();
    Mission m("Umbral");
    m.b->SetRange(5.0f);
    if (c.male) m.b->Menu(m.At(8), 14);
    if (c.female) m.b->Menu(m.At(9), 16);
    const std::size_t said = m.b->Messages().size();
    const std::size_t sounded = m.b->Sounds().size();
    for (int step = 0; step < 15 + 9 + 1; ++step) m.b->Timer();
    std::vector<std::pair<std::string, int>> shown;
    for (std::size_t i = said; i < m.b->Messages().size(); ++i)
        shown.emplace_back(m.b->Messages()[i].text, m.b->Messages()[i].kind);
    ASSERT_EQ(shown.size(), 25u);
    EXPECT_EQ(shown[0].first.rfind(c.report, 0), 0u) << shown[0].first;
    EXPECT_EQ(shown[0].second, MSG_SHORT);
    EXPECT_EQ(shown[24], shown[6]);   // the loop from step 6 ...
    EXPECT_EQ(shown[15], shown[6]);   // ... once step 14 is through
    for (const int wave : {2, 5, 8, 11, 14}) EXPECT_EQ(shown[static_cast<std::size_t>(wave)].second, MSG_NOTICE) << wave;
    EXPECT_EQ(shown[13].second, MSG_NOTICE);
    EXPECT_EQ(shown[12].second, MSG_SHORT);
    const std::vector<int> sounds = m.b->Sounds();
    EXPECT_EQ(std::vector<int>(sounds.begin() + static_cast<long>(sounded), sounds.begin() + static_cast<long>(sounded) + 14),
              kScriptSounds);
    for (const auto& [timer, duration] : m.b->Timers()) EXPECT_EQ(duration == 20 || duration == 30, true) << duration;
}

INSTANTIATE_TEST_SUITE_P(
    Device, WhaleSongs,
    ::testing::Values(SongCase{false, false, "SCIENCE OFFICER: Captain, long range sensors"},
                      SongCase{true, false, "SCIENCE OFFICER: Captain, I am picking up a whale song from planet 3"},
                      SongCase{false, true, "SCIENCE OFFICER: Captain, I am picking up a whale song from planet 1"},
                      SongCase{true, true, "SCIENCE OFFICER: Captain, No more whale songs"}),
    [](const auto& info) {
        return std::string(info.param.male ? "Male" : "NoMale") + (info.param.female ? "Female" : "NoFemale");
    });

// ============================================================================
// Umbral's replacements: a destroyed invader shows the kill and the
// arrival, is replaced at once on marker 15 with a budget of 75 plus a
// draw of 0 to 75, then sound 301. A host answering outside that range
// adds nothing (a budget past the end of int would be no budget at all).

struct BudgetCase {
    int answer;
    int budget;
};

void PrintTo(const BudgetCase& c, std::ostream* os) { *os << "answer " << c.answer; }

class Replacements : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(Replacements, AreBoughtAtOnceWithADrawnBudget) {
    const BudgetCase& c = GetParam();
    Mission m("Umbral");
    m.b->QueueRandom({c.answer});
    const std::size_t mark = m.Mark();
    EXPECT_EQ(m.b->Destroy(m.At(kEnemyTeam)), 0);
    EXPECT_EQ(m.Since(mark), (std::vector<std::string>{"menu 6:0 1=-1", "menu 6:0 2=-1", "say  \n We got him, Captain! ",
                                                       "say  \n Captain!  Our sensors", "draw 0..75",
                                                       "create 6 group m15 budget " + std::to_string(c.budget),
                                                       "sound 301"}));
    const host::UnitRecord& replacement = m.b->Unit(kEnemyTeam, 1);
    EXPECT_EQ(std::make_tuple(replacement.presetPoints, replacement.param), std::make_tuple(10, 50));
}

INSTANTIATE_TEST_SUITE_P(Device, Replacements,
                         ::testing::Values(BudgetCase{0, 75}, BudgetCase{40, 115}, BudgetCase{75, 150},
                                           BudgetCase{76, 75}, BudgetCase{-1, 75}, BudgetCase{INT_MAX, 75},
                                           BudgetCase{INT_MIN, 75}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Team 6 buys while it has 8 active units or fewer: the script brings it
// to nine, then brings nothing and draws nothing; a loss makes room for
// one again. A capture brings no replacement.
TEST(Device, UmbralKeepsAtMostNineInvaders) {
    Mission m("Umbral");
    for (int step = 0; step < 15 + 9; ++step) m.b->Timer();  // waves at 2, 5, 8, 11, 14, then 8, 11, 14
    m.b->PlaceUnits();
    ASSERT_EQ(m.b->UnitCount(kEnemyTeam), 9);
    const std::size_t draws = m.b->Draws().size();
    for (int step = 0; step < 9; ++step) m.b->Timer();  // steps 6 to 14 again: three waves due
    EXPECT_EQ(m.b->UnitCount(kEnemyTeam), 9);
    EXPECT_EQ(m.b->Draws().size(), draws);
    m.b->Capture(m.At(kEnemyTeam, 3), kPlayerTeam);
    EXPECT_EQ(m.b->UnitCount(kEnemyTeam), 9);
    m.b->Destroy(m.At(kEnemyTeam, 4));
    EXPECT_EQ(m.b->UnitCount(kEnemyTeam), 10);
}

// ============================================================================
// Holdout: the frigates, called once on the third kill, destroyed or
// captured, on S, T and U, of the class the difficulty gives (none at a
// difficulty outside 0 to 2), announced before they are asked for and
// followed by sound 301.

struct FrigateCase {
    int difficulty;
    bool capture;  // the third kill is a capture
    std::string frigate;  // "" none
};

void PrintTo(const FrigateCase& c, std::ostream* os) {
    *os << "difficulty " << c.difficulty << (c.capture ? ", captured" : ", destroyed");
}

class Frigates : public ::testing::TestWithParam<FrigateCase> {};

TEST_P(Frigates, ComeOnceOnTheThirdKill) {
    const FrigateCase& c = GetParam();
    Mission m("Holdout", c.difficulty);
    m.b->Destroy(m.At(kEnemyTeam, 1));
    m.b->Capture(m.At(kEnemyTeam, 2), kPlayerTeam);
    EXPECT_EQ(m.b->UnitCount(kEnemyTeam), 8);
    const std::size_t mark = m.Mark();
    if (c.capture) {
        m.b->Capture(m.At(kEnemyTeam, 3), kPlayerTeam);
    } else {
        m.b->Destroy(m.At(kEnemyTeam, 3));
    }
    std::vector<std::string> expected = {c.capture ? "say Enemy ship captured...25" : "say Enemy ship destroyed...2",
                                         "say Sir, sensors show 3 Duda"};
    if (!c.frigate.empty())
        for (const int marker : {13, 14, 15}) expected.push_back("create 6 " + c.frigate + " m" + std::to_string(marker));
    expected.push_back("sound 301");
    std::vector<std::string> trail = m.Since(mark);
    std::erase_if(trail, [](const std::string& s) { return s.rfind("menu ", 0) == 0; });  // the destroyed unit's entries
    EXPECT_EQ(trail, expected);
    m.b->PlaceUnits();
    for (int i = 8; i < m.b->UnitCount(kEnemyTeam); ++i) EXPECT_TRUE(m.b->Unit(kEnemyTeam, i).markerFound);
    // Later kills call no more.
    const std::size_t units = m.b->Units().size();
    const std::size_t later = m.Mark();
    m.b->Destroy(m.At(kEnemyTeam, 4));
    m.b->Capture(m.At(kEnemyTeam, 5), kPlayerTeam);
    EXPECT_EQ(m.b->Units().size(), units);
    EXPECT_EQ(m.SaidSince(later),
              (std::vector<std::string>{"Enemy ship destroyed...2", "Enemy ship captured...25"}));
}

INSTANTIATE_TEST_SUITE_P(Device, Frigates,
                         ::testing::Values(FrigateCase{0, false, "F-FF"}, FrigateCase{1, true, "F-FFD+"},
                                           FrigateCase{2, false, "F-DW"}, FrigateCase{2, true, "F-DW"},
                                           FrigateCase{3, false, ""}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// " Self-Destruct " destroys every unit of the player's team, whichever
// unit's menu offered it: the player's own or an enemy's.
TEST(Device, HoldoutsSelfDestructOnAnyMenuDestroysThePlayersUnits) {
    for (const int team : {kPlayerTeam, kEnemyTeam}) {
        Mission m("Holdout");
        const std::size_t mark = m.Mark();
        EXPECT_EQ(m.b->Menu(m.At(team, team == kPlayerTeam ? 0 : 4), 11), 0);
        EXPECT_EQ(m.Since(mark), (std::vector<std::string>{"say  BOOM...you have killed ", "sound 313", "sound 351",
                                                           "attr 0:0 29", "attr 0:0 70"}))
            << "from team " << team;
        EXPECT_EQ(m.b->Destroy(m.Flagship()), RESULT_PLAYER_DESTROYED);
        EXPECT_EQ(m.b->OutcomeLevel(), 5);
    }
}

// ============================================================================
// The outcome tables.

// Dorran7 and Umbral: the whales aboard, then the kills. Both whales: the
// two rescue texts and the level by kills; one whale: the abandoned
// texts, female first, and level 3; none: Dorran7 both abandoned texts
// and level 3, Umbral level 4 alone. The battle ends by team 6 leaving;
// the prestige carries 25 a kill.
struct RescueCase {
    std::string plugin;
    bool male;
    bool female;
    int kills;
    int level;
    std::vector<std::string> endTexts;
};

void PrintTo(const RescueCase& c, std::ostream* os) {
    *os << c.plugin << (c.male ? " male" : "") << (c.female ? " female" : "") << ", " << c.kills << " kills";
}

class Rescues : public ::testing::TestWithParam<RescueCase> {};

TEST_P(Rescues, RateTheWhalesThenTheKills) {
    const RescueCase& c = GetParam();
    const bool d7 = c.plugin == "Dorran7";
    Mission m(c.plugin);
    m.b->SetRange(5.0f);
    m.RangeTo(m.Flagship(), 0.0f);
    // The male's planet is team 8 in both; the female's team 7 or 9.
    if (c.male) m.b->Menu(m.At(8), d7 ? 11 : 14);
    if (c.female) m.b->Menu(m.At(d7 ? 7 : 9), d7 ? 9 : 16);
    if (d7) {
        for (int step = 0; step <= 5; ++step) m.b->Timer();  // two waves of seven
        m.b->PlaceUnits();
    }
    for (int i = 0; i < c.kills; ++i) {
        EXPECT_EQ(m.b->Destroy(m.At(kEnemyTeam, i)), 0);
        m.b->PlaceUnits();
    }
    EXPECT_EQ(m.b->TeamLeft(kEnemyTeam), RESULT_OPPONENT_OTHER);
    EXPECT_EQ(m.b->OutcomeLevel(), c.level);
    EXPECT_EQ(m.EndStarts(), c.endTexts);
    const int bonus = 25 * c.kills;
    EXPECT_EQ(m.b->Prestige(), (std::array<int, 5>{150 + bonus, 80 + bonus, 20 + bonus, 0, -5}));
}

INSTANTIATE_TEST_SUITE_P(
    Device, Rescues,
    ::testing::Values(
        RescueCase{"Dorran7", true, true, 10, 0,
                   {"You managed to rescue a ", "You managed to rescue a ", "Astounding Victory! \n \nE"}},
        RescueCase{"Dorran7", true, true, 9, 1, {"You managed to rescue a ", "You managed to rescue a ", "Victory! \n \nIt was a har"}},
        RescueCase{"Dorran7", true, true, 4, 1, {"You managed to rescue a ", "You managed to rescue a ", "Victory! \n \nIt was a har"}},
        RescueCase{"Dorran7", true, true, 3, 2, {"You managed to rescue a ", "You managed to rescue a ", "Minor Victory \n \nThe wha"}},
        RescueCase{"Dorran7", false, true, 10, 3, {"You abandoned the MALE W", "Defeat \n \nYou managed to"}},
        RescueCase{"Dorran7", true, false, 0, 3, {"You abandoned the FEMALE", "Defeat \n \nYou managed to"}},
        RescueCase{"Dorran7", false, false, 2, 3,
                   {"You abandoned the FEMALE", "You abandoned the MALE W", "Defeat \n \nYou managed to"}},
        RescueCase{"Umbral", true, true, 4, 0, {"You managed to rescue a ", "You managed to rescue a ", "Astounding Victory! \n \nO"}},
        RescueCase{"Umbral", true, true, 3, 1, {"You managed to rescue a ", "You managed to rescue a ", "Victory! \n \nIt was a har"}},
        RescueCase{"Umbral", true, true, 1, 1, {"You managed to rescue a ", "You managed to rescue a ", "Victory! \n \nIt was a har"}},
        RescueCase{"Umbral", true, true, 0, 2, {"You managed to rescue a ", "You managed to rescue a ", "Minor Victory \n \nThe wha"}},
        RescueCase{"Umbral", true, false, 5, 3, {"You abandoned the female", "Defeat \n \nYou managed to"}},
        RescueCase{"Umbral", false, true, 0, 3, {"You abandoned the male w", "Defeat \n \nYou managed to"}},
        RescueCase{"Umbral", false, false, 6, 4, {"Devastating Defeat! \n \nN"}}),
    [](const auto& info) {
        return info.param.plugin + (info.param.male ? "_male" : "") + (info.param.female ? "_female" : "") + "_" +
               std::to_string(info.param.kills);
    });

// The rescue texts name the male first, then the female. A capture is a
// kill worth 25, like a destruction, but brings no replacement: capturing
// the only invader ends the battle (result 1), with the capture addendum
// after the outcome text.
TEST(Device, UmbralsCaptureEndsTheBattleWithItsAddendum) {
    Mission m("Umbral");
    m.b->SetRange(5.0f);
    m.RangeTo(m.Flagship(), 0.0f);
    m.b->Menu(m.At(9), 16);
    m.b->Menu(m.At(8), 14);
    EXPECT_EQ(m.b->Capture(m.At(kEnemyTeam), kPlayerTeam), RESULT_CAPTURED);
    EXPECT_EQ(m.b->UnitCount(kEnemyTeam), 1);
    EXPECT_EQ(m.EndStarts(35), (std::vector<std::string>{"You managed to rescue a male whale!",
                                                         "You managed to rescue a female whal",
                                                         "Victory! \n \nIt was a hard fight and",
                                                         " \nCongratulations - You CAPTURED th"}));
    EXPECT_EQ(m.b->Prestige(), (std::array<int, 5>{175, 105, 45, 0, -5}));
}

// Holdout: the level by kills out of eleven units, its text first, then
// the disengage addendum when a team left; the prestige row of the
// difficulty with 25 a kill on the three best levels (none outside 0 to
// 2). Ten kills and the last unit disabled: level 0 alone.
struct HuntCase {
    int difficulty;
    int kills;
    bool lastDisabled;  // else team 6 leaves
    int level;
    std::array<int, 5> prestige;
};

void PrintTo(const HuntCase& c, std::ostream* os) {
    *os << c.kills << " kills at difficulty " << c.difficulty << (c.lastDisabled ? ", the last disabled" : "");
}

class Hunts : public ::testing::TestWithParam<HuntCase> {};

TEST_P(Hunts, RateByKills) {
    const HuntCase& c = GetParam();
    Mission m("Holdout", c.difficulty);
    int result = 0;
    for (int i = 0; i < c.kills; ++i) {
        result = m.b->Destroy(m.At(kEnemyTeam, i));
        m.b->PlaceUnits();
    }
    EXPECT_EQ(result, 0);
    if (c.lastDisabled) {
        EXPECT_EQ(m.b->UnitCount(kEnemyTeam), c.kills + 1);
        EXPECT_EQ(m.b->Disable(m.At(kEnemyTeam, c.kills)), RESULT_DISABLED);
    } else {
        EXPECT_EQ(m.b->TeamLeft(kEnemyTeam), RESULT_OPPONENT_OTHER);
    }
    EXPECT_EQ(m.b->OutcomeLevel(), c.level);
    const std::array<std::string, 4> levelTexts = {"Congratulations!  You k", "Victory!\n\nThe convoy is",
                                                   "Draw... \n\nA heavy cruis", "Defeat! \n\nYou shame the"};
    std::vector<std::string> expected = {levelTexts[static_cast<std::size_t>(c.level)]};
    if (!c.lastDisabled) expected.push_back("You chickened out!:\n\nA ");
    EXPECT_EQ(m.EndStarts(23), expected);
    EXPECT_EQ(m.b->Prestige(), c.prestige);
}

INSTANTIATE_TEST_SUITE_P(Device, Hunts,
                         ::testing::Values(HuntCase{1, 0, false, 3, {240, 180, 120, 0, -5}},
                                           HuntCase{1, 2, false, 3, {290, 230, 170, 0, -5}},
                                           HuntCase{0, 3, false, 2, {275, 225, 195, 0, -5}},
                                           HuntCase{2, 5, false, 2, {425, 345, 245, 0, -5}},
                                           HuntCase{2, 6, false, 1, {450, 370, 270, 0, -5}},
                                           HuntCase{1, 9, false, 1, {465, 405, 345, 0, -5}},
                                           HuntCase{1, 10, true, 0, {490, 430, 370, 0, -5}},
                                           HuntCase{7, 2, false, 3, {0, 0, 0, 0, 0}}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// When the player's team leaves, the framework gives level 4 without a
// rating: the disengage addendum stands alone, and the prestige is set as
// usual.
TEST(Device, HoldoutsPlayerLeavingIsLevelFourWithTheAddendumAlone) {
    Mission m("Holdout", 0);
    m.b->Destroy(m.At(kEnemyTeam, 0));
    EXPECT_EQ(m.b->TeamLeft(kPlayerTeam), RESULT_OPPONENT_OTHER);
    EXPECT_EQ(m.b->OutcomeLevel(), 4);
    EXPECT_EQ(m.EndStarts(23), (std::vector<std::string>{"You chickened out!:\n\nA "}));
    EXPECT_EQ(m.b->Prestige(), (std::array<int, 5>{225, 175, 145, 0, -5}));
}

}  // namespace
