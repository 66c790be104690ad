// Corvale5: A Place to call Home, the fifth mission of the Vessik
// campaign. An allied cartel leader gives the captain a new flagship, the
// Black Rose, and the base of the renegade commander Zeziduver to take:
// captured, it becomes the captain's home, and it brings Zeziduver and his
// fleet into the system; defeating him as well is the best result. The
// Deduder flies as escort. Destroying the base ends the mission at once.
#include "Cartel.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<67>({
    {0, "Vessik Campaign Mission #5: A Place to call Home (Dorran)"},
    {1, "Corvale5.scr"},
    {2, "Corvale6.scr"},
    {3, "CorvaleExit.scr"},
    {4, cartel::kDifficultyTexts[0]},
    {5, cartel::kDifficultyTexts[1]},
    {6, cartel::kDifficultyTexts[2]},
    {7, "Welcome [PLAYER_NAME]!\n\n"
        "You had barely docked after the Tavros affair when a new ship came out of warp beside the Deduder: a "
        "heavy raider, fresh from the yards, her hull still bright. She carries a message from the leader of "
        "our allied cartel, and the message is an offer.\n\n"
        "One of his sector commanders, a renegade by the name of Zeziduver, has stopped paying his tribute. "
        "He sits in a fortified base deep in the Dazoze system, a remote sector of asteroid fields that only "
        "a few pilots know how to cross, and he believes nobody will come for him there. Our ally wants the "
        "base taken and the renegade punished. Whoever takes it may keep it, and hold the sector as its new "
        "commander.\n\n"
        "The new ship is yours if you accept. Move your flag to her, and take the Deduder along as your "
        "escort: her crew knows you, and two ships will be needed. The base is guarded by defence platforms "
        "and a handful of escorts; Zeziduver himself and most of his fleet are away on a raid, which is why "
        "now is the time to strike.\n\n"
        "Do not destroy the base. A ruin is worth nothing: it must be captured, with its docks and its stores "
        "intact, if it is to become your home. Once it is taken, expect Zeziduver to come back and fight for "
        "it. Beat him, and the Dazoze sector is yours for as long as you can hold it. A private, defensible "
        "asteroid field with a base of your own is more than most captains ever dream of.\n\n"
        "If the job is not for you, self-destruct is always an option, and the campaign ends there.\n\n"
        "Good hunting, and when you have a home of your own, the Starlane Irregulars have more missions for "
        "you."},
    {8, cartel::kCaptainsLog},
    {9, "I have moved my flag to the new ship and christened her the Black Rose; the Deduder follows as our "
        "escort. We are entering the Dazoze sector. Dazoze: old dwarven for home. Fitting, if today goes "
        "well."},
    {10, cartel::kOfficerNames[0]},
    {11, cartel::kOfficerNames[1]},
    {12, cartel::kOfficerNames[2]},
    {13, cartel::kOfficerNames[3]},
    {14, cartel::kOfficerNames[4]},
    {15, " Black Rose"},
    {16, " Deduder "},
    {17, " ZezidUver Base"},
    {18, " Dazoze I "},
    {19, " Zeziduvers Ship"},
    {20, cartel::kHailVessikLabel},
    {21, "Hail Base "},
    {22, cartel::kHailPlanetLabel},
    {23, "Hail Zeziduver"},
    {24, cartel::kExitCampaignLabel},
    {25, cartel::kSelfDestructLabel},
    {26, "Hailing the Vessik on all channels, captain... No Reponse, Sir!"},
    {27, "Hailing the Vessik Base, sir.  They are ignoring us..."},
    {28, cartel::kPlanetStatic},
    {29, "Hailing Zeziduver, sir.  \n  ZEZIDUVER:  What is there to say?  I will kill you for your actions here "
         "today!  "},
    {30, cartel::kOrbitEnterText},
    {31, cartel::kOrbitLeaveText},
    {32, cartel::kSelfDestructText},
    {33, cartel::kLeavingText},
    {34, "Deep scan of Dazoze I, captain: a class M planet, rich in plant life, with plenty of water and a good "
         "oxygen atmosphere. No sign of advanced life anywhere on the surface. The planet could be colonized "
         "without much trouble, if the sector were ours."},
    {35, "Planet to far away to scan..."},
    {36, "Terminating deep scan of planet..."},
    {37, "Scanning Vessik base now, captain.  No sign of Zeziduver or his ship..."},
    {38, "Zeziduvers base is still to far away to scan.. "},
    {39, "Terminating deep scan of the base..."},
    {40, cartel::kScanOnText},
    {41, cartel::kScanOffText},
    {42, "Scanning base.."},
    {43, "Scanning Planet.."},
    {44, cartel::kProbeText},
    {45, "Sir, the base station has taken major damage and is close to exploding..."},
    {46, "Ouch!  We have taken feedback from our weapons fire... "},
    {47, "WE CAPTURED THE BASE, SIR!  Primary mission objective accomplished! "},
    {48, "BASE DESTROYED SIR!  This mission is a failure..."},
    {49, cartel::kVessikKilled},
    {50, cartel::kVessikCaptured},
    {51, "Captain, a large Vessik fleet has just entered the system! Their flagship is Zeziduver's own, and he "
         "does not sound happy to find us in his base..."},
    {52, "Sir, Zeziduver's ship has been captured!  The prisoner is now in the brig..."},
    {53, "Sir, Zeziduver's ship has been destroyed!  Mission objectives completed..."},
    {54, "Astounding Victory!\n\nThe base is ours, docks, stores and all, and Zeziduver will never trouble "
         "anyone again. Our ally is delighted: he has named you commander of the Dazoze sector, and the "
         "asteroid fields around your new home are yours to hold. The crews are already moving in.\n\n"
         "Objectives met: the base captured, Zeziduver defeated."},
    {55, "Victory!\n\nThe base is taken and the sector is yours. Zeziduver got away, though, and a renegade "
         "with nothing left to lose will be back one day."},
    {56, cartel::kMinorVictoryText},
    {57, cartel::kDefeatText},
    {58, cartel::kDevastatingText},
    {59, "SCIENCE OFFICER: Captain, we have located Zeziduver's base. Only a few support ships are standing "
         "guard around it; he must be away with his fleet."},
    {60, "SCIENCE OFFICER: The base just sent a coded transmission, captain. I would bet my pension it was a "
         "call for help."},
    {61, "Yo ho ho and a bottle of rum..."},
    {62, cartel::kPirateLife},
    {63, cartel::kEngineOutput},
    {64, cartel::kWishImploder},
    {65, "Dorran here: a new ship and a home of your own! The Starlane Irregulars have plenty more missions "
         "like this one."},
    {66, "Find more campaigns at the Starlane Irregulars' and the Deep Void Society's sites."},
})};

