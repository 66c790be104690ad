// The mission framework on its own: strings, maps, teams, scoring, the
// event dispatcher and battle setup, driven through the script object with
// a probe mission whose hooks each test sets.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <map>

#include "MissionScript.h"
#include "Rewards.h"
#include "Setup.h"

namespace {

// ---- A host that records what the framework sends ------------------------------

struct Sent {
    int code;
    HostHandle unit;
    int column, row, first, second;
    HostHandle third;
    int fourth;
    float value;
    std::string text;
    std::string name;
};

struct Recorder {
    std::vector<Sent> requests;
    std::vector<std::pair<std::string, int>> messages;
    std::vector<UnitSpec> created;  // with the host's answers
    std::vector<UnitSpec> asked;    // as the plug-in sent them
    std::vector<int> randomQueue;
    int nextHostId = 1;
    int points = 100;
    bool refuseAll = false;
    std::function<void(HostRequest&)> answer;

    std::vector<Sent> Of(int code) const {
        std::vector<Sent> out;
        for (const Sent& s : requests)
            if (s.code == code) out.push_back(s);
        return out;
    }
};
Recorder* rec = nullptr;

std::string Narrow(const tString& s) {
    tString copy(s);
    return copy.CStr();
}

void OnRequest(RequestRecord* record) {
    HostRequest* r = reinterpret_cast<HostRequest*>(record);
    if (rec->answer) rec->answer(*r);
    rec->requests.push_back({r->code, r->unit, r->column, r->row, r->first, r->second, r->third, r->fourth, r->value,
                             Narrow(r->text), r->name ? r->name : ""});
}
void OnCreate(UnitSpec* creation) {
    rec->asked.push_back(*creation);
    if (rec->refuseAll) {
        creation->hostId = -1;
    } else {
        creation->points = rec->points;
        creation->hostId = rec->nextHostId++;
    }
    rec->created.push_back(*creation);
}
void OnMessage(TextRecord* text, int kind, HostHandle) {
    rec->messages.emplace_back(Narrow(*reinterpret_cast<tString*>(text)), kind);
}
int OnRandom(int low, int high) {
    if (rec->randomQueue.empty()) return low;
    const int v = rec->randomQueue.front();
    rec->randomQueue.erase(rec->randomQueue.begin());
    return v < low ? low : (v > high ? high : v);
}

// ---- The probe mission ---------------------------------------------------------

MissionText probeText{TextTable<5>({{0, "Probe Title"}, {1, "Probe briefing"}, {2, "first"}, {3, "second"}, {4, "third"}})};

const MissionMap probeMap{
    {"Open", "Second Field"},
    {
        "Probe Maps",
        "// Open Space",
        " +____1+",
        " |...G.|",
        " |.g...|",
        "1|..H..|",
        " +-----+",
        "      1",
        "// Second Field",
        " +____1+",
        " |J....|",
        " +-----+",
        "      1",
        "///",
    }};

struct ProbeMission : MissionHooks {
    ProbeMission() : MissionHooks(probeText, probeMap) {}

    // The tables a test declares (each test has a fresh mission).
    void Use(const Playbook& playbook) { Declare(playbook); }

    std::function<int(MissionSetup&)> setupBattle = [](MissionSetup&) { return 1; };
    std::function<bool(SetupUnit&)> acceptSetupUnit = [](SetupUnit&) { return false; };
    std::function<void(int)> createUnits = [](int) {};
    // The mission's own result, or none for the standard end test.
    std::function<std::optional<int>(const Event&)> handleEvent = [](const Event&) { return std::optional<int>(0); };
    int rating = 2;
    int configured = 0;
    std::vector<int> waves;  // CreateUnits calls past setup
    std::vector<Ship*> added;
    std::vector<int> applied;
    std::vector<Event> handled;

    void FillSettings(MissionSettings& s) override { SettingsRow{3, 767, 1, 127, 7, 0, 0x7fff, 9999, 9999, 0, 510}.Fill(s, TitleCStr()); }
    int SetupBattle(MissionSetup& setup) override { return setupBattle(setup); }
    bool AcceptSetupUnit(SetupUnit& unit) override { return acceptSetupUnit(unit); }
    void CreateUnits(int wave) override { createUnits(wave); }
    void ConfigureUnits() override { ++configured; }
    void OnUnitAdded(Ship* unit) override { added.push_back(unit); }
    void HandleEvent(const Event& event) override {
        handled.push_back(event);
        if (const std::optional<int> own = handleEvent(event)) EndWith(*own);
    }
    int RateOutcome() override { return rating; }
    std::function<void(int, Ship*)> perform = [](int, Ship*) {};
    void Perform(int action, Ship* unit) override { perform(action, unit); }
    void ApplyOutcome(int level) override {
        applied.push_back(level);
        AddEndMessage(2 + level % 3);
    }
};
ProbeMission* probe = nullptr;

}  // namespace

MissionHooks& TheMission() { return *probe; }

namespace {

// Each test gets a fresh mission, a fresh host and the script object
// reset to its state at load.
class Framework : public ::testing::Test {
protected:
    void SetUp() override {
        freshProbe = std::make_unique<ProbeMission>();
        probe = freshProbe.get();
        freshRec = std::make_unique<Recorder>();
        rec = freshRec.get();
        script = static_cast<MissionScript*>(reinterpret_cast<ScriptInterface*>(ScriptEntry()));
        script->setupDone = false;
        script->briefingIndex = 0;
        script->Mission();  // connects the fresh probe to the script's callbacks
        script->SetRequestFn(OnRequest);
        script->SetCreateUnitFn(OnCreate);
        script->SetMessageFn(OnMessage);
        script->SetRandomFn(OnRandom);
        setup = MissionSetup{};
        setup.list1[0] = 12;
        setup.list2[0] = 12;
        setup.list3[0] = 10;
        setup.mapOverride = -1;
    }

    // Initialize, then bind every created unit with handle 1000 + n.
    void Start() {
        script->Initialize(&setup);
        const std::vector<UnitSpec> created = rec->created;
        for (std::size_t i = 0; i < created.size(); ++i)
            if (created[i].hostId != -1)
                script->OnUnitCreated(created[i].team, created[i].unitId, static_cast<HostHandle>(1000 + i));
    }

    int Event(int code, HostHandle unit, int team, int value1 = 0) {
        HostEvent e{};
        e.code = code;
        e.unit = unit;
        e.team = team;
        e.value1 = value1;
        return script->OnEvent(&e);
    }

