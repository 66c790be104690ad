// Tarvan7: Winds of War, the seventh mission of the Tarvani campaign. A
// hit-and-run attack on the last Felisk stronghold in Tarvani space: a
// base station with eight defence platforms and three warships, later
// three Felisk reinforcements. Three Dudadiveva ships, far from home, join
// the fight on the Tarvani side. Built as Tarvan4, with the allies paired
// against the Felisks and a hail of their own. Tarvan7Ally is the same
// battle played from the Dudadiveva side.
#include "Tarvani.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<35>({
    {0, "Tarvani Campaign #7: Winds of War (Dorran)"},
    {1, "Tarvan8.scr"},
    {2, "The Vorgaths are gone from Tarvani space, and on the Felisk border the Velt have made their republic "
        "stick. The Felisk empire has one foothold left among our stars: the base station in sector 23, "
        "which they have reinforced with two battleships and their escorts and ringed with eight defence "
        "platforms.\n\n"
        "It is their last stronghold here, and they know it. So do we. Command cannot spare the fleet for a "
        "siege, so this will be a hit-and-run attack: strike the station's defences hard, destroy as much as "
        "you can, and do not let their reinforcements pin you down when they come.\n\n"
        "One more thing, captain. Our listening posts report Dudadiveva ships in the area, a long way from "
        "their own space. They have been fighting the Felisks too. If they are there when you arrive, treat "
        "them as friends.\n\n"
        "Take the sector back and the Felisks have nothing left in Tarvani space: no base to raid from, no "
        "harbour for their ships, no reason to stay. Fail, and they will dig in deeper than ever, captain, "
        "and the next fleet we send will pay for it."},
    {3, "Stardate Unknown: The fleet closes on sector 23 for a hit-and-run attack on the heavily defended "
        "Felisk base station. Eight platforms, two battleships, and whatever they can call in."},
    {4, tarvani::kHailLabel},
    {5, " Hail Fed Ship "},
    {6, tarvani::kSelfDestructLabel},
    {7, tarvani::kSector23Replies[0]},
    {8, tarvani::kSector23Replies[1]},
    {9, tarvani::kSector23Replies[2]},
    {10, tarvani::kSector23Replies[3]},
    {11, "Well met, Tarvani captain! "},
    {12, tarvani::kBoomText},
    {13, tarvani::kOrbitEnterText},
    {14, tarvani::kOrbitLeaveText},
    {15, tarvani::kProbeText},
    {16, "Astounding Victory! \n\nWith the Dudadiveva ships' help the occupation force is destroyed to the "
         "last platform. Not one Felisk ship is left in Tarvani space, and the Dudadiveva captains have asked "
         "to meet the crew that fought beside them."},
    {17, "Victory!\n\nThe base station is destroyed and sector 23 is ours again. The Dudadiveva captains "
         "were impressed: their government has sent word that it wishes to open alliance talks with the "
         "Tarvani empire, the first friendly voice we have heard since the invasion. The war is far from "
         "over, but we no longer fight it alone."},
    {18, tarvani::kSector23Draw},
    {19, "Defeat! \n\nThe attack failed. The Felisks will fortify the base station even more, and when they "
         "are ready they will counter-attack with everything they have left."},
    {20, tarvani::kSector23Disengaged},
    {21, tarvani::kFeliskCaptured},
    {22, tarvani::kPlatformKillText},
    {23, tarvani::kWaveText},
    {24, "Captain!  Sensors are picking up Dudadiveva ships attacking the Felisk Forces!  These guys are a LONG way "
         "from home!"},
    {25, "Dudadiveva ships:  Hello Tarvani Fleet!  Welcome to the battle!"},
    {26, tarvani::kSector23Taunts[0]},
    {27, tarvani::kSector23Taunts[1]},
    {28, tarvani::kSector23Taunts[2]},
    {29, "Captain!  The Dudadiveva ships are being pounded, but they are not retreating! "},
    {30, "Dorran, on the command channel: Fighting beside strangers? The Starlane Irregulars do it all the "
         "time. Ask them for their missions."},
    {31, tarvani::kSector23BaseTaunts[0]},
    {32, tarvani::kSector23BaseTaunts[1]},
    {33, tarvani::kSector23BaseTaunts[2]},
    {34, tarvani::kApproachingText},
})};

