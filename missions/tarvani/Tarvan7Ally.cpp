// Tarvan7Ally: the battle of Tarvan7 played by a Dudadiveva captain. Far
// beyond Dudadiveva space, the player finds the Tarvani fleet, thought
// destroyed, attacking the last Felisk stronghold in its territory, and
// joins it: the player's ships are the Dudadiveva ships, three Tarvani
// ships the allies. Built as Tarvan7, with four replies to the allies'
// hail, the hail entries offered again after each hail, and promotional
// notices after some taunts. The next mission is the story mission
// Kindred.
#include "Tarvani.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<40>({
    {0, "Fed Version of Tarvani Campaign #7: Winds of War (Dorran)"},
    {1, "Kindred.scr"},
    {2, "Captain, what follows is for your eyes only.\n\n"
        "For the better part of a year Skymarch Command believed the Tarvani empire destroyed. When the "
        "Vorgaths and the Felisks fell on it, its colonies burned one after another and its home fleet "
        "vanished; our analysts wrote the Tarvanis into the history files and turned to our own war. Those "
        "same two empires struck at us soon afterwards, and for months we had no thought to spare for "
        "anyone else.\n\n"
        "That war has turned. After our early losses the fleet has driven the Vorgaths and the Felisks out of "
        "Dudadiveva space, and our forces are now pushing into Felisk territory, near what used to be the "
        "Tarvani border. There, our listening posts have picked up something nobody expected: Tarvani "
        "signals. Warship call signs, fleet traffic, even broadcasts from the old Tarvani homeworld. The "
        "empire survived. Somewhere out there its people hid, rebuilt and came back, and in the last months "
        "they have taken their home systems back from the Vorgaths.\n\n"
        "Right now a Tarvani force is moving on sector 23, where the Felisks hold their last stronghold in "
        "Tarvani space: a base station ringed with defence platforms and guarded by warships, with more "
        "within call. The Tarvanis do not have the ships for a siege; they mean to strike hard and get out. "
        "Your squadron is the closest we have.\n\n"
        "Your orders: join the Tarvani attack and assist their fleet in every way you can. Destroy the base "
        "station, its platforms and its ships, and expect Felisk reinforcements once the fighting starts. "
        "Treat the Tarvani ships as allies. They have fought this war alone for a long time and have every "
        "reason to be wary of strangers; show them they are not alone any more.\n\n"
        "Command need not tell you what is at stake. An enemy of the Felisks who has held out this long "
        "against both invaders would be a friend worth having on this side of the front, and the first "
        "impression will be yours to make. Good luck, captain."},
    {3, "Stardate Unknown: We are assisting a Tarvani force in a hit-and-run attack on a heavily defended "
        "Felisk base station in sector 23. The Tarvani ships are already engaging; we go in beside them."},
    {4, tarvani::kHailLabel},
    {5, " Hail Tarvani Ship "},
    {6, tarvani::kSelfDestructLabel},
    {7, tarvani::kSector23Replies[0]},
    {8, tarvani::kSector23Replies[1]},
    {9, tarvani::kSector23Replies[2]},
    {10, tarvani::kSector23Replies[3]},
    {11, "Well met, Dudadiveva captain! "},
    {12, "Greetings & Salutations, Dudadiveva!  The goddess Sorvenne foretold of your coming!"},
    {13, "Welcome to our space, Dudadiveva!  We will appreciate any assistance..."},
    {14, "Tarvani Captain:  The goddess Sorvenne spoke of you long ago: visitors from afar who would come to "
         "our aid in the hour of our greatest need. That hour is now."},
    {15, tarvani::kBoomText},
    {16, tarvani::kOrbitEnterText},
    {17, tarvani::kOrbitLeaveText},
    {18, " Probe launched, captain... computers are analyzing probe data now.... "},
    {19, "Astounding Victory! \n\nWith the Tarvani ships' help the occupation force is destroyed, the base "
         "station and every platform with it. The Tarvani captains are calling us their deliverers, and "
         "Skymarch Command could not have wished for a better first meeting with a people we thought "
         "were gone."},
    {20, "Victory!\n\nThe base station is destroyed and the Tarvanis have retaken sector 23. Their "
         "commanders have asked to speak with Skymarch Command, and alliance talks are to begin as soon as "
         "the envoys can be brought together. Two peoples who each believed they fought the invaders alone "
         "now know better, and the Felisks will soon learn what that means."},
    {21, tarvani::kSector23Draw},
    {22, "Defeat! \n\nThe attack failed. The Felisks will fortify the base station and counter-attack as soon "
         "as they are ready."},
    {23, tarvani::kSector23Disengaged},
    {24, tarvani::kFeliskCaptured},
    {25, tarvani::kPlatformKillText},
    {26, tarvani::kWaveText},
    {27, "Captain!  Sensors show Tarvani ships attacking the Felisk forces!  For a race we thought was "
         "obliterated, they are fighting hard!"},
    {28, "Tarvani ships:  Hello Dudadiveva Fleet!  Welcome to the battle!"},
    {29, tarvani::kSector23Taunts[0]},
    {30, tarvani::kSector23Taunts[1]},
    {31, tarvani::kSector23Taunts[2]},
    {32, "Captain!  The Tarvani ships are being pounded, but they are not retreating! "},
    {33, "Tarvani ship:  A hundred years ago the goddess Sorvenne foretold that visitors from a distant space "
         "would come to our aid. We did not believe it until today!"},
    {34, tarvani::kSector23BaseTaunts[0]},
    {35, tarvani::kSector23BaseTaunts[1]},
    {36, tarvani::kSector23BaseTaunts[2]},
    {37, tarvani::kApproachingText},
    {38, "Dorran, on the command channel: Enjoying this one? The Starlane Irregulars have a whole library of "
         "missions waiting for you."},
    {39, "Dorran, on the command channel: The Starlane Irregulars post new missions and updates all the "
         "time. Keep an eye on them."},
})};