    std::unique_ptr<ProbeMission> freshProbe;
    std::unique_ptr<Recorder> freshRec;
    MissionScript* script = nullptr;
    MissionSetup setup{};
};

// ---- Strings -------------------------------------------------------------------

TEST(tStringTest, BuildsNarrowsAndSearches) {
    tString open("Open Space");
    EXPECT_EQ(open.Length(), 10);
    EXPECT_STREQ(open.CStr(), "Open Space");

    tString accent("\xE9");
    EXPECT_EQ(accent.At(0), 0x00E9);
    EXPECT_EQ(static_cast<unsigned char>(accent.CStr()[0]), 0xE9);

    const tString header("// Open Space");
    tString head = header.Substr(0, 2);
    EXPECT_STREQ(head.CStr(), "//");
    EXPECT_TRUE(tString::Equals(header.Substr(0, 100), header));
    EXPECT_TRUE(tString::Equals(header.Substr(-3, -1), header));
    EXPECT_EQ(header.Find("Space", 0), 8);
    EXPECT_EQ(header.Find("Space", 9), -1);
    EXPECT_EQ(header.Find("", 4), 4);
    EXPECT_EQ(header.Find("space", 0), -1);
    EXPECT_EQ(tString(nullptr).Length(), 0);
}

TEST(tStringTest, GrowsByTheReserveRule) {
    for (auto [n, capacity] : {std::pair{10, 31}, {100, 120}, {2000, 2100}}) {
        const tString s(std::string(static_cast<std::size_t>(n), 'x').c_str());
        EXPECT_EQ(s.Capacity(), capacity) << n;
    }
}

TEST(tStringTest, RefusesTextsAtTheLengthCap) {
    EXPECT_EQ(tString(std::string(tString::kMaxLength, 'x').c_str()).Length(), 0);
    tString almost(std::string(tString::kMaxLength - 1, 'x').c_str());
    almost.Append("y");
    EXPECT_EQ(almost.Length(), tString::kMaxLength - 1);
    tString self("ab");
    self.Append(self);
    EXPECT_STREQ(self.CStr(), "abab");
}

TEST(tStringTest, PositionsThrowOnMisuse) {
    const tString s("ab");
    tString::Position nowhere;
    try {
        nowhere.Read();
        FAIL() << "no throw";
    } catch (const tStringError& e) {
        EXPECT_STREQ(e.what(), "Access to uninitialized iterator");
    }
    tString::Position end(&s, 2);
    try {
        end.Advance();
        FAIL() << "no throw";
    } catch (const tStringError& e) {
        EXPECT_STREQ(e.what(), "Access past bounds of tString");
    }
}

// The host reads a tString through its plain layout.
TEST(tStringTest, HasTheHostLayout) {
    tString s("Hail");
    const auto* view = reinterpret_cast<const TStringLayout*>(&s);
    ASSERT_EQ(view->length, 4);
    EXPECT_EQ(view->end - view->begin, 4);
    EXPECT_EQ(view->begin[3], 'l');
    EXPECT_EQ(view->reserved, nullptr);
    EXPECT_EQ(view->capacity, s.Capacity());
    const char* narrow = s.CStr();
    EXPECT_EQ(view->narrow, narrow);
    EXPECT_EQ(view->narrowSize, 5);
}

// ---- Maps ----------------------------------------------------------------------

TEST(MissionMapTest, FindsMarkersInTheirMapOnly) {
    MapReader reader(probeMap);
    int column = 0, row = 0;
    struct Case {
        int map;
        char c;
        int column, row;
    } cases[] = {
        {0, 'G', 4, 1},    // first grid row, fourth cell
        {0, 'g', 2, 2},
        {0, 'H', 3, 3},    // borders are not rows
        {0, '1', -1, -1},  // the row label is not searched
        {0, 'J', -1, -1},  // the second map's grid is not searched
        {1, 'J', 1, 1},
        {0, '\xC7', -1, -1},
    };
    for (const Case& c : cases) {
        reader.Choose(c.map);
        reader.FindMarker(c.c, column, row);
        EXPECT_EQ(column, c.column) << c.c;
        EXPECT_EQ(row, c.row) << c.c;
    }
    // "Open" names the first header that contains it; the reader then
    // stands on the line after it.
    EXPECT_TRUE(reader.Find(0));
    EXPECT_STREQ(reader.NextLine(), " +____1+");
}

TEST_F(Framework, MapReaderWalksTheTextOnce) {
    int lines = 0;
    while (script->NextMapLine() != nullptr) ++lines;
    EXPECT_EQ(lines, 14);
    EXPECT_EQ(script->NextMapLine(), nullptr);
    script->RewindMap();
    EXPECT_STREQ(script->NextMapLine(), "Probe Maps");
}

// ---- Teams, units and scoring --------------------------------------------------

TEST_F(Framework, UnitIdsAndRefusals) {
    BattleState& battle = probe->battle;
    Team* six = battle.GetTeam(6);
    EXPECT_TRUE(six->CreateUnit("O-CA1", 4, 0, 0, -1, -1, 0));
    rec->refuseAll = true;
    EXPECT_FALSE(six->CreateUnit("O-CA1", 5, 0, 0, -1, -1, 0));
    rec->refuseAll = false;
    EXPECT_TRUE(six->CreateUnit("O-CA1", 6, 0, 0, -1, -1, 0));
    ASSERT_EQ(six->Size(), 2);
    EXPECT_EQ(six->At(0)->GetUnitId(), 6 * 107374182 + 1);
    EXPECT_EQ(six->At(1)->GetUnitId(), 6 * 107374182 + 2);
    EXPECT_EQ(rec->created[1].unitId, 6 * 107374182 + 2);  // the refused one did not use it up
    EXPECT_EQ(six->GetTotalValue(), 200);
    EXPECT_EQ(six->HighestHostId(), 2);
    // By cell: cells below 1 become 1, the second cell follows the first.
    battle.GetTeam(2)->CreateUnit("X", 0, -4, 7, 0, 0, 0);
    const UnitSpec& byCell = rec->created.back();
    EXPECT_EQ(std::vector<int>({byCell.column, byCell.row, byCell.column2, byCell.row2}), std::vector<int>({0, 6, 0, 6}));
}

TEST_F(Framework, TeamsAndRacesAreFixedAtFirstUse) {
    BattleState& battle = probe->battle;
    Team* early = battle.GetTeam(3);
    battle.SetTeamRace(3, 5);
    battle.SetTeamRace(4, 5);
    EXPECT_EQ(early->GetRace(), -1);
    EXPECT_EQ(battle.GetTeam(4)->GetRace(), 5);
    EXPECT_EQ(battle.GetTeam(20), nullptr);
    EXPECT_EQ(battle.GetTeam(-1), nullptr);
    EXPECT_EQ(battle.GetTeam(7)->CountActive(), -1);
}

TEST_F(Framework, GroupsSpiralOutOrTakeMarkers) {
    Team* six = probe->battle.GetTeam(6);
    six->CreateGroup({.count = 9, .budget = 500, .kind = 2, .preset = 40, .param = 50, .column = 10, .row = 10});
    const std::vector<std::pair<int, int>> expected = {{10, 10}, {10, 9},  {11, 9},  {11, 10}, {11, 11},
                                                       {10, 11}, {9, 11},  {9, 10},  {9, 9}};
    ASSERT_EQ(rec->created.size(), 9u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rec->created[i].column + 1, expected[i].first) << i;
        EXPECT_EQ(rec->created[i].row + 1, expected[i].second) << i;
        EXPECT_EQ(rec->created[i].classCode, nullptr);
        EXPECT_EQ(rec->created[i].param, 50);
    }
    int dc = 0, dr = 0;
    SpiralOffset(9, dc, dr);  // ring 2 starts at (-1, -2)
    EXPECT_EQ(std::make_pair(dc, dr), std::make_pair(-1, -2));
    SpiralOffset(24, dc, dr);  // and ends at (-2, -2)
    EXPECT_EQ(std::make_pair(dc, dr), std::make_pair(-2, -2));

    rec->created.clear();
    rec->nextHostId = 1;
    six->CreateGroup({.count = 3, .budget = 700, .kind = 2, .preset = 40, .param = 50, .marker = 15});
    ASSERT_EQ(rec->created.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rec->created[static_cast<std::size_t>(i)].marker, 15 + i);
    six->CreateGroup({.count = 0, .budget = 700, .marker = 15});
    six->CreateGroup({.count = -1, .budget = 700, .marker = 15});
    EXPECT_EQ(rec->created.size(), 3u);
}

TEST(ScoringTest, RatioLevels) {
    const struct {
        int value, base, level;
    } cases[] = {{300, 100, 0}, {200, 100, 0}, {110, 100, 1}, {91, 100, 2}, {90, 100, 3},
                 {30, 100, 3},  {29, 100, 4},  {0, 0, 2},     {200, 0, 0},  {2000000000, 1, 0}};
    for (const auto& c : cases) EXPECT_EQ(BattleState::RatioLevel(c.value, c.base), c.level) << c.value << "/" << c.base;
}

TEST_F(Framework, StatusAndScoreOfLosses) {
    BattleState& battle = probe->battle;
    rec->points = 75;
    Team* six = battle.GetTeam(6);
    for (int i = 0; i < 3; ++i) six->CreateUnit("O", 4 + i, 0, 0, -1, -1, 0);
    Ship* disabled = six->At(0);
    Ship* captured = six->At(1);
    disabled->SetStatus(DISABLED, true);
    captured->SetStatus(CAPTURED, true);
    EXPECT_EQ(six->Status(), 4);
    EXPECT_EQ(disabled->ScoreValue(1), 37);
    EXPECT_EQ(disabled->ScoreValue(6), 0);
    EXPECT_EQ(captured->ScoreValue(6), 375);
    EXPECT_EQ(captured->ScoreValue(1), 150);
    six->At(2)->SetStatus(DESTROYED, true);

    battle.SetTeamRace(0, 1);
    Team* player = battle.GetTeam(0);
    EXPECT_EQ(six->Score(player), 37 + 150 + 75);
    battle.SetRelation(0, 6, 6, 3, 0.5f, false);
    EXPECT_EQ(six->Score(player), 18 + 75 + 37);  // truncated after each addition
    six->SetLeft(true);
    EXPECT_EQ(six->Status(), 0x100000);
    EXPECT_EQ(six->Score(player), 112);
    EXPECT_EQ(six->Score(nullptr), 0);
}

// The host answers every creation with the unit's point value, any int:
// totals, capture values, scores and the loss ratio stop at the ends of
// int instead of overflowing; so does a position it answers.
TEST_F(Framework, PointValuesOfAnySizeAddUpWithoutOverflow) {
    BattleState& battle = probe->battle;
    rec->points = INT_MAX;
    Team* six = battle.GetTeam(6);
    six->CreateUnit("O", 4);
    six->CreateUnit("O", 5);
    EXPECT_EQ(six->GetTotalValue(), INT_MAX);
    six->At(0)->SetStatus(CAPTURED, true);
    six->At(1)->SetStatus(DESTROYED, true);
    EXPECT_EQ(six->At(0)->ScoreValue(RACE_6), INT_MAX);

    battle.SetTeamRace(0, RACE_6);
    Team* player = battle.GetTeam(0);
    EXPECT_EQ(six->Score(player), INT_MAX);
    rec->points = INT_MIN;
    player->CreateUnit("F", 1);
    player->CreateUnit("F", 2);
    EXPECT_EQ(player->GetTotalValue(), INT_MIN);
    player->At(0)->SetStatus(CAPTURED, true);
    EXPECT_EQ(player->At(0)->ScoreValue(1), INT_MIN);
    EXPECT_EQ(player->Score(six), INT_MIN);
    // The opponent's losses are worth all there is, the player's nothing.
    EXPECT_EQ(LossRatioLevel(player, six), 0);
    EXPECT_EQ(LossRatioLevel(six, player), 4);
    six->SetLeft(true);
    EXPECT_EQ(six->Score(player), INT_MAX);

    rec->answer = [](HostRequest& r) {
        if (r.code == REQ_GET_POSITION) r.column = r.row = INT_MAX;
    };
    int column = 0, row = 0;
    six->At(0)->GetPosition(column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(INT_MAX, INT_MAX));
}

TEST_F(Framework, RelationsAreStoredSentAndRangeChecked) {
    BattleState& battle = probe->battle;
    battle.SetRelation(0, 6, 6, 3, 1.0f, true);
    EXPECT_EQ(script->GetRelation(0, 6), 6);
    EXPECT_EQ(script->GetRelation(6, 0), 6);
    EXPECT_EQ(script->GetRelation(6, 6), 1);
    EXPECT_EQ(script->GetRelation(9, 0), 0);   // team 9 does not exist
    EXPECT_EQ(script->GetRelation(25, 0), 0);
    EXPECT_EQ(script->GetRelation(0, -1), 0);
    const auto sent = rec->Of(REQ_SET_RELATION);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(std::vector<int>({sent[0].first, sent[0].second, static_cast<int>(sent[0].third), sent[0].fourth}),
              std::vector<int>({6, 0, 6, 3}));
    battle.SetRelation(0, 20, 6, 3, 1.0f, true);
    battle.SetRelation(-1, 2, 6, 3, 1.0f, true);
    EXPECT_EQ(rec->Of(REQ_SET_RELATION).size(), 2u);
}

