// Tarvan4: Return Home, the fourth mission of the Tarvani campaign.
// The fleet returns to its home system to retake the homeworld from a
// Vorgath starbase with eight defence platforms and three support ships;
// once four Vorgath units have been destroyed, three reinforcements
// arrive. Built as Tarvan1, with the wave and its announcement.
#include "Tarvani.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<33>({
    {0, "Tarvani Campaign #4: Return Home (Dorran)"},
    {1, "Tarvan5.scr"},
    {2, "The Vorgaths still hold our homeworld. Their garrison there is a full starbase ringed by eight "
        "defence platforms, but with so many of their ships sent to the Dudadiveva front only three support "
        "ships stand beside it, and they do not expect us.\n\n"
        "The fleet has caught them unprepared. Destroy the starbase and every platform and ship that defends "
        "it, and the homeworld is ours again. Expect reinforcements once the fighting starts: the starbase "
        "will call for them, and they will not be long in coming."},
    {3, "Stardate Unknown: The fleet drops out of warp over the homeworld. Today we try to take back what "
        "was ours."},
    {4, tarvani::kHailLabel},
    {5, tarvani::kSelfDestructLabel},
    {6, tarvani::kVorgathReplies[0]},
    {7, tarvani::kVorgathReplies[1]},
    {8, tarvani::kVorgathReplies[2]},
    {9, tarvani::kVorgathReplies[3]},
    {10, tarvani::kBoomText},
    {11, tarvani::kOrbitEnterText},
    {12, tarvani::kOrbitLeaveText},
    {13, tarvani::kProbeText},
    {14, "Astounding Victory! \n\nThe Vorgaths are driven from the homeworld, their starbase a cloud of "
         "debris above our cities. For the first time since the invasion our people look up at their own sky "
         "and see only Tarvani ships. This day will be told in the history books for as long as there are "
         "Tarvanis to read them."},
    {15, "Victory!\n\nThe starbase is destroyed and the homeworld is retaken. Some of its defenders are still "
         "out there, but the planet is ours again, and the rest can be hunted down."},
    {16, "Draw \n\nWe held the Vorgaths off, but the homeworld is still theirs. We shall have to come back."},
    {17, "Defeat! \n\nToo many of them are left. The surviving Vorgaths will find the fleet and wipe it out."},
    {18, tarvani::kStarbaseDisengaged},
    {19, tarvani::kVorgathCaptured},
    {20, tarvani::kPlatformKillText},
    {21, tarvani::kWaveText},
    {22, "VORGATH: WHAT?  Ghosts from the past?  Where did they come from???  All ships, engage and destroy "
         "the Tarvani ships! "},
    {23, "Vorgaths:  How many times do we have to wipe you out?  Die already!"},
    {24, "Vorgath ship:  Is a Tarvani fart made of oxygen?!"},
    {25, "Vorgath ship:  This is their last hurrah.  Once we kill these, they are finished! "},
    {26, "Tarvani Allied Ship:  We are weakening them!  What was ours shall be ours again!"},
    {27, "Vorgath Ship:  Today is a good day to die! "},
    {28, "Dorran, on the command channel: Win this one and the Starlane Irregulars will want to hear about "
         "it. They have plenty more battles waiting."},
    {29, "STARBASE:  Reinforcements on route.  We will be victorious!!! "},
    {30, "STARBASE:  We are VORGATHS.  We cannot be beaten.  You will die!"},
    {31, "STARBASE:  Cry war, havoc, death and decay...the worst is death, and death will have it's day!"},
    {32, tarvani::kApproachingText},
})};
// Index of the table entry that holds the shared wave announcement; kWaves shows it once the
// reinforcements are created. The table itself names the text as tarvani::kWaveText, which is the
// text and not this index, so this number must match that entry's key if the table is renumbered.
constexpr int kWaveText = 21;

