// Umbral: The Mordane Zariru, updated.
// The later version of the whale rescue (Dorran7), on a new map with a new
// cast. A modified captured Vessik cruiser enters the Dazoze system just
// as an invasion fleet attacks the Vessik starbase, whose allied fleet
// takes the player for one of its own. The male whale is on planet 1, the
// female on planet 3. A one-shot Quantum Detonator wrecks every ship but
// the player's within 60; every invader lost is replaced at once, and the
// script brings more, up to nine at a time. A timer step reports which
// whales still sing.
#include "Device.h"

namespace {

using namespace device;

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<54>({
    {0, "The Mordane Zariru (UPDATED) (Dorran)"},
    {1, "TOP SECRET.  For your eyes only, captain.\n\n"
        "Admiral Mordane has learned that Vessik scientists are raising a pair of whales, a male and a female, a "
        "species long extinct on Earth. They are not keeping them out of kindness: whale sonar is the best "
        "natural sensor ever found, and the Vessik weapons labs believe it can teach them how to build a "
        "detector that sees through any cloak. If they succeed, not one of our cloaked ships will be safe.\n\n"
        "The fleet has captured a Vessik cruiser and modified it for this one mission. You will take it into the "
        "Dazoze sector, where the whales are held on two of the system's planets. Our listening posts report "
        "that an invasion force is about to attack the Vessik starbase there; with luck, the Vessik will be far "
        "too busy to look closely at one more of their own cruisers.\n\n"
        "Scan the planets to find the whales: your sensors must be within 30k of a planet to tell whether a "
        "whale is held there. Then close in, to 5k or less, and beam both of them aboard; the saltwater tanks "
        "in the cargo hold are ready for them. Long range sensors may pick up their songs on the way in: "
        "listen to your science officer. While you are there, record the losses of both sides: Command wants "
        "to know what the invaders can do, and what the Vessik have left. Do not expect the invasion to run "
        "out of ships; whatever falls will be replaced, and more will keep arriving for as long as you stay.\n\n"
        "The cruiser carries one experimental Quantum Detonator. It destroys every ship within 60k except "
        "yours, friend and foe alike, the Vessik starbase's fleet included, so pick your moment. There is "
        "only one, and the engineers will not say how long it took them to build it.\n\n"
        "Destroying the Vessik starbase and a good part of the invasion fleet will count in your favour in the "
        "final report, but the whales come first. When you have them, leave by the nearest border; do not stay "
        "to finish the war.\n\n"
        "Bonus: 25 points for every ship destroyed or captured, by anyone. Both sides are enemies of ours, "
        "whatever the Vessik starbase believes, and the disguise will not survive a close inspection: do not "
        "let them board you, and do not answer more questions than you must.\n\n"
        "Good luck, captain. And when you are home again, the Starlane Irregulars and the Deep Void Society "
        "have more missions like this one waiting for you."},
    {2, "Science Officer:  We have entered the Dazoze system, captain.  The Vessik starbase is mobilising every "
        "ship it has against an attack force coming in from the far side of the system.  They have scanned us "
        "and taken us for one of their own cruisers: the starbase orders us to help defend it.  I suggest we play "
        "along, and keep an eye on those two planets."},
    {3, " Halvreth "},
    {4, " Dorran "},
    {5, " Sorvenne "},
    {6, " Belmik "},
    {7, " Nyxara "},
    {8, " Deduder "},
    {9, "Hail Enemy"},
    {10, "Hail Allied Ship"},
    {11, "Self Destruct"},
    {12, "Use Quantum Detonator"},
    {13, "Scan Planet 1"},
    {14, "Beam up Whale"},
    {15, "Scan Planet 3"},
    {16, "Beam up Whale"},
    {17, "Hailing Enemy ship captain....\n \n No Reponse, Sir!"},
    {18, "Hailing Allied ship, captain!  \n  They say to fight to the death, sir!"},
    {19, "Captain....one of these times that button is going to work.... \n "},
    {20, "Initiating Quantum Detonator sequence NOW! \n"},
    {21, "You have already used your only Quantum Detonator! \n"},
    {22, "Captain, sensors are picking up a single male whale on the planet.. \n"},
    {23, "\n Captain, the male whale has been beamed onboard the ship.. \n"},
    {24, "Captain, sensors are picking up a single female whale on the planet.. \n"},
    {25, "\n Captian, the female whale has been beamed aboard the ship.. \n"},
    {26, "Captain, we are too far away!  We must be within 30K of the planet in order to scan it..."},
    {27, "Captain, we are too far away to use the transporters....We need to get within 5k of the planet to beam "
         "the whale aboard. \n"},
    {28, "You managed to rescue a male whale! \n"},
    {29, "You abandoned the male whale.  Admiral Mordane will be most displeased! Do better next time! \n"},
    {30, "You managed to rescue a female whale! \n"},
    {31, "You abandoned the female whale.  Admiral Mordane will be most displeased! Do better next time! \n"},
    {32, " \nCongratulations - You CAPTURED them!  (25 BPV BONUS!) \n"},
    {33, " \n Captain!  Our sensors have picked up another enemy ship entering the system! \n"},
    {34, " \n We got him, Captain!  25 more points! \n"},
    {35, "Probe Away, Captain!  Analyzing information now..."},
    {36, "Astounding Victory! \n \nObjectives met: both whales are aboard and the enemy ships have been "
         "eliminated.  Admiral Mordane sends his personal thanks."},
    {37, "Victory! \n \nIt was a hard fight and the ship took a beating, but both whales are safe in the "
         "saltwater tanks.  The killing was secondary; the whales were the mission, and you brought them home."},
    {38, "Minor Victory \n \nThe whales are rescued, but not one enemy ship was killed.  Command had hoped the "
         "final report would have a little more in it than that."},
    {39, "Defeat \n \nYou managed to take more than you dished out.  Better luck next time! "},
    {40, "Devastating Defeat! \n \nNo whales, no report, no excuses.  Go back to the academy missions and learn "
         "the basics before you try this again."},
    {41, "SCIENCE OFFICER: Captain, long range sensors are picking up whale songs from both of the planets in this "
         "system!"},
    {42, "SCIENCE OFFICER: Captain, I am picking up a whale song from planet 1 in this system!"},
    {43, "SCIENCE OFFICER: Captain, I am picking up a whale song from planet 3 in this system!"},
    {44, "SCIENCE OFFICER: Captain, No more whale songs in this system! We got them both!"},
    {45, "VESSIK STARBASE: All ships!  RED ALERT!  A large invasion fleet is entering this system.  Engage and "
         "destroy the invaders!"},
    {46, "ENEMY SHIP: Concentrate on the Vessik ships first.  Then hit the starbase..."},
    {47, "ENEMY SHIP: To all craft...they are heading for the planets...intercept and destroy them!"},
    {48, "Vessik ship:  Starbase, there are too many of them!  More reinforcements keep coming in.  If this goes "
         "on we will have to evacuate the system!"},
    {49, "ENEMY SHIP: Is it getting crowded enough for you in here yet??? "},
    {50, "ENEMY SHIP: Eventually we WILL wear you down and destroy you! "},
    {51, "ENEMY SHIP: There are plenty more ships where we came from...."},
    {52, "ENEMY SHIP: Dorran say's we talk to much!  What do you think?"},
    {53, "Dorran here: if you enjoyed this rescue, the Deep Void Society has many more missions waiting for you."},
})};

