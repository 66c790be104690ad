// Tarvan3: First Strike, the third mission of the Tarvani campaign.
// The rebuilt fleet's advance guard, with one allied ship, surprises the
// Vorgath occupiers of Tarvani space: a base station, two defence
// platforms and six warships. Built as Tarvan1: only the texts, the units
// and the map differ.
#include "Tarvani.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<32>({
    {0, "Tarvani Campaign #3: First Strike (Dorran)"},
    {1, "Tarvan4.scr"},
    {2, "Six months have passed since the Vorgaths and the Felisks broke our empire, and in those months "
        "they have sent nearly everything they have to the Dudadiveva front. What they left to hold Tarvani "
        "space is a garrison of reserve crews in old ships, sure that nothing of our fleet survived.\n\n"
        "They are wrong. In the refuge we have repaired every hull that could fly and built new ones, and the "
        "main strike force is almost ready to sail for home. Before it can move, someone has to clear the way "
        "without raising an alarm that would bring the front-line squadrons back.\n\n"
        "That is the advance guard's task, and yours, captain. With one allied ship you will fall on the "
        "occupiers: a base station, its two defence platforms and six warships. Destroy them all, the "
        "station, the platforms and every warship, so that the strike force finds an open road. Strike hard "
        "and strike first: the Vorgaths think we are ghosts. Show them that ghosts can bite."},
    {3, "Stardate Unknown: An advance fleet scouts ahead of the main strike force. Every enemy ship and "
        "installation in occupied space must be destroyed before the strike force arrives."},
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
    {14, "Astounding Victory! \n\nThe occupation force is gone to the last ship. The strike force will "
         "reach the homeworld without a single Vorgath to see it coming, and the occupiers will learn of our "
         "return only when our guns are already over their heads."},
    {15, "Victory!\n\nThe occupiers are beaten, and the few who got away will take time to regroup. That "
         "time is ours: the strike fleet can move up under cover while the Vorgaths count their losses."},
    {16, "Draw \n\nWe did not clear them all, but we did enough to let the strike fleet slip through. "
         "The remaining occupiers will be looking for us from now on; the next blow must come soon."},
    {17, "Defeat! \n\nToo many of them are left. The surviving Vorgaths will find the fleet and wipe it "
         "out before the strike can begin."},
    {18, "You chickened out!:\n\nA real captain will have to screen the fleet in your place. Until one "
         "is found you are reassigned to counting ration packs in the refuge's deepest store room, where the "
         "only danger is boredom. Try not to flee from that as well."},
    {19, tarvani::kVorgathCaptured},
    {20, "\n We have managed to DESTROY an enemy ship, captain... "},
    {21, "VORGATH: WHAT?  Ghosts from the past?  Where did they come from???  All ships, engage and destroy "
         "the Tarvani ships! "},
    {22, "Vorgaths:  How many times do we have to wipe you out?  Die already!"},
    {23, "Vorgath ship:  Lets finish these gas bags and get back to the real fighting!"},
    {24, "Vorgath ship:  This is their last hurrah.  Once we kill these, they are finished! "},
    {25, "Tarvani Allied Ship:  Is this all they have?  Why were we running???"},
    {26, "Vorgath Ship:  Today is a good day to die! "},
    {27, "Dorran, on the command channel: When this is over, look up the Starlane Irregulars. They have more "
         "missions like this one than you can fly."},
    {28, "BASESTATION:  The Starlane Irregulars? We will deal with them after we deal with you!"},
    {29, "BASESTATION:  We are VORGATHS.  We cannot be beaten.  You will die!"},
    {30, "BASESTATION:  Cry war, havoc, death and decay...the worst is death, and death will have it's day!"},
    {31, tarvani::kApproachingText},
})};

