// Lifeline: Save The Korvane.
// The Dudadiveva heavy cruiser Korvane, alone on border patrol, is the
// first target of a Vorgath attack by three cruisers hiding in a planet's
// rings. Built like Dorran1, with a single player ship carrying extra
// stores, a short message sequence that then falls silent, and no arrival
// message.
#include "Early.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<18>({
    {0, "Save The Korvane"},
    {1, "Our agents report that the Vorgath Empire is about to attack the Dudadiveva, and the heavy cruiser "
        "Korvane, on patrol along the Vorgath border, will be the first target. You are in command of the "
        "Korvane.\n\nLong-range sensors have caught traces of three Vorgath ships, one K-D7B and two K-D6Bs, "
        "hiding in the rings of a nearby planet. They will wait there until you pass and then make their "
        "attack run. Do not go looking for them in the rings: wait for them to come to you.\n\n"
        "When they strike, do as much damage as you can and get out alive. Every Vorgath ship you cripple "
        "is one less in the war to come, but the safe return of the Korvane and her crew is paramount."},
    {2, "Captain's Log: the Korvane continues her patrol along the Vorgath border. All hands are at their "
        "stations, waiting for an ambush we know is coming."},
    {3, "Korvane"},
    {4, "Halvreth"},
    {5, "Sorvenne"},
    {6, "Dorran"},
    {7, "Belmik"},
    {8, "Nyxara"},
    {9, "Redizevuza"},
    {10, " "},
    {11, "Desolation"},
    {12, "Victory!\n\nThe Vorgath ambush has failed and their ships lie broken in the rings. Destroying them "
         "removes an immediate threat to the border, and one cruiser beating three Vorgath warships on the "
         "first day of the war is a psychological victory the whole fleet will hear about."},
    {13, "You got away!:\n\nThe fleet is glad to have the Korvane and her crew back in one piece; a ship "
         "saved is a ship that can fight another day. Still, Command had hoped for a few more Vorgath kills. "
         "Next time, make them pay a higher price."},
    {14, "Science Officer:  Sir, we have spotted 3 Vorgath ships hiding in the rings of the nearby planet "
         "waiting to ambush us..."},
    {15, "Communications Officer: Sir, a general message to the fleet has just come in. The Vorgath Empire "
         "has declared war on the Dudadiveva!"},
    {16, "Vorgath Ship:  The Glory of Battle again!  All ships attack! "},
    {17, "Vorgath Ship:  Prepare to die!"},
})};

// ---- Units: class codes, markers, names and levels ---------------------------
constexpr UnitRow kUnits[] = {
    // team    class      marker  name  level
    {kPlayer, "F-CA+",   1,      3,    10},  // Korvane, the player's ship
    {6,       "K-D7B",   4,      9,    10},  // Redizevuza
    {6,       "K-D6B",   5,      10,   10},  // named with a single space
    {6,       "K-D6B",   6,      11,   10},  // Desolation
};

// Extra stores loaded into the Korvane (group, item, count).
constexpr Store kKorvaneStores[] = {
    {1, 10, 10}, {1, 9, 36}, {1, 7, 2}, {1, 5, 2}, {1, 8, 16}, {1, 4, 4},
};

// ---- Map ---------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 29, 21}, {'g', 31, 25},  // 1: Korvane, the player's ship
    {'J', 25, 30}, {'j', 31, 27},  // 4: Redizevuza
    {'K', 28, 32}, {'k', 32, 27},  // 5: the one named with a single space
    {'L', 30, 32}, {'l', 33, 27},  // 6: Desolation
    // Terrain.
    {'*', 14, 18}, {'*', 30, 19}, {'*', 4, 22}, {'*', 16, 25}, {'*', 10, 29},
    {'2', 29, 30},
};
const MissionMap kMap{MapLayout{
    "Save The Korvane map",
    MapGrid{"Save The Korvane map", {.columns = 40, .rows = 40, .rulerTail = ""}, kMapCells},
}};

// ---- Messages on timer 13: four at 24, then silence ---------------------------
using namespace beats;
constexpr Beats kMessages[] = {
    {Show(14), Timer(24)}, {Show(15), Timer(24)}, {Show(16), Timer(24)}, {Show(17), Timer(24)},
};

constexpr early::Pattern kPattern{
    .playerRaces = 1,
    .units = kUnits,
    .flagshipStores = kKorvaneStores,
    .story = kMessages,
    .arrivalText = -1,
    .victoryText = 12,
    .disengagedText = 13,
};

}  // namespace

MissionHooks& TheMission() { return early::Instance(kText, kMap, kPattern); }
