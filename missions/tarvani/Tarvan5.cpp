// Tarvan5: A Line in the SpaceDust, the fifth mission of the Tarvani
// campaign, a defence. A combined Vorgath and Felisk force attacks the
// retaken homeworld, held by the player's fleet and six Tarvani units (a
// base and its support ships); once four Vorgath units have fallen, three
// Vorgath reinforcements arrive. Built as Tarvan4, with a third side: the
// Felisks fight beside the Vorgaths, but only Vorgath losses count.
#include "Tarvani.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<33>({
    {0, "Tarvani Campaign #5: A Line in the SpaceDust (Dorran)"},
    {1, "Tarvan6.scr"},
    {2, "Two months have passed since the homeworld was retaken, two quiet months in which the fleet "
        "repaired its ships and our people began to come home from the refuge. They were too quiet to last.\n\n"
        "News has come from Felisk space: a large part of the Felisk population has risen against its rulers "
        "and formed a government of its own. They call themselves the Velt, and for now they want nothing "
        "more than to be left alone by both sides of this war. The Felisk empire has lost half its worlds to "
        "them in a month, and what remains of it has thrown in its lot with the Vorgaths more tightly than "
        "ever.\n\n"
        "Those two have now gathered a combined force, Vorgath warships and loyal Felisk cruisers, and it is "
        "coming for the homeworld. Our long-range sensors picked it up an hour ago. The homeworld's base and "
        "its five support ships will stand with you, but they are not built for a long fight; the fleet is "
        "the line the invaders must not cross.\n\n"
        "Hold that line, captain. Destroy the Vorgath ships above all: the Felisks follow wherever the "
        "Vorgaths lead, and without them they will not stay to fight. Expect the Vorgaths to bring more ships "
        "once the battle turns against them. We gave our lives to take this world back; we will not give it "
        "up again."},
    {3, "Stardate Unknown: The fleet takes its position between the homeworld and the invaders. The base and "
        "its support ships stand ready beside us; the combined invasion force is closing in."},
    {4, tarvani::kHailLabel},
    {5, tarvani::kSelfDestructLabel},
    {6, tarvani::kVorgathReplies[0]},
    {7, " Enemy Ship:  We will talk at your funeral...which will be very soon! "},
    {8, " Enemy Ship:  This is not the time for chit chat! "},
    {9, " The enemy ship is ignoring our hails, captain! "},
    {10, tarvani::kBoomText},
    {11, tarvani::kOrbitEnterText},
    {12, tarvani::kOrbitLeaveText},
    {13, tarvani::kProbeText},
    {14, "Astounding Victory! \n\nThe invasion force is wiped out, Vorgath and Felisk alike. The homeworld "
         "is secure, and the coalition will think twice before it comes this way again."},
    {15, "Victory!\n\nThe invaders are beaten back and the homeworld is safe. Their losses were heavy, ours "
         "were bearable, and the people watching from the surface saw the fleet hold. It will be a long "
         "while before the Vorgaths try this again."},
    {16, "Draw \n\nThe invaders were held off, but the homeworld's defences are spent. If they come again "
         "soon, there will be little left to stop them."},
    {17, "Defeat! \n\nThe line did not hold. The invaders will regroup around the homeworld, and the fleet "
         "will be driven from it again, back to the refuge we left."},
    {18, tarvani::kStarbaseDisengaged},
    {19, "\n\nWe have captured an enemy ship! Our engineers will go over every system aboard it, and what "
         "they learn will be in our own ships before the next battle."},
    {20, tarvani::kPlatformKillText},
    {21, tarvani::kWaveText},
    {22, "VORGATH B-10:  Now the puny Tarvanis will once again feel the wrath of the mighty Vorgath and Felisk "
         "coalition! "},
    {23, "Enemy ship:  All ships concentrate on the enemy base station and it's support ships "},
    {24, "Felisk ship:  Once again we will drive the Tarvanis from their homeworld !"},
    {25, "Vorgath ship:  Ah, the glory of battle!  The blood, the explosions... it is good to be Vorgath!"},
    {26, "Tarvani Allied Ship:  We are weakening them!  Hang in there a little bit longer!"},
    {27, "Vorgath Ship:  Today is a good day to die! "},
    {28, "Dorran, on the command channel: Holding the line? The Starlane Irregulars hold a few of their own. "
         "Ask them for their missions when this one is over."},
    {29, "Tarvani ship:  Revenge is a dish best served cold!!! "},
    {30, "Enemy ship:  Slow and steady wins the war!"},
    {31, "Enemy ship:  Fight!  No retreat!  Fight to the death!"},
    {32, tarvani::kApproachingText},
})};
constexpr int kWaveText = 21;