// ---- Units ---------------------------------------------------------------------
// The player's own units are the host's setup units, markers 1 to 3. The
// map has no "U": marker 15 has no cell, and where that unit stands is the
// host's decision (the request is sent all the same).
using tarvani::kEnemyTeam;
using tarvani::kSecondTeam;
// The base station and the two defence platforms stand at every difficulty. The ally on marker 4
// grows with difficulty: H-RN at 0, H-KN at 1 and H-HN at 2. At difficulty 0, markers 13, 14 and
// 15 take K-G2, and 12 and 16 take K-FSPh. At difficulty 2, markers 13 and 14 take K-FSDr, 12 and
// 16 take K-G2, and 15 takes K-F5. Marker 17's K-G2C has a single row under kKnownDifficulties
// rather than a list. That gives ten units at each of difficulties 0, 1 and 2.
constexpr UnitRow kUnits[] = {
    {kEnemyTeam, "K-BS", 20},   // the base station
    {kEnemyTeam, "K-DEF", 19},  // its defence platforms
    {kEnemyTeam, "K-DEF", 18},
    {.team = kSecondTeam, .classCode = "H-RN", .marker = 4, .difficulties = OnDifficulty(0)},  // the ally
    {.team = kSecondTeam, .classCode = "H-KN", .marker = 4, .difficulties = OnDifficulty(1)},
    {.team = kSecondTeam, .classCode = "H-HN", .marker = 4, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "K-G2", .marker = 13, .difficulties = OnDifficulty(0)},
    {.team = kEnemyTeam, .classCode = "K-FSDr", .marker = 13, .difficulties = OnDifficulty(1, 2)},
    {.team = kEnemyTeam, .classCode = "K-G2", .marker = 14, .difficulties = OnDifficulty(0)},
    {.team = kEnemyTeam, .classCode = "K-FSDr", .marker = 14, .difficulties = OnDifficulty(1, 2)},
    {.team = kEnemyTeam, .classCode = "K-FSPh", .marker = 12, .difficulties = OnDifficulty(0)},
    {.team = kEnemyTeam, .classCode = "K-G2", .marker = 12, .difficulties = OnDifficulty(1, 2)},
    {.team = kEnemyTeam, .classCode = "K-FSPh", .marker = 16, .difficulties = OnDifficulty(0)},
    {.team = kEnemyTeam, .classCode = "K-G2", .marker = 16, .difficulties = OnDifficulty(1, 2)},
    {.team = kEnemyTeam, .classCode = "K-G2C", .marker = 17, .difficulties = kKnownDifficulties},
    {.team = kEnemyTeam, .classCode = "K-G2", .marker = 15, .difficulties = OnDifficulty(0)},
    {.team = kEnemyTeam, .classCode = "K-E4", .marker = 15, .difficulties = OnDifficulty(1)},
    {.team = kEnemyTeam, .classCode = "K-F5", .marker = 15, .difficulties = OnDifficulty(2)},
};

// ---- Map -----------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 31, 39}, {'g', 19, 29}, {'H', 34, 39}, {'h', 20, 29}, {'I', 37, 39}, {'i', 21, 29},  // 1-3: the player's
    {'J', 33, 37}, {'j', 22, 29},  // 4: the ally
    {'K', 34, 37}, {'k', 23, 29}, {'L', 35, 37}, {'l', 24, 29},  // 5, 6: allied markers this mission leaves empty
    {'R', 6, 17},  {'r', 19, 25},  // 12
    {'S', 22, 17}, {'s', 20, 25},  // 13
    {'T', 36, 21}, {'t', 21, 25},  // 14
    {'u', 22, 25},                 // 15: no "U"
    {'V', 25, 20}, {'v', 23, 25},  // 16
    {'W', 34, 24}, {'w', 24, 25},  // 17
    {'X', 19, 24}, {'x', 25, 25},  // 18: a defence platform
    {'Y', 14, 25}, {'y', 26, 25},  // 19: a defence platform
    {'Z', 16, 23}, {'z', 27, 25},  // 20: the base station
    // Terrain.
    {'a', 29, 16}, {'a', 34, 19}, {'a', 9, 26}, {'a', 15, 28}, {'a', 27, 28},
    {'4', 12, 19}, {'*', 33, 32}, {'6', 9, 34}, {'A', 24, 36},
};
// Built from kMapCells in the same pattern as Tarvan1: an upper-case cell and a lower-case second
// cell per marker. Markers 5 and 6 keep their cells though no row of kUnits uses them, and marker
// 15 has only its second cell. The terrain list adds four entries beyond the five it shares with
// Tarvan1 and Tarvan2.
const MissionMap kMap{tarvani::Map(kMapCells)};

// ---- State and hooks -----------------------------------------------------------
// Everything else is the campaign's, as in Tarvan1.
constexpr Playbook kPlaybook{.units = kUnits};
// Names only the relations, so the settings and every text position stay at the family's defaults.
// Tarvan1 shares the default text positions but not the default settings, since it names
// tarvani::kFirstSettings. This text table keeps Tarvan1's layout entry by entry from 4 to 31, so
// whatever the defaults point at is found at the same entries in both tables.
constexpr tarvani::Family kFamily{.relations = tarvani::kAlliedRelations};

// Overrides no hook, so apart from the settings and its own tables the mission behaves as Tarvan1
// does. Any rule specific to this mission would need an override here, as Isolation has in
// Tarvan2.
class FirstStrike : public tarvani::TarvaniMission {
public:
    // Passes the same four static-storage tables the base class expects, each lasting the whole
    // run.
    FirstStrike() : TarvaniMission(kText, kMap, kFamily, kPlaybook) {}
};

}  // namespace

// Returns one FirstStrike, built on the first call. As a function-local static, its construction
// runs once even if several threads make that first call together, and every later call gets the
// same object.
MissionHooks& TheMission() {
    static FirstStrike mission;
    return mission;
}