TEST_F(Framework, RequestsCarryTheirFields) {
    BattleState& battle = probe->battle;
    Team* six = battle.GetTeam(6);
    six->CreateUnit("O", 4);
    Ship* ship = six->At(0);
    ship->SetHandle(77);
    rec->answer = [](HostRequest& r) {
        if (r.code == REQ_ASK) r.first = 2;
        if (r.code == REQ_GET_DIFFICULTY) r.third = 1;
        if (r.code == REQ_SET_STOCK) r.third = 9;
    };
    ship->SetMenuItem(1, 3, 0x1FF);
    ship->RemoveMenuItem(2);
    battle.SetTimer(13, 20);
    EXPECT_EQ(battle.Ask(2, 3), 2);
    EXPECT_EQ(battle.GetDifficulty(), 1);
    EXPECT_EQ(ship->SetStock(1, 10, 10), 9);
    ship->SetName(4);
    ship->MoveTo(80.0f, 5, 6, true);
    battle.Mark(0, 0, 0);
    ship->SetOrder(nullptr, 7);

    const auto& r = rec->requests;
    ASSERT_EQ(r.size(), 9u);
    EXPECT_EQ(r[0].code, REQ_MENU_ITEM);
    EXPECT_EQ(std::make_tuple(r[0].first, r[0].second, static_cast<int>(r[0].third), r[0].text),
              std::make_tuple(3, 1, 0xFF, std::string("second")));
    EXPECT_EQ(std::make_tuple(r[1].first, r[1].second, static_cast<int>(r[1].third), r[1].text),
              std::make_tuple(-1, 2, 0, std::string()));
    EXPECT_EQ(std::make_pair(r[2].first, r[2].second), std::make_pair(20, 13));
    EXPECT_EQ(r[3].text, "first^second");
    EXPECT_EQ(r[6].code, REQ_SET_NAME);
    EXPECT_EQ(r[6].name, "third");
    EXPECT_EQ(r[6].text, "");
    EXPECT_EQ(r[7].code, REQ_MOVE_TO);
    EXPECT_EQ(r[7].value, -80.0f);
    EXPECT_EQ(ship->GetMoveValue(), 80.0f);
    EXPECT_EQ(r[7].first & EV_ARRIVED, EV_ARRIVED);
    EXPECT_EQ(std::make_pair(r[7].column, r[7].row), std::make_pair(4, 5));
    EXPECT_EQ(std::make_tuple(r[8].unit, r[8].column, r[8].row), std::make_tuple(HostHandle{-1}, -1, -1));
}

TEST_F(Framework, EndTestPlayerSideFirst) {
    BattleState& battle = probe->battle;
    probe->playerTeam = 0;
    Team* player = battle.GetTeam(0);
    player->CreateUnit("F", 1);
    player->CreateUnit("F", 2);
    EXPECT_EQ(probe->CheckOutcome(), RESULT_DESTROYED);  // team 6 without any unit
    Team* six = battle.GetTeam(6);
    six->CreateUnit("O", 4);
    six->CreateUnit("O", 5);
    EXPECT_EQ(probe->CheckOutcome(), 0);
    six->At(0)->SetStatus(DESTROYED, true);
    six->At(1)->SetStatus(CAPTURED, true);
    EXPECT_EQ(probe->CheckOutcome(), RESULT_CAPTURED);
    six->At(0)->SetStatus(DISABLED, true);
    EXPECT_EQ(probe->CheckOutcome(), RESULT_DISABLED);

    player->At(0)->TakeCommand();
    player->At(0)->SetStatus(DISABLED, true);
    EXPECT_EQ(probe->CheckOutcome(), RESULT_PLAYER_DISABLED);  // other player units still active
    player->At(0)->SetStatus(DISABLED, false);
    player->SetLeft(true);
    EXPECT_EQ(probe->CheckOutcome(), RESULT_PLAYER_LEFT);
}

TEST(EndMessagesTest, KeepsTenAndAnswersZeroBeyond) {
    Outcome outcome;
    for (int i = 1; i <= 11; ++i) outcome.AddEndMessage(i);
    EXPECT_EQ(outcome.GetEndMessageCount(), 10);
    EXPECT_EQ(outcome.GetEndMessage(9), 10);
    EXPECT_EQ(outcome.GetEndMessage(10), 0);
    EXPECT_EQ(outcome.GetEndMessage(-1), 0);
}

// ---- Script operations -----------------------------------------------------------

TEST_F(Framework, SettingsNeedTheVersionFloat) {
    MissionSettings settings{};
    settings.version = 5.0f;
    EXPECT_FALSE(script->GetSettings(&settings));
    EXPECT_EQ(settings.title, nullptr);
    settings.version = 6.0f;
    ASSERT_TRUE(script->GetSettings(&settings));
    EXPECT_STREQ(settings.title, "Probe Title");
    EXPECT_EQ(settings.field128, 510);
    EXPECT_FALSE(script->GetSettings(nullptr));
}

TEST_F(Framework, ScoresAndEndTextsBeforeAndAfterSetup) {
    EXPECT_EQ(script->GetVersion(), 57);
    EXPECT_EQ(script->GetScore(5), 0);
    Start();
    EXPECT_EQ(script->GetVersion(), 57);
    EXPECT_EQ(script->GetScore(5), 5);
    EXPECT_EQ(script->GetScore(6), 0);
    EXPECT_EQ(script->GetScore(-1), 0);
    EXPECT_EQ(Narrow(*script->GetEndMessage(10)), "Probe Title");
    EXPECT_EQ(Narrow(*script->GetBriefing()), "Probe briefing");
}

// ---- Setup ---------------------------------------------------------------------

TEST_F(Framework, InitializeWritesPicksTitleAndMap) {
    int lists[3][4] = {{40, 3, 12}, {5, 6, 12}, {7, 8, 10}};
    std::copy(std::begin(lists[0]), std::end(lists[0]), setup.list1);
    std::copy(std::begin(lists[1]), std::end(lists[1]), setup.list2);
    std::copy(std::begin(lists[2]), std::end(lists[2]), setup.list3);
    // list 1: 40 is not in mask 127; the first draw (5) picks position 1.
    // list 2: 5 is allowed and no draw below 10 comes. list 3: 80 keeps 7.
    rec->randomQueue = {5, 1, 50, 80};
    probe->setupBattle = [](MissionSetup&) { return 2; };
    script->Initialize(&setup);
    EXPECT_EQ(setup.pick1, 3);
    EXPECT_EQ(setup.pick2, 5);
    EXPECT_EQ(setup.pick3, 7);
    EXPECT_STREQ(setup.title, "Probe Title");
    EXPECT_EQ(setup.settings128, 510);
    EXPECT_EQ(setup.mapIndex, 1);
    EXPECT_STREQ(setup.mapName, "Second Field");
    EXPECT_EQ(script->GetScore(5), 5);
}

TEST_F(Framework, MapOverrideAtOrBeyondTheCountSelectsMapZero) {
    for (auto [override, expected] : {std::pair{1, 1}, {2, 0}, {7, 0}, {-1, 1}}) {
        setup.mapOverride = override;
        probe->setupBattle = [](MissionSetup&) { return 2; };
        script->Initialize(&setup);
        EXPECT_EQ(setup.mapIndex, expected) << override;
    }
}

// A map number outside the maps, whatever the mission passes on (a host's
// draw, say), selects map 0; the lowest int is no exception.
TEST_F(Framework, AMapNumberOutsideTheMapsSelectsMapZero) {
    setup.mapOverride = -1;
    for (const int number : {INT_MIN, -1, 0, 3, INT_MAX}) {
        probe->setupBattle = [number](MissionSetup&) { return number; };
        script->Initialize(&setup);
        EXPECT_EQ(setup.mapIndex, 0) << number;
    }
}

TEST(PickTest, MaskedAndWeightedPicks) {
    Recorder local;
    rec = &local;
    HostLink host;
    host.randomFn = OnRandom;
    const std::int32_t allowedFirst[] = {1, 2, 12};
    local.randomQueue = {50};
    EXPECT_EQ(PickFromList(host, allowedFirst, 11, 127), 1);
    local.randomQueue = {3, 1};  // a draw below 10 lands on another allowed entry
    EXPECT_EQ(PickFromList(host, allowedFirst, 11, 127), 2);
    const std::int32_t none[] = {40, 50, 12};
    EXPECT_EQ(PickFromList(host, none, 11, 127), 40);
    const std::int32_t empty[] = {12};
    EXPECT_EQ(PickFromList(host, empty, 11, 127), 12);
    // No terminator within the field: the pick stays inside it.
    const std::int32_t unterminated[3] = {40, 41, 5};
    local.randomQueue = {1, 2};
    EXPECT_EQ(PickFromList(host, unterminated, 3, 127), 5);

    const std::int32_t weighted[] = {4, 5, 6, 10};
    local.randomQueue = {75};
    EXPECT_EQ(PickWeighted(host, weighted, 11), 4);
    local.randomQueue = {74, 2};
    EXPECT_EQ(PickWeighted(host, weighted, 11), 6);
    const std::int32_t emptyWeighted[] = {10};
    local.randomQueue = {1, 0};
    EXPECT_EQ(PickWeighted(host, emptyWeighted, 11), 10);
    EXPECT_EQ(local.randomQueue.size(), 1u);  // no position was drawn

    // Without a random callback every draw answers its low bound, and the
    // masked pick still ends.
    host.randomFn = nullptr;
    const std::int32_t secondOnly[] = {40, 3, 12};
    EXPECT_EQ(PickFromList(host, secondOnly, 11, 127), 3);
    rec = nullptr;
}

