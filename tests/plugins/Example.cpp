// Example: the mission the README shows, written as tables the framework
// plays, with hooks only for what is its own. A raid on a
// pirate outpost: a story on timer 13 that calls in a wave, a hail with
// four replies, a planet scan within range, a one-shot device, a second
// wave at the third kill, an outcome by kills and a campaign chain.
#include "MissionHooks.h"
#include "Rewards.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<16>({
    {0, "Example: Outpost Raid"},
    {1, "Example.scr"},      // replay
    {2, "ExampleNext.scr"},  // won
    {3, "ExampleExit.scr"},  // left the campaign
    {4, "Raid the pirate outpost; scan the planet; save the detonator for the reinforcements."},
    {5, "Hail Pirates"},
    {6, "Scan Planet"},
    {7, "Use Detonator"},
    {8, "Pirates: Go away!"},  // four hail replies, 8..11
    {9, "Pirates: We see you."},
    {10, "Pirates: You will regret this."},
    {11, "Pirates: ...static..."},
    {12, "The planet is lifeless."},
    {13, "Too far to scan."},
    {14, "Reinforcements!"},
    {15, "Victory! The outpost is gone."},
})};
constexpr int kHail = 5, kScan = 6, kDetonator = 7;

// ---- Units --------------------------------------------------------------------
constexpr int kPirates = 6, kPlanet = 7;
constexpr UnitRow kUnits[] = {
    {kPlayer, "F-CA", 1},
    {kPirates, "O-BATS", 20},
    {kPirates, "O-FF", 4},
    {kPlanet, "PL1", 7},
    {.team = kPirates, .classCode = "O-CA", .marker = 5, .wave = 1, .difficulties = OnDifficulty(1, 2)},
    {.team = kPirates, .classCode = "O-FF", .marker = 4, .wave = 2},  // on the first escort's cell
};

// ---- Map ------------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    {'G', 1, 1},   // 1: the player's ship
    {'J', 3, 2},   // 4: the escort, and the second wave's ship
    {'K', 5, 3},   // 5: the first wave's ship
    {'M', 7, 5},   // 7: the planet
    {'Z', 10, 7},  // 20: the outpost
};
const MissionMap kMap{MapLayout{
    "Example Maps",
    MapGrid{"Open Space", {.columns = 10, .rows = 7, .rulerTail = ""}, kMapCells},
}};

// ---- State and tables ---------------------------------------------------------
using namespace beats;

// Timer 13: a notice, then the reinforcements (wave 1).
constexpr Beats kStory[] = {
    {Show(4, MSG_NOTICE), Sound(369), Timer(30)},
    {Show(14), Sound(301), Wave(1), Timer(60)},
};

constexpr MenuEntry kMenu[] = {
    // Four replies: a draw of 0 to 3, the hail offered again, the reply.
    {.label = kHail, .then = {Sound(368), Draw(4), Offer(1, kHail), ShowDrawn(8)}},
    // The planet answers a scan from within 30.
    {.label = kScan, .when = Within(kPlanet, 30),
     .then = {Show(12), Sound(357)}, .otherwise = {Sound(127), Show(13), Offer(1, kScan)}},
    // Once, on the unit it is aimed at, from closer than 60; farther, it stays charged.
    {.label = kDetonator, .once = true, .when = Near(kThisUnit, 60),
     .then = {Destroy(), Sound(368)}, .otherwise = {Sound(127)}},
};

// Pirate losses count; the third brings wave 2.
constexpr Reaction kTally[] = {{.code = EV_DESTROYED, .teams = TeamsOf(kPirates), .beats = {Add(kKills, 1), Waves()}}};
constexpr KillWave kWaves[] = {{.due = AtLeast(kKills, 3), .wave = 2}};
// Whichever side leaves ends the battle.
constexpr Reaction kReactions[] = {Disengage()};

constexpr Outfit kStart[] = {
    {.team = kPlayer, .first = {Command()}},
    {.team = kPirates, .pairWith = kPlayer, .each = {Order(ORDER_ATTACK), Offer(1, kHail), Offer(2, kDetonator)}},
    {.team = kPlanet, .first = {Offer(1, kScan)}},
};

constexpr Playbook kPlaybook{
    .units = kUnits,
    .outfits = kStart,
    .opening = {Timer(5)},
    .story = kStory,
    .menu = kMenu,
    .tally = kTally,
    .reactions = kReactions,
    .waves = kWaves,
};

constexpr SettingsRow kSettings{0, 767, 127, 127, 7, 0, 32767, 9999, 9999, 32767, 1};
constexpr Relation kRelations[] = {{kPlayer, kPirates, kHostile}};
constexpr PrestigeRow kPrestige{{150, 80, 20, 0, -5}};
constexpr CountLevel kLevels[] = {{4, kNoLimit, 0}, {2, 3, 1}, {1, 1, 2}};
constexpr Chain kChain{.won = 2, .exit = 3, .replay = 1};

// ---- Hooks ---------------------------------------------------------------------
class OutpostRaid : public MissionHooks {
public:
    OutpostRaid() : MissionHooks(kText, kMap) { Declare(kPlaybook); }

    void FillSettings(MissionSettings& s) override { kSettings.Fill(s, TitleCStr()); }
    int SetupBattle(MissionSetup&) override {
        ReadDifficulty();  // the rows of wave 1 depend on it
        SetPrestige(kPrestige);
        battle.SetRelations(kRelations, playerTeam, Direction::BothWays);
        return 1;
    }
    int GetBriefingIndex() override { return 4; }
    int RateOutcome() override { return LevelOf(Get(kKills), kLevels, 3); }
    void ApplyOutcome(int) override { AddEndMessage(15); }
    int OnFinish(int) override {
        kChain.Name(battle, GetOutcome().Won(), Flag(kDisengaged));
        return 0;
    }
};

}  // namespace

MissionHooks& TheMission() {
    static OutpostRaid mission;
    return mission;
}