// The texts the tables name.
constexpr int kHailEnemy = 9, kHailAlly = 10, kSelfDestruct = 11, kDetonator = 12;
constexpr int kScanPlanet1 = 13, kBeamMale = 14, kScanPlanet3 = 15, kBeamFemale = 16;
constexpr int kShipName = 8;
constexpr int kAnotherEnemy = 33;

// ---- Class codes -------------------------------------------------------------
// The two planets, the player's cruiser, the allied Vessik starbase and
// fleet, and one invader at a time on marker 15: a unit the host chooses
// within a budget of 75 plus a draw of 0 to 75, with preset 10, bought
// only while team 6 has at most 8 active units.
constexpr int kAllies = 7;
constexpr int kPlanet1 = 8;  // the male whale
constexpr int kPlanet3 = 9;  // the female whale

// The invaders' budget as last drawn is kept in a state slot of its own.
enum : int { kInvaderBudget = kRescueSlots };
constexpr Purchase kInvader{.count = 1, .budget = 75, .preset = 10, .activeAtMost = 8, .budgetDraw = 75,
                            .keepBudget = kInvaderBudget};
constexpr UnitRow kUnits[] = {
    {kPlanet1, "PL1", 9},
    {kPlanet3, "PL3", 10},
    {kPlayer, "O-CA3", 1},
    {kAllies, "O-SB+", 2},  // the Vessik starbase
    {kAllies, "O-BR3", 3},
    {kAllies, "O-HR2", 4},
    {kAllies, "O-CR1", 5},
    {kAllies, "O-PR1", 6},
    {kAllies, "O-PR2", 7},
    {kAllies, "O-PR3", 8},
    // At setup and with every reinforcement or replacement.
    {.team = kEnemyTeam, .marker = 15, .wave = kEveryWave, .group = &kInvader},
};