TEST_F(Framework, SetupUnitsTakeMarkersInOrder) {
    setup.playerTeam = 2;
    setup.setupUnitCount = 3;
    const char* classes[] = {"A", "SKIP", "C"};
    for (int j = 0; j < 3; ++j) {
        setup.setupUnits[j].classCode = classes[j];
        setup.setupUnits[j].column = 30 + j;
        setup.setupUnits[j].row = 20;
    }
    probe->acceptSetupUnit = [](SetupUnit& u) { return std::string(u.classCode) != "SKIP"; };
    Start();
    ASSERT_EQ(rec->created.size(), 2u);
    EXPECT_EQ(rec->created[0].marker, 1);
    EXPECT_EQ(rec->created[1].marker, 2);  // the skipped unit used no number
    EXPECT_EQ(rec->created[1].setupIndex, 2);
    EXPECT_EQ(rec->created[0].team, 2);
    EXPECT_EQ(rec->created[0].column, 29);  // cells as the host gave them
    EXPECT_EQ(setup.setupUnits[1].team, 2);
    EXPECT_EQ(probe->configured, 1);
}

TEST_F(Framework, SetupUnitsByCellFanOutInSlotMode) {
    setup.placementMode = 4;
    setup.slotKinds[2] = 2;
    setup.slotFlags[2] = 1;  // the counter starts at 3
    setup.setupUnitCount = 3;
    for (int j = 0; j < 3; ++j) setup.setupUnits[j].classCode = "A";
    probe->setupBattle = [](MissionSetup&) { return 1; };
    // Marker G (1) of the first map stands at (4, 1), g at (2, 2).
    probe->acceptSetupUnit = [](SetupUnit& u) {
        u.marker = MARKER_BY_CELL | 2;
        return true;
    };
    Start();
    ASSERT_EQ(rec->created.size(), 3u);
    for (const UnitSpec& creation : rec->created) EXPECT_EQ(creation.marker, 0);
    // Marker H (2) stands at (3, 3); its second cell is not on the map, so
    // it falls back to the cell. k stays 3: rows move by -1 (the third fan
    // offset); the second unit one column left, the third one right.
    const std::vector<std::pair<int, int>> cells = {{3, 2}, {2, 2}, {4, 2}};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const UnitSpec& creation = rec->created[i];
        EXPECT_EQ(std::make_pair(creation.column + 1, creation.row + 1), cells[i]) << i;
        EXPECT_EQ(std::make_pair(creation.column2 + 1, creation.row2 + 1), cells[i]) << i;
    }
}

// The host's cells (setup units, positions) may be any int: moving them
// between counted from 1 and counted from 0, or beside each other, stops
// at the ends of int.
TEST_F(Framework, HostCellsOfAnySizeMoveWithoutOverflow) {
    setup.placementMode = PLACEMENT_MODE_SLOTS;  // no start slot: the counter starts at 1
    setup.setupUnitCount = 3;
    const int cells[3][2] = {{INT_MIN, INT_MIN}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MAX}};
    for (int j = 0; j < 3; ++j) {
        setup.setupUnits[j].classCode = "A";
        setup.setupUnits[j].column = cells[j][0];
        setup.setupUnits[j].row = cells[j][1];
    }
    // The first by its marker with its cells as given, the others by cell:
    // rows fan out by +1 (k = 2), the second one column left, the third right.
    int accepted = 0;
    probe->acceptSetupUnit = [&accepted](SetupUnit& u) {
        if (accepted++ > 0) u.marker = MARKER_BY_CELL;
        return true;
    };
    Start();
    ASSERT_EQ(rec->created.size(), 3u);
    const std::vector<std::pair<int, int>> sent = {{INT_MIN, INT_MIN}, {0, INT_MAX - 1}, {INT_MAX - 1, INT_MAX - 1}};
    for (std::size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(std::make_pair(rec->created[i].column, rec->created[i].row), sent[i]) << i;

    rec->answer = [](HostRequest& r) {
        if (r.code != REQ_GET_POSITION) return;
        r.column = INT_MAX;
        r.row = INT_MIN;
    };
    int column = 0, row = 0;
    probe->PlayerTeam()->At(0)->GetPosition(column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(INT_MAX, INT_MIN + 1));
}

TEST_F(Framework, SetupUnitCountIsClamped) {
    for (int count : {-5, 9}) {
        SetUp();
        setup.setupUnitCount = count;
        for (auto& unit : setup.setupUnits) unit.classCode = "A";
        probe->acceptSetupUnit = [](SetupUnit&) { return true; };
        Start();
        EXPECT_EQ(rec->created.size(), count < 0 ? 0u : 3u) << count;
    }
}

TEST_F(Framework, BindingRunsConfigureOnceThenAddsUnits) {
    probe->createUnits = [](int) {
        probe->GetTeam(6)->CreateUnit("O", 4);
        probe->GetTeam(6)->CreateUnit("O", 5);
    };
    script->Initialize(&setup);
    const int first = rec->created[0].unitId;
    EXPECT_FALSE(script->OnUnitCreated(6, first, 501));
    EXPECT_EQ(probe->configured, 0);
    EXPECT_TRUE(script->OnUnitCreated(6, first + 1, 502));
    EXPECT_EQ(probe->configured, 1);
    const auto masks = rec->Of(REQ_SET_EVENT_MASK);
    ASSERT_EQ(masks.size(), 2u);
    EXPECT_EQ(masks[1].first, 0x40007);
    EXPECT_EQ(masks[1].unit, 502);

    // A unit the plug-in never made is adopted through the create callback.
    EXPECT_TRUE(script->OnUnitCreated(3, 42, 503));
    EXPECT_EQ(rec->created.back().adopt, 1);
    EXPECT_EQ(rec->created.back().setupIndex, 503);
    EXPECT_EQ(rec->created.back().classCode, nullptr);
    ASSERT_EQ(probe->added.size(), 1u);
    EXPECT_EQ(probe->added[0]->GetUnitId(), 42);
    EXPECT_EQ(probe->configured, 1);

    rec->refuseAll = true;
    EXPECT_TRUE(script->OnUnitCreated(3, 43, 504));
    EXPECT_EQ(probe->added.size(), 1u);
    // Teams outside 0..19 are ignored.
    rec->refuseAll = false;
    const std::size_t before = rec->created.size();
    EXPECT_TRUE(script->OnUnitCreated(20, 1, 505));
    EXPECT_TRUE(script->OnUnitCreated(-1, 1, 506));
    EXPECT_EQ(rec->created.size(), before);
}

// ---- Dispatch -------------------------------------------------------------------

class Dispatch : public Framework {
protected:
    void SetUp() override {
        Framework::SetUp();
        probe->createUnits = [](int) {
            probe->PlayerTeam()->CreateUnit("F", 1);
            probe->GetTeam(6)->CreateUnit("O", 4);
        };
        probe->handleEvent = [](const ::Event&) { return std::optional<int>(); };
        Start();
        player = 1000;
        enemy = 1001;
    }
    HostHandle player = 0, enemy = 0;
};

TEST_F(Dispatch, TimersAndMenusReachTheHookWithTheirArgument) {
    EXPECT_EQ(Event(EV_TIMER, 13, NO_UNIT_TEAM), 0);
    ASSERT_EQ(probe->handled.size(), 1u);
    EXPECT_EQ(probe->handled[0].unit, nullptr);
    EXPECT_EQ(probe->handled[0].arg, 13);
    EXPECT_EQ(Event(EV_MENU, enemy, 6, 3), 0);
    EXPECT_EQ(probe->handled.back().arg, 3);
    EXPECT_EQ(probe->handled.back().value1, 3);
    EXPECT_EQ(probe->handled.back().unit->GetHandle(), enemy);
    EXPECT_EQ(Event(EV_SCAN, enemy, 6, 0x1FF), 0);
    EXPECT_EQ(probe->scanState, 0xFF);
}

TEST_F(Dispatch, DestroyingTheOpponentEndsAndRates) {
    EXPECT_EQ(Event(EV_DESTROYED, enemy, 6), RESULT_DESTROYED);
    // Menu slots 1 and 2 were removed and the destroyed event unwatched.
    const auto menus = rec->Of(REQ_MENU_ITEM);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(std::make_pair(menus[0].second, menus[1].second), std::make_pair(1, 2));
    EXPECT_EQ(rec->Of(REQ_SET_EVENT_MASK).back().first, 0x40006);
    EXPECT_EQ(script->GetScore(5), 2);
    EXPECT_EQ(script->GetEndMessageCount(), 1);
    EXPECT_EQ(Narrow(*script->GetEndMessage(0)), "third");
    const auto marks = rec->Of(REQ_MARK);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(std::make_tuple(marks[0].unit, marks[0].column, marks[0].row), std::make_tuple(HostHandle{-1}, -1, -1));
    // After the end, only kills reach the mission.
    EXPECT_EQ(Event(EV_TIMER, 13, NO_UNIT_TEAM), 0);
    EXPECT_EQ(probe->handled.size(), 1u);
}

TEST_F(Dispatch, APlayerSideResultMayFollowAVictoryOnce) {
    EXPECT_EQ(Event(EV_DESTROYED, enemy, 6), RESULT_DESTROYED);
    EXPECT_EQ(Event(EV_DESTROYED, player, 0), RESULT_PLAYER_DESTROYED);
    EXPECT_EQ(probe->applied.size(), 1u);         // 0x20000 is not rated
    EXPECT_EQ(script->GetEndMessageCount(), 0);  // and leaves no end texts
    EXPECT_EQ(script->GetScore(5), 2);
    probe->handleEvent = [](const ::Event&) { return RESULT_DISABLED; };
    EXPECT_EQ(Event(EV_DESTROYED, player, 0), 0);
}

