// Dorran7: The Mordane Zariru.
// A captured Vessik cruiser slips into a Vessik-held system to bring back
// a female and a male whale, held on two of three planets, while an enemy
// fleet attacks the Vessik starbase, whose fleet takes the player for one
// of its own. The planets are scanned and the whales beamed up at close
// range; a one-shot device destroys every other unit within 40; the
// enemy keeps sending waves. The rating weighs the whales and the kills.
#include "Device.h"

namespace {

using namespace device;

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<53>({
    {0, "The Mordane Zariru (Dorran3)"},
    {1, "Captain, the stardocks have no whales for sale, not for any price. Admiral Mordane wants a breeding pair "
        "all the same, and there is only one place left where whales still swim: the hatcheries the Vessik keep "
        "on the planets of a system deep inside their own space.\n\n"
        "You are going in to bring back one male and one female whale. You will not fly a Dudadiveva ship: the "
        "fleet has lent you a captured O-CA3, a phaser-armed Vessik cruiser, repainted and patched until any "
        "Vessik captain would take it for one of their own. Scan the planets to find the whales, then close in "
        "and beam them aboard; the transporters reach no farther than 5k.\n\n"
        "The engineers have fitted the ship with one experimental device, the Vireon. It kills everything within "
        "40k of the blast, but not the ship that fires it. There is only one, so choose your moment well, and "
        "keep in mind that it does not ask whose ships are near.\n\n"
        "Our scouts report enemy ships massing to attack the Vessik clan you are infiltrating. Let them fight: "
        "the clan's ships make a fine diversion while you look for the whales, and every enemy ship they keep "
        "busy is one less on your tail. Expect the enemy to keep sending reinforcements, wave after wave, for as "
        "long as you stay; the longer you linger, the more crowded it gets, so find the whales quickly.\n\n"
        "Bonus: 25 points for each enemy ship destroyed, 50 for each one captured.\n\n"
        "Rating: both whales and 10 or more kills, 150 points; both whales and 4 or more kills, 80; both whales, "
        "20; without the whales, 0; and if your ship is destroyed, -5.\n\n"
        "When you get home, look up the Starlane Irregulars and the Deep Void Society: both fan groups have more "
        "missions than you can fly in a year.\n\n"
        "And no, Dorran, you may not keep one of the whales in the engine room, however lonely the night shift "
        "gets. They are the admiral's."},
    {2, "Science Officer:  We are inside Vessik space, captain.  All systems work, but engineering reports that "
        "we cannot double our engine output in this hull.  We are ready to search for the whales."},
    {3, " Halvreth "},
    {4, " Dorran "},
    {5, " Sorvenne "},
    {6, "Hail Enemy"},
    {7, "Self Destruct"},
    {8, "Scan Planet 0"},
    {9, "Beam UP Whale"},
    {10, "Scan Planet 3"},
    {11, "Beam UP Whale"},
    {12, "Scan Planet 1"},
    {13, "this is not used"},
    {14, "Execute Helm Officer"},
    {15, "Detonate VIREON Device"},
    {16, "Hailing Enemy ship captain....\n \nNo Reponse, Sir!"},
    {17, "Captain....one of these times that button is going to work.... \n "},
    {18, "Captain, Sensors indicate a single FEMALE whale on this planet... \n "},
    {19, "\n Captian,  Thar be whales aboard!  Female whale has been transported  aboard the ship.. \n"},
    {20, "Captain, Sensors indicate there is a single MALE WHALE in captivity on this planet... \n "},
    {21, "\n Captian, A MALE WHALE is now onboard in the saltwater tanks...\n "},
    {22, "Captain, sensors indicate there are no whales on this planet... \n "},
    {23, " no whales need rescue here \n "},
    {24, "Captain, we are too far away to scan the planet.  We must be within 30K of a planet to scan for the "
         "whales.... \n"},
    {25, "Captain, we are too far away to use the transporters....We need to get within 5k of the planet to beam "
         "the whale aboard. \n"},
    {26, "You managed to rescue a Male Whale... \n "},
    {27, "You abandoned the MALE WHALE on that planet back there.  Without 2 whales, we have nothing.   Do better "
         "next time! \n"},
    {28, "You managed to rescue a Female Whale... \n "},
    {29, "You abandoned the FEMALE WHALE on one of those planets back there.  A lone male is no breeding pair.  "
         "Do better next time! \n"},
    {30, "HELM OFFICER:  Captain, please, it was an honest mistake, I have a family...\n \n"
         "The captain disintegrates him on the spot."},
    {31, "The helm officer you disintegrated came from a powerful family.  They have put a bounty on your head, "
         "captain: watch your back in every port from here to the core. \n"},
    {32, "You have successfully detonated the Vireon Device! \n"},
    {33, "The Vireon Device has produced a NEW PLANET in this system... \n"},
    {34, "We have already used our Vireon Device... \n"},
    {35, " \nCongratulations - You CAPTURED them!  (50 BPV BONUS!) \n"},
    {36, " \n Captain!  Our sensors have picked up another enemy ship entering the system! \n"},
    {37, "\n Sensors show an enemy ship has been destroyed, Captian!  (25 points!) \n"},
    {38, "Astounding Victory! \n \nEvery objective met: you slipped into the Vessik fleet as one of their own, "
         "brought both whales home and left the enemy's ships burning behind you.  The admiral will not stop "
         "talking about this one for years."},
    {39, "Victory! \n \nIt was a hard fight and the ship took a beating, but both whales are safe in the "
         "saltwater tanks.  The killing was secondary; the whales were the mission, and you brought them home."},
    {40, "Minor Victory \n \nThe whales are rescued and a few enemy ships were killed.  The admiral is pleased, "
         "but he had hoped for a little more."},
    {41, "Defeat \n \nYou managed to take more than you dished out.  Better luck next time! "},
    {42, "Devastating Defeat! \n \nNo whales, no ship, no excuses.  Go back to the academy missions and learn "
         "the basics before you try this again."},
    {43, "SCIENCE OFFICER:  Captain, the Vessik starbase has taken us for one of their own ships and orders us to "
         "help defend it against the attackers.  The disguise is holding: we can issue orders to the Vessik fleet, "
         "or even command the starbase itself."},
    {44, "ENEMY SHIP: Pirate Scum!  We will destroy you all!"},
    {45, "ENEMY SHIP: All ships... concentrate fire towards the enemy Starbase ..."},
    {46, "ENEMY SHIP: To all craft...they are heading for the planets...intercept and destroy them! "},
    {47, "ENEMY SHIP: Reinforcements are arriving...press the attack!"},
    {48, "ENEMY SHIP: Is it getting crowded enough for you in here yet??? "},
    {49, "ENEMY SHIP: Eventually we WILL wear you down and destroy you! "},
    {50, "ENEMY SHIP: There are plenty more ships where we came from...."},
    {51, "ENEMY SHIP: Dorran say's we talk to much!  What do you think?"},
    {52, "HALVRETH:  When this is over, captain, you should join the Starlane Irregulars.  Whales optional."},
})};

