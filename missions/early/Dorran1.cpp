// Dorran1: Vessik Battlestation Assault.
// A Dudadiveva dreadnought and two escorts attack a Vessik pirate
// battlestation in an asteroid belt, guarded by five named pirate ships
// and three defence platforms, while the pirates taunt on a timer.
#include "Early.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<30>({
    {0, "Vessik Battlestation Assault"},
    {1, "Dudadiveva intelligence has located a Vessik pirate battlestation hidden deep in an asteroid belt "
        "near the neutral zone between Dudadiveva and Vorgath space. For six months its raiders have preyed "
        "on our freighters and slipped back into the rocks before any patrol could catch them.\n\n"
        "You will take the dreadnought Deduder, supported by an F-CFS+ and a CC+, into the belt. Destroy the "
        "battlestation and any pirate ships hiding there. Expect to be outnumbered and outgunned."},
    {2, "Captain's Log Y185.2, the Deduder and her escorts are under way to the asteroid belt where the Vessik "
        "pirates have made their lair. Intelligence warns of heavy odds, but the crew is ready and eager to "
        "put an end to the raids."},
    {3, "Deduder"},
    {4, "Halvreth"},
    {5, "Sorvenne"},
    {6, "Dorran"},
    {7, "Belmik"},
    {8, "Nyxara"},
    {9, "Daisy"},
    {10, "Daffodyll"},
    {11, "Sting"},
    {12, "Jolly Roger"},
    {13, "Grim Salt"},
    {14, "Brine Fang"},
    {15, "Hook"},
    {16, "Pirate's Den"},
    {17, "Victory!\n\nOnce again you have shown yourself to be one of the Dudadiveva's finest officers. With "
         "the battlestation destroyed, a major threat to the shipping lanes along the neutral zone is gone "
         "and the freighters can fly in peace."},
    {18, "You chickened out!:\n\nCommand will send a real captain to finish the job. In the meantime you are "
         "reassigned to freighter convoy duty, where the most dangerous thing you will face is the cook's "
         "coffee. Try not to run from that as well."},
    {19, "VESSIK SHIP TRANSMISSION: Har, Mateys!  We be fighting SPACE FLOWERS!"},
    {20, "STING:  Yo, ho!  The Feddies will be visitin' Davy Jones' space locker soon now!"},
    {21, "BRINEFANG: Har!  'Tis Deduder pickin' time!  And the little daisy's and daffodyll's, too!"},
    {22, "GRIMSALT: Watch out boys.  We don't want to be *pollunated*!  Har! "},
    {23, "HOOK: Yar! They should paint the Deduder PINK!  Har!"},
    {24, "JOLLY ROGER: Blyme, mates!  Dibs on the booty from the big Feddy...the swill will be flowing tonight! "},
    {25, "BATTLESTATION:  Hey!  Quit jabbering and fight!  They are getting close!"},
    {26, "BATTLESTATION:  This is not looking good..."},
    {27, "BATTLESTATION:  Go AWAY!  LEAVE US ALONE!  LEAVE ALREADY!"},
    {28, "BATTLESTATION:  Uh oh...HELP!  Anyone?  We need HELP here!"},
    {29, "Approaching Battlestation, sir!  It has activated it's defense platforms..."},
})};

// ---- Units: class codes, markers, names and levels ---------------------------
constexpr UnitRow kUnits[] = {
    // team    class       marker  name  level
    {kPlayer, "F-DNH",    1,      3,    10},  // Deduder, the player's flagship
    {kPlayer, "F-CFS+",   2,      9,    10},  // Daisy
    {kPlayer, "F-CC+",    3,      10,   10},  // Daffodyll
    {6,       "O-BCH1",   4,      11,   10},  // Sting
    {6,       "O-CA1",    5,      12,   10},  // Jolly Roger
    {6,       "O-AR1",    6,      13,   10},  // Grim Salt
    {6,       "O-DW1",    20,     14,   10},  // Brine Fang
    {6,       "O-LR1",    19,     15,   10},  // Hook
    {6,       "O-BATSR",  18,     16,   0},   // Pirate's Den, the battlestation
    {6,       "O-DEF",    14},                // defence platforms
    {6,       "O-DEF",    15},
    {6,       "O-DEF",    16},
};

// ---- Map ---------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 28, 34}, {'g', 19, 29},  // 1: Deduder, the player's flagship
    {'H', 29, 34}, {'h', 20, 29},  // 2: Daisy
    {'I', 30, 34}, {'i', 21, 29},  // 3: Daffodyll
    {'J', 5, 11},  {'j', 14, 24},  // 4: Sting
    {'K', 6, 11},  {'k', 15, 24},  // 5: Jolly Roger
    {'L', 7, 11},  {'l', 16, 24},  // 6: Grim Salt
    {'T', 13, 22}, {'t', 19, 24},  // 14: defence platform
    {'U', 18, 22}, {'u', 20, 24},  // 15: defence platform
    {'V', 18, 20}, {'v', 21, 24},  // 16: defence platform
    {'X', 15, 21}, {'x', 15, 23},  // 18: Pirate's Den, the battlestation
    {'Y', 9, 11},  {'y', 18, 24},  // 19: Hook
    {'Z', 8, 11},  {'z', 17, 24},  // 20: Brine Fang
    // Terrain.
    {'a', 17, 17}, {'a', 8, 19}, {'a', 20, 21}, {'a', 9, 22}, {'a', 25, 24},
    {'a', 9, 26},  {'a', 19, 26}, {'a', 15, 28}, {'a', 27, 28},
    {'2', 35, 14},
    {'3', 3, 19},
};
const MissionMap kMap{MapLayout{
    "Vessik Battlestation Assault Map",
    MapGrid{"Vessik Battlestation Assault Map", {.columns = 40, .rows = 40, .rulerTail = ""}, kMapCells},
}};

// ---- Taunts on timer 13: five at 24, four at 48, then the last for ever -------
constexpr auto kTaunts = early::Taunts(19).Steps<early::kTaunts>();

constexpr early::Pattern kPattern{
    .playerRaces = 1,
    .units = kUnits,
    .flagshipStores = {},
    .story = kTaunts,
    .arrivalText = 29,
    .victoryText = 17,
    .disengagedText = 18,
};

}  // namespace

MissionHooks& TheMission() { return early::Instance(kText, kMap, kPattern); }