TEST_F(Dispatch, AnOpponentResultDoesNotReopen) {
    EXPECT_EQ(Event(EV_DESTROYED, enemy, 6), RESULT_DESTROYED);
    probe->handleEvent = [](const ::Event&) { return RESULT_DISABLED; };
    EXPECT_EQ(Event(EV_DESTROYED, enemy, 6), 0);
    EXPECT_EQ(rec->Of(REQ_MARK).size(), 2u);
}

TEST_F(Dispatch, PlayerDisabledDuringAVictoryIsReportedAsOther) {
    probe->rating = 1;
    probe->handleEvent = [](const ::Event&) { return RESULT_PLAYER_DISABLED | static_cast<int>(0x80000000u); };
    EXPECT_EQ(Event(EV_HIT, player, 0), RESULT_OPPONENT_OTHER | static_cast<int>(0x80000000u));
}

TEST_F(Dispatch, ThePlayerLeavingIsLevelFour) {
    EXPECT_EQ(Event(EV_TEAM_LEFT, 0, NO_UNIT_TEAM), RESULT_PLAYER_LEFT);
    EXPECT_EQ(script->GetScore(5), 4);
    ASSERT_EQ(probe->applied.size(), 1u);
    EXPECT_EQ(probe->applied[0], 4);
    EXPECT_FALSE(probe->GetOutcome().Won());
}

// A rating of 0 or 1 wins; the level 4 of the player's team leaving after
// it rates nothing and does not take the win back.
TEST_F(Dispatch, ARatedVictoryStaysWon) {
    probe->rating = 1;
    EXPECT_EQ(Event(EV_DESTROYED, enemy, 6), RESULT_DESTROYED);
    EXPECT_TRUE(probe->GetOutcome().Won());
    EXPECT_EQ(Event(EV_TEAM_LEFT, 0, NO_UNIT_TEAM), RESULT_PLAYER_LEFT);
    EXPECT_EQ(script->GetScore(5), 4);
    EXPECT_TRUE(probe->GetOutcome().Won());
}

TEST_F(Dispatch, CapturesChangeTeamAndAreWatchedAgain) {
    EXPECT_EQ(Event(EV_CAPTURED, enemy, 6, 0), RESULT_CAPTURED);
    Ship* ship = probe->battle.FindShip(enemy);
    EXPECT_TRUE(ship->HasStatus(CAPTURED));
    EXPECT_EQ(ship->GetTeam(), 0);
    EXPECT_EQ(ship->GetHomeTeam(), 6);
    EXPECT_NE(ship->GetEventMask() & EV_CAPTURED, 0);
    Event(EV_CAPTURED, enemy, 0, 6);  // recaptured by its own side
    EXPECT_FALSE(ship->HasStatus(CAPTURED));
}

TEST_F(Dispatch, PlayerShipFollowsTheHost) {
    Event(EV_PLAYER_SHIP, player, 0, static_cast<int>(enemy));
    EXPECT_EQ(probe->PlayerShip(), probe->battle.FindShip(enemy));
    Event(EV_PLAYER_SHIP, player, 0, 4242);
    EXPECT_EQ(probe->PlayerShip(), nullptr);
}

// Bad input from the host changes nothing and answers 0.
TEST_F(Dispatch, IgnoresWhatItCannotPlace) {
    const struct {
        const char* what;
        int code;
        HostHandle unit;
        int team;
    } cases[] = {
        {"unknown handle", EV_DESTROYED, 999, 6},
        {"unknown handle, no team", EV_HIT, 999, 3},
        {"unit code without a unit", EV_DESTROYED, enemy, NO_UNIT_TEAM},
        {"capture without a unit", EV_CAPTURED, enemy, 25},
        {"hit without a unit", EV_HIT, enemy, NO_UNIT_TEAM},
        {"team past 19 leaving", EV_TEAM_LEFT, 20, NO_UNIT_TEAM},
        {"negative team leaving", EV_TEAM_LEFT, -3, NO_UNIT_TEAM},
        {"two codes at once", EV_DESTROYED | EV_CAPTURED, enemy, 6},
        {"no code", 0, enemy, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Event(c.code, c.unit, c.team), 0) << c.what;
        EXPECT_TRUE(probe->handled.empty()) << c.what;
    }
    EXPECT_FALSE(probe->battle.FindShip(enemy)->HasStatus(DESTROYED | CAPTURED));
    EXPECT_EQ(probe->battle.FindShip(enemy)->GetEventMask(), DEFAULT_EVENT_MASK);
    // An unknown code reaches the mission like any other and changes
    // nothing; so does bit 31, the sign bit.
    EXPECT_EQ(Event(0x200000, enemy, 6), 0);
    EXPECT_EQ(probe->handled.size(), 1u);
    EXPECT_EQ(Event(INT_MIN, enemy, 6), 0);
    ASSERT_EQ(probe->handled.size(), 2u);
    EXPECT_EQ(probe->handled.back().code, INT_MIN);
    EXPECT_EQ(probe->battle.FindShip(enemy)->GetEventMask(), DEFAULT_EVENT_MASK);
    EXPECT_EQ(script->OnEvent(nullptr), 0);
}

TEST_F(Dispatch, NoExceptionCrossesTheInterface) {
    probe->handleEvent = [](const ::Event&) -> std::optional<int> { throw tStringError(kPastBounds); };
    EXPECT_EQ(Event(EV_HIT, enemy, 6), 0);
    probe->handleEvent = [](const ::Event&) -> std::optional<int> { throw std::bad_alloc(); };
    EXPECT_EQ(Event(EV_HIT, enemy, 6), 0);
}

// ---- Building blocks ----------------------------------------------------------

using namespace beats;

// The codes and first argument of every request, and each message's text.
std::vector<std::pair<int, int>> Sent(const Recorder& r) {
    std::vector<std::pair<int, int>> out;
    for (const auto& request : r.requests) out.emplace_back(request.code, request.first);
    return out;
}

TEST_F(Framework, BeatsDrawReplyAndActOnTheirUnit) {
    Team* six = probe->GetTeam(6);
    six->CreateUnit("O", 4);
    Ship* ship = six->At(0);
    ship->SetHandle(55);
    rec->randomQueue = {2};
    int acted = 0;
    probe->perform = [&](int action, Ship* unit) {
        EXPECT_EQ(unit, ship);
        acted = action;
    };
    EXPECT_EQ(probe->Play({Sound(368), Draw(4), Offer(1, 3), ShowDrawn(1), Watch(EV_HIT), Act(9)}, ship), 2);
    EXPECT_EQ(rec->messages.back().first, "second");  // text 1 + the draw of 2
    const auto menu = rec->Of(REQ_MENU_ITEM);
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(std::make_tuple(menu[0].unit, menu[0].second, menu[0].first), std::make_tuple(HostHandle{55}, 1, 3));
    EXPECT_NE(ship->GetEventMask() & EV_HIT, 0);
    EXPECT_EQ(acted, 9);
    // Without a unit the unit beats do nothing.
    const std::size_t sent = rec->requests.size();
    probe->Play({Offer(1, 3), Watch(EV_HIT), Level(4), Name(2), Destroy(), Command()});
    EXPECT_EQ(rec->requests.size(), sent);
    // ShowNth picks by a slot, and shows nothing outside its count.
    probe->SetState(kDifficulty, 2);
    probe->Play({ShowNth(1, kDifficulty, 3, MSG_NOTICE)});
    EXPECT_EQ(rec->messages.back(), std::make_pair(std::string("second"), MSG_NOTICE));
    probe->SetState(kDifficulty, 3);
    const std::size_t shown = rec->messages.size();
    probe->Play({ShowNth(1, kDifficulty, 3)});
    EXPECT_EQ(rec->messages.size(), shown);
}

// A mission with the player's ship (handle 1000), three units on team 6
// (1001..1003) and a planet on team 7 (1004), whose tables each test
// declares before the battle starts. The host answers ranges per unit.
class Routing : public Framework {
protected:
    static constexpr HostHandle kShip = 1000, kSixA = 1001, kSixB = 1002, kSixC = 1003, kPlanet = 1004;

    void SetUp() override {
        Framework::SetUp();
        probe->createUnits = [](int wave) {
            if (wave != 0) {
                probe->waves.push_back(wave);
                return;
            }
            probe->PlayerTeam()->CreateUnit("F", 1);
            for (int marker : {4, 5, 6}) probe->GetTeam(6)->CreateUnit("O", marker);
            probe->GetTeam(7)->CreateUnit("PL", 7);
        };
        probe->handleEvent = [](const ::Event&) { return std::optional<int>(); };
        rec->answer = [this](HostRequest& r) {
            if (r.code != REQ_QUERY) return;
            const auto it = ranges.find(static_cast<HostHandle>(r.second));
            r.value = it != ranges.end() ? it->second : 0.0f;
        };
    }
    // Declares the tables, starts the battle and forgets what setup sent.
    void Begin(const Playbook& playbook) {
        probe->Use(playbook);
        Start();
        probe->battle.FindShip(kShip)->TakeCommand();
        rec->requests.clear();
        rec->messages.clear();
    }
    int Tick(int timer = STORY_TIMER) { return Event(EV_TIMER, timer, NO_UNIT_TEAM); }
    int Menu(int label, HostHandle on = kPlanet, int team = 7) { return Event(EV_MENU, on, team, label); }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& m : rec->messages) out.push_back(m.first);
        return out;
    }
    std::map<HostHandle, float> ranges;
};