// The texts the tables name.
constexpr int kHailEnemy = 6, kSelfDestruct = 7, kScanPlanet0 = 8, kBeamFemale = 9, kScanPlanet3 = 10;
constexpr int kBeamMale = 11, kScanPlanet1 = 12, kExecuteHelm = 14, kDevice = 15;

// Sounds of its own.
constexpr int kScanReport = 120;  // planets 3 and 1 scanned
constexpr int kDisintegrated = 33;

// ---- Class codes -------------------------------------------------------------
// The player's captured cruiser and the Vessik fleet it joins, the three
// planets, and the enemy: groups the host chooses within a budget of 75,
// as many units as the player's team has active (at setup only the
// cruiser exists: one), with the preset of its highest host id, on
// markers 6, 7, 8 and so on.
constexpr int kPlanet0 = 7;  // the female whale
constexpr int kPlanet3 = 8;  // the male whale
constexpr int kPlanet1 = 9;  // no whale
constexpr int kUnseen = 10;  // relations and menus, never a unit

constexpr Purchase kEnemyGroup{.budget = 75};
constexpr UnitRow kUnits[] = {
    {kPlayer, "O-CA3", 1},
    {.team = kEnemyTeam, .marker = 6, .group = &kEnemyGroup},
    {kPlanet0, "PL0", 2},
    {kPlanet3, "PL3", 3},
    {kPlanet1, "PL1", 4},
    {kPlayer, "O-SBR", 20},  // the Vessik starbase
    {kPlayer, "O-LR+1", 19},
    {kPlayer, "O-LR+2", 18},
    {kPlayer, "O-LR+3", 17},
    {kPlayer, "O-CR+2", 16},
    {kPlayer, "O-CR+1", 15},
    // Each wave of the script.
    {.team = kEnemyTeam, .marker = 6, .wave = 1, .group = &kEnemyGroup},
};