// The texts the hooks name.
constexpr int kHailVessik = 20, kHailBase = 21, kHailPlanet = 22, kHailZeziduver = 23;
constexpr int kExitCampaign = 24, kSelfDestruct = 25;

// ---- Units ---------------------------------------------------------------------
// Team 6 is Zeziduver's followers, 7 the planet, 8 his base (the goal), 9
// Zeziduver himself. Wave 3 comes when the base is captured, wave 4 with
// each kill after the sixth while Zeziduver lives; neither is guarded.
using cartel::kEnemyTeam;
using cartel::kPlanetTeam;
constexpr int kBaseTeam = 8, kZeziduverTeam = 9;
constexpr int kZeziduverWave = 3, kNewcomer = 4;
constexpr UnitRow kUnits[] = {
    {kPlayer, "O-BRH3", 1},  // the Black Rose
    {kPlayer, "O-DBR3", 2},  // the Deduder
    {kPlanetTeam, "PL1", 4},
    {kBaseTeam, "O-BS", 20},
    {.team = kEnemyTeam, .classCode = "O-PR1", .marker = 19, .difficulties = OnDifficulty(0, 1)},  // escorts
    {.team = kEnemyTeam, .classCode = "O-CA1", .marker = 19, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "O-PR2", .marker = 18, .difficulties = OnDifficulty(0)},
    {.team = kEnemyTeam, .classCode = "O-LR1", .marker = 18, .difficulties = OnDifficulty(1)},
    {.team = kEnemyTeam, .classCode = "O-DBR1", .marker = 18, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "O-PR3", .marker = 17, .difficulties = OnDifficulty(0)},
    {.team = kEnemyTeam, .classCode = "O-DW1", .marker = 17, .difficulties = OnDifficulty(1, 2)},
    {kEnemyTeam, "O-DEF", 7},  // the defence platforms
    {kEnemyTeam, "O-DEF", 8},
    {kEnemyTeam, "O-DEF", 9},
    {kEnemyTeam, "O-DEF", 10},
    {.team = kZeziduverTeam, .classCode = "O-DN2", .marker = 11, .wave = kZeziduverWave},
    {.team = kEnemyTeam, .classCode = "O-PR1", .marker = 12, .wave = kZeziduverWave, .difficulties = OnDifficulty(0, 1)},
    {.team = kEnemyTeam, .classCode = "O-DBR1", .marker = 12, .wave = kZeziduverWave, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "O-PR2", .marker = 13, .wave = kZeziduverWave, .difficulties = OnDifficulty(0)},
    {.team = kEnemyTeam, .classCode = "O-LR2", .marker = 13, .wave = kZeziduverWave, .difficulties = OnDifficulty(1)},
    {.team = kEnemyTeam, .classCode = "O-DBR2", .marker = 13, .wave = kZeziduverWave, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "O-PR3", .marker = 14, .wave = kZeziduverWave, .difficulties = OnDifficulty(0)},
    {.team = kEnemyTeam, .classCode = "O-DW3", .marker = 14, .wave = kZeziduverWave, .difficulties = OnDifficulty(1)},
    {.team = kEnemyTeam, .classCode = "O-DBR3", .marker = 14, .wave = kZeziduverWave, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "O-PR1", .marker = 15, .wave = kNewcomer},
};