// ---- Units ---------------------------------------------------------------------
// The player's own units are the host's setup units, markers 1 to 3. Team
// 6 is the Vorgaths, team 8 their Felisk allies, team 7 the homeworld's
// base and support ships; at a difficulty outside 0 to 2 the six Tarvani
// units are not created. Wave 3 puts three Vorgaths on the cells of the
// Felisk units with the same markers.
using tarvani::kEnemyTeam;
using tarvani::kSecondTeam;
using tarvani::kThirdTeam;
constexpr int kReinforcements = 3;
constexpr UnitRow kUnits[] = {
    {kEnemyTeam, "K-B10", 20},  // Vorgaths
    {kEnemyTeam, "K-D7C", 19},
    {kEnemyTeam, "K-D7", 18},
    {kEnemyTeam, "K-D6", 13},
    {kEnemyTeam, "K-F5", 14},
    {kThirdTeam, "L-CA", 12},  // Felisks
    {kThirdTeam, "L-CL", 17},
    {kThirdTeam, "L-DD", 16},
    {kThirdTeam, "L-DD", 15},
    {.team = kSecondTeam, .classCode = "H-SB", .marker = 4, .difficulties = OnDifficulty(0)},  // the base
    {.team = kSecondTeam, .classCode = "H-BATS", .marker = 4, .difficulties = OnDifficulty(1)},
    {.team = kSecondTeam, .classCode = "H-BS", .marker = 4, .difficulties = OnDifficulty(2)},
    {.team = kSecondTeam, .classCode = "H-PAL", .marker = 5, .difficulties = OnDifficulty(0)},  // its ships
    {.team = kSecondTeam, .classCode = "H-OV", .marker = 5, .difficulties = OnDifficulty(1)},
    {.team = kSecondTeam, .classCode = "H-RN", .marker = 5, .difficulties = OnDifficulty(2)},
    {.team = kSecondTeam, .classCode = "H-OV", .marker = 6, .difficulties = OnDifficulty(0)},
    {.team = kSecondTeam, .classCode = "H-DG", .marker = 6, .difficulties = OnDifficulty(1)},
    {.team = kSecondTeam, .classCode = "H-RN", .marker = 6, .difficulties = OnDifficulty(2)},
    {.team = kSecondTeam, .classCode = "H-DG", .marker = 7, .difficulties = OnDifficulty(0)},
    {.team = kSecondTeam, .classCode = "H-LC", .marker = 7, .difficulties = OnDifficulty(1)},
    {.team = kSecondTeam, .classCode = "H-KN", .marker = 7, .difficulties = OnDifficulty(2)},
    {.team = kSecondTeam, .classCode = "H-RN", .marker = 8, .difficulties = OnDifficulty(0, 1)},
    {.team = kSecondTeam, .classCode = "H-KN", .marker = 8, .difficulties = OnDifficulty(2)},
    {.team = kSecondTeam, .classCode = "H-RN", .marker = 9, .difficulties = OnDifficulty(0, 1)},
    {.team = kSecondTeam, .classCode = "H-CRU", .marker = 9, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "K-F5", .marker = 16, .wave = kReinforcements},
    {.team = kEnemyTeam, .classCode = "K-D6", .marker = 17, .wave = kReinforcements},
    {.team = kEnemyTeam, .classCode = "K-D7", .marker = 15, .wave = kReinforcements},
};

// Set one way, in this order: the player's fleet and the homeworld's ships
// against both invaders, the Vorgaths and the Felisks allied.
constexpr Relation kRelations[] = {
    {kPlayer, kEnemyTeam, kHostile},     {kPlayer, kThirdTeam, kHostile},     {kPlayer, kSecondTeam, kAllied},
    {kSecondTeam, kPlayer, kAllied},     {kSecondTeam, kEnemyTeam, kHostile}, {kSecondTeam, kThirdTeam, kHostile},
    {kEnemyTeam, kThirdTeam, kAllied},   {kEnemyTeam, kPlayer, kHostile},     {kEnemyTeam, kSecondTeam, kHostile},
    {kThirdTeam, kEnemyTeam, kAllied},   {kThirdTeam, kPlayer, kHostile},     {kThirdTeam, kSecondTeam, kHostile},
};

// ---- Map -----------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell (the invaders have none).
    {'G', 29, 19}, {'g', 27, 21}, {'H', 30, 19}, {'h', 28, 21}, {'I', 31, 19}, {'i', 29, 21},  // 1-3: the player's
    {'J', 34, 17}, {'j', 34, 18}, {'K', 33, 17}, {'k', 33, 18}, {'L', 35, 17}, {'l', 35, 18},  // 4-6: the base, ships
    {'M', 34, 15}, {'m', 34, 16}, {'N', 35, 15}, {'n', 35, 16}, {'O', 36, 15}, {'o', 36, 16},  // 7-9: ships
    {'R', 17, 26}, {'S', 18, 26}, {'T', 16, 26},  // 12: Felisk; 13, 14: Vorgath
    {'U', 18, 27}, {'V', 17, 27}, {'W', 16, 27},  // 15-17: Felisk (and the wave)
    {'X', 18, 28}, {'Y', 17, 28}, {'Z', 16, 28},  // 18-20: Vorgath
    // Terrain.
    {'7', 4, 12}, {'4', 27, 15},
    {'a', 19, 20}, {'a', 29, 33},
    {'A', 33, 24}, {'A', 10, 26},
    {'*', 18, 30}, {'0', 28, 37},
};
const MissionMap kMap{tarvani::Map(kMapCells)};

// ---- State and hooks -----------------------------------------------------------
using namespace beats;

// The fourth Vorgath destruction brings the reinforcements, once,
// announced with the kill sound once more.
constexpr KillWave kWaves[] = {{.due = AtLeast(kKills, 4),
                                .wave = kReinforcements,
                                .after = {Show(kWaveText), Sound(tarvani::kKillSound)}}};

constexpr Playbook kPlaybook{.units = kUnits, .waves = kWaves};

// Only the player's fleet and the Vorgaths are paired at the start; the
// family's tally counts Vorgath losses alone, so Felisk ones change
// nothing. At most eight kills can be had: level 0, which needs nine, is
// out of reach.
constexpr tarvani::Family kFamily{.texts = {.firstTaunt = 22}, .relations = kRelations};

class LineInTheSpaceDust : public tarvani::TarvaniMission {
public:
    LineInTheSpaceDust() : TarvaniMission(kText, kMap, kFamily, kPlaybook) {}
};

}  // namespace

MissionHooks& TheMission() {
    static LineInTheSpaceDust mission;
    return mission;
}
