// Tarvan6: Caught in the Middle, the sixth mission of the Tarvani
// campaign. On patrol at the Felisk border the player meets two Felisk
// warships hunting a ship of the Velt, the Felisk rebels, who are not
// hostile to the Tarvanis; after the first Felisk loss three Felisk
// reinforcements arrive. The battle ends at once when all five Felisks
// are down and the Velt ship lives; if it survived and at least four
// Felisks fell, the campaign branches to the bonus mission Tarvan61.
#include "Tarvani.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<37>({
    {0, "Tarvani Campaign #6: Caught in the Middle (Dorran)"},
    {1, "Tarvan7.scr"},
    {2, "Tarvan61.scr"},
    {3, "The Felisk empire is at war with itself. The Velt, the rebels who broke away from it, hold half "
        "its worlds, and the empire has called nearly every ship it had in Tarvani space home to fight them. "
        "Our fleet is driving out the few that stayed behind.\n\n"
        "Your orders are a patrol along the Felisk border. Destroy any Felisk forces you find there. The Velt "
        "are another matter: they have never fired on a Tarvani ship, and command would like to keep it that "
        "way. Whatever you meet out there, captain, remember that the enemy of our enemy is not yet our "
        "friend, but could become one.\n\n"
        "The border sectors are thinly watched, and a Felisk squadron could be anywhere in them: hunting "
        "Velt ships, raiding our supply lines, or simply waiting for orders from a government that may no "
        "longer exist. Find them before they find our colonies."},
    {4, "Stardate Unknown:  We are on a standard patrol along the Felisk boarder... "},
    {5, tarvani::kHailLabel},
    {6, " Hail Velt "},
    {7, tarvani::kSelfDestructLabel},
    {8, " ... "},
    {9, tarvani::kFeliskNothingToTalk},
    {10, " VELT SHIP:  We have no quarrel with you! "},
    {11, tarvani::kFeliskTraitors},
    {12, "Hailing the Velt ship, captain... \n \nVelt Captain:  We have no quarrel with you, Tarvani.  Leave "
         "us in peace."},
    {13, tarvani::kBoomText},
    {14, tarvani::kOrbitEnterText},
    {15, tarvani::kOrbitLeaveText},
    {16, tarvani::kProbeText},
    {17, "Astounding Victory! \n\nThe Felisks are destroyed and the Velt ship is safe. Helping the Velt may "
         "win us friends on the Felisk front, and we can use every friend we can get."},
    {18, "Victory!\n\nThe Felisk ships are destroyed and the border is clear again. It is a pity the Velt "
         "ship could not be saved: the Velt are no friends of ours yet, but they fight the same enemy, and "
         "command had hoped to open talks with them. Perhaps another chance will come. For now, the patrol "
         "did its work, and the Felisks will think twice before crossing our border again."},
    {19, tarvani::kFeliskHeldOff},
    {20, "Defeat! \n\nThe Felisks still hold the border. They can raid our systems freely until we come "
         "back in force."},
    {21, "You Disengaged?!:\n\nA real captain will have to clear the area. You can explain to the border "
         "colonies why nobody came."},
    {22, tarvani::kFeliskCaptured},
    {23, tarvani::kPlatformKillText},
    {24, tarvani::kWaveText},
    {25, tarvani::kVeltShipLost},
    {26, "We are picking up a transmission, captain: two Felisk warships closing on a lone Velt ship. They "
         "have seen us... they are breaking off and turning our way!"},
    {27, tarvani::kFeliskEngage},
    {28, tarvani::kFeliskCalling},
    {29, tarvani::kFeliskLitterMates},
    {30, "The Velt ship does not seem to be targeting us, captain"},
    {31, tarvani::kFeliskPlague},
    {32, "Dorran, on the command channel: Caught in the middle? The Starlane Irregulars know the feeling. "
         "They have more missions waiting for you."},
    {33, tarvani::kFeliskOnRoute},
    {34, "Felisks:  You will all die here in space today!"},
    {35, tarvani::kFeliskAdmirably},
    {36, tarvani::kApproachingText},
})};
constexpr int kNormalNext = 1, kBranchNext = 2;

