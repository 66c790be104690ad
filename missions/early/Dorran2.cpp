// Dorran2: Fly Swatter.
// A Tarvani dreadnought and two escorts take on a swarm of small Felisk
// ships gathered on the Tarvani border, built like Dorran1: the same
// hooks, taunt cycle, disengage rule and outcome, with its own data.
#include "Early.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<32>({
    {0, "Fly Swatter"},
    {1, "The Continuing voyages of the starship Deduder....\n\nTarvani intelligence reports a large number of "
        "small Felisk ships massing on our border. Alone none of them is a match for a warship, but together "
        "they could overwhelm any patrol we send. You will take the dreadnought Deduder (PAH) and her two "
        "escorts and eliminate the swarm before it strikes.\n\n"
        "A word of advice: deploy your fighters early. The Felisk close-range weapons are deadly to them once "
        "the swarm closes in."},
    {2, "Captain's Log Y185.2, the Deduder and her escorts are heading for the border where the Felisk swarm "
        "has gathered. Our orders are simple: strike them first and strike them hard, before the little ships "
        "can spread out and surround us."},
    {3, "Deduder"},
    {4, "Halvreth"},
    {5, "Sorvenne"},
    {6, "Dorran"},
    {7, "Belmik"},
    {8, "Nyxara"},
    {9, "Daisy"},
    {10, "Daffodyll"},
    {11, "Kitty"},
    {12, "Meow"},
    {13, "Litterbox"},
    {14, "Nine Lives"},
    {15, "Purrr"},
    {16, "Cat's Meow"},
    {17, "Pouncer"},
    {18, "Prowlani"},
    {19, "Victory!\n\nYou have proven yourself one of the finest officers in the Tarvani Space Force. With the "
         "Felisk swarm swatted out of the sky, the threat to our border is removed and the colonies along it "
         "can sleep soundly again."},
    {20, "You chickened out!:\n\nCommand will send a real captain to clean up the mess you left in Tarvani "
         "space. Until then you are reassigned to freighter convoy duty, where the fiercest enemy is a jammed "
         "cargo hatch. Do try not to run from that as well."},
    {21, "FELISK SHIP TRANSMISSION: Meeooww!  M'tarvanis approaching!"},
    {22, "KITTYLITTER:  They sure have funny sounding ship names!"},
    {23, "NINELIVES: Lets' scratch their eyes out!"},
    {24, "POUNCER: Killing fighters...plucking petals...same difference! "},
    {25, "MEOW: I am laughing so hard I can't think straight!"},
    {26, "PROWLANI:  Does a Tarvani fart oxygen? "},
    {27, "KITTY:  Methane breather ship's explode in pretty colors !"},
    {28, "CAT'S MEOW:  This is not looking good..."},
    {29, "Fight harder, people...we are loosing!"},
    {30, "What is that Vorgath saying?  Oh yeah, it is a good day to die!"},
    {31, "Approaching Battlestation, sir!  It has activated it's defense platforms..."},
})};

// ---- Units: class codes, markers, names and levels ---------------------------
// Marker 18 has no cell on this map; the host decides where that unit goes.
constexpr UnitRow kUnits[] = {
    // team    class      marker  name  level
    {kPlayer, "H-PAH",   1,      3,    10},  // Deduder, the player's flagship
    {kPlayer, "H-OV",    2,      9,    10},  // Daisy
    {kPlayer, "H-SUI",   3,      10,   10},  // Daffodyll
    {6,       "L-FF+",   4,      11,   10},  // Kitty
    {6,       "L-FF+",   5,      12,   10},  // Meow
    {6,       "L-FF+",   6,      13,   10},  // Litterbox
    {6,       "L-FF+",   20,     14,   10},  // Nine Lives
    {6,       "L-FF+",   19,     15,   10},  // Purrr
    {6,       "L-CL+",   18,     16,   10},  // Cat's Meow
    {6,       "L-CL+",   14,     17,   10},  // Pouncer
    {6,       "L-NCA",   16,     18,   10},  // Prowlani
};

// ---- Map ---------------------------------------------------------------------
// Marker 18 (Cat's Meow) has no cell; marker 15 has cells but no unit.
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 28, 34}, {'g', 19, 29},  // 1: Deduder, the player's flagship
    {'H', 29, 34}, {'h', 20, 29},  // 2: Daisy
    {'I', 30, 34}, {'i', 21, 29},  // 3: Daffodyll
    {'J', 10, 20}, {'j', 14, 24},  // 4: Kitty
    {'K', 11, 20}, {'k', 15, 24},  // 5: Meow
    {'L', 12, 20}, {'l', 16, 24},  // 6: Litterbox
    {'T', 16, 20}, {'t', 19, 24},  // 14: Pouncer
    {'U', 17, 20}, {'u', 20, 24},  // 15: no unit
    {'V', 20, 20}, {'v', 21, 24},  // 16: Prowlani
    {'Y', 14, 20}, {'y', 18, 24},  // 19: Purrr
    {'Z', 13, 20}, {'z', 17, 24},  // 20: Nine Lives
    // Terrain.
    {'a', 25, 24}, {'a', 9, 26},
    {'1', 7, 31},
    {'2', 36, 29},
    {'5', 17, 15},
};
const MissionMap kMap{MapLayout{
    "Fly Swatter map",
    MapGrid{"Fly Swatter map", {.columns = 40, .rows = 40, .rulerTail = ""}, kMapCells},
}};

// ---- Taunts on timer 13: five at 24, four at 48, then the last for ever -------
constexpr auto kTaunts = early::Taunts(21).Steps<early::kTaunts>();

constexpr early::Pattern kPattern{
    .playerRaces = 16,
    .units = kUnits,
    .flagshipStores = {},
    .story = kTaunts,
    .arrivalText = 31,
    .victoryText = 19,
    .disengagedText = 20,
};

}  // namespace

MissionHooks& TheMission() { return early::Instance(kText, kMap, kPattern); }
