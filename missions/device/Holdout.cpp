// Holdout: Holdout The Hunter.
// A lone Vorgath heavy cruiser raids Dudadiveva space: first a convoy of
// freighters, police escorts and a decoy ship near a Dudadiveva battle
// station, then, from the third kill on, three frigates that come to hunt
// the raider. The rating counts the Dudadiveva units destroyed or
// captured; leaving the battle adds a mocking addendum.
#include "Device.h"

namespace {

using namespace device;

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<33>({
    {0, "Holdout The Hunter (Dorran)"},
    {1, "Zuverarav"},
    {2, "Quillane "},
    {3, "Tharrok "},
    {4, "Velsith "},
    {5, "Tessal "},
    {6, "Anvor "},
    {7, "Milvane "},
    {8, "This scenario comes from a story a player sent us.\n\n"
        "Your Vorgath heavy cruiser, the Zuverarav, is deep in Dudadiveva space on a raid. Near the Dudadiveva "
        "battle station you find a convoy: four freighters, two police escorts and a decoy ship. Destroy them "
        "all. Then wait among the debris, because help will come for them: three Dudadiveva frigates (FF, FFD+ "
        "or DW, by the difficulty you chose). Destroy those too. The battle station may also be attacked, if you "
        "have the stomach for it.\n\n"
        "Leave no witnesses, captain. Glory to the Empire! And if you want more battles like this one, the "
        "Starlane Irregulars would be glad to hear from you: they have many more waiting."},
    {9, "Stardate Unknown:  The Zuverarav is heading into Dudadiveva space to cause as much havoc as possible..."},
    {10, " Hail "},
    {11, " Self-Destruct "},
    {12, " Nothing but static, sir!  I believe they are jamming our signals... "},
    {13, " BOOM...you have killed us, sir!"},
    {14, "Enemy ship destroyed...25 pt bonus...."},
    {15, "Enemy ship captured...25 pt bonus...."},
    {16, "Sir, sensors show 3 Dudadiveva Frigates closing on our position fast...."},
    {17, "Congratulations!  You killed everything!  A true Vorgath Warrior!  Wow...."},
    {18, "Victory!\n\nThe convoy is scattered across the sector and the frigates that came to avenge it went the "
         "same way. The Empire's songs will be sung of you in the mess halls tonight: a true Vorgath warrior, "
         "fearless and thorough."},
    {19, "Draw... \n\nA heavy cruiser against freighters and a handful of escorts, and this is all you have to "
         "show for it? A Vorgath captain should have done far better."},
    {20, "Defeat! \n\nYou shame the Empire. The High Command is deciding whether to execute you or to let the "
         "Dudadiveva do it for them."},
    {21, "You chickened out!:\n\nA Vorgath warrior does not run from freighters. The High Command has found "
         "you a post better suited to your courage: freighter convoy duty, escorting ore barges until you learn "
         "what honour means."},
    {22, "Dudadiveva Freighter: MAYDAY! MAYDAY!  Convoy under attack by an unidentified Vorgath cruiser near the "
         "Dudadiveva battle station!  Requesting immediate assistance!"},
    {23, "Dudadiveva Police Ship:  All freighters, turn about and concentrate your fire on the Vorgath ship!  Hold "
         "it off until help arrives, we cannot outrun it!"},
    {24, "Dudadiveva BATS-5:  Message acknowledged.  Help is on the way!"},
    {25, "Dudadiveva Frigate TESSAL:  Our sensors show the debris of the convoy ahead, and nothing alive.  Moving "
         "to intercept the raider now."},
    {26, "Dudadiveva Frigate MILVANE:  Sir, the Vorgath ship is STILL HERE!  "},
    {27, "Dudadiveva Frigate:  All ships engage and destroy the Vorgath ship! "},
    {28, "Tharrok:  Captain, when we get home I am joining the Starlane Irregulars.  They know a good fight."},
    {29, "BATTLESTATION:  The Starlane Irregulars?  We have heard of them.  Tell them to stay out of our space!"},
    {30, "BATTLESTATION:  Vorgath intruders...you will die soon!"},
    {31, "BATTLESTATION:  Cry war, havoc, death and decay...the worst is death, and death will have it's day!"},
    {32, "Approaching Battlestation, sir!  It has activated it's defense platforms..."},
})};

