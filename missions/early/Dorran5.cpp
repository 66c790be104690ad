// Dorran5: New Beginnings (Dorran1).
// A first-contact training battle: the player's own ships, as the host's
// setup offers them, meet as many enemy ships of a race the setup picks,
// chosen by the host within the value of the player's force. The outcome
// compares both sides' losses, with a prestige bonus for a capture.
#include "Early.h"
#include "Rewards.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<23>({
    {0, "New Beginnings (Dorran1)"},
    {1, "Welcome, captain. This is one of the first campaign missions you should play: a test of your combat "
        "skills against a real enemy ship.\n\n"
        "Capture the enemy instead of destroying it and you earn an extra bonus of 300 points.\n\n"
        "Outcome points for this mission are inflated to get your career going: Astounding Victory 150, "
        "Victory 80, Draw 20, Defeat 0, Devastating Defeat -5.\n\n"
        "Good hunting! Then look up the Starlane Irregulars and the Deep Void Society, the fan groups behind "
        "these campaigns."},
    {2, "Science Officer:  Sir!  Sensors have picked up an enemy vessel closing fast! \n"},
    {3, "Hail Them"},
    {4, "Self Destruct"},
    {5, "Hailing Enemy ship captain....\n No Reponse, Sir!"},
    {6, "Self Destruct HAS been activated...5..4..3..2..1.. \n \n Malfunction, Sir! "},
    {7, " \nCongratulations - You CAPTURED them!  300 BPV BONUS!"},
    {8, "Astounding Victory! \n \nYou have completed the mission with flying colours, captain.\n"
        "Objectives met: elimination of enemy ships. Command has taken note of your name."},
    {9, "Victory! \n \nIt was a hard fought battle and you took a beating, but victory is yours non-the-less! "},
    {10, "Draw \n \nNo clear victory for either side."},
    {11, "Defeat \n \nYou managed to take more than you dished out.  Better luck next time! "},
    {12, "Devastating Defeat! \n \nThe fleet cannot afford mess-ups like this one. Report back to the academy "
         "and review the training missions."},
    {13, "ENEMY SHIP: Looky, looky, it's a rookie!"},
    {14, "ENEMY SHIP: Don't run away...we will be gentle with you!"},
    {15, "ENEMY SHIP: They will let just anyone command starships these days..."},
    {16, "ENEMY SHIP: Hey, you're not too bad... I must try harder! "},
    {17, "ENEMY SHIP: How about lowering your shields a sec...I've got something for ya!"},
    {18, "ENEMY SHIP: You sure this is your first mission?  Hmmmmm.... blood will be flowing tonight! "},
    {19, "ENEMY SHIP: This battle is not over yet! "},
    {20, "ENEMY SHIP: This is not looking good..."},
    {21, "ENEMY SHIP: Dorran say's we talk to much!  What do you think?"},
    {22, "HALVRETH: Sir, when we get back, you really should join the Starlane Irregulars. Best fan group "
         "this side of the galaxy!"},
})};

// The texts the hooks name.
constexpr int kHailItem = 3;
constexpr int kSelfDestructItem = 4;
constexpr int kCaptureText = 7;
constexpr int kFirstLevelText = 8;  // one end text per outcome level, 8..12

// ---- Units ---------------------------------------------------------------------
// The player's units are the host's setup units (markers 1, 2, 3); the enemy
// is one group on team 6 that the host picks within the player's value, as
// many units as the player has, on markers 15, 16, 17...
constexpr int kEnemyTeam = early::kEnemyTeam;
constexpr Purchase kEnemyGroup{};  // bought for the player's team: its size, value and highest host id
constexpr UnitRow kUnits[] = {{.team = kEnemyTeam, .marker = 15, .group = &kEnemyGroup}};

// ---- Map ---------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    // The player's setup units, markers 1 to 6.
    {'G', 19, 25}, {'g', 20, 21},  // 1
    {'H', 17, 25}, {'h', 19, 21},  // 2
    {'I', 21, 25}, {'i', 21, 21},  // 3
    {'J', 23, 25}, {'j', 22, 21},  // 4
    {'K', 15, 25}, {'k', 18, 21},  // 5
    {'L', 25, 25}, {'l', 23, 21},  // 6
    // The enemy group, markers 15 to 20 (20 has no second cell).
    {'U', 18, 15}, {'u', 21, 19},  // 15
    {'V', 20, 15}, {'v', 22, 19},  // 16
    {'W', 16, 15}, {'w', 20, 19},  // 17
    {'X', 22, 15}, {'x', 23, 19},  // 18
    {'Y', 14, 15}, {'y', 19, 19},  // 19
    {'Z', 24, 15},                 // 20
    // Terrain.
    {'*', 17, 19}, {'*', 26, 19}, {'*', 32, 19},
    {'0', 28, 13},
    {'3', 7, 19},
    // As the map has always had them: a ',' beside marker 19's cell, and a
    // second 'w' that no lookup reaches (marker 17's second cell is the
    // first 'w', at 20,19).
    {',', 15, 15}, {'w', 24, 19},
};
const MissionMap kMap{MapLayout{
    "Campaign Mission Maps",
    MapGrid{"Open Space", {.columns = 40, .rows = 40, .rulerTail = ""}, kMapCells},
}};