// Relations, each both ways: the planets allied to the player and wary of
// both fleets; team 10 neutral to the player and at war with the enemy.
constexpr Relation kRelations[] = {
    {kPlayer, kEnemyTeam, kHostile},
    {kPlanet0, kPlayer, kAllied}, {kPlanet3, kPlayer, kAllied}, {kPlanet1, kPlayer, kAllied},
    {kPlanet0, kEnemyTeam, kWary}, {kPlanet3, kEnemyTeam, kWary}, {kPlanet1, kEnemyTeam, kWary},
    {kUnseen, kPlayer, kNeutral},
    {kUnseen, kEnemyTeam, kHostile},
    {kPlanet0, kUnseen, kWary}, {kPlanet3, kUnseen, kWary}, {kPlanet1, kUnseen, kWary},
};

// ---- Map -----------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 8, 39},  {'g', 16, 28},  // 1: the player's cruiser
    {'H', 7, 13},  {'h', 19, 21},  // 2: planet 0
    {'I', 28, 13}, {'i', 21, 21},  // 3: planet 3
    {'J', 33, 22}, {'j', 22, 21},  // 4: planet 1
    {'K', 5, 25},  {'k', 18, 21},  // 5: the new planet, which no battle creates
    {'L', 20, 23}, {'l', 23, 21},  // 6: the enemy groups (their later units: 7, 8, ... off the map)
    {'U', 11, 33}, {'u', 21, 19},  // 15: O-CR+1
    {'V', 4, 32},  {'v', 22, 19},  // 16: O-CR+2
    {'W', 12, 39}, {'w', 20, 19},  // 17: O-LR+3
    {'X', 6, 34},  {'x', 23, 19},  // 18: O-LR+2
    {'Y', 11, 36}, {'y', 19, 19},  // 19: O-LR+1
    {'Z', 6, 37},  {'z', 9, 20},   // 20: the Vessik starbase
    // Terrain.
    {'*', 13, 12}, {'*', 17, 19}, {'*', 26, 19}, {'*', 32, 19}, {'*', 11, 22}, {'*', 28, 28}, {'*', 8, 30},
    {'*', 14, 31}, {'*', 17, 34}, {'*', 2, 35},  {'*', 19, 37}, {'*', 3, 39},  {'*', 21, 39},
};
const MissionMap kMap{MapLayout{
    "Campaign Mission Maps",
    MapGrid{"Open Space", {.columns = 40, .rows = 40, .rulerTail = ""}, kMapCells},
}};

// ---- State ---------------------------------------------------------------------
// Beside the kills, the bonus, the capture and the two whales: the helm
// officer executed, and the units the device caught (nothing reads them).
enum : int { kHelmExecuted = kRescueSlots, kCaught };

// ---- Tables --------------------------------------------------------------------
using namespace beats;

// The player's cruiser takes command; every unit of the player's team,
// paired with team 6, gets level 10, its target, the hail and the device,
// and the three officers. The planets, team 10 and team 6, each paired
// with the player's team, get their target, their first entry and the
// device while it is unused; so does every unit of team 6 whenever one
// joins.
constexpr Officer kOfficers[] = {{0, 4}, {1, 3}, {2, 5}};
constexpr Outfit Side(int team, int entry) {
    return {.team = team, .pairWith = kPlayer, .each = {Order(ORDER_ATTACK), Offer(1, entry), OfferDevice(2, kDevice)}};
}
constexpr Outfit kStart[] = {
    {.team = kPlayer, .pairWith = kEnemyTeam, .first = {Command()},
     .each = {Level(10), Order(ORDER_ATTACK), Offer(1, kHailEnemy), Offer(2, kDevice), Crew()}},
    Side(kPlanet0, kScanPlanet0),
    Side(kPlanet3, kScanPlanet3),
    Side(kPlanet1, kScanPlanet1),
    Side(kUnseen, kHailEnemy),
    Side(kEnemyTeam, kHailEnemy),
};
constexpr Outfit kLater[] = {Side(kEnemyTeam, kHailEnemy)};