// ---- Units ---------------------------------------------------------------------
// The player's own units are the host's setup units, markers 1 to 3.
// Wave 3, the reinforcements, reuses the markers (and so the cells) of the
// three support ships.
using tarvani::kEnemyTeam;
using tarvani::kSecondTeam;
// Wave number that ties the last three rows of kUnits to the single entry in kWaves; those rows
// are created when that entry fires, not at the start.
constexpr int kReinforcements = 3;
// Each row gives a team, a class code and a map marker. Where two rows share a marker, their
// difficulty sets do not overlap, so at each of difficulties 0 to 2 one unit stands on that
// marker. At difficulty 2, for example, markers 4 to 6 hold H-RN, H-CU and H-HN, and markers 15 to
// 17 hold K-D7, K-F5 and K-D6. The wave rows reuse markers 16, 17 and 15, so the reinforcements
// appear where the support ships began.
constexpr UnitRow kUnits[] = {
    {kEnemyTeam, "K-SB", 20},  // the starbase
    {kEnemyTeam, "K-DEF", 19},  // its eight defence platforms
    {kEnemyTeam, "K-DEF", 18},
    {kEnemyTeam, "K-DEF", 13},
    {kEnemyTeam, "K-DEF", 14},
    {kEnemyTeam, "K-DEF", 12},
    {kEnemyTeam, "K-DEF", 7},
    {kEnemyTeam, "K-DEF", 8},
    {kEnemyTeam, "K-DEF", 9},
    {.team = kSecondTeam, .classCode = "H-LC", .marker = 4, .difficulties = OnDifficulty(0, 1)},  // allies
    {.team = kSecondTeam, .classCode = "H-RN", .marker = 4, .difficulties = OnDifficulty(2)},
    {.team = kSecondTeam, .classCode = "H-RN", .marker = 5, .difficulties = OnDifficulty(0, 1)},
    {.team = kSecondTeam, .classCode = "H-CU", .marker = 5, .difficulties = OnDifficulty(2)},
    {.team = kSecondTeam, .classCode = "H-RN", .marker = 6, .difficulties = OnDifficulty(0)},
    {.team = kSecondTeam, .classCode = "H-HN", .marker = 6, .difficulties = OnDifficulty(1, 2)},
    {.team = kEnemyTeam, .classCode = "K-E4", .marker = 16, .difficulties = OnDifficulty(0)},  // support ships
    {.team = kEnemyTeam, .classCode = "K-F5", .marker = 16, .difficulties = OnDifficulty(1, 2)},
    {.team = kEnemyTeam, .classCode = "K-F5", .marker = 17, .difficulties = OnDifficulty(0, 1)},
    {.team = kEnemyTeam, .classCode = "K-D6", .marker = 17, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "K-F5", .marker = 15, .difficulties = OnDifficulty(0)},
    {.team = kEnemyTeam, .classCode = "K-D6", .marker = 15, .difficulties = OnDifficulty(1)},
    {.team = kEnemyTeam, .classCode = "K-D7", .marker = 15, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "K-F5", .marker = 16, .wave = kReinforcements},
    {.team = kEnemyTeam, .classCode = "K-D6", .marker = 17, .wave = kReinforcements},
    {.team = kEnemyTeam, .classCode = "K-D7", .marker = 15, .wave = kReinforcements},
};

// ---- Map -----------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 24, 35}, {'g', 19, 29}, {'H', 26, 35}, {'h', 20, 29}, {'I', 28, 35}, {'i', 21, 29},  // 1-3: the player's
    {'J', 25, 34}, {'j', 22, 29}, {'K', 26, 34}, {'k', 23, 29}, {'L', 27, 34}, {'l', 24, 29},  // 4-6: allies
    {'M', 27, 20}, {'m', 28, 22}, {'N', 25, 21}, {'n', 29, 22}, {'O', 27, 21}, {'o', 30, 22},  // 7-9: platforms
    {'R', 25, 20}, {'r', 22, 22}, {'S', 25, 19}, {'s', 23, 22}, {'T', 26, 21}, {'t', 24, 22},  // 12-14: platforms
    {'U', 19, 16}, {'u', 25, 18}, {'V', 20, 16}, {'v', 24, 18}, {'W', 21, 16}, {'w', 26, 18},  // 15-17: support ships
    {'X', 26, 19}, {'x', 25, 22}, {'Y', 27, 19}, {'y', 26, 22},  // 18, 19: platforms
    {'Z', 26, 20}, {'z', 27, 22},  // 20: the starbase
    // Terrain.
    {'7', 4, 12}, {'4', 29, 16},
    {'a', 9, 26}, {'a', 15, 28}, {'a', 27, 28},
    {'*', 33, 32}, {'0', 9, 34},
};
// Marker letters run from 'G' for marker 1 to 'Z' for marker 20, uppercase for the unit's cell and
// lowercase for its second cell. The starbase, marker 20, sits at 26,20 with its second cell at
// 27,22. Markers 10 and 11 have no cells, since no row in kUnits uses them.
const MissionMap kMap{tarvani::Map(kMapCells)};

// ---- State and hooks -----------------------------------------------------------
using namespace beats;

// The fourth destruction brings the reinforcements, once (a capture counts
// as a kill, but only a destruction brings the wave).
constexpr KillWave kWaves[] = {{.due = AtLeast(kKills, 4), .wave = kReinforcements, .after = {Show(kWaveText)}}};

// The mission has no reactions of its own: only the units and the one kill-triggered wave go into
// the playbook.
constexpr Playbook kPlaybook{.units = kUnits, .waves = kWaves};
// Taunts are read from entry 22 on, after the shared texts. The other text fields are not set
// here, and relations come from the campaign's shared allied table rather than a local one.
constexpr tarvani::Family kFamily{.texts = {.firstTaunt = 22}, .relations = tarvani::kAlliedRelations};

// Adds no behaviour of its own; everything the mission does comes from TarvaniMission, driven by
// the tables above.
class ReturnHome : public tarvani::TarvaniMission {
public:
    // Hands the base class the four tables by name. They are namespace-scope objects, so they
    // outlive the mission object built from them.
    ReturnHome() : TarvaniMission(kText, kMap, kFamily, kPlaybook) {}
};

}  // namespace

// Returns the one mission object, and every call gets that same object. Because it is a
// function-local static, it is built on the first call, after this file's dynamically initialised
// tables kText and kMap are ready.
MissionHooks& TheMission() {
    // Since C++11, construction of a local static runs once, even if first calls arrive from
    // several threads at the same time.
    static ReturnHome mission;
    return mission;
}