constexpr Relation kRelations[] = {
    {kPlayer, kEnemyTeam, kHostile},     {kPlayer, kBaseTeam, kHostile},     {kEnemyTeam, kPlayer, kHostile},
    {kBaseTeam, kPlayer, kHostile},      {kBaseTeam, kEnemyTeam, kAllied},   {kEnemyTeam, kPlanetTeam, kNeutral},
    {kPlayer, kPlanetTeam, kNeutral},    {kEnemyTeam, kBaseTeam, kAllied},   {kPlanetTeam, kPlayer, kNeutral},
    {kPlanetTeam, kEnemyTeam, kNeutral}, {kZeziduverTeam, kPlayer, kHostile}, {kPlayer, kZeziduverTeam, kHostile},
};

// ---- Map -----------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 5, 17},  {'g', 5, 11},   // 1: the Black Rose
    {'H', 6, 16},                  // 2: the Deduder
    {'J', 4, 7},                   // 4: the planet
    {'M', 14, 9},  {'N', 15, 8},  {'O', 16, 9},  {'P', 15, 10},  // 7-10: the defence platforms
    {'Q', 9, 18},  {'q', 13, 11},  // 11: Zeziduver
    {'R', 10, 18}, {'r', 14, 11},  // 12-14: his escorts
    {'S', 11, 18}, {'s', 15, 11},
    {'T', 12, 18}, {'t', 16, 11},
    {'U', 6, 18},  {'u', 18, 13},  // 15: the newcomers
    {'W', 18, 10}, {'w', 16, 7},   // 17-19: the base's escorts
    {'X', 18, 8},  {'x', 15, 7},
    {'Y', 12, 9},  {'y', 14, 7},
    {'Z', 15, 9},  {'z', 10, 8},   // 20: the base
    // Terrain.
    {'!', 12, 6}, {'!', 9, 9}, {'!', 10, 11}, {'!', 17, 11}, {'!', 13, 13},
    {'D', 17, 17},
};
const MissionMap kMap{MapLayout{
    "Campaign Mission Maps",
    MapGrid{"Open Space", {.columns = 20, .rows = 19, .rulerTail = " "}, kMapCells},
}};

// ---- State and hooks -----------------------------------------------------------
using namespace beats;

// The mission's own flags.
enum : int {
    kBaseCaptured = kMissionSlots,
    kZeziduverDefeated,  // his ship destroyed (a capture does not count)
};

// The story on timer 13: from step 7 it loops over steps 3 to 7.
constexpr Beats kStory[] = {
    cartel::FirstStep(cartel::kHead, 30),
    {Show(59), Sound(cartel::kStory), Timer(30)},
    {Show(60), Show(65, MSG_NOTICE), Timer(45)},
    {Show(61), Timer(45)},
    {Show(62), Timer(30), Sound(cartel::kStory)},
    {Show(66, MSG_NOTICE), Timer(30)},
    {Show(66, MSG_NOTICE), Timer(30)},
    {Show(64), Sound(cartel::kStory), Timer(30), GoTo(3)},
};

// A hail that stays on offer, with "Self Destruct" beside it.
constexpr Beats Hail(int label) {
    return {Sound(cartel::kAck), Offer(1, label), Show(label + 6), Offer(2, kSelfDestruct)};
}
constexpr MenuEntry kMenu[] = {
    {.label = kHailVessik, .then = Hail(kHailVessik)},
    {.label = kHailBase, .then = Hail(kHailBase)},
    {.label = kHailZeziduver, .then = Hail(kHailZeziduver)},
    {.label = kHailPlanet, .then = {Sound(cartel::kAck), Show(28)}},
    {.label = kSelfDestruct, .then = cartel::Leave(32)},
    // The difficulty texts send the player to the planet's comm menu to
    // leave the campaign, so "Exit Campaign" leaves it, with the leaving
    // text, as in Corvale4.
    {.label = kExitCampaign, .then = cartel::Leave(33)},
};

