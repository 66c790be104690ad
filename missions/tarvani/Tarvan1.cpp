// Tarvan1: Scorched Space, the first mission of the Tarvani campaign.
// The Vorgath and Felisk invasion has crushed the Tarvani empire; the
// player's fleet and three allied Tarvani ships turn on their pursuers, a
// Vorgath base station and its battle group. The outcome is rated by the
// Vorgath units destroyed or captured.
#include "Tarvani.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<32>({
    {0, "Tarvani Campaign #1: Scorched Space (Dorran)"},
    {1, "Tarvan2.scr"},
    {2, "The Tarvani empire is broken. The Vorgaths and their Felisk allies came without warning, burned our "
        "colonies and scattered the home fleet in a single season of war. What is left of us, a handful of "
        "warships and the transports that carry our people, is running for a refuge that only a few of our "
        "captains know.\n\n"
        "The Vorgaths are hunting us. So that their ships need not return to their own lines for fuel and "
        "repairs, they have thrown together a base station far out in scorched space, and from there their "
        "battle group follows our trail, system after system.\n\n"
        "It ends here. You will turn the fleet around, with three allied ships beside you, and strike the "
        "station and every ship that guards it. Leave nothing that can report where we went. The survival of "
        "our race depends on what you do today, captain."},
    {3, "Stardate Unknown: The Vorgath base station lies ahead, resupplying the ships that have hunted us for "
        "weeks. They expect us to keep running. Instead we come about and attack, with surprise on our side "
        "for once, and three allied captains ready to follow us in."},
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
    {14, "Astounding Victory! \n\nThe base station is gone, and every ship that sailed from it with it. No "
         "Vorgath is left to tell where our fleet turned, and for the first time since the invasion our people "
         "may believe that the race will survive."},
    {15, "Victory!\n\nThe pursuers are destroyed. It will take the Vorgaths long weeks to find our trail "
         "again, and every one of those weeks is time for the fleet to repair its ships and rebuild its "
         "strength."},
    {16, "Draw \n\nWe did enough damage to stop the pursuit for now. The station's survivors will lick their "
         "wounds before they come after us again, but come they will, and we shall have to be gone by then."},
    {17, "Defeat! \n\nToo many of them are left. The Vorgath fleet can now follow our ships all the way to the "
         "refuge, and there will be nowhere left to run."},
    {18, "You chickened out!:\n\nA real captain will have to come back and destroy that base station, if "
         "there is still a fleet left to send. In the meantime you are reassigned to freighter duty, hauling "
         "water between the refugee ships. Try not to run away from the water tanks, captain."},
    {19, tarvani::kVorgathCaptured},
    {20, "\n We have managed to DESTROY an enemy ship, captain... "},
    {21, "VORGATH SHIP TRANSMISSION: Ah, our prey returns.  Good!"},
    {22, "Vorgaths:  Die, methane breathers!"},
    {23, "Vorgath ship:  Lets finish these gas bags and get back to the real fighting!"},
    {24, "Vorgath ship:  This is their last hurrah.  Once we kill these, they are finished! "},
    {25, "Tarvani Allied Ship:  Is this all they have?  Why were we running???"},
    {26, "Vorgath Ship:  Today is a good day to die! "},
    {27, "Dorran, on the command channel: When this is over, look up the Starlane Irregulars. They have more "
         "missions like this one than you can fly."},
    {28, "BATTLESTATION:  We have heard of the Starlane Irregulars. They will not save you today!"},
    {29, "BATTLESTATION:  We are VORGATHS.  We cannot be beaten.  You will die!"},
    {30, "BATTLESTATION:  Cry war, havoc, death and decay...the worst is death, and death will have it's day!"},
    {31, tarvani::kApproachingText},
})};