// ---- Units ---------------------------------------------------------------------
// The player's own units are the host's setup units, markers 1 to 3; team
// 6 is the Felisks, team 7 the Dudadiveva ships. At a difficulty outside 0
// to 2 only the base station and its platforms are created. Wave 3, the
// reinforcements, reuses the markers (and so the cells) of the three
// warships.
using tarvani::kEnemyTeam;
using tarvani::kSecondTeam;
constexpr int kReinforcements = 3;
constexpr UnitRow kUnits[] = {
    {kEnemyTeam, "L-SB", 20},  // the base station
    {kEnemyTeam, "L-DEF", 19},  // its eight defence platforms
    {kEnemyTeam, "L-DEF", 18},
    {kEnemyTeam, "L-DEF", 13},
    {kEnemyTeam, "L-DEF", 14},
    {kEnemyTeam, "L-DEF", 12},
    {kEnemyTeam, "L-DEF", 7},
    {kEnemyTeam, "L-DEF", 8},
    {kEnemyTeam, "L-DEF", 9},
    {.team = kSecondTeam, .classCode = "F-DN+", .marker = 4, .difficulties = OnDifficulty(0, 2)},  // Dudadiveva
    {.team = kSecondTeam, .classCode = "F-BB", .marker = 4, .difficulties = OnDifficulty(1)},
    {.team = kSecondTeam, .classCode = "F-CC+", .marker = 5, .difficulties = kKnownDifficulties},
    {.team = kSecondTeam, .classCode = "F-CAD+", .marker = 6, .difficulties = kKnownDifficulties},
    {.team = kEnemyTeam, .classCode = "L-BB", .marker = 16, .difficulties = kKnownDifficulties},  // warships
    {.team = kEnemyTeam, .classCode = "L-CW+", .marker = 17, .difficulties = kKnownDifficulties},
    {.team = kEnemyTeam, .classCode = "L-NCA", .marker = 15, .difficulties = kKnownDifficulties},
    {.team = kEnemyTeam, .classCode = "L-BB", .marker = 16, .wave = kReinforcements},
    {.team = kEnemyTeam, .classCode = "L-CW+", .marker = 17, .wave = kReinforcements},
    {.team = kEnemyTeam, .classCode = "L-NCA", .marker = 15, .wave = kReinforcements},
};

// ---- Map -----------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 24, 35}, {'g', 19, 29}, {'H', 26, 35}, {'h', 20, 29}, {'I', 28, 35}, {'i', 21, 29},  // 1-3: the player's
    {'J', 5, 28},  {'j', 22, 29}, {'K', 6, 28},  {'k', 23, 29}, {'L', 7, 28},  {'l', 24, 29},  // 4-6: Dudadiveva
    {'M', 27, 20}, {'m', 28, 22}, {'N', 25, 21}, {'n', 29, 22}, {'O', 27, 21}, {'o', 30, 22},  // 7-9: platforms
    {'R', 25, 20}, {'r', 22, 22}, {'S', 25, 19}, {'s', 23, 22}, {'T', 26, 21}, {'t', 24, 22},  // 12-14: platforms
    {'U', 19, 16}, {'u', 25, 18}, {'V', 20, 16}, {'v', 24, 18}, {'W', 21, 16}, {'w', 26, 18},  // 15-17: warships
    {'X', 26, 19}, {'x', 25, 22}, {'Y', 27, 19}, {'y', 26, 22},  // 18, 19: platforms
    {'Z', 26, 20}, {'z', 27, 22},  // 20: the base station
    // Terrain.
    {'7', 4, 12}, {'3', 29, 16},
    {'a', 9, 26}, {'*', 27, 26}, {'0', 9, 34},
};
const MissionMap kMap{tarvani::Map(kMapCells)};

// ---- State and hooks -----------------------------------------------------------
using namespace beats;

// The fourth destruction brings the reinforcements, once.
constexpr KillWave kWaves[] = {{.due = AtLeast(kKills, 4), .wave = kReinforcements, .after = {Show(23)}}};

constexpr Playbook kPlaybook{.units = kUnits, .waves = kWaves};

// The Dudadiveva ships are paired against the Felisks like the player's.
constexpr tarvani::Side kDudadiveva[] = {{.team = kSecondTeam}};

constexpr tarvani::Family kFamily{
    .texts = {.selfDestruct = 6, .firstHailReply = 7, .boom = 12, .orbitEnter = 13, .orbitLeave = 14, .probe = 15,
              .firstOutcome = 16, .disengaged = 20, .capture = 21, .kill = 22, .firstTaunt = 24, .allyHail = 5,
              .firstAllyReply = 11},
    .relations = tarvani::kAlliedRelations,
    .sides = kDudadiveva,
};

class WindsOfWar : public tarvani::TarvaniMission {
public:
    WindsOfWar() : TarvaniMission(kText, kMap, kFamily, kPlaybook) {}
};

}  // namespace

MissionHooks& TheMission() {
    static WindsOfWar mission;
    return mission;
}
