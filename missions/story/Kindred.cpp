// Kindred: One Kindred. A Dudadiveva patrol meets a damaged Saurok cruiser
// fleeing a Selvaran squadron into Dudadiveva space. The player may
// protect it and fight the Selvarans: the outcome weighs the Selvaran
// kills and whether the cruiser survives. A hidden bonus: the first
// capture frees three legendary officers, who join the player's crew.
// Whatever happens, the next script is "Nightveil.scr".
#include "Pursuit.h"

namespace {

using namespace story;

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<44>({
    {0, "One Kindred (Dorran)"},
    {1, "Nightveil.scr"},
    {2, "In the early days of the Dudadiveva, long before the treaties, a Saurok cruiser was ambushed by a "
        "Selvaran squadron on the far side of the neutral zone. Badly damaged, it did the one thing nobody "
        "expected of a Saurok captain: it fled across the border, into Dudadiveva space, and called for help.\n\n"
        "The Dudadiveva cruisers on patrol that day had every reason to stay out of it. The Saurok were no "
        "friends of theirs, and the Selvarans made it plain that whoever interfered would pay for it. The "
        "captains answered the call anyway. They stood between the cruiser and its pursuers and drove the "
        "Selvarans back across the line.\n\n"
        "The goodwill won that day did what a century of diplomacy could not: within a few years the Saurok "
        "and the Dudadiveva signed their first peace treaty, and it has held ever since.\n\n"
        "Today you command that patrol. Recreate that piece of history: keep the Saurok cruiser alive, and "
        "make the Selvarans regret that they ever crossed the border. Destroy or capture as many of them as "
        "you can.\n\n"
        "Missions like this one are made by players for players: the Starlane Irregulars and the Deep Void "
        "Society have many more waiting for you."},
    {3, kPatrolLog},
    {4, kSaurokHail},
    {5, kSelvaranHail},
    {6, kSelfDestructLabel},
    {7, kOfficerNames[0]},
    {8, kOfficerNames[1]},
    {9, kOfficerNames[2]},
    {10, kRescueMessage},
    {11, kBonusAddendum},
    {12, kMissedAddendum},
    {13, "Hailing the Saurok ship, Captain.  They are reporting heavy damage and are requesting our assistance... "},
    {14, "Saurok ship:  Dudadiveva captain, we regret this incursion into your ssspace.  We are not your enemy "
         "today: our quarrel is with the Selvaran ssships behind us, and with them alone."},
    {15, "Saurok ship:  Dudadiveva sssships, we are fleeing a hostile Selvaran fleet.  Will you assssist usss?  "},
    {16, kSaurokExpectsNothing},
    {17, "Selvaran Ship:  The Saurok ship is ours, Dudadiveva.  We will not give it up, and if you stand between "
         "us and our prey you will burn with it."},
    {18, kSelvaranHailed},
    {19, "Selvaran Ship:  We will destroy the Saurok and then we will leave.  Stay out of this, or we will destroy "
         "you!"},
    {20, "Selvaran Ship:  We are going nowhere until that Saurok cruiser is dust.  Keep your distance, "
         "Dudadiveva, or you will join it."},
    {21, kSelfDestructText},
    {22, kOrbitEnterText},
    {23, kOrbitLeaveText},
    {24, kProbeText},
    {25, kSelvaranDestroyed},
    {26, "Captain, the SAUROK ship has been destroyed!  So much for the possibilities... "},
    {27, "Astounding Victory!\n\nThe Saurok cruiser limps home with a story to tell, and it is a story about "
         "you.  By standing between it and the Selvarans you have opened a door that has been shut for a "
         "hundred years: the Saurok High Command is already asking to talk about a peace treaty."},
    {28, "Victory!\n\nThe invaders were dealt with, and the Selvarans will think twice before crossing our "
         "border again.  But the Saurok ship was lost, and with it the chance of a friendship that might have "
         "changed the whole quadrant."},
    {29, kDraw},
    {30, "Defeat! \n\nThe Saurok cruiser is gone and the Selvarans are still here.  Worse, nothing stops them "
         "from telling the Saurok that it was the Dudadiveva who destroyed their ship."},
    {31, kDevastating},
    {32, "You chickened out!:\n\nA damaged ship begged for help and you turned your back on it.  The Selvarans "
         "finished the Saurok cruiser at their leisure, and every captain in the fleet knows who left it to "
         "die.  Do not expect a warm welcome at the officers' club."},
    {33, kSelvaranCaptured},
    {34, "SELVARAN SHIP TRANSMISSION: So, the Saurok wanna play, eh?"},
    {35, "Selvaran Ship:  Boarders, shmorders!  The Saurok will die..."},
    {36, "SELVARAN:  My crew need some new boots!"},
    {37, kPlasmaTorpedo},
    {38, "SELVARAN:  So, the weak Dudadiveva is attempting to assist the Saurok.  Very well, we will destroy you "
         "too!"},
    {39, "SELVARAN:  Saurok are weak.  The Dudadiveva is weak!  You will all die! "},
    {40, "COMMUNICATIONS:  Captain, we are picking up a faint distress call on an old Dudadiveva frequency.  It "
         "comes from inside one of the enemy ships: they are holding prisoners.  If we capture that ship, we "
         "can get them out."},
    {41, "SELVARAN:  Maybe I overestimated you...nah..."},
    {42, "SELVARAN:  You have earned my respect, captain.  You fight well!"},
    {43, kPromo},
})};