// ---- State and hooks -----------------------------------------------------------
using namespace beats;

// Taunts on timer 13, each with sound 369: five at 24, four at 48, then the
// last for ever. From step 7 on the sound plays before the timer restarts.
constexpr int kTauntSound = 369;
constexpr Beats kTaunts[] = {
    {Show(13), Timer(24), Sound(kTauntSound)}, {Show(14), Timer(24), Sound(kTauntSound)},
    {Show(15), Timer(24), Sound(kTauntSound)}, {Show(16), Timer(24), Sound(kTauntSound)},
    {Show(17), Timer(24), Sound(kTauntSound)}, {Show(18), Timer(48), Sound(kTauntSound)},
    {Show(19), Timer(48), Sound(kTauntSound)}, {Show(20), Sound(kTauntSound), Timer(48)},
    {Show(21), Sound(kTauntSound), Timer(48)}, {Show(22), Sound(kTauntSound), Timer(48), Stay()},
};

// Each unit of both sides offers these two; neither does more than answer.
constexpr MenuEntry kMenu[] = {
    {.label = kHailItem, .then = {Show(5), Sound(351)}},         // "Hail Them": no response
    {.label = kSelfDestructItem, .then = {Show(6), Sound(313)}},  // "Self Destruct": a malfunction
};

// The player takes command of the first ship; each side's units aim at the
// other's at the same list position, and offer the two items.
constexpr Outfit kStart[] = {
    {.team = kPlayer, .pairWith = kEnemyTeam, .first = {Command()},
     .each = {Level(10), Order(ORDER_ATTACK), Offer(1, kHailItem), Offer(2, kSelfDestructItem)}},
    {.team = kEnemyTeam, .pairWith = kPlayer,
     .each = {Order(ORDER_ATTACK), Offer(1, kHailItem), Offer(2, kSelfDestructItem)}},
};

// A captured enemy earns the bonus, announced at once.
constexpr Reaction kReactions[] = {
    {.code = EV_CAPTURED, .teams = TeamsOf(kEnemyTeam), .beats = {Set(kCaptured), Show(kCaptureText)}},
};

constexpr Playbook kPlaybook{
    .units = kUnits,
    .outfits = kStart,
    .opening = early::kOpening,
    .story = kTaunts,
    .menu = kMenu,
    .reactions = kReactions,
};

constexpr SettingsRow kSettings{0, 767, 127, 127, 7, 0, 0x7fff, 0, 9999, 0x7fff, 1};
constexpr Relation kRelations[] = {{kPlayer, kEnemyTeam, kHostile}};
constexpr PrestigeRow kPrestige{{150, 80, 20, 0, -5}};
constexpr PrestigeRow kCapturePrestige{{450, 380, 320, 300, 295}};  // a capture: 300 more at every level

class NewBeginnings : public MissionHooks {
public:
    NewBeginnings() : MissionHooks(kText, kMap) { Declare(kPlaybook); }

    void FillSettings(MissionSettings& settings) override { kSettings.Fill(settings, TitleCStr()); }

    int SetupBattle(MissionSetup& setup) override {
        SetPrestige(kPrestige);
        // Races first: a team takes its race when it is first used.
        battle.SetTeamRace(playerTeam, setup.playerRace);
        battle.SetTeamRace(kEnemyTeam, setup.pick2);
        battle.SetRelations(kRelations, playerTeam, Direction::BothWays);
        return 1;
    }

    bool AcceptSetupUnit(SetupUnit& /*unit*/) override { return true; }

    int RateOutcome() override { return LossRatioLevel(PlayerTeam(), GetTeam(kEnemyTeam)); }

    void ApplyOutcome(int level) override {
        AddEndMessage(kFirstLevelText + level);
        if (Flag(kCaptured)) {
            AddEndMessage(kCaptureText);
            SetPrestige(kCapturePrestige);
        }
    }
};

}  // namespace

MissionHooks& TheMission() {
    static NewBeginnings mission;
    return mission;
}