// The texts the tables name.
constexpr int kShipName = 1, kBriefing = 8, kStartText = 9, kHail = 10, kSelfDestruct = 11;
constexpr int kKillText = 14, kCaptureText = 15, kFrigatesText = 16, kFirstOutcome = 17, kDisengagedText = 21;

// ---- Class codes -------------------------------------------------------------
// The player's heavy cruiser; the battle station and the convoy on team
// 6; after the third kill three frigates of the class the difficulty
// gives, on markers 13 to 15.
constexpr int kFrigates = 1;  // the wave
constexpr UnitRow Frigate(int marker, const char* classCode, int difficulty) {
    return {.team = kEnemyTeam, .classCode = classCode, .marker = marker, .wave = kFrigates,
            .difficulties = OnDifficulty(difficulty)};
}
constexpr UnitRow kUnits[] = {
    {kPlayer, "K-D7K", 1},
    {kEnemyTeam, "F-BATS", 12},  // the battle station
    {kEnemyTeam, "F-Pol", 16},
    {kEnemyTeam, "F-Pol", 17},
    {kEnemyTeam, "F-FSPh", 18},
    {kEnemyTeam, "F-FQS", 19},   // the decoy ship
    {kEnemyTeam, "F-FSPh", 20},
    {kEnemyTeam, "F-FSPh", 4},
    {kEnemyTeam, "F-FSPh", 5},
    Frigate(13, "F-FF", 0),   Frigate(14, "F-FF", 0),   Frigate(15, "F-FF", 0),
    Frigate(13, "F-FFD+", 1), Frigate(14, "F-FFD+", 1), Frigate(15, "F-FFD+", 1),
    Frigate(13, "F-DW", 2),   Frigate(14, "F-DW", 2),   Frigate(15, "F-DW", 2),
};

// Each side at war with the other, set one way each.
constexpr Relation kRelations[] = {{kPlayer, kEnemyTeam, kHostile}, {kEnemyTeam, kPlayer, kHostile}};

// ---- Map -----------------------------------------------------------------------
constexpr const char* kMapName = "Holdout The Hunter Map";
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 7, 37},  {'g', 19, 29},  // 1: the Zuverarav
    {'J', 18, 36}, {'j', 27, 25},  // 4: F-FSPh
    {'K', 20, 36}, {'k', 28, 25},  // 5: F-FSPh
    {'R', 34, 12}, {'r', 18, 25},  // 12: the battle station
    {'S', 28, 12}, {'s', 14, 31},  // 13 to 15: the frigates
    {'T', 31, 14}, {'t', 15, 31},
    {'U', 36, 14}, {'u', 16, 31},
    {'V', 7, 33},  {'v', 22, 25},  // 16: F-Pol
    {'W', 9, 34},  {'w', 23, 25},  // 17: F-Pol
    {'X', 12, 35}, {'x', 24, 25},  // 18: F-FSPh
    {'Y', 14, 36}, {'y', 25, 25},  // 19: the decoy ship
    {'Z', 16, 36}, {'z', 26, 25},  // 20: F-FSPh
    // Terrain.
    {'a', 29, 16}, {'a', 34, 19}, {'a', 9, 26}, {'a', 15, 28}, {'a', 27, 28},
    {'3', 3, 19},
};
const MissionMap kMap{MapLayout{kMapName, MapGrid{kMapName, {.columns = 40, .rows = 40, .rulerTail = ""}, kMapCells}}};

// ---- Tables --------------------------------------------------------------------
using namespace beats;

// The raider takes command; paired with team 6 it gets level 10, its
// target, its name, the stores, three officers, the hail and the
// self-destruct. Team 6, paired with the player's team (so only the
// battle station has a target), offers the same two entries.
constexpr Officer kOfficers[] = {{0, 2}, {1, 3}, {2, 4}};
constexpr Outfit kStart[] = {
    {.team = kPlayer, .pairWith = kEnemyTeam, .first = {Command()},
     .each = {Level(10), Order(ORDER_ATTACK), Name(kShipName), Load(), Crew(), Offer(1, kHail), Offer(2, kSelfDestruct)}},
    {.team = kEnemyTeam, .pairWith = kPlayer, .each = {Order(ORDER_ATTACK), Offer(1, kHail), Offer(2, kSelfDestruct)}},
};