// ---- Units ---------------------------------------------------------------------
// The player's own units are the host's setup units, markers 1 to 3.
using tarvani::kEnemyTeam;
using tarvani::kSecondTeam;
// Rows without difficulties stand at any difficulty. The other rows pair up per marker with
// disjoint difficulty sets, so at difficulty 0, 1 or 2 each of markers 12 to 17 gets exactly one
// ship. At difficulty 1, for instance, markers 13, 14 and 12 take K-F5 and markers 16, 17 and 15
// take K-D6. At difficulty 2 the first three become K-D7. With the three allies of team
// kSecondTeam on markers 4 to 6, the station and its two fixed escorts, that makes twelve units at
// each of those difficulties.
constexpr UnitRow kUnits[] = {
    {kSecondTeam, "H-LC", 4},  // allied Tarvani ships
    {kSecondTeam, "H-RN", 5},
    {kSecondTeam, "H-RN", 6},
    {kEnemyTeam, "K-BS", 20},  // the base station
    {kEnemyTeam, "K-D7", 19},
    {kEnemyTeam, "K-D6", 18},
    {.team = kEnemyTeam, .classCode = "K-F5", .marker = 13, .difficulties = OnDifficulty(0, 1)},
    {.team = kEnemyTeam, .classCode = "K-D7", .marker = 13, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "K-F5", .marker = 14, .difficulties = OnDifficulty(0, 1)},
    {.team = kEnemyTeam, .classCode = "K-D7", .marker = 14, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "K-F5", .marker = 12, .difficulties = OnDifficulty(0, 1)},
    {.team = kEnemyTeam, .classCode = "K-D7", .marker = 12, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "K-E4", .marker = 16, .difficulties = OnDifficulty(0)},
    {.team = kEnemyTeam, .classCode = "K-D6", .marker = 16, .difficulties = OnDifficulty(1, 2)},
    {.team = kEnemyTeam, .classCode = "K-E4", .marker = 17, .difficulties = OnDifficulty(0)},
    {.team = kEnemyTeam, .classCode = "K-D6", .marker = 17, .difficulties = OnDifficulty(1, 2)},
    {.team = kEnemyTeam, .classCode = "K-E4", .marker = 15, .difficulties = OnDifficulty(0)},
    {.team = kEnemyTeam, .classCode = "K-D6", .marker = 15, .difficulties = OnDifficulty(1, 2)},
};

// ---- Map -----------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 18, 34}, {'g', 19, 29}, {'H', 19, 34}, {'h', 20, 29}, {'I', 20, 34}, {'i', 21, 29},  // 1-3: the player's
    {'J', 21, 34}, {'j', 22, 29}, {'K', 22, 34}, {'k', 23, 29}, {'L', 23, 34}, {'l', 24, 29},  // 4-6: allies
    {'R', 18, 22}, {'r', 18, 25},  // 12
    {'S', 20, 22}, {'s', 19, 25},  // 13
    {'T', 22, 22}, {'t', 20, 25},  // 14
    {'U', 24, 22}, {'u', 21, 25},  // 15
    {'V', 26, 22}, {'v', 22, 25},  // 16
    {'W', 28, 22}, {'w', 23, 25},  // 17
    {'X', 21, 23}, {'x', 24, 25},  // 18
    {'Y', 23, 23}, {'y', 25, 25},  // 19
    {'Z', 25, 23}, {'z', 26, 25},  // 20: the base station
    // Terrain.
    {'a', 29, 16}, {'a', 34, 19}, {'a', 9, 26}, {'a', 15, 28}, {'a', 27, 28},
    {'3', 3, 19},
};
const MissionMap kMap{tarvani::Map(kMapCells)};

// ---- State and hooks -----------------------------------------------------------
// Everything else is the campaign's: the start configuration, the taunts,
// the hail, self-destruct, the kill accounting, the outcome by kills.
constexpr Playbook kPlaybook{.units = kUnits};

// Only the settings and the relations are named, so every text position stays at the family's
// default. That fits this table because its entries 4 to 31 keep the same layout as Tarvan3's.
// Moving an entry in kText would need a .texts override of the kind Tarvan2 gives.
// tarvani::kFirstSettings is named here, whereas Tarvan2 and Tarvan3 keep the family's default
// settings.
constexpr tarvani::Family kFamily{
    .settings = tarvani::kFirstSettings,
    .relations = tarvani::kAlliedRelations,
};

// Adds no hook of its own, unlike Isolation in Tarvan2, which overrides SetupBattle, RateOutcome
// and ApplyOutcome. Changing this mission's behaviour means either adding an override in this
// class or changing the tables above.
class ScorchedSpace : public tarvani::TarvaniMission {
public:
    // The four tables have static storage in this file, so they last for the whole run whatever
    // the base class keeps of them, references included.
    ScorchedSpace() : TarvaniMission(kText, kMap, kFamily, kPlaybook) {}
};

}  // namespace

// Constructs ScorchedSpace on the first call and hands back that same object on every later call,
// so there is one mission for the whole run.
MissionHooks& TheMission() {
    // As a function-local static, the mission is built only when first asked for, and since C++11
    // that first construction happens once even if several threads arrive together.
    static ScorchedSpace mission;
    return mission;
}
