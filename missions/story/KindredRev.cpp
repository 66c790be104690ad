// KindredRev: One Kindred Reversed. The story of Kindred from the other
// side: a Selvaran captain pursues the Saurok cruiser into Dudadiveva
// space, where Dudadiveva cruisers protect it. The player wins by downing
// the cruiser (destroyed or captured) and the Dudadiveva ships; three kills
// with the cruiser down end the hunt at once. Whatever happens, the next
// script is "Dreadline.scr".
#include "Pursuit.h"

namespace {

using namespace story;

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<44>({
    {0, "One Kindred Reversed (Dorran)"},
    {1, "Dreadline.scr"},
    {2, "In the early days of the Dudadiveva, long before the treaties, a Saurok cruiser strayed across the "
        "neutral zone and ran into a Selvaran squadron. The Saurok fought, lost, and fled; and instead of "
        "running for home it ran for the nearest border, into Dudadiveva space, calling for help on every "
        "frequency it had.\n\n"
        "History remembers what came next: Dudadiveva cruisers stood between the Saurok ship and its "
        "pursuers, the Selvarans were driven back across the line, and the goodwill won that day led to the "
        "first peace treaty between the Saurok and the Dudadiveva. For the Selvaran empire it was the start "
        "of a long and costly encirclement.\n\n"
        "This time history is in your hands, and you are on the other side of it. You command the Selvaran "
        "squadron. The Saurok cruiser violated our space; it must not reach the protection of the Dudadiveva, "
        "and it must not live to tell its story. Cross the border if you have to. Destroy the cruiser, or "
        "capture it, and deal with any Dudadiveva ship foolish enough to stand in your way.\n\n"
        "Be quick: the longer you stay inside Dudadiveva space, the more of their ships will come.\n\n"
        "Missions like this one are made by players for players: the Starlane Irregulars and the Deep Void "
        "Society have many more waiting for you."},
    {3, "Captain's log: we are in high-speed pursuit of a Saurok cruiser that violated the neutral zone.  It is "
        "damaged and running for Dudadiveva territory, hoping to hide behind their cruisers.  We will cross "
        "the border after it, and we will destroy it."},
    {4, kSaurokHail},
    {5, "Hail FED"},
    {6, kSelfDestructLabel},
    {7, kOfficerNames[0]},
    {8, kOfficerNames[1]},
    {9, kOfficerNames[2]},
    {10, kRescueMessage},
    {11, kBonusAddendum},
    {12, kMissedAddendum},
    {13, "Captain, the SAUROK ship is reporting heavy damage and are requesting assistance from the Dudadiveva "
         "ships... "},
    {14, "Saurok ship:  Die, Selvaran thugsss..  "},
    {15, "Hailing the Saurok ship, Captain...they are refusing communications with us... "},
    {16, kSaurokExpectsNothing},
    {17, "Dudadiveva Ship:  Selvaran vessel, you are inside Dudadiveva territory.  Turn around and leave now, "
         "or we will treat you as the invader you are."},
    {18, "Dudadiveva Ship:  Do not interfere.  The Saurok ship has asked for our protection, and what happens "
         "to it is ours to deal with now."},
    {19, "Dudadiveva Ship:  SELVARANS!  You are in violation of our treaty.  Leave now or we will destroy you!"},
    {20, "Dudadiveva Ship:  Our weapons are locked on your ship, Selvaran.  One more step towards the Saurok "
         "and we fire."},
    {21, kSelfDestructText},
    {22, kOrbitEnterText},
    {23, kOrbitLeaveText},
    {24, kProbeText},
    {25, "Captain, a Dudadiveva ship has been destroyed... "},
    {26, "Captain, the SAUROK ship has been destroyed!  So much for any Saurok-Fed alliance... "},
    {27, "Astounding Victory!\n\nThe Saurok cruiser is gone and its Dudadiveva protectors with it.  There "
         "will be no grateful Saurok captain, no story of friendship, and no alliance between the Saurok and "
         "the Dudadiveva: you have spoiled it before it was born."},
    {28, "Victory!\n\nThe Saurok ship was dealt with, and the Saurok will not be making friends with the "
         "Dudadiveva over it.  But the Dudadiveva ships survived to tell of our incursion."},
    {29, kDraw},
    {30, "Defeat! \n\nThe Saurok ship got away, safe behind the Dudadiveva cruisers.  And now the Dudadiveva "
         "can claim, with every right, that the Selvarans violated their space."},
    {31, kDevastating},
    {32, "You chickened out!:\n\nYou had the Saurok cruiser in your sights and you let it get away.  It is "
         "telling its story in Dudadiveva space right now, and in that story the Selvarans are the villains "
         "and you are the coward."},
    {33, "\n \nWe captured an enemy ship!  Our engineers will take it apart down to the last bolt: whatever it "
         "can teach us about our enemies' weapons and shields, we will learn."},
    {34, "Dudadiveva Ship:  Selvarans, you are in Dudadiveva Space!  Leave at once or we will destroy you..."},
    {35, "Captain, the Dudadiveva ships are moving to protect the Saurok cruiser..."},
    {36, "Saurok Ship:  You liked the oddsss before... how do you like them now???"},
    {37, "Dudadiveva Ship:  The Saurok ship is under our protection.  Leave now or die!!! "},
    {38, "Dudadiveva Ship:  All ships attack and destoy the Selvaran ships!!!"},
    {39, "Sir, the Dudadiveva ships are requesting reinforcements... "},
    {40, "COMMUNICATIONS:  Captain, a weak distress call on a Selvaran military frequency: some of our people "
         "are held prisoner inside one of the enemy ships.  Capture that ship and we can bring them home."},
    {41, "Dudadiveva Captain:  Maybe I overestimated you...nah..."},
    {42, "Dorran:  I wrote this mission so that somebody would finally win a starship battle from the Selvaran "
         "side.  Do not make me regret it!"},
    {43, kPromo},
})};

