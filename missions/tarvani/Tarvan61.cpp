// Tarvan61: Run to the Velt, the Tarvani campaign's bonus mission,
// reached from Tarvan6 when the Velt ship survived. The player escorts the
// Velt ship home to a Velt starbase that a Felisk force is besieging; two
// Felisk reinforcement waves arrive as the Felisk losses mount. Built as
// Tarvan6, with the Velt starbase group as a third side, two waves and no
// early end.
#include "Tarvani.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<36>({
    {0, "Tarvani Campaign BONUS Mission: Run to the Velt (Dorran)"},
    {1, "Tarvan7.scr"},
    {2, "Word of what happened on the border has reached the Velt. Their captain told them how a Tarvani "
        "patrol stood between his ship and the Felisks, and the young republic has answered: they offer us "
        "peace talks.\n\n"
        "The Velt ship must first get home, and the Felisks are waiting for it. You will escort it back to "
        "Velt space, to the starbase that guards their border, and see it safely docked. It may be a trap; "
        "command has weighed that. But the new republic seems sincere, and a peace with the Velt would "
        "leave the Felisk empire fighting on two fronts with no hope on either. Bring the Velt ship home, "
        "captain.\n\n"
        "Expect trouble on the way. The Felisks know the Velt ship is coming, and their ships have been "
        "gathering around the Velt starbase for days; the starbase and its escorts are holding, but not for "
        "much longer."},
    {3, "Stardate Unknown:  We are escorting an Velt ship back to their space... "},
    {4, tarvani::kHailLabel},
    {5, " Hail Velt "},
    {6, tarvani::kSelfDestructLabel},
    {7, " Felisk Ship:  You will never reach Velt space... "},
    {8, tarvani::kFeliskNothingToTalk},
    {9, " VELT SHIP:  We fight well together! "},
    {10, tarvani::kFeliskTraitors},
    {11, "Hailing the Velt ship, captain... \n \nVelt Captain:  We are OK, captain. All systems functioning..."},
    {12, tarvani::kBoomText},
    {13, tarvani::kOrbitEnterText},
    {14, tarvani::kOrbitLeaveText},
    {15, tarvani::kProbeText},
    {16, "Astounding Victory! \n\nThe Velt ship reached home and the starbase was defended; the besiegers "
         "are broken. The Velt council has received our envoys with honours, and a peace treaty with the "
         "Velt is as good as signed. The Felisk empire now stands alone between two enemies."},
    {17, "Victory!\n\nCongratulations!  You managed to reach the Velt base.  We are now negotiating a peace "
         "treaty with them.  Nice job! "},
    {18, tarvani::kFeliskHeldOff},
    {19, "Defeat! \n \n You failed.  The Velt ship was destroyed and the treaty will not happen. Try again! "},
    {20, "You Disengaged?!:\n\nA real captain will have to escort the Velt ship home. The Velt will "
         "remember who ran."},
    {21, tarvani::kFeliskCaptured},
    {22, "\n We have managed to DESTROY an enemy ship, captain... \n "},
    {23, tarvani::kWaveText},
    {24, tarvani::kVeltShipLost},
    {25, "We are picking up a transmission from the Felisk ships, captain.  They appear to be waiting to ambush "
         "us...."},
    {26, tarvani::kFeliskEngage},
    {27, tarvani::kFeliskCalling},
    {28, tarvani::kFeliskLitterMates},
    {29, "Velt Ship:  We will make it, Tarvani.  Hang in there..."},
    {30, tarvani::kFeliskPlague},
    {31, "Dorran, on the command channel: A bonus mission, captain! The Starlane Irregulars have plenty more "
         "where this one came from."},
    {32, tarvani::kFeliskOnRoute},
    {33, "VELT STARBASE:  We request assistance from ALL freindly ships!"},
    {34, tarvani::kFeliskAdmirably},
    {35, tarvani::kApproachingText},
})};

// ---- Units ---------------------------------------------------------------------
// The player's own units are the host's setup units, markers 1 to 3; team
// 6 is the Felisks, team 7 the Velt ship, team 8 the Velt starbase and its
// three escorts. Wave 0 is created only at a difficulty of 0 to 2; waves
// 2 and 3 reuse markers, and so cells, of wave 0.
using tarvani::kEnemyTeam;
using tarvani::kSecondTeam;
using tarvani::kThirdTeam;
constexpr int kSecondWave = 2, kThirdWave = 3;
constexpr UnitRow kUnits[] = {
    {.team = kThirdTeam, .classCode = "L-SB", .marker = 20, .difficulties = kKnownDifficulties},  // the starbase
    {.team = kThirdTeam, .classCode = "K-LCL", .marker = 10, .difficulties = kKnownDifficulties},  // its escorts
    {.team = kThirdTeam, .classCode = "K-LCL", .marker = 11, .difficulties = kKnownDifficulties},
    {.team = kThirdTeam, .classCode = "K-LCL", .marker = 12, .difficulties = kKnownDifficulties},
    {.team = kSecondTeam, .classCode = "K-LCL", .marker = 16, .difficulties = kKnownDifficulties},  // the Velt ship
    {.team = kEnemyTeam, .classCode = "L-CL", .marker = 17, .difficulties = OnDifficulty(0, 1)},  // Felisks
    {.team = kEnemyTeam, .classCode = "L-CC", .marker = 17, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "L-DD", .marker = 15, .difficulties = OnDifficulty(0)},
    {.team = kEnemyTeam, .classCode = "L-CA", .marker = 15, .difficulties = OnDifficulty(1, 2)},
    {.team = kEnemyTeam, .classCode = "L-FF", .marker = 18, .difficulties = OnDifficulty(0)},
    {.team = kEnemyTeam, .classCode = "L-DD", .marker = 18, .difficulties = OnDifficulty(1, 2)},
    {.team = kEnemyTeam, .classCode = "L-FF", .marker = 7, .difficulties = OnDifficulty(0, 1)},
    {.team = kEnemyTeam, .classCode = "L-DD", .marker = 7, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "L-FF", .marker = 8, .difficulties = kKnownDifficulties},
    {.team = kEnemyTeam, .classCode = "L-FF", .marker = 9, .difficulties = kKnownDifficulties},
    {.team = kEnemyTeam, .classCode = "L-DD", .marker = 17, .wave = kSecondWave},
    {.team = kEnemyTeam, .classCode = "L-CL", .marker = 9, .wave = kSecondWave},
    {.team = kEnemyTeam, .classCode = "L-DD", .marker = 18, .wave = kSecondWave},
    {.team = kEnemyTeam, .classCode = "L-CA", .marker = 7, .wave = kThirdWave},
    {.team = kEnemyTeam, .classCode = "L-CL", .marker = 8, .wave = kThirdWave},
    {.team = kEnemyTeam, .classCode = "L-DD", .marker = 9, .wave = kThirdWave},
};