// ---- Units ---------------------------------------------------------------------
// The player's own units are the host's setup units, markers 1 to 3; team
// 6 is the Felisks, team 7 the Velt ship. Wave 0 is created only at a
// difficulty of 0 to 2; wave 3, the reinforcements, reuses markers 17 and
// 15 (so their cells) and adds 18.
using tarvani::kEnemyTeam;
using tarvani::kSecondTeam;
constexpr int kReinforcements = 3;
constexpr UnitRow kUnits[] = {
    {.team = kSecondTeam, .classCode = "K-LCL", .marker = 16, .difficulties = kKnownDifficulties},  // the Velt ship
    {.team = kEnemyTeam, .classCode = "L-CL", .marker = 17, .difficulties = OnDifficulty(0, 1)},  // Felisks
    {.team = kEnemyTeam, .classCode = "L-CC", .marker = 17, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "L-DD", .marker = 15, .difficulties = OnDifficulty(0)},
    {.team = kEnemyTeam, .classCode = "L-CA", .marker = 15, .difficulties = OnDifficulty(1, 2)},
    {.team = kEnemyTeam, .classCode = "L-CA", .marker = 18, .wave = kReinforcements},
    {.team = kEnemyTeam, .classCode = "L-CL", .marker = 17, .wave = kReinforcements},
    {.team = kEnemyTeam, .classCode = "L-DD", .marker = 15, .wave = kReinforcements},
};

// Set one way, in this order: the Velt at peace with the player's fleet,
// both at war with the Felisks.
constexpr Relation kRelations[] = {
    {kPlayer, kEnemyTeam, kHostile},     {kPlayer, kSecondTeam, kFriendly}, {kSecondTeam, kPlayer, kFriendly},
    {kSecondTeam, kEnemyTeam, kHostile}, {kEnemyTeam, kPlayer, kHostile},   {kEnemyTeam, kSecondTeam, kHostile},
};

// ---- Map -----------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 17, 32}, {'g', 19, 29}, {'H', 19, 32}, {'h', 20, 29}, {'I', 21, 32}, {'i', 21, 29},  // 1-3: the player's
    {'U', 22, 24}, {'u', 18, 26},  // 15: Felisk
    {'V', 12, 28}, {'v', 20, 30},  // 16: the Velt ship
    {'W', 23, 24}, {'w', 19, 26},  // 17: Felisk
    {'X', 24, 24}, {'x', 20, 26},  // 18: the wave's third ship
    // Terrain.
    {'3', 32, 24},
    {'a', 9, 26}, {'a', 27, 28},
    {'*', 33, 32}, {'1', 9, 35},
};
const MissionMap kMap{tarvani::Map(kMapCells)};

// ---- State and hooks -----------------------------------------------------------
using namespace beats;
using tarvani::kShipLost;

// The first Felisk destruction brings the reinforcements.
constexpr KillWave kWaves[] = {
    {.due = AtLeast(kKills, 1), .wave = kReinforcements, .after = {Show(24)}}};

// After any destruction: with five Felisks down and the Velt ship alive,
// the battle is over at once.
constexpr Reaction kReactions[] = {
    {.code = EV_DESTROYED, .when = AtLeast(kKills, 5), .beats = {If(IsClear(kShipLost)), EndWith(RESULT_OPPONENT_OTHER), EndIf()}},
};

constexpr Playbook kPlaybook{.units = kUnits, .reactions = kReactions, .waves = kWaves};

// Level 0 needs exactly five kills and the Velt ship alive.
constexpr CountLevel kLevels[] = {{5, 5, 0}, {3, kNoLimit, 1}, {1, 2, 2}};
constexpr tarvani::Side kVelt[] = {{.team = kSecondTeam, .level = true, .atFirst = true}};

constexpr tarvani::Family kFamily{
    .texts = {.briefing = 3, .start = 4, .hail = 5, .selfDestruct = 7, .firstHailReply = 8, .boom = 13,
              .orbitEnter = 14, .orbitLeave = 15, .probe = 16, .firstOutcome = 17, .disengaged = 21,
              .capture = 22, .kill = 23, .firstTaunt = 26, .allyHail = 6, .firstAllyReply = 12},
    .relations = kRelations,
    .levels = kLevels,
    .ambientKind = MSG_NOTICE,
    .sides = kVelt,
    .shipLost = 25,
    .noticeTaunts = 1u << 0 | 1u << 4,
};

class CaughtInTheMiddle : public tarvani::TarvaniMission {
public:
    CaughtInTheMiddle() : TarvaniMission(kText, kMap, kFamily, kPlaybook) {}

    // The bonus mission when the Velt ship lived and four Felisks fell.
    int OnFinish(int /*code*/) override {
        battle.SetNextScript(!Flag(kShipLost) && Get(kKills) >= 4 ? kBranchNext : kNormalNext);
        return 0;
    }
};

}  // namespace

MissionHooks& TheMission() {
    static CaughtInTheMiddle mission;
    return mission;
}