// ---- Units ---------------------------------------------------------------------
// The player's own units are the host's setup units, markers 1 to 3; team
// 6 is the Felisks, team 7 the Tarvani allies. At a difficulty outside 0
// to 2 only the eight platforms are created. Wave 3, the reinforcements,
// reuses the markers (and so the cells) of the three warships.
using tarvani::kEnemyTeam;
using tarvani::kSecondTeam;
// Wave number that tags the three reinforcement rows below. Those rows are not created at the
// start but when kWaves fires wave 3, once kKills reaches four.
constexpr int kReinforcements = 3;
// For each of markers 4, 5, 6, 16 and 20, exactly one row matches each of difficulties 0, 1 and 2,
// so each of these markers holds one unit at a time. The allies, the warship at marker 16 and the
// base station change class with the difficulty. At difficulty 1 the start has twelve Felisk
// units: eight platforms, the L-BATS base station and the L-CW+, L-CW+ and L-NCA warships. Three
// Tarvani allies, H-PAL+, H-LM and H-TR+, stand against them, and the three rows of wave 3 come
// later.
constexpr UnitRow kUnits[] = {
    {kEnemyTeam, "L-DEF", 19},  // the eight defence platforms
    {kEnemyTeam, "L-DEF", 18},
    {kEnemyTeam, "L-DEF", 13},
    {kEnemyTeam, "L-DEF", 14},
    {kEnemyTeam, "L-DEF", 12},
    {kEnemyTeam, "L-DEF", 7},
    {kEnemyTeam, "L-DEF", 8},
    {kEnemyTeam, "L-DEF", 9},
    {.team = kSecondTeam, .classCode = "H-PAH", .marker = 4, .difficulties = OnDifficulty(0)},  // Tarvani
    {.team = kSecondTeam, .classCode = "H-PAL+", .marker = 4, .difficulties = OnDifficulty(1, 2)},
    {.team = kSecondTeam, .classCode = "H-PAL+", .marker = 5, .difficulties = OnDifficulty(0)},
    {.team = kSecondTeam, .classCode = "H-LM", .marker = 5, .difficulties = OnDifficulty(1)},
    {.team = kSecondTeam, .classCode = "H-RN+", .marker = 5, .difficulties = OnDifficulty(2)},
    {.team = kSecondTeam, .classCode = "H-PAL+", .marker = 6, .difficulties = OnDifficulty(0)},
    {.team = kSecondTeam, .classCode = "H-TR+", .marker = 6, .difficulties = OnDifficulty(1)},
    {.team = kSecondTeam, .classCode = "H-HR+", .marker = 6, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "L-BS", .marker = 20, .difficulties = OnDifficulty(0)},  // the base station
    {.team = kEnemyTeam, .classCode = "L-BATS", .marker = 20, .difficulties = OnDifficulty(1)},
    {.team = kEnemyTeam, .classCode = "L-SB", .marker = 20, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "L-NCA", .marker = 16, .difficulties = OnDifficulty(0)},  // warships
    {.team = kEnemyTeam, .classCode = "L-CW+", .marker = 16, .difficulties = OnDifficulty(1)},
    {.team = kEnemyTeam, .classCode = "L-BB", .marker = 16, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "L-CW+", .marker = 17, .difficulties = kKnownDifficulties},
    {.team = kEnemyTeam, .classCode = "L-NCA", .marker = 15, .difficulties = kKnownDifficulties},
    {.team = kEnemyTeam, .classCode = "L-CW+", .marker = 16, .wave = kReinforcements},
    {.team = kEnemyTeam, .classCode = "L-CW+", .marker = 17, .wave = kReinforcements},
    {.team = kEnemyTeam, .classCode = "L-NCA", .marker = 15, .wave = kReinforcements},
};