// Relations, each both ways and in this order: a later one overwrites an
// earlier one of the same pair (6 and the planets end at war, 6, 3).
constexpr Relation kRelations[] = {
    {kPlayer, kEnemyTeam, kHostile}, {kPlayer, kAllies, kAllied},    {kPlayer, kPlanet1, kAllied},
    {kPlayer, kPlanet3, kAllied},    {kEnemyTeam, kPlayer, kHostile}, {kEnemyTeam, kAllies, kHostile},
    {kEnemyTeam, kPlanet1, kWary},   {kEnemyTeam, kPlanet3, kWary},   {kPlanet1, kEnemyTeam, kHostile},
    {kPlanet1, kAllies, kAllied},    {kPlanet1, kPlayer, kAllied},    {kPlanet3, kEnemyTeam, kHostile},
    {kPlanet3, kAllies, kAllied},    {kPlanet3, kPlayer, kAllied},
};

// ---- Map -----------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell (the planets have none).
    {'G', 7, 39},  {'g', 18, 26},  // 1: the player's cruiser
    {'H', 11, 34}, {'h', 4, 38},   // 2: the Vessik starbase
    {'I', 5, 31},  {'i', 5, 38},   // 3: O-BR3
    {'J', 13, 33}, {'j', 6, 38},   // 4: O-HR2
    {'K', 20, 32}, {'k', 7, 38},   // 5: O-CR1
    {'L', 20, 35}, {'l', 8, 38},   // 6: O-PR1
    {'M', 25, 37}, {'m', 9, 38},   // 7: O-PR2
    {'N', 24, 33}, {'n', 10, 38},  // 8: O-PR3
    {'O', 5, 23},                  // 9: planet 1
    {'P', 33, 27},                 // 10: planet 3
    {'U', 19, 28}, {'u', 9, 35},   // 15: the invaders
    // Terrain.
    {'*', 17, 19}, {'*', 32, 19}, {'*', 12, 22}, {'*', 15, 28}, {'*', 28, 28}, {'*', 13, 31}, {'*', 17, 31},
    {'*', 9, 34},  {'*', 15, 34},
    {'7', 16, 11},
};
const MissionMap kMap{MapLayout{
    "Campaign Mission Maps",
    MapGrid{"Open Space", {.columns = 40, .rows = 40, .rulerTail = ""}, kMapCells},
}};

// ---- State ---------------------------------------------------------------------
// The kills, the bonus, the capture and the two whales aboard are the
// family's; the invaders' budget is kept with their purchase above.

// ---- Tables --------------------------------------------------------------------
using namespace beats;

// The detonator's entry in slot 2: "Use Quantum Detonator" until it is
// fired, then "Self Destruct".
constexpr Beat kDetonatorEntry = OfferDevice(2, kDetonator, kSelfDestruct);

// The player's cruiser takes command; paired with team 6 it gets level
// 10, its target, its name, the stores, five officers, the hail and the
// detonator entry. The allies and the planets are paired with team 6,
// the invaders with the allies, now and whenever one joins.
constexpr Officer kOfficers[] = {{1, 3}, {2, 5}, {4, 4}, {0, 6}, {5, 7}};
constexpr Outfit kInvaders{.team = kEnemyTeam, .pairWith = kAllies,
                           .each = {Order(ORDER_ATTACK), Offer(1, kHailEnemy), kDetonatorEntry}};
constexpr Outfit kStart[] = {
    {.team = kPlayer, .pairWith = kEnemyTeam, .first = {Command()},
     .each = {Level(10), Order(ORDER_ATTACK), Name(kShipName), Load(), Crew(), Offer(1, kHailEnemy), kDetonatorEntry}},
    {.team = kAllies, .pairWith = kEnemyTeam, .each = {Order(ORDER_ATTACK), Offer(1, kHailAlly), kDetonatorEntry}},
    {.team = kPlanet1, .pairWith = kEnemyTeam, .each = {Order(ORDER_ATTACK), Offer(1, kScanPlanet1)}},
    {.team = kPlanet3, .pairWith = kEnemyTeam, .each = {Order(ORDER_ATTACK), Offer(1, kScanPlanet3)}},
    kInvaders,
};
constexpr Outfit kLater[] = {kInvaders};

// The whales, each beamed up in slot 2; the male's planet then offers the
// detonator entry, the female's keeps its transporter.
constexpr TooFar kTooFar{.scan = {Sound(kRefused), Show(26)}, .beam = {Show(27), Sound(kRefused)}};
constexpr ScanAndBeam kMale = Planet({.planet = kPlanet1, .scanLabel = kScanPlanet1, .found = {Show(22), Sound(kScanned)},
                                      .beamLabel = kBeamMale, .beamSlot = 2, .aboard = 23, .flag = kMaleAboard,
                                      .endText = 28, .after = {kDetonatorEntry}},
                                     kTooFar);