// ---- Units -------------------------------------------------------------------
// The Saurok cruiser, then the three Selvaran ships, by the difficulty.
constexpr Forces kForces[] = {
    {"G-CC", {"R-SPG", "R-SPA", "R-SPL"}},
    {"G-CC", {"R-SPG+", "R-SPA+", "R-FHK"}},
    {"G-CC", {"R-FHK", "R-FHK", "R-FHK"}},
};
constexpr auto kUnits = PursuitUnits(kForces);

// The Selvarans at war with everyone; the Saurok and the player wary of
// each other.
constexpr Relation kRelations[] = {
    {kPlayer, kEnemyTeam, kHostile},   {kPlayer, kSecondTeam, kNeutral}, {kSecondTeam, kPlayer, kNeutral},
    {kSecondTeam, kEnemyTeam, kHostile}, {kEnemyTeam, kPlayer, kHostile}, {kEnemyTeam, kSecondTeam, kHostile},
};

// ---- Map ---------------------------------------------------------------------
// The cruiser's second cells below the player's start, on row 28.
const MissionMap kMap{PursuitMap("Kindred map", 16, 28)};

// ---- Rules -------------------------------------------------------------------
// Three kills save the day if the cruiser lives; with it lost, kills
// decide how bad it is; the cruiser alive with fewer than three kills is
// the worst of all: it was never protected.
constexpr PursuitLevel kLevels[] = {
    {3, kNoLimit, Cruiser::Free, 0}, {3, kNoLimit, Cruiser::Down, 1}, {1, kNoLimit, Cruiser::Down, 2},
    {0, kNoLimit, Cruiser::Down, 3}, {0, kNoLimit, Cruiser::Either, 4},
};

// Selvaran captures count; any first capture, even the cruiser's, frees
// the officers.
constexpr Pursuit kPursuit{.levels = kLevels};

constexpr Family kFamily{
    .settings = {0, 767, 1, 4, 7, 0, 32767, 0, 9999, 4, 510},
    .relations = kRelations,
    .pairing = {.player = kEnemyTeam, .enemy = kSecondTeam, .second = kEnemyTeam},
};

constexpr Playbook kPlaybook{.units = kUnits};

class OneKindred : public PursuitMission {
public:
    OneKindred() : PursuitMission(kText, kMap, kFamily, kPursuit, kPlaybook) {}
};

}  // namespace

MissionHooks& TheMission() {
    static OneKindred mission;
    return mission;
}