// ---- Map -----------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 23, 32}, {'g', 19, 29}, {'H', 25, 32}, {'h', 20, 29}, {'I', 27, 32}, {'i', 21, 29},  // 1-3: the player's
    {'J', 5, 28},  {'j', 22, 29}, {'K', 6, 28},  {'k', 23, 29}, {'L', 7, 28},  {'l', 24, 29},  // 4-6: Tarvani
    {'M', 27, 20}, {'m', 28, 22}, {'N', 25, 21}, {'n', 29, 22}, {'O', 27, 21}, {'o', 30, 22},  // 7-9: platforms
    {'R', 25, 20}, {'r', 22, 22}, {'S', 25, 19}, {'s', 23, 22}, {'T', 26, 21}, {'t', 24, 22},  // 12-14: platforms
    {'U', 19, 16}, {'u', 25, 18}, {'V', 20, 16}, {'v', 24, 18}, {'W', 21, 16}, {'w', 26, 18},  // 15-17: warships
    {'X', 26, 19}, {'x', 25, 22}, {'Y', 27, 19}, {'y', 26, 22},  // 18, 19: platforms
    {'Z', 26, 20}, {'z', 27, 22},  // 20: the base station
    // Terrain.
    {'7', 4, 12}, {'3', 29, 16},
    {'A', 21, 19}, {'A', 27, 24}, {'a', 22, 19}, {'a', 26, 24},
    {'*', 21, 20}, {'*', 27, 26},
    {'!', 22, 20}, {'!', 30, 21}, {'!', 24, 23},
    {'0', 9, 34},
};
// The consteval tarvani::Map turns these cells into the 40 by 40 campaign map at compile time.
// Markers 4 to 20 keep Tarvan7's cells, so allies, platforms, warships and base station stand
// where they do there. The player's ships start at (23, 32), (25, 32) and (27, 32) instead of
// Tarvan7's (24, 35), (26, 35) and (28, 35), and the terrain cells differ.
const MissionMap kMap{tarvani::Map(kMapCells)};

// ---- State and hooks -----------------------------------------------------------
using namespace beats;

// The fourth destruction brings the reinforcements, once.
constexpr KillWave kWaves[] = {{.due = AtLeast(kKills, 4), .wave = kReinforcements, .after = {Show(26)}}};

// Holds only the units and the kill wave. The pairing, hails, taunts, kill tallies and
// self-destruct come from the family playbook, which TarvaniMission declares before this one.
constexpr Playbook kPlaybook{.units = kUnits, .waves = kWaves};

// The Tarvani ships are paired against the Felisks like the player's.
constexpr tarvani::Side kTarvanis[] = {{.team = kSecondTeam}};
// The promotional notices after taunt steps 0, 1, 3, 6 and 8.
constexpr int kPromoA = 38, kPromoB = 39;
// Has one entry per step of the ten taunt steps the family builds, read by step index, so each
// aside sits at the same index as its step. kPromoA and kPromoB are the last two places of the
// 40-entry text table.
constexpr int kAsides[] = {kPromoA, kPromoB, -1, kPromoA, -1, -1, kPromoA, -1, kPromoB, -1};

// Both hails draw one of four replies: 7 to 10 for team 6's ships, and 11 to 14 for the allies
// under the " Hail Tarvani Ship " entry at 5. With rehail, each hail offers its entry again. No
// shipLost or levels are set, so the default kNineKills rates the kills. Exactly 9 kills give
// level 0 and text 19; 7, 8, or 10 and more give level 1 and text 20; 6 gives level 2 and text 21;
// any other count gives level 3 and text 22. This mission's own settings row replaces kSettings.
constexpr tarvani::Family kFamily{
    .texts = {.selfDestruct = 6, .firstHailReply = 7, .boom = 15, .orbitEnter = 16, .orbitLeave = 17, .probe = 18,
              .firstOutcome = 19, .disengaged = 23, .capture = 24, .kill = 25, .firstTaunt = 27, .allyHail = 5,
              .firstAllyReply = 11, .allyReplies = 4},
    .settings = {0, 767, 1, 127, 7, 150, 32767, 0, 9999, 5, 1},
    .relations = tarvani::kAlliedRelations,
    .sides = kTarvanis,
    .rehail = true,
    .tauntAsides = kAsides,
};

// Adds no hooks of its own: all of its behaviour comes from TarvaniMission, steered by kFamily and
// kPlaybook.
class WindsOfWarAlly : public tarvani::TarvaniMission {
public:
    // TarvaniMission keeps family_ as a reference, and Family holds spans into kTarvanis and
    // kAsides. These tables must therefore stay at namespace scope for as long as the mission
    // lives.
    WindsOfWarAlly() : TarvaniMission(kText, kMap, kFamily, kPlaybook) {}
};

}  // namespace

// The host's entry point. The function-local static is constructed on the first call, which runs
// the whole TarvaniMission constructor with its Declare calls, and every later call returns that
// same object.
MissionHooks& TheMission() {
    static WindsOfWarAlly mission;
    return mission;
}