TEST_F(Routing, TheStoryPlaysOnItsTimerGoesWhereItIsToldAndFallsSilent) {
    constexpr Beats steps[] = {
        {Show(2), Sound(369), Timer(24)},
        {Show(3, MSG_NOTICE), Timer(48), Sound(301), GoTo(3)},  // skips step 2
        {Show(1)},
        {Show(4), Timer(48), Stay()},
        {Show(1), GoTo(9)},  // past the end: silent from here on
    };
    // A hit on the planet moves the story from outside it.
    constexpr Reaction reactions[] = {{.code = EV_HIT, .teams = TeamsOf(7), .beats = {GoTo(4)}}};
    Begin({.story = steps, .reactions = reactions});
    Tick(12);  // not the story's timer
    EXPECT_TRUE(rec->requests.empty());
    for (int i = 0; i < 4; ++i) Tick();
    EXPECT_EQ(rec->messages, (std::vector<std::pair<std::string, int>>{
                                 {"first", MSG_SHORT}, {"second", MSG_NOTICE}, {"third", MSG_SHORT}, {"third", MSG_SHORT}}));
    EXPECT_EQ(Sent(*rec), (std::vector<std::pair<int, int>>{{REQ_PLAY_SOUND, 369},
                                                          {REQ_SET_TIMER, 24},
                                                          {REQ_SET_TIMER, 48},
                                                          {REQ_PLAY_SOUND, 301},
                                                          {REQ_SET_TIMER, 48},
                                                          {REQ_SET_TIMER, 48}}));
    EXPECT_EQ(rec->Of(REQ_SET_TIMER)[0].second, STORY_TIMER);
    Event(EV_HIT, kPlanet, 7);
    Tick();
    EXPECT_EQ(Shown().back(), "Probe briefing");
    const std::size_t sent = rec->requests.size() + rec->messages.size();
    Tick();
    EXPECT_EQ(rec->requests.size() + rec->messages.size(), sent);
    // The mission still hears every timer.
    EXPECT_EQ(probe->handled.back().code, EV_TIMER);
}

// Advance moves the story one step on: from a step it is the plain next
// step; from outside the story it moves a waiting step along.
TEST_F(Routing, AdvanceMovesTheStoryOneStepFromWhereverItIs) {
    constexpr Beats steps[] = {
        {Show(1), Timer(10), Advance()},
        {Show(2), Timer(10), Stay()},
        {Show(3), Timer(10), Stay()},
        {Show(4)},
    };
    constexpr Reaction reactions[] = {{.code = EV_HIT, .teams = TeamsOf(7), .beats = {Advance()}}};
    Begin({.story = steps, .reactions = reactions});
    for (int i = 0; i < 3; ++i) Tick();
    Event(EV_HIT, kPlanet, 7);
    Tick();
    Event(EV_HIT, kPlanet, 7);
    Tick();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Probe briefing", "first", "first", "second", "third"}));
}

TEST_F(Routing, ConditionsTestStateNestAndMakeAStepWait) {
    enum : int { kArmed = kMissionSlots, kReady };
    constexpr Beats steps[] = {
        // Waits until both flags are set.
        {If(AllSet(kArmed, kReady)), Show(2), Else(), Show(1), Stay(), EndIf(), Timer(10)},
        {If(IsSet(kArmed)), If(AtLeast(kKills, 2)), Show(3), Else(), Show(4), EndIf(), Else(), Show(1), EndIf()},
        {If(NoneSet(kArmed, kReady)), Show(1), Else(), Add(kKills, 5), EndIf(), If(Equals(kKills, 5)), Show(2), EndIf()},
    };
    constexpr Reaction reactions[] = {
        {.code = EV_HIT, .teams = TeamsOf(6), .beats = {Set(kArmed)}},
        {.code = EV_HIT, .teams = TeamsOf(7), .when = IsSet(kArmed), .beats = {Set(kReady)}},
    };
    Begin({.story = steps, .reactions = reactions});
    Tick();
    Event(EV_HIT, kPlanet, 7);  // not armed yet: the condition keeps it out
    Tick();
    Event(EV_HIT, kSixA, 6);
    Tick();
    Event(EV_HIT, kPlanet, 7);
    Tick();  // both set: on to step 1
    Tick();
    Tick();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Probe briefing", "Probe briefing", "Probe briefing", "first", "third",
                                                 "first"}));
    EXPECT_EQ(rec->Of(REQ_SET_TIMER).size(), 4u);  // step 0 each time, none in steps 1 and 2
    EXPECT_EQ(probe->Get(kKills), 5);
}

TEST_F(Routing, MenuEntriesAreGatedByRangeAndDevicesSpentOnlyInRange) {
    constexpr int kDevice = 1;
    constexpr MenuEntry menu[] = {
        {.label = 2, .then = {Show(1)}},
        {.label = 3, .when = Within(7, 30), .then = {Show(2)}, .otherwise = {Show(3), Offer(1, 3)}},
        {.label = 4, .when = Near(kThisUnit, 25), .then = {Show(2)}, .otherwise = {Show(3)}},
        {.label = kDevice, .once = true, .used = {Show(4)}, .first = {Offer(1, 2)}, .when = Near(kThisUnit, 60),
         .then = {Show(2)}, .otherwise = {Show(3), OfferDevice(2, kDevice, 4)}},
    };
    Begin({.menu = menu});
    // Within counts the limit itself; below does not. The range is asked
    // from the player's ship to the planet or to the chosen unit.
    for (const auto& [label, at, shown] : {std::tuple{3, 30.0f, "first"}, {3, 30.5f, "second"}, {4, 25.0f, "second"},
                                           {4, 24.9f, "first"}}) {
        ranges[kPlanet] = at;
        Menu(label);
        EXPECT_EQ(Shown().back(), shown) << label << " at " << at;
        EXPECT_EQ(rec->Of(REQ_QUERY).back().unit, kShip);
        EXPECT_EQ(rec->Of(REQ_QUERY).back().second, kPlanet);
    }
    EXPECT_EQ(rec->Of(REQ_MENU_ITEM).size(), 1u);  // re-offered once, beyond the range
    Menu(9);                                       // no such entry
    Menu(2);
    EXPECT_EQ(Shown().back(), "Probe briefing");

    // The device: an event naming no unit would spend it on nothing.
    rec->requests.clear();
    rec->messages.clear();
    Event(EV_MENU, 0, NO_UNIT_TEAM, kDevice);
    EXPECT_TRUE(rec->requests.empty());
    EXPECT_FALSE(probe->DeviceUsed(kDevice));
    // Out of range it stays charged; its first beats come before the range.
    ranges[kSixA] = 80.0f;
    Menu(kDevice, kSixA, 6);
    EXPECT_EQ(Sent(*rec), (std::vector<std::pair<int, int>>{{REQ_MENU_ITEM, 2}, {REQ_QUERY, QUERY_RANGE},
                                                          {REQ_MENU_ITEM, kDevice}}));
    EXPECT_FALSE(probe->DeviceUsed(kDevice));
    ranges[kSixA] = 10.0f;
    Menu(kDevice, kSixA, 6);
    EXPECT_TRUE(probe->DeviceUsed(kDevice));
    rec->requests.clear();
    Menu(kDevice, kSixA, 6);  // used up: only its text
    EXPECT_TRUE(rec->requests.empty());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"second", "first", "third"}));
    probe->Play({OfferDevice(2, kDevice, 4)}, probe->battle.FindShip(kSixB));
    EXPECT_EQ(rec->Of(REQ_MENU_ITEM).back().first, 4);  // the device's place, once used
}