// The Dudadiveva taunts on timer 13: five at 24, four at 48, then steps 6
// to 9 for the rest of the battle.
constexpr auto kTaunts = TauntCycle{.firstText = 22, .shortSteps = 5, .loopFrom = 6}.Steps<10>();

// " Self-Destruct " destroys every unit of the player's team, whichever
// unit's menu offered it (the enemies offer it too).
constexpr AreaBlast kBlasts[] = {{.teams = {{kPlayer}}}};
constexpr MenuEntry kMenu[] = {
    {.label = kHail, .then = {Show(12), Sound(kAck)}},
    {.label = kSelfDestruct, .then = {Show(13), Sound(kBoom), Sound(kBoom2), Blast(0)}},
};

// A Dudadiveva unit destroyed or captured: its text, 25 bonus, a kill.
constexpr Reaction kTally[] = {
    {.code = EV_DESTROYED, .teams = TeamsOf(kEnemyTeam), .beats = {Show(kKillText), Add(kBonus, 25), Add(kKills, 1)}},
    {.code = EV_CAPTURED, .teams = TeamsOf(kEnemyTeam), .beats = {Show(kCaptureText), Add(kBonus, 25), Add(kKills, 1)}},
};
// After any destruction or capture, whoever's unit it was: the frigates,
// once, from the third kill on.
constexpr KillWave kWaves[] = {
    {.due = AtLeast(kKills, 3), .wave = kFrigates, .before = {Show(kFrigatesText)}, .after = {Sound(kAlarm)}},
};
constexpr Reaction kReactions[] = {
    {.code = EV_DESTROYED, .beats = {Waves()}},
    {.code = EV_CAPTURED, .beats = {Waves()}},
    Disengage(),
};

constexpr Playbook kPlaybook{
    .units = kUnits,
    .outfits = kStart,
    .opening = {Show(kStartText), Timer(20)},
    .crew = kOfficers,
    .stores = kCruiserStores,
    .story = kTaunts,
    .menu = kMenu,
    .tally = kTally,
    .reactions = kReactions,
    .waves = kWaves,
    .blasts = kBlasts,
};

// ---- Hooks -----------------------------------------------------------------------
// The race mask 2 admits only the Vorgath.
constexpr SettingsRow kSettings{3, 767, 2, 127, 7, 0, 32767, 0, 9999, 32767, 1};
// The prestige by difficulty 0, 1 and 2; the bonus goes on the three best.
constexpr PrestigeRow kPrestige[] = {{{200, 150, 120, 0, -5}}, {{240, 180, 120, 0, -5}}, {{300, 220, 120, 0, -5}}};
// The level by kills, out of eleven units; the outcome text follows it.
constexpr CountLevel kLevels[] = {{10, kNoLimit, 0}, {6, 9, 1}, {3, 5, 2}};

class HoldoutTheHunter : public MissionHooks {
public:
    HoldoutTheHunter() : MissionHooks(kText, kMap) { Declare(kPlaybook); }

    int GetEnemyTeam() override { return kEnemyTeam; }
    void FillSettings(MissionSettings& settings) override { kSettings.Fill(settings, TitleCStr()); }

    int SetupBattle(MissionSetup& /*setup*/) override {
        PrestigeByDifficulty(0);
        battle.SetRelations(kRelations, playerTeam, Direction::OneWay);
        return 1;
    }

    int GetBriefingIndex() override { return kBriefing; }

    int RateOutcome() override {
        const int level = LevelOf(Get(kKills), kLevels, 3);
        AddEndMessage(kFirstOutcome + level);
        return level;
    }

    void ApplyOutcome(int /*level*/) override {
        if (Flag(kDisengaged)) AddEndMessage(kDisengagedText);
        PrestigeByDifficulty(Get(kBonus));
    }

private:
    // Reads the difficulty and sets its row with the bonus; another value
    // sets none and leaves what was there.
    void PrestigeByDifficulty(int bonus) {
        const int difficulty = ReadDifficulty();
        if (difficulty >= DIFFICULTY_EASY && difficulty <= DIFFICULTY_HARD) SetPrestige(kPrestige[difficulty], bonus);
    }
};

}  // namespace

MissionHooks& TheMission() {
    static HoldoutTheHunter mission;
    return mission;
}