// ---- Units -------------------------------------------------------------------
// The Saurok cruiser, then the three Dudadiveva ships, by the difficulty.
constexpr Forces kForces[] = {
    {"G-CA", {"F-CA+", "F-CC", "F-NCL"}},
    {"G-CC", {"F-CC+", "F-CAD+", "F-CA+"}},
    {"G-CC", {"F-DN+", "F-CC+", "F-CA+"}},
};
constexpr auto kUnits = PursuitUnits(kForces);

// The player at war with the cruiser and its escort, who stand together;
// the cruiser keeps its distance from the player.
constexpr Relation kRelations[] = {
    {kPlayer, kSecondTeam, kHostile},  {kPlayer, kEnemyTeam, kHostile}, {kSecondTeam, kEnemyTeam, kAllied},
    {kSecondTeam, kPlayer, kNeutral}, {kEnemyTeam, kPlayer, kHostile}, {kEnemyTeam, kSecondTeam, kAllied},
};

// ---- Map ---------------------------------------------------------------------
// Kindred's map, but the cruiser's second cells stand west of the
// Dudadiveva ships, on row 13.
const MissionMap kMap{PursuitMap("Kindred Reversed map", 6, 13)};

// ---- Rules -------------------------------------------------------------------
// The cruiser down decides; the kills only how well. With the cruiser
// free it is a defeat, however many kills.
constexpr PursuitLevel kLevels[] = {
    {3, kNoLimit, Cruiser::Down, 0},
    {2, 2, Cruiser::Down, 1},
    {0, 1, Cruiser::Down, 2},
    {0, kNoLimit, Cruiser::Either, 3},
};

// Captures of the escort and of the cruiser count (the cruiser's downs
// it) and free the officers; the player's own units do neither. The
// start message follows the first taunt, 5 seconds in; the cycle loops
// from step 4; a disengaged player gets no capture addenda.
constexpr Pursuit kPursuit{
    .counted = TeamsOf(kEnemyTeam, kSecondTeam),
    .rescuers = TeamsOf(kEnemyTeam, kSecondTeam),
    .endWhenDown = true,
    .loopFrom = 4,
    .startAtFirstTaunt = true,
    .levels = kLevels,
    .disengagedOnly = true,
};

constexpr Family kFamily{
    .settings = {0, 767, 4, 127, 7, 0, 32767, 0, 9999, 4, 1},
    .relations = kRelations,
    .pairing = {.player = kSecondTeam, .enemy = kPlayer, .second = kPlayer},
    .startMessage = false,
    .startTimer = 5,
    .bonusOn = BonusOn::AllButWorst,
};

constexpr Playbook kPlaybook{.units = kUnits};

class OneKindredReversed : public PursuitMission {
public:
    OneKindredReversed() : PursuitMission(kText, kMap, kFamily, kPursuit, kPlaybook) {}
};

}  // namespace

MissionHooks& TheMission() {
    static OneKindredReversed mission;
    return mission;
}