constexpr ScanAndBeam kFemale = Planet({.planet = kPlanet3, .scanLabel = kScanPlanet3, .found = {Show(24), Sound(kScanned)},
                                        .beamLabel = kBeamFemale, .beamSlot = 2, .aboard = 25, .flag = kFemaleAboard,
                                        .endText = 30},
                                       kTooFar);

// The Quantum Detonator: for every unit of team 6, then of the allies, the
// hail and self-destruct entries, and the unit destroyed below 60 from the
// player's ship. The player's team is untouched.
constexpr AreaBlast kBlasts[] = {
    {.teams = {{kEnemyTeam}, {kAllies}}, .each = {Offer(1, kHailEnemy), Offer(2, kSelfDestruct)}, .below = 60},
};

constexpr MenuEntry kMenu[] = {
    {.label = kHailEnemy, .then = {Show(17), Sound(kAck), Offer(1, kHailEnemy), kDetonatorEntry}},
    {.label = kHailAlly, .then = {Show(18), Sound(kAck), Offer(1, kHailAlly), kDetonatorEntry}},
    // The button works after all: the player's first unit is destroyed.
    {.label = kSelfDestruct,
     .then = {Show(19), Sound(kBoom), Sound(kBoom2), OnFirstOf(kPlayer), Destroy(), Offer(2, kDetonator)}},
    {.label = kDetonator, .once = true, .used = {Show(21)}, .then = {Blast(0), Show(20), Sound(kAck)}},
    kMale.Scan(),
    kMale.Beam(),
    kFemale.Scan(),
    kFemale.Beam(),
};

// Every invader lost counts, whoever caused it; one destroyed is replaced
// at once while team 6 has room. A capture earns the same bonus.
constexpr Reaction kTally[] = {
    {.code = EV_DESTROYED, .teams = TeamsOf(kEnemyTeam),
     .beats = {Show(34), Add(kKills, 1), Show(kAnotherEnemy), Wave(1), Sound(kAlarm), Add(kBonus, 25)}},
    {.code = EV_CAPTURED, .teams = TeamsOf(kEnemyTeam), .beats = {Set(kCaptured), Add(kKills, 1), Add(kBonus, 25), Show(32)}},
};

// A probe launched: its notice and the sound.
constexpr auto kReactions = Ambient{.probe = 35, .probeKind = MSG_NOTICE, .sound = kAck}.Reactions();

constexpr Playbook kPlaybook{
    .units = kUnits,
    .outfits = kStart,
    .opening = {Show(2), Timer(20)},
    .later = kLater,
    .crew = kOfficers,
    .stores = kCruiserStores,
    .menu = kMenu,
    .tally = kTally,
    .reactions = kReactions,
    .blasts = kBlasts,
};

// ---- Rules -----------------------------------------------------------------------
// The wave script every 30: the whale songs still heard, the starbase's
// alert, the taunts with a promotional notice, an invader at every third
// step; after step 14 it loops from step 6. Both whales aboard: 4 kills
// or more for level 0, 1 to 3 for level 1; no whale aboard, level 4.
constexpr Beats kWhaleSongs = {If(AllSet(kMaleAboard, kFemaleAboard)), Show(44), Else(),
                               If(IsSet(kMaleAboard)),                 Show(43), Else(),
                               If(IsSet(kFemaleAboard)),               Show(42), Else(),
                               Show(41),                               EndIf(),  EndIf(),
                               EndIf()};
constexpr CountLevel kBothAboard[] = {{4, kNoLimit, 0}, {1, 3, 1}};
constexpr Rescue kRescue{
    .maleRescued = 28,
    .maleAbandoned = 29,
    .femaleRescued = 30,
    .femaleAbandoned = 31,
    .firstOutcome = 36,
    .captureText = 32,
    .bothAboard = kBothAboard,
    .noneAboard = 4,
    .relations = kRelations,
    .script = {.first = kWhaleSongs, .firstLine = 45, .lastLineKind = MSG_NOTICE, .waveText = kAnotherEnemy,
               .waveKind = MSG_NOTICE, .period = 30, .loopFrom = 6},
};

class MordaneZariruUpdated : public WhaleRescue {
public:
    MordaneZariruUpdated() : WhaleRescue(kText, kMap, kRescue, kPlaybook) {}
};

}  // namespace

MissionHooks& TheMission() {
    static MordaneZariruUpdated mission;
    return mission;
}