TEST_F(Routing, TheTallyComesFirstAndBringsTheWavesThatAreDue) {
    constexpr Reaction tally[] = {
        {.code = EV_DESTROYED, .teams = TeamsOf(6), .beats = {Show(1), Add(kKills, 1), Waves(), Sound(301)}}};
    constexpr KillWave waves[] = {
        {.due = AtLeast(kKills, 1), .wave = 3, .after = {Show(2)}},  // once, though due again
        {.due = Equals(kKills, 1), .wave = 2},
        {.due = Equals(kKills, 2), .wave = 2},  // the same wave a second time
        {.due = AtLeast(kKills, 2), .also = Equals(kDifficulty, 1), .wave = 5, .repeat = true},
    };
    constexpr Reaction reactions[] = {{.code = EV_DESTROYED, .beats = {Show(4)}}};  // any unit
    Begin({.tally = tally, .reactions = reactions, .waves = waves});
    probe->SetState(kDifficulty, 1);
    Event(EV_DESTROYED, kSixA, 6);
    EXPECT_EQ(probe->waves, (std::vector<int>{3, 2}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Probe briefing", "first", "third"}));
    EXPECT_EQ(rec->Of(REQ_PLAY_SOUND).size(), 1u);
    Event(EV_DESTROYED, kSixB, 6);
    Event(EV_DESTROYED, kShip, 0);  // not counted: only the reaction for any unit
    EXPECT_EQ(probe->waves, (std::vector<int>{3, 2, 2, 5}));
    EXPECT_EQ(probe->Get(kKills), 2);
    EXPECT_EQ(Shown().back(), "third");
}

// Conditions about a unit: what the host answers when they are tested.
TEST_F(Routing, UnitConditionsAskTheHostWhenTested) {
    Begin({});
    Ship* six = probe->battle.FindShip(kSixA);
    six->SetTag(42);
    std::map<HostHandle, float> damage = {{kSixA, 80.0f}, {kSixB, 10.0f}, {kSixC, 21.0f}};
    rec->answer = [&](HostRequest& r) {
        if (r.code == REQ_GET_CONDITION) r.value = damage[r.unit];
    };
    const struct {
        const char* what;
        Cond cond;
        bool holds;
    } cases[] = {
        {"damage at least 80", DamageAtLeast(80), true},
        {"damage above 80", DamageAbove(80), false},
        {"team 6 mean damage above 36", TeamDamageAbove(6, 36), true},  // (80 + 10 + 21) / 3 = 37
        {"team 6 mean damage above 37", TeamDamageAbove(6, 37), false},
        {"the unit's tag", Tagged(42), true},
        {"another tag", Tagged(41), false},
        {"its home team", UnitOf(6), true},
        {"the player's team", UnitOf(kPlayer), false},
        {"not in a walk", AtPosition(0), false},
    };
    for (const auto& c : cases) {
        rec->messages.clear();
        probe->Play({If(c.cond), Show(2), Else(), Show(3), EndIf()}, six);
        EXPECT_EQ(Shown(), std::vector<std::string>{c.holds ? "first" : "second"}) << c.what;
    }
    EXPECT_EQ(rec->Of(REQ_GET_CONDITION).front().unit, kSixA);
    // The host measures damage in fractions: just above the line counts.
    damage[kSixA] = 80.5f;
    for (const auto& [cond, holds] : {std::pair{DamageAbove(80), true}, std::pair{TeamDamageAbove(6, 37), true},
                                      std::pair{TeamDamageAbove(6, 38), false}}) {
        rec->messages.clear();
        probe->Play({If(cond), Show(2), Else(), Show(3), EndIf()}, six);
        EXPECT_EQ(Shown(), std::vector<std::string>{holds ? "first" : "second"});
    }
    // Beats for another unit than the one played for, and officers.
    rec->requests.clear();
    probe->Play({OrderAt(7, ORDER_ATTACK), OnFirstOf(kPlayer), Appoint(2, 3, 5), OnThisUnit(), Offer(1, 2)}, six);
    const std::vector<std::tuple<int, HostHandle, int, int, HostHandle>> expected = {
        {REQ_ORDER, kSixA, ORDER_TARGET, ORDER_ATTACK, kPlanet},
        {REQ_OFFICER, kShip, 2, OFFICER_NAME, 0},
        {REQ_OFFICER, kShip, 2, 5, 0},
        {REQ_MENU_ITEM, kSixA, 2, 1, 0},
    };
    std::vector<std::tuple<int, HostHandle, int, int, HostHandle>> sent;
    for (const auto& r : rec->requests) sent.emplace_back(r.code, r.unit, r.first, r.second, r.third);
    EXPECT_EQ(sent, expected);
}

TEST_F(Routing, EndWithEndsTheEventAtOnce) {
    constexpr Reaction reactions[] = {
        {.code = EV_HIT, .teams = TeamsOf(7), .beats = {EndWith(RESULT_OPPONENT_OTHER), Show(1)}},
        {.code = EV_HIT, .beats = {Show(2)}},
    };
    Begin({.reactions = reactions});
    EXPECT_EQ(Event(EV_HIT, kSixA, 6), 0);  // only the second matches
    EXPECT_EQ(probe->handled.size(), 1u);
    EXPECT_EQ(Event(EV_HIT, kPlanet, 7), RESULT_OPPONENT_OTHER);
    EXPECT_EQ(Shown(), std::vector<std::string>{"first"});
    EXPECT_EQ(probe->handled.size(), 1u);  // the mission's own hook did not run
}

TEST_F(Routing, OutfitsWalkTheirTeamsInPairsAroundTheHook) {
    constexpr Officer crew[] = {{1, 3}, {4, 4}};
    constexpr Outfit start[] = {
        {.team = kPlayer, .pairWith = 6, .first = {Command()}, .each = {Level(4), Order(ORDER_ATTACK), Crew()}},
        {.team = 6, .pairWith = kPlayer, .each = {If(IsFirst()), Name(2), EndIf(), Order(ORDER_3)}},
        {.team = 7, .first = {Offer(1, 3)}},
    };
    constexpr Outfit later[] = {{.team = 6, .each = {Offer(2, 4)}}};
    probe->Use({.outfits = start,
                .opening = {Show(1), Timer(5)},
                .later = later,
                .joined = {Relate(6, 7, kAllied)},
                .crew = crew,
                .crewLevel = 5});
    probe->createUnits = [](int) {
        probe->PlayerTeam()->CreateUnit("F", 1);
        for (int marker : {4, 5}) probe->GetTeam(6)->CreateUnit("O", marker);
        probe->GetTeam(7)->CreateUnit("PL", 7);
    };
    Start();
    std::vector<std::tuple<int, HostHandle, int, HostHandle>> sent;
    for (const auto& r : rec->requests)
        if (r.code != REQ_SET_EVENT_MASK) sent.emplace_back(r.code, r.unit, r.first, r.third);
    const std::vector<std::tuple<int, HostHandle, int, HostHandle>> expected = {
        {REQ_TAKE_COMMAND, 1000, COMMAND_PLAYER, 0},
        {REQ_SET_LEVEL, 1000, LEVEL_UNIT, 0},
        {REQ_ORDER, 1000, ORDER_TARGET, 1001},
        {REQ_OFFICER, 1000, 1, 0}, {REQ_OFFICER, 1000, 1, 0}, {REQ_OFFICER, 1000, 4, 0}, {REQ_OFFICER, 1000, 4, 0},
        {REQ_SET_NAME, 1001, 0, 0},
        {REQ_ORDER, 1001, ORDER_TARGET, 1000},  // the second unit of team 6 has no partner: no order
        {REQ_MENU_ITEM, 1003, 3, 0},
        {REQ_SET_TIMER, 0, 5, 0},
    };
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(probe->PlayerShip(), probe->battle.FindShip(1000));
    EXPECT_EQ(probe->configured, 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Probe briefing"});  // the opening, after the hook
    // A unit that joins later: the later outfits, then OnUnitAdded.
    rec->requests.clear();
    probe->GetTeam(6)->CreateUnit("O", 6);
    script->OnUnitCreated(6, probe->GetTeam(6)->Last()->GetUnitId(), 2000);
    EXPECT_EQ(rec->Of(REQ_MENU_ITEM).size(), 3u);
    // Then the joined beats, once, and only then the hook.
    ASSERT_EQ(rec->Of(REQ_SET_RELATION).size(), 2u);  // both ways
    EXPECT_EQ(rec->requests.back().code, REQ_SET_RELATION);
    EXPECT_EQ(probe->added.size(), 1u);
}

TEST_F(Routing, AnAreaBlastDestroysWhatIsInRangeButItsExceptions) {
    constexpr AreaBlast blasts[] = {
        {.teams = {{6}, {kPlayer, 1}}, .each = {Offer(1, 3)}, .below = 40, .count = kMissionSlots},
    };
    constexpr MenuEntry menu[] = {{.label = 2, .then = {Blast(0), Show(1)}}};
    Begin({.menu = menu, .blasts = blasts});
    ranges = {{kSixA, 39.9f}, {kSixB, 40.0f}, {kSixC, 0.0f}, {kShip, 0.0f}};
    Menu(2);
    // Every unit is offered the entry and measured; the player's own ship
    // at range 0 is spared.
    EXPECT_EQ(rec->Of(REQ_MENU_ITEM).size(), 4u);
    EXPECT_EQ(rec->Of(REQ_QUERY).size(), 4u);
    std::vector<HostHandle> destroyed;
    for (const auto& r : rec->Of(REQ_SET_ATTRIBUTE))
        if (r.first == ATTR_DAMAGE) destroyed.push_back(r.unit);
    EXPECT_EQ(destroyed, (std::vector<HostHandle>{kSixA, kSixC}));
    EXPECT_EQ(probe->Get(kMissionSlots), 2);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Probe briefing"});
}

TEST_F(Routing, TheAmbientMessagesAlternateAndDisengagingEndsTheBattle) {
    constexpr auto ambient = Ambient{.orbitEnter = 2, .orbitLeave = 3, .probe = 4, .probeKind = MSG_NOTICE}.Reactions();
    constexpr Reaction leave[] = {Disengage()};
    probe->Use({.reactions = ambient});
    probe->Use({.reactions = leave});
    Start();
    rec->requests.clear();
    Event(EV_ORBIT_ENTER, kShip, 0);
    EXPECT_EQ(probe->battle.FindShip(kShip)->GetEventMask() & (EV_ORBIT_ENTER | EV_ORBIT_LEAVE), EV_ORBIT_LEAVE);
    Event(EV_ORBIT_LEAVE, kShip, 0);
    EXPECT_EQ(probe->battle.FindShip(kShip)->GetEventMask() & (EV_ORBIT_ENTER | EV_ORBIT_LEAVE), EV_ORBIT_ENTER);
    Event(EV_PROBE, kShip, 0);
    EXPECT_EQ(rec->Of(REQ_PLAY_SOUND).size(), 3u);
    EXPECT_EQ(rec->messages.back(), std::make_pair(std::string("third"), MSG_NOTICE));
    EXPECT_EQ(Event(EV_TEAM_LEFT, 6, NO_UNIT_TEAM), RESULT_OPPONENT_OTHER);
    EXPECT_TRUE(probe->Flag(kDisengaged));
}

TEST_F(Framework, UnitRowsByWaveAndDifficulty) {
    probe->playerTeam = 2;
    constexpr UnitRow rows[] = {
        {kPlayer, "F", 1},
        {.team = 6, .classCode = "EASY", .marker = 4, .difficulties = OnDifficulty(0)},
        {.team = 6, .classCode = "HARDER", .marker = 5, .difficulties = OnDifficulty(1, 2), .tag = 42},
        {.team = 6, .classCode = "LATER", .marker = 5, .wave = 1},
    };
    CreateRows(*probe, rows, 0, 2);
    std::vector<std::string> made;
    for (const UnitSpec& u : rec->created) made.push_back(std::string(u.classCode) + "@" + std::to_string(u.team));
    EXPECT_EQ(made, (std::vector<std::string>{"F@2", "HARDER@6"}));
    EXPECT_EQ(probe->battle.FindTagged(42), probe->GetTeam(6)->At(0));
    EXPECT_EQ(probe->battle.FindTagged(41), nullptr);
    CreateRows(*probe, rows, 0, 7);  // no such difficulty: only the rows for any
    CreateRows(*probe, rows, 1);
    EXPECT_EQ(rec->created.size(), 4u);
    EXPECT_STREQ(rec->created[3].classCode, "LATER");
    EXPECT_EQ(RowsOf(rows, 6).size(), 3u);

    // A group bought for the player's team: as many units as it has
    // active, worth its value, with the preset of its highest host id.
    static constexpr Purchase group{};
    static constexpr Purchase fixed{.count = 2, .budget = 75, .preset = 7};
    constexpr UnitRow bought[] = {{.team = 6, .marker = 15, .wave = 2, .group = &group},
                                  {.team = 6, .marker = 18, .wave = 3, .group = &fixed}};
    CreateRows(*probe, bought, 2);  // the player's team holds two units, worth 200
    ASSERT_EQ(rec->created.size(), 6u);
    const UnitSpec& g = rec->asked[5];
    EXPECT_EQ(g.classCode, nullptr);
    EXPECT_EQ(std::make_tuple(g.marker, g.points, g.hostId, g.param), std::make_tuple(16, 3, 200, 50));
    CreateRows(*probe, bought, 3);
    ASSERT_EQ(rec->created.size(), 8u);
    EXPECT_EQ(std::make_tuple(rec->asked[7].marker, rec->asked[7].points, rec->asked[7].hostId),
              std::make_tuple(19, 7, 75));
}

// Rows of every wave, chosen by one draw per call, and groups whose budget
// grows with a state slot and that a full team does not buy.
TEST_F(Framework, DrawnRowsAndGroupsWithinALimit) {
    constexpr int kRise = kMissionSlots;
    static constexpr Purchase capped{.count = 1, .budget = 75, .preset = 3, .budgetFrom = kRise, .activeAtMost = 1};
    constexpr UnitRow rows[] = {
        {.team = 6, .marker = 15, .wave = kEveryWave, .group = &capped, .draw = OnDraw(0, 3)},
        {.team = 6, .marker = 18, .wave = kEveryWave, .group = &capped, .draw = OnDraw(2, 3)},
        {.team = 7, .classCode = "PL", .marker = 4},  // wave 0 alone
    };
    const auto made = [] {
        std::vector<std::pair<int, int>> out;  // (marker, budget) of each creation
        for (const UnitSpec& u : rec->asked) out.emplace_back(u.marker, u.hostId);
        return out;
    };
    rec->randomQueue = {2, 0};
    CreateRows(*probe, rows, 5);  // one draw, 2: the second row only
    EXPECT_EQ(made(), (std::vector<std::pair<int, int>>{{18, 75}}));
    EXPECT_EQ(rec->randomQueue.size(), 1u);

    probe->SetState(kRise, 10);
    rec->randomQueue = {0, 2};
    CreateRows(*probe, rows, 0);  // team 6 holds one active unit: still room
    EXPECT_EQ(made(), (std::vector<std::pair<int, int>>{{18, 75}, {15, 85}, {4, 0}}));
    EXPECT_EQ(rec->randomQueue.size(), 1u);

    // Two active units: no room, and no draw for rows that are not due.
    CreateRows(*probe, rows, 0);
    EXPECT_EQ(rec->asked.size(), 4u);
    EXPECT_EQ(rec->asked.back().marker, 4);
    EXPECT_EQ(rec->randomQueue.size(), 1u);
    probe->GetTeam(6)->At(0)->SetStatus(DESTROYED, true);
    CreateRows(*probe, rows, 2);  // one active again: the draw of 2
    EXPECT_EQ(made().back(), std::make_pair(18, 85));
    EXPECT_TRUE(rec->randomQueue.empty());
}

// Scores with fractions: a score on a rung's line reads the rung below;
// exactly 0 and below 0 have their own texts, and a score that is no
// number (a host's answer gone wrong) counts as below 0 on the ladder and
// below every band.
TEST(RewardsTest, ScoresWithFractions) {
    static constexpr Rung kRungs[] = {{100, 1}, {50, 2}, {0, 3}};
    const ScoreLadder kLadder{.rungs = kRungs, .atZero = 4, .belowZero = 5};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<int> texts;
    for (const float s : {100.5f, 100.0f, 50.0f, 0.001f, 0.0f, -0.0f, -0.5f, nan}) texts.push_back(kLadder.Text(s));
    EXPECT_EQ(texts, (std::vector<int>{1, 2, 3, 3, 4, 4, 5, 5}));
    constexpr auto kEven = EvenRungs<3>(95, 5, 40);
    EXPECT_EQ(kEven[2].above, 85.0f);
    EXPECT_EQ(kEven[2].text, 42);
    constexpr ScoreBand kBands[] = {{72, 0}, {0, 4}};
    EXPECT_EQ(LevelOf(72.0f, kBands, 2), 0);
    EXPECT_EQ(LevelOf(71.99f, kBands, 2), 4);
    EXPECT_EQ(LevelOf(-0.01f, kBands, 2), 2);
    EXPECT_EQ(LevelOf(nan, kBands, 2), 2);
}

// A budget with a drawn share: one draw each time the group is bought,
// none when the team has no room, and the budget kept in a slot.
TEST_F(Framework, GroupsWithADrawnShareOfTheirBudget) {
    constexpr int kKept = kMissionSlots;
    static constexpr Purchase drawn{.count = 1, .budget = 75, .preset = 10, .activeAtMost = 1, .budgetDraw = 75,
                                    .keepBudget = kKept};
    constexpr UnitRow rows[] = {{.team = 6, .marker = 15, .wave = kEveryWave, .group = &drawn}};
    rec->randomQueue = {40, 75};
    CreateRows(*probe, rows, 0);
    ASSERT_EQ(rec->asked.size(), 1u);
    EXPECT_EQ(std::make_tuple(rec->asked[0].marker, rec->asked[0].hostId, rec->asked[0].points),
              std::make_tuple(15, 115, 10));
    EXPECT_EQ(probe->Get(kKept), 115);
    CreateRows(*probe, rows, 1);
    ASSERT_EQ(rec->asked.size(), 2u);
    EXPECT_EQ(rec->asked[1].hostId, 150);
    EXPECT_EQ(probe->Get(kKept), 150);
    // Two active units: nothing bought, nothing drawn, the kept budget stays.
    rec->randomQueue = {3};
    CreateRows(*probe, rows, 1);
    EXPECT_EQ(rec->asked.size(), 2u);
    EXPECT_EQ(rec->randomQueue.size(), 1u);
    EXPECT_EQ(probe->Get(kKept), 150);
}

TEST(RewardsTest, LevelsPrestigeAndTheChain) {
    constexpr CountLevel kills[] = {{9, 9, 0}, {7, 8, 1}, {10, kNoLimit, 1}, {6, 6, 2}};
    EXPECT_EQ(LevelOf(9, kills, 3), 0);
    EXPECT_EQ(LevelOf(10, kills, 3), 1);
    EXPECT_EQ(LevelOf(5, kills, 3), 3);

    // The campaign chain: won beats exit beats replay; a fixed chain names
    // its one script whatever happened.
    const Chain campaign{.won = 2, .exit = 3, .replay = 1};
    EXPECT_EQ(campaign.Next(true, true), 2);
    EXPECT_EQ(campaign.Next(false, true), 3);
    EXPECT_EQ(campaign.Next(false, false), 1);
    const Chain fixed{.won = 1};
    EXPECT_EQ(fixed.Next(false, true), 1);
    const Chain noExit{.won = 2, .replay = 1};
    EXPECT_EQ(noExit.Next(false, true), 1);
}

TEST_F(Framework, PrestigeRowsTakeTheBonusOnTheThreeBestLevels) {
    probe->SetPrestige(PrestigeRow{{150, 80, 20, 0, -5}}, 50);
    script->Initialize(&setup);
    std::vector<int> prestige;
    for (int level = 0; level < 5; ++level) prestige.push_back(script->GetScore(level));
    EXPECT_EQ(prestige, (std::vector<int>{200, 130, 70, 0, -5}));
}

// ---- Callbacks the host never installed ---------------------------------------

TEST_F(Framework, MissingCallbacksAreNeverCalled) {
    script->SetRequestFn(nullptr);
    script->SetCreateUnitFn(nullptr);
    script->SetMessageFn(nullptr);
    script->SetRandomFn(nullptr);
    probe->createUnits = [](int) { probe->GetTeam(6)->CreateUnit("O", 4); };
    setup.list1[0] = 40;
    setup.list1[1] = 3;
    setup.list1[2] = 12;
    script->Initialize(&setup);
    EXPECT_EQ(setup.pick1, 3);  // draws answered their low bound
    EXPECT_TRUE(rec->created.empty());
    EXPECT_EQ(probe->GetTeam(6)->Size(), 0);
    BattleState& battle = probe->battle;
    EXPECT_EQ(battle.GetDifficulty(), 0);
    EXPECT_EQ(battle.Ask(1, 2), 0);
    EXPECT_EQ(battle.Random(4, 9), 4);
    Team* player = probe->GetTeam(0);
    UnitSpec creation{};
    creation.points = 50;
    creation.hostId = 1;
    script->SetCreateUnitFn([](UnitSpec*) {});
    ASSERT_TRUE(player->AddUnit(creation));
    Ship* ship = player->At(0);
    EXPECT_EQ(ship->SetStock(1, 10, 10), 0);
    EXPECT_EQ(ship->GetCondition(), 0.0f);
    EXPECT_EQ(ship->RangeTo(ship), 0.0f);
    int column = -1, row = -1;
    ship->GetPosition(column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(0, 0));
    battle.ShowMessage(1, MSG_SHORT, nullptr);
    battle.SetTimer(13, 20);
    EXPECT_TRUE(rec->requests.empty());
    EXPECT_TRUE(rec->messages.empty());
}

}  // namespace
