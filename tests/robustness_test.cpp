// Whatever the host gives it, a plug-in answers sensibly and survives. One
// table of hostile input, by class, played against every plug-in of the
// pack: each case sets a battle up its own way and sends its own events,
// then the same checks run on everything the plug-in answers. Under the
// asan preset this also checks that no record is read or written out of
// bounds.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "StandInHost.h"

namespace {

// Every plug-in of the pack, from the build's list.
std::vector<std::string> Missions() {
    std::vector<std::string> names;
    std::string rest = SCR_MISSIONS;
    for (std::size_t comma; !rest.empty(); rest = comma == std::string::npos ? "" : rest.substr(comma + 1)) {
        comma = rest.find(',');
        names.push_back(rest.substr(0, comma));
    }
    return names;
}

constexpr int kKnownResults[] = {1, 2, 4, 8, 256, 4096, 0x20000, 0x40000};

bool Plausible(int result) {
    if (result == 0) return true;
    for (int r : kKnownResults)
        if (result == r) return true;
    return false;
}

// A normal setup: the player's team 0 with one ship offered.
void NormalSetup(host::Battle& b) {
    b.AddSetupUnit("F-CA");
    b.Setup();
}

// Every handle the host knows, and a few it does not.
std::vector<HostHandle> Handles(const host::Battle& b) {
    std::vector<HostHandle> handles = {0, -1, 5, 999999};
    for (const host::UnitRecord& u : b.Units())
        if (u.handle != 0) handles.push_back(u.handle);
    return handles;
}

// Sends the code for every known handle on its team, and for unknown ones.
void SendToAll(host::Battle& b, int code, int value1 = 0) {
    for (HostHandle h : Handles(b)) {
        int team = 3;
        for (const host::UnitRecord& u : b.Units())
            if (u.handle == h) team = u.currentTeam;
        EXPECT_TRUE(Plausible(b.Event(code, h, team, value1))) << "code " << code << " handle " << h;
        b.PlaceUnits();
    }
}

// Every single code bit, bit 31 included, then codes with several bits and
// none, for every handle.
void EveryCode(host::Battle& b) {
    for (int bit = 0; bit < 32; ++bit) SendToAll(b, static_cast<int>(1u << bit), 1);
    for (const int code : {0, 3, -1, 0x300000, EV_DESTROYED | EV_CAPTURED, INT_MIN | EV_TIMER}) SendToAll(b, code);
}

struct HostileCase {
    const char* name;
    std::function<void(host::Battle& b)> play;
};

const std::vector<HostileCase>& Cases() {
    static const std::vector<HostileCase> cases = {
        {"TeamsOutOfRange",
         [](host::Battle& b) {
             b.setup().playerTeam = 25;
             NormalSetup(b);
             for (const int team : {-5, -1, 20, 21, 40, INT_MAX, INT_MIN})
                 for (HostHandle h : Handles(b)) EXPECT_TRUE(Plausible(b.Event(EV_DESTROYED, h, team)));
             for (const int team : {-2, 20, 22}) b.AddHostUnit(team, 7);
             for (const HostHandle team : {HostHandle{-1}, HostHandle{20}, HostHandle{INT_MAX}})
                 EXPECT_TRUE(Plausible(b.Event(EV_TEAM_LEFT, team, NO_UNIT_TEAM)));
             EXPECT_TRUE(Plausible(b.Capture(b.Units().front().handle, 50)));
         }},
        {"NegativePlayerTeam",
         [](host::Battle& b) {
             b.setup().playerTeam = -3;
             NormalSetup(b);
             EveryCode(b);
         }},
        {"CountsOutOfRange",
         [](host::Battle& b) {
             for (int i = 0; i < 3; ++i) b.AddSetupUnit("F-CA", -5, 99);
             b.setup().setupUnitCount = 9;
             b.setup().placementMode = PLACEMENT_MODE_SLOTS;
             for (int i = 0; i < PLACEMENT_SLOTS; ++i) {
                 b.setup().slotKinds[i] = SLOT_KIND_START;
                 b.setup().slotFlags[i] = 0xFF;
             }
             b.setup().mapOverride = INT_MAX;
             b.Setup();
             EveryCode(b);
         }},
        {"NegativeSetupUnitCount",
         [](host::Battle& b) {
             b.AddSetupUnit("F-CA");
             b.setup().setupUnitCount = INT_MIN;
             b.setup().mapOverride = -7;
             b.Setup();
             EveryCode(b);
         }},
        {"UnterminatedLists",
         [](host::Battle& b) {
             for (int& v : b.setup().list1) v = 40;
             for (int& v : b.setup().list2) v = 3;
             for (int& v : b.setup().list3) v = INT_MAX;
             b.QueueRandom({1, 5, 1, 9, 50, INT_MIN, INT_MAX});
             NormalSetup(b);
         }},
        {"UnknownAndMultiBitCodes", [](host::Battle& b) {
             NormalSetup(b);
             EveryCode(b);
         }},
        {"UnknownHandles",
         [](host::Battle& b) {
             NormalSetup(b);
             for (const HostHandle h : {HostHandle{0}, HostHandle{-1}, HostHandle{1}, HostHandle{999999}})
                 for (const int code : {EV_DESTROYED, EV_CAPTURED, EV_DISABLED, EV_MENU, EV_HIT, EV_SCAN, EV_PLAYER_SHIP})
                     // Teams below NO_UNIT_TEAM name a unit the plug-in does not hold; the others say "no unit".
                     for (const int team : {0, 1, 2, 3, 4, 5, 6, 7, NO_UNIT_TEAM, INT_MAX, INT_MIN, -1})
                         EXPECT_TRUE(Plausible(b.Event(code, h, team, 6)));
             EXPECT_TRUE(Plausible(b.Event(EV_PLAYER_SHIP, b.Units().front().handle, 0, 424242)));
             EXPECT_TRUE(Plausible(b.Timer()));
         }},
        {"EventsBeforeSetup",
         [](host::Battle& b) {
             EveryCode(b);               // before Initialize: no callback installed yet
             b.Initialize();             // units created, none placed or bound
             EveryCode(b);
             b.AddSetupUnit("F-CA");     // too late: Initialize has run
             b.PlaceUnits();
             EveryCode(b);
         }},
        {"EventsAfterTheEnd",
         [](host::Battle& b) {
             NormalSetup(b);
             EXPECT_NE(b.TeamLeft(0), 0);
             EveryCode(b);
             for (int i = 0; i < 30; ++i) EXPECT_TRUE(Plausible(b.Timer()));
             b.Finish(0);
             b.Finish(INT_MIN);
             EveryCode(b);
         }},
        {"NoCallbacks",
         [](host::Battle& b) {
             b.install() = host::InstallSet{false, false, false, false};
             NormalSetup(b);
             EXPECT_TRUE(b.Requests().empty());
             EXPECT_TRUE(b.Units().empty());
             EXPECT_TRUE(b.Messages().empty());
             EXPECT_TRUE(b.Draws().empty());
             EveryCode(b);
         }},
        {"EachCallbackMissing",
         [](host::Battle& b) {
             // Only the request callback and the random draws: units are
             // asked for, nothing can be created.
             b.install() = host::InstallSet{true, false, false, true};
             NormalSetup(b);
             EXPECT_TRUE(b.Units().empty());
             EXPECT_TRUE(b.Messages().empty());
             for (int i = 0; i < 12; ++i) EXPECT_TRUE(Plausible(b.Timer()));
         }},
        {"EveryCreationRefused",
         [](host::Battle& b) {
             b.RefuseWhen([](const UnitSpec&, int) { return true; });
             for (int i = 0; i < 3; ++i) b.AddSetupUnit("F-CA");
             b.Setup();
             for (const host::UnitRecord& u : b.Units()) EXPECT_TRUE(u.refused);
             b.AddHostUnit(0, 1);  // adoptions are refused too
             EveryCode(b);
             for (int i = 0; i < 12; ++i) EXPECT_TRUE(Plausible(b.Timer()));
         }},
        {"HugeAndNegativeAnswers",
         [](host::Battle& b) {
             int n = 0;
             b.SetRequestHook([&n](host::RawRequest& r) {
                 const bool odd = (n++ & 1) != 0;
                 const float values[] = {FLT_MAX, -FLT_MAX, NAN, INFINITY, -1.0f, 1e-30f};
                 r.value = values[n % 6];
                 r.first = odd ? INT_MAX : INT_MIN;
                 r.third = odd ? INT_MAX : INT_MIN;
                 r.column = odd ? INT_MAX : -1000000;
                 r.row = odd ? INT_MIN : 1000000;
             });
             b.SetStockAnswer(INT_MIN);
             b.SetPoints("F-CA", INT_MAX);
             b.SetPoints("GROUP", INT_MIN);
             b.SetNextHostId(INT_MAX - 2);
             b.QueueRandom({INT_MAX, INT_MIN, -1, 1000, INT_MAX, INT_MIN, -50, 99999});
             for (int i = 0; i < 3; ++i) b.AddSetupUnit("F-CA");
             b.Setup();
             for (int i = 0; i < 12; ++i) EXPECT_TRUE(Plausible(b.Timer()));
             EveryCode(b);
         }},
        {"MenusWithWildDraws",
         [](host::Battle& b) {
             // Every menu entry the plug-in offers, chosen twice, while the
             // host's random callback answers far outside the asked range.
             std::vector<int> wild;
             for (int i = 0; i < 200; ++i) wild.push_back(i % 2 == 0 ? INT_MAX - i : INT_MIN + i);
             NormalSetup(b);
             b.QueueRandom(wild);
             for (int round = 0; round < 2; ++round) {
                 const std::vector<host::Request> offered = b.Requests(REQ_MENU_ITEM);
                 for (const host::Request& r : offered) {
                     if (r.first < 0) continue;  // a removal
                     EXPECT_TRUE(Plausible(b.Menu(r.unit, r.first))) << "label " << r.first;
                     b.PlaceUnits();
                 }
             }
         }},
        {"RandomStreams",
         [](host::Battle& b) {
             // A seeded storm of everything at once: hostile setup records,
             // refusals, host units, and events of any code, handle, team
             // and value.
             std::mt19937 rng(7);
             auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
             MissionSetup& s = b.setup();
             s.playerTeam = pick(0, 5);
             s.playerRace = pick(-1, 8);
             s.placementMode = pick(0, 1) * PLACEMENT_MODE_SLOTS;
             s.mapOverride = pick(-2, 4);
             for (int& v : s.list1) v = pick(0, 40);
             for (int& v : s.list2) v = pick(0, 40);
             for (int& v : s.list3) v = pick(0, 40);
             for (int i = 0, count = pick(0, 3); i < count; ++i) b.AddSetupUnit("F-CA", pick(-5, 45), pick(-5, 45));
             b.RefuseWhen([&](const UnitSpec&, int) { return pick(0, 5) == 0; });
             b.Setup();
             for (int i = 0; i < 3; ++i) b.AddHostUnit(pick(0, 9), pick(0, 1000000), pick(1, 40), pick(1, 40));
             const std::vector<HostHandle> handles = Handles(b);
             for (int i = 0; i < 1000; ++i) {
                 const int code = pick(0, 4) == 0 ? pick(INT_MIN, INT_MAX) : static_cast<int>(1u << pick(0, 31));
                 const HostHandle unit = handles[static_cast<std::size_t>(pick(0, static_cast<int>(handles.size()) - 1))];
                 const int result = b.Event(code, unit, pick(-5, 40), pick(-3, 30), pick(-3, 30), pick(-3, 30), pick(-3, 30));
                 EXPECT_TRUE(Plausible(result)) << "event " << code << " -> " << result;
                 b.PlaceUnits();
             }
         }},
    };
    return cases;
}

class Robustness : public ::testing::TestWithParam<std::tuple<std::string, int>> {};

TEST_P(Robustness, SurvivesAndStaysInTheContract) {
    const auto& [mission, index] = GetParam();
    const HostileCase& c = Cases()[static_cast<std::size_t>(index)];
    host::Battle b(std::string(SCR_DIR) + "/" + mission + ".scr");
    c.play(b);

    // Whatever came before, the answers stay within the contract.
    const int level = b.OutcomeLevel();
    EXPECT_GE(level, 0);
    EXPECT_LE(level, NOT_RATED);
    const int count = b.EndMessageCount();
    EXPECT_GE(count, 0);
    EXPECT_LE(count, MAX_END_MESSAGES);
    for (const int i : {INT_MIN, -3, -1, 0, 9, 10, 12, INT_MAX}) EXPECT_LT(b.EndMessage(i).size(), 4096u);
    for (const int i : {INT_MIN, -1, 6, 7, INT_MAX}) EXPECT_EQ(b.Score(i), 0) << i;
    for (const int a : {INT_MIN, -2, 0, 6, 19, 20, INT_MAX}) {
        EXPECT_EQ(b.Relation(a, 25), 0);
        EXPECT_EQ(b.Relation(a, INT_MIN), 0);
    }
    for (const int a : {INT_MIN, -1, 20, INT_MAX}) EXPECT_EQ(b.Relation(a, 0), 0);
    EXPECT_LT(b.Briefing().size(), 4096u);
    EXPECT_EQ(b.GetVersion(), SCRIPT_INTERFACE_VERSION);
    b.Finish(INT_MAX);
    EXPECT_LT(b.MapLines().size(), 1000u);
    for (const host::Request& r : b.Requests()) EXPECT_STRNE(host::RequestName(r.code), "REQ_UNKNOWN") << r.code;
}

std::vector<std::tuple<std::string, int>> Grid() {
    std::vector<std::tuple<std::string, int>> grid;
    for (const std::string& mission : Missions())
        for (int i = 0; i < static_cast<int>(Cases().size()); ++i) grid.emplace_back(mission, i);
    return grid;
}

INSTANTIATE_TEST_SUITE_P(Pack, Robustness, ::testing::ValuesIn(Grid()), [](const auto& info) {
    return std::get<0>(info.param) + "_" + Cases()[static_cast<std::size_t>(std::get<1>(info.param))].name;
});

}  // namespace