// The planets: the female whale on planet 0, the male on planet 3, both
// beamed up in slot 1; planet 1 holds none, and scanned from too far it
// offers to execute the helm officer.
constexpr TooFar kTooFar{.scan = {Show(24), Sound(kRefused)}, .beam = {Show(25), Sound(kRefused)}};
constexpr ScanAndBeam kFemale = Planet({.planet = kPlanet0, .scanLabel = kScanPlanet0, .found = {Show(18), Sound(kScanned)},
                                        .beamLabel = kBeamFemale, .beamSlot = 1, .aboard = 19, .flag = kFemaleAboard,
                                        .endText = 28},
                                       kTooFar);
constexpr ScanAndBeam kMale = Planet({.planet = kPlanet3, .scanLabel = kScanPlanet3, .found = {Show(20), Sound(kScanReport)},
                                      .beamLabel = kBeamMale, .beamSlot = 1, .aboard = 21, .flag = kMaleAboard,
                                      .endText = 26},
                                     kTooFar);

// The Vireon Device: for every unit of team 10, team 6 and the player's
// team, the hail and self-destruct entries, and the unit destroyed below
// 40 from the player's ship (on the player's team only above 1, which
// spares that ship itself and nothing else).
constexpr AreaBlast kBlasts[] = {
    {.teams = {{kUnseen}, {kEnemyTeam}, {kPlayer, 1}}, .each = {Offer(1, kHailEnemy), Offer(2, kSelfDestruct)},
     .below = 40, .count = kCaught},
};

constexpr MenuEntry kMenu[] = {
    {.label = kHailEnemy, .then = {Show(16), Sound(kAck)}},
    {.label = kSelfDestruct, .then = {Show(17), Sound(kBoom), Sound(kBoom2)}},  // nothing is destroyed
    kFemale.Scan(),
    kFemale.Beam(),
    kMale.Scan(),
    kMale.Beam(),
    {.label = kScanPlanet1, .when = Within(kPlanet1, 30), .then = {Show(22), Sound(kScanReport)},
     .otherwise = {Show(24), Sound(kRefused), Offer(1, kScanPlanet1), If(IsClear(kHelmExecuted)), Offer(2, kExecuteHelm),
                   EndIf()}},
    {.label = kExecuteHelm, .then = {Show(30), Sound(kDisintegrated), Set(kHelmExecuted), AddEnd(31)}},
    {.label = kDevice, .once = true, .used = {Show(34)}, .then = {Blast(0), Show(32), Sound(kAck)}},
};

// Kills: team 6's and team 10's units destroyed; only team 10's captures
// count.
constexpr Reaction kTally[] = {
    {.code = EV_DESTROYED, .teams = TeamsOf(kEnemyTeam, kUnseen), .beats = {Show(37), Add(kKills, 1), Add(kBonus, 25)}},
    {.code = EV_CAPTURED, .teams = TeamsOf(kUnseen), .beats = {Set(kCaptured), Add(kKills, 1), Add(kBonus, 50), Show(35)}},
};

constexpr Playbook kPlaybook{
    .units = kUnits,
    .outfits = kStart,
    .opening = {Show(2), Timer(20)},
    .later = kLater,
    .crew = kOfficers,
    .menu = kMenu,
    .tally = kTally,
    .blasts = kBlasts,
};

// ---- Rules -----------------------------------------------------------------------
// The wave script every 45: the starbase's order, the enemy's taunts, a
// wave at every third step, round all fifteen steps. Both whales aboard:
// 10 kills or more for level 0, 4 to 9 for level 1; without both, level 3.
constexpr CountLevel kBothAboard[] = {{10, kNoLimit, 0}, {4, 9, 1}};
constexpr Rescue kRescue{
    .maleRescued = 26,
    .maleAbandoned = 27,
    .femaleRescued = 28,
    .femaleAbandoned = 29,
    .firstOutcome = 38,
    .captureText = 35,
    .bothAboard = kBothAboard,
    .noneAboard = kAsOneMissing,
    .relations = kRelations,
    .script = {.first = {Show(43)}, .firstLine = 44, .waveText = 36, .period = 45, .loopFrom = 0},
};

class MordaneZariru : public WhaleRescue {
public:
    MordaneZariru() : WhaleRescue(kText, kMap, kRescue, kPlaybook) {}
};

}  // namespace

MissionHooks& TheMission() {
    static MordaneZariru mission;
    return mission;
}