// Set one way, in this order; nothing is set from the Velt starbase group.
constexpr Relation kRelations[] = {
    {kPlayer, kEnemyTeam, kHostile},      {kPlayer, kSecondTeam, kFriendly},   {kPlayer, kThirdTeam, kFriendly},
    {kSecondTeam, kPlayer, kFriendly},    {kSecondTeam, kEnemyTeam, kHostile}, {kSecondTeam, kThirdTeam, kFriendly},
    {kEnemyTeam, kPlayer, kHostile},      {kEnemyTeam, kSecondTeam, kHostile},
    {kEnemyTeam, kThirdTeam, tarvani::kBesieging},
};

// ---- Map -----------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 29, 36}, {'g', 10, 15}, {'H', 30, 36}, {'h', 11, 15}, {'I', 31, 36}, {'i', 12, 15},  // 1-3: the player's
    {'M', 6, 25},  {'m', 15, 20},  // 7: Felisk
    {'N', 3, 22},  {'n', 18, 14},  // 8
    {'O', 35, 18}, {'o', 17, 20},  // 9
    {'P', 9, 14},  {'p', 6, 15},   // 10: the starbase's escorts
    {'Q', 12, 13}, {'q', 7, 15},   // 11
    {'R', 14, 14}, {'r', 8, 15},   // 12
    {'U', 22, 24}, {'u', 29, 31},  // 15: Felisk
    {'V', 29, 35}, {'v', 9, 15},   // 16: the Velt ship
    {'W', 3, 34},  {'w', 9, 28},   // 17: Felisk
    {'X', 29, 24}, {'x', 20, 26},  // 18: Felisk
    {'Z', 10, 14}, {'z', 11, 16},  // 20: the Velt starbase
    // Terrain.
    {'0', 6, 12},
    {'A', 12, 18}, {'A', 18, 18}, {'A', 22, 22}, {'A', 15, 23}, {'A', 24, 26},
    {'*', 10, 19}, {'*', 15, 19}, {'*', 20, 19}, {'*', 12, 22}, {'*', 24, 31}, {'*', 33, 32},
    {'a', 9, 26},  {'a', 19, 28}, {'a', 25, 28}, {'a', 31, 28},
};
const MissionMap kMap{tarvani::Map(kMapCells)};

// ---- State and hooks -----------------------------------------------------------
using namespace beats;

// The second Felisk destruction brings wave 2, the fifth wave 3; one
// destruction that passes both thresholds (after captures) brings both,
// wave 2 first.
constexpr KillWave kWaves[] = {
    {.due = AtLeast(kKills, 2), .wave = kSecondWave, .after = {Show(23)}},
    {.due = AtLeast(kKills, 5), .wave = kThirdWave, .after = {Show(23)}},
};

constexpr Playbook kPlaybook{.units = kUnits, .waves = kWaves};

// Level 0 needs five kills and the Velt ship alive; the starbase group's
// losses count nowhere.
constexpr CountLevel kLevels[] = {{5, kNoLimit, 0}, {3, kNoLimit, 1}, {1, 2, 2}};
constexpr tarvani::Side kVelt[] = {{.team = kSecondTeam, .level = true, .atFirst = true},
                                   {.team = kThirdTeam, .level = true}};

constexpr tarvani::Family kFamily{
    .texts = {.hail = 4, .selfDestruct = 6, .firstHailReply = 7, .boom = 12, .orbitEnter = 13,
              .orbitLeave = 14, .probe = 15, .firstOutcome = 16, .disengaged = 20, .capture = 21, .kill = 22,
              .firstTaunt = 25, .allyHail = 5, .firstAllyReply = 11},
    .relations = kRelations,
    .levels = kLevels,
    .ambientKind = MSG_NOTICE,
    .sides = kVelt,
    .shipLost = 24,
    .noticeTaunts = 1u << 0 | 1u << 4 | 1u << 6 | 1u << 8,
};

class RunToTheVelt : public tarvani::TarvaniMission {
public:
    RunToTheVelt() : TarvaniMission(kText, kMap, kFamily, kPlaybook) {}
};

}  // namespace

MissionHooks& TheMission() {
    static RunToTheVelt mission;
    return mission;
}