// While Zeziduver lives, every kill after the sixth brings one more ship.
constexpr KillWave kWaves[] = {
    {.due = Above(kKills, 6), .also = IsClear(kZeziduverDefeated), .wave = kNewcomer, .repeat = true}};

constexpr Reaction kTally[] = {
    {.code = EV_DESTROYED, .teams = TeamsOf(kEnemyTeam),
     .beats = {Show(49, MSG_NOTICE), Add(kKills, 1), Waves(), Sound(cartel::kStory)}},
    {.code = EV_CAPTURED, .teams = TeamsOf(kEnemyTeam),
     .beats = {Add(kKills, 1), Show(50), Waves(), Sound(cartel::kStory)}},
};

constexpr Reaction kReactions[] = {
    // The base destroyed ends the battle at once, as a failure.
    {.code = EV_DESTROYED, .teams = TeamsOf(kBaseTeam),
     .beats = {Show(48), Clear(kBaseCaptured), EndWith(RESULT_PLAYER_LEFT)}},
    {.code = EV_DESTROYED, .teams = TeamsOf(kZeziduverTeam),
     .beats = {Show(53, MSG_NOTICE), Sound(cartel::kStory), Set(kZeziduverDefeated)}},
    // The base captured brings Zeziduver and his escorts.
    {.code = EV_CAPTURED, .teams = TeamsOf(kBaseTeam),
     .beats = {Show(47, MSG_NOTICE), Sound(cartel::kStory), Sound(cartel::kAlarm), Show(51), Wave(kZeziduverWave),
               Set(kBaseCaptured)}},
    {.code = EV_CAPTURED, .teams = TeamsOf(kZeziduverTeam), .beats = {Show(52, MSG_NOTICE), Sound(cartel::kStory)}},
    // Only the base watches its hits.
    {.code = EV_HIT, .beats = {Watch(EV_HIT), If(DamageAbove(80)), Show(45, MSG_ALARM), EndIf()}},
    DeepScan{.onText = 40,
             .offText = 41,
             .started = {If(Near(kPlanetTeam, cartel::kScanRange)), Show(34), EndIf(),
                         If(Near(kEnemyTeam, cartel::kScanRange)), Show(37), EndIf()}}
        .React(),
};

constexpr Outfit kStart[] = {
    cartel::PlayerFleet({.name = 15, .slot1 = kHailVessik, .slot2 = Offer(2, kExitCampaign), .watchScan = true,
                         .secondName = 16}),
    {.team = kBaseTeam, .each = {Name(17), Watch(EV_SCAN), Watch(EV_HIT), Offer(1, kHailBase), Offer(2, kSelfDestruct)}},
    {.team = kEnemyTeam, .each = {Offer(1, kHailVessik), Offer(2, kSelfDestruct)}},
    cartel::Planets(18, {Offer(1, kHailPlanet), Offer(2, kExitCampaign), Watch(EV_SCAN)}),
};

// Every unit added: Zeziduver's hail and name, the followers' hail.
constexpr Outfit kLater[] = {
    {.team = kZeziduverTeam, .each = {Offer(1, kHailZeziduver), Offer(2, kSelfDestruct), Name(19)}},
    {.team = kEnemyTeam, .each = {Offer(1, kHailVessik), Offer(2, kSelfDestruct)}},
};

constexpr Playbook kPlaybook{
    .units = kUnits,
    .outfits = kStart,
    .later = kLater,
    .story = kStory,
    .menu = kMenu,
    .tally = kTally,
    .reactions = kReactions,
    .waves = kWaves,
};

constexpr cartel::Family kFamily{
    .head = cartel::kHead,
    .orbitEnter = 30,
    .orbitLeave = 31,
    .probe = 44,
    .firstOutcome = 54,
    .relations = kRelations,
};

class PlaceToCallHome : public cartel::CartelMission {
public:
    PlaceToCallHome() : CartelMission(kText, kMap, kFamily, kPlaybook) {}

    // The base taken wins; Zeziduver defeated as well is the best result.
    // Without the base the kills decide how bad the failure was.
    int RateOutcome() override {
        if (Flag(kBaseCaptured)) return Flag(kZeziduverDefeated) ? 0 : 1;
        const int kills = Get(kKills);
        if (kills > 5) return 2;
        return kills >= 2 ? 3 : 4;
    }
};

}  // namespace

MissionHooks& TheMission() {
    static PlaceToCallHome mission;
    return mission;
}
