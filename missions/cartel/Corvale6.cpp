// Corvale6: All Alone in the Wilderness, the sixth mission of the Vessik
// campaign, a defence. The player commands the new starbase in the Dazoze
// system and its five defence platforms while the support fleet is away;
// a second pirate fleet attacks, and more pirates keep arriving. Losing
// the starbase loses the mission; otherwise the outcome depends on how
// many of the player's own units were lost. After thirteen kills the six
// support ships return.
#include "Cartel.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<53>({
    {0, "Vessik Campaign Mission #6: All Alone in the Wilderness (Dorran)"},
    {1, "Corvale6.scr"},
    {2, "Corvale7.scr"},
    {3, "CorvaleExit.scr"},
    {4, cartel::kDifficultyTexts[0]},
    {5, cartel::kDifficultyTexts[1]},
    {6, cartel::kDifficultyTexts[2]},
    {7, "Welcome [PLAYER_NAME]!\n\n"
        "A month has passed since you took Zeziduver's base, and it is a base no longer. The engineers of our "
        "allied cartel have worked around the clock: new reactors, new docks, new shields and five defence "
        "platforms in a ring around it. It is a starbase now, your starbase, the heart of the Dazoze sector "
        "and the home the crew has been dreaming of for years.\n\n"
        "Word of it travelled fast. Captains who had sailed alone for years came to Dazoze to sign on with "
        "you, and your little fleet has grown to six support ships, each with a crew that has chosen to "
        "follow you. Not everyone who came was taken on. Some of the applicants were turned away, and not "
        "all of them took it well.\n\n"
        "Yesterday a renegade fleet, Zeziduver's old friends by the look of their ships, came through the "
        "asteroid fields to try their luck against the new starbase. It was a short fight. You held the "
        "Imploder in reserve and did not need it; your captains chased the renegades back into the fields "
        "and are still hunting what is left of them, somewhere far beyond the sensor range of the base.\n\n"
        "Twelve hours later the long-range sensors lit up again. A second fleet, larger than the first, is "
        "coming straight for the starbase, and it has timed its approach well: the support ships are away, "
        "too far to be called back in time. You have the starbase, its five platforms and whatever supplies "
        "the docks hold. That will have to do.\n\n"
        "Hold the starbase at all costs. If it falls, everything we have built in the Dazoze sector falls "
        "with it. Keep your platforms alive if you can: every one you lose weakens the defence, and a "
        "starbase alone cannot hold for long. Expect the pirates to send more ships once the fighting starts; "
        "they know our fleet is away and will try to finish us before it returns. The support ships will "
        "come back as soon as they can, and when they do, the pirates will learn what it means to attack our "
        "home.\n\n"
        "If you must, you can leave the campaign from the planet's comm menu; no one will think less of a "
        "captain who lives to fight another day. But this is your home, and a pirate who will not defend his "
        "home has nothing left to fight for.\n\n"
        "Good luck, commander. And when the smoke clears, the Starlane Irregulars have more missions waiting "
        "for you."},
    {8, cartel::kCaptainsLog},
    {9, "The support ships left to hunt down the first invaders and are far beyond our sensors. The station "
        "stands alone, with five platforms, against a second wave."},
    {10, cartel::kOfficerNames[0]},
    {11, cartel::kOfficerNames[1]},
    {12, cartel::kOfficerNames[2]},
    {13, cartel::kOfficerNames[3]},
    {14, cartel::kOfficerNames[4]},
    {15, " Your Station"},
    {16, " Dazoze I "},
    {17, cartel::kHailVessikLabel},
    {18, cartel::kHailPlanetLabel},
    {19, cartel::kExitCampaignLabel},
    {20, cartel::kSelfDestructLabel},
    {21, "Pirate captain:  Well, well, [PLAYER_RANK] [PLAYER_NAME], all alone in the wilderness, are we? Where "
         "are all your brave friends now?"},
    {22, "Pirate captain:  Remember me, [PLAYER_RANK] [PLAYER_NAME]? You turned me away from your docks. Now "
         "I have come back to take them, and you with them!"},
    {23, "Pirate captain:  So this is the famous [PLAYER_RANK] [PLAYER_NAME]? I expected someone taller. Your "
         "reputation is bigger than your station."},
    {24, "Hailing them, [PLAYER_RANK] [PLAYER_NAME]... Nothing. Somebody is jamming the signal from close by; "
         "we cannot get a word out of the sector."},
    {25, cartel::kPlanetStatic},
    {26, cartel::kOrbitEnterText},
    {27, cartel::kOrbitLeaveText},
    {28, cartel::kSelfDestructText},
    {29, cartel::kLeavingText},
    {30, cartel::kScanOnText},
    {31, cartel::kScanOffText},
    {32, cartel::kProbeText},
    {33, "Captain, we just lost one of ours! "},
    {34, "Captain, your starbase has been destroyed...this is a terrible loss! "},
    {35, cartel::kVessikKilled},
    {36, cartel::kVessikCaptured},
    {37, "Sir, enemy reinforcements are arriving..."},
    {38, "Captain! Our support ships have heard the call: all six are coming back at full speed, and their "
         "captains say they are spoiling for a fight!"},
    {39, "Astounding Victory!\n\nThe starbase stands, its platforms with it, and the pirates who thought they "
         "would find you alone found a fortress instead. Nobody will try this again in a hurry."},
    {40, "Victory! \n \nGood Job.  You showed them you are not to be messed with..."},
    {41, cartel::kMinorVictoryText},
    {42, cartel::kDefeatText},
    {43, "Devastating Defeat!\n\nThe starbase is gone, and with it everything you owned in the Dazoze sector: "
         "the docks, the stores, your home. The support ships came back to a field of wreckage."},
    {44, "SCIENCE OFFICER: Captain, a large battle fleet has just entered our sector, and they do not appear to "
         "be friendly..."},
    {45, "Science Officer:  Captain, our ships are too far away to be any help.  We will have to deal with this "
         "on our own..."},
    {46, "Crewman:  Begging your pardon, [PLAYER_RANK] [PLAYER_NAME], but the lads are a bit low. A keg of grog "
         "from the stores would do wonders for the morale, sir..."},
    {47, cartel::kPirateLife},
    {48, cartel::kEngineOutput},
    {49, cartel::kWishImploder},
    {50, "Come on [PLAYER_RANK]!  Give these swine a broadside to let'em know who's the big dog in this "
         "sector... "},
    {51, "Dorran here: holding out alone? The Starlane Irregulars have plenty more missions like this one."},
    {52, "Find more campaigns at the Starlane Irregulars' and the Deep Void Society's sites."},
})};

// The texts the hooks name.
constexpr int kHailVessik = 17, kHailPlanet = 18, kExitCampaign = 19, kSelfDestruct = 20;
constexpr int kAnotherPirate = 37;

// ---- Units ---------------------------------------------------------------------
// The player's team holds the station, its five platforms and, once they
// return, the six support ships; team 6 is the pirates, team 7 the planet.
// Wave 1 replaces a pirate destroyed early on, wave 3 is the second fleet
// (story step 2), wave 4 the support ships. Waves are not guarded: each
// call creates new units at the cells of the markers they reuse.
using cartel::kEnemyTeam;
using cartel::kPlanetTeam;
constexpr int kReplacement = 1, kSecondFleet = 3, kSupport = 4;
// The station is known by its tag, whatever handle the host gives it.
constexpr int kStationTag = 1;
constexpr UnitRow kUnits[] = {
    {.team = kPlayer, .classCode = "O-SBR", .marker = 1, .difficulties = OnDifficulty(0), .tag = kStationTag},
    {.team = kPlayer, .classCode = "O-SB+", .marker = 1, .difficulties = OnDifficulty(1), .tag = kStationTag},
    {.team = kPlayer, .classCode = "O-SB", .marker = 1, .difficulties = OnDifficulty(2), .tag = kStationTag},
    {kEnemyTeam, "O-BCH1", 20},  // the pirates
    {kEnemyTeam, "O-CA+3", 19},
    {kEnemyTeam, "O-AR1", 18},
    {kEnemyTeam, "O-PR1", 17},
    {.team = kEnemyTeam, .classCode = "O-PR3", .marker = 16, .difficulties = OnDifficulty(0, 1)},
    {.team = kEnemyTeam, .classCode = "O-PR1", .marker = 16, .difficulties = OnDifficulty(2)},
    {kEnemyTeam, "O-PR3", 15},
    {kPlayer, "O-DEF", 2},  // the defence platforms
    {kPlayer, "O-DEF", 3},
    {kPlayer, "O-DEF", 4},
    {kPlayer, "O-DEF", 5},
    {kPlayer, "O-DEF", 6},
    {kPlanetTeam, "PL1", 7},
    {.team = kEnemyTeam, .classCode = "O-PR1", .marker = 18, .wave = kReplacement},
    {.team = kEnemyTeam, .classCode = "O-PR3", .marker = 18, .wave = kSecondFleet, .difficulties = OnDifficulty(0)},
    {.team = kEnemyTeam, .classCode = "O-DW3", .marker = 18, .wave = kSecondFleet, .difficulties = OnDifficulty(1)},
    {.team = kEnemyTeam, .classCode = "O-DBR1", .marker = 18, .wave = kSecondFleet, .difficulties = OnDifficulty(2)},
    {.team = kEnemyTeam, .classCode = "O-PR1", .marker = 17, .wave = kSecondFleet},
    {.team = kEnemyTeam, .classCode = "O-PR1", .marker = 16, .wave = kSecondFleet},
    {.team = kEnemyTeam, .classCode = "O-PR3", .marker = 15, .wave = kSecondFleet},
    {.team = kPlayer, .classCode = "O-BR1", .marker = 8, .wave = kSupport},  // the support ships
    {.team = kPlayer, .classCode = "O-BR2", .marker = 9, .wave = kSupport},
    {.team = kPlayer, .classCode = "O-BR3", .marker = 10, .wave = kSupport},
    {.team = kPlayer, .classCode = "O-BR1", .marker = 11, .wave = kSupport},
    {.team = kPlayer, .classCode = "O-BR2", .marker = 12, .wave = kSupport},
    {.team = kPlayer, .classCode = "O-BR3", .marker = 13, .wave = kSupport},
};

constexpr Relation kRelations[] = {
    {kPlayer, kEnemyTeam, kHostile},   {kEnemyTeam, kPlayer, kHostile},     {kPlayer, kPlanetTeam, kNeutral},
    {kPlanetTeam, kPlayer, kNeutral},  {kPlanetTeam, kEnemyTeam, kNeutral},
};

// What the station, its platforms and the support ships hold.
constexpr Store kStores[] = {
    {STOCK_GROUP, 10, 10}, {STOCK_GROUP, 9, 36}, {STOCK_GROUP, 7, 2}, {STOCK_GROUP, 5, 2}, {STOCK_GROUP, 8, 16},
};

// ---- Map -----------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 13, 10}, {'g', 14, 18},  // 1: the station
    {'H', 12, 10}, {'h', 15, 18},  // 2-6: the defence platforms
    {'I', 13, 9},  {'i', 16, 18},
    {'J', 14, 10}, {'j', 17, 18},
    {'K', 13, 11}, {'k', 18, 18},
    {'L', 12, 9},  {'l', 19, 18},
    {'M', 4, 7},                   // 7: the planet
    {'N', 14, 6},  {'n', 14, 7},   // 8-13: the support ships
    {'O', 15, 6},  {'o', 15, 7},
    {'P', 16, 6},  {'p', 16, 7},
    {'Q', 17, 6},  {'q', 17, 7},
    {'R', 18, 6},  {'r', 18, 7},
    {'S', 19, 6},  {'s', 19, 7},
    {'U', 6, 16},  {'u', 14, 14},  // 15-20: the pirates
    {'V', 5, 16},  {'v', 13, 14},
    {'W', 4, 16},  {'w', 12, 14},
    {'X', 5, 17},  {'x', 11, 14},
    {'Y', 4, 17},  {'y', 10, 14},
    {'Z', 3, 17},  {'z', 9, 14},
    // Terrain.
    {'!', 12, 6}, {'!', 9, 9}, {'!', 10, 11}, {'!', 17, 11}, {'!', 13, 13},
};
const MissionMap kMap{MapLayout{
    "Campaign Mission Maps",
    MapGrid{"Open Space", {.columns = 20, .rows = 19, .rulerTail = " "}, kMapCells},
}};

// ---- State and hooks -----------------------------------------------------------
using namespace beats;

// The mission's own state.
enum : int {
    kLosses = kMissionSlots,  // units of the player's team destroyed
    kStationLost,
    kCavalry,                 // the support ships came
};

// The story on timer 13: the second fleet arrives at step 2; from step 8
// it loops over steps 3 to 8.
constexpr Beats kStory[] = {
    cartel::FirstStep(cartel::kHead, 45),
    {Show(44), Sound(cartel::kStory), Timer(45)},
    {Show(45), Show(51, MSG_NOTICE), Wave(kSecondFleet), Sound(cartel::kAlarm), Show(kAnotherPirate), Timer(45)},
    {Show(51, MSG_NOTICE), Show(46), Timer(45)},
    {Show(47), Timer(30), Sound(cartel::kStory)},
    {Show(52, MSG_NOTICE), Timer(30), Show(48)},
    {Show(51, MSG_NOTICE), Timer(30)},
    {Show(52, MSG_NOTICE), Timer(30), Sound(cartel::kStory), Show(49)},
    {Show(50), Sound(cartel::kStory), Timer(30), GoTo(3)},
};

constexpr MenuEntry kMenu[] = {
    // The hail offers itself again twice, around the draw, then "Self
    // Destruct" beside it.
    {.label = kHailVessik,
     .then = {Sound(cartel::kAck), Offer(1, kHailVessik), Draw(4), Offer(1, kHailVessik), ShowDrawn(21),
              Offer(2, kSelfDestruct)}},
    {.label = kHailPlanet, .then = {Sound(cartel::kAck), Show(25)}},
    {.label = kSelfDestruct, .then = cartel::Leave(28)},
    // The difficulty texts send the player to the planet's comm menu to
    // leave the campaign, so "Exit Campaign" leaves it, with the leaving
    // text, as in Corvale4.
    {.label = kExitCampaign, .then = cartel::Leave(29)},
};

// A pirate destroyed early on is replaced, once the support ships have
// not come; the first destruction past twelve kills brings them.
constexpr KillWave kWaves[] = {
    {.due = Below(kKills, 8), .also = IsClear(kCavalry), .wave = kReplacement, .repeat = true,
     .after = {Sound(cartel::kAlarm), Show(kAnotherPirate)}},
    {.due = Above(kKills, 12), .also = IsClear(kCavalry), .wave = kSupport,
     .after = {Sound(118), Sound(119), Show(38), Set(kCavalry)}},
};

constexpr Reaction kTally[] = {
    {.code = EV_DESTROYED, .teams = TeamsOf(kEnemyTeam), .beats = {Show(35, MSG_NOTICE), Add(kKills, 1), Waves()}},
    {.code = EV_CAPTURED, .teams = TeamsOf(kEnemyTeam), .beats = {Add(kKills, 1), Show(36), Sound(cartel::kStory)}},
};

constexpr Reaction kReactions[] = {
    // Every unit of the player's team lost counts; the station lost ends
    // the battle at once.
    {.code = EV_DESTROYED, .teams = TeamsOf(kPlayer),
     .beats = {Add(kLosses, 1), Show(33), If(Tagged(kStationTag)), Show(34), Set(kStationLost),
               EndWith(RESULT_PLAYER_LEFT), EndIf()}},
    DeepScan{.onText = 30, .offText = 31}.React(),
};

constexpr Outfit kStart[] = {
    cartel::PlayerFleet({.name = 15, .slot1 = kHailVessik, .slot2 = Offer(2, kExitCampaign), .watchScan = true,
                         .level = false, .stores = true}),
    {.team = kEnemyTeam, .each = {Offer(1, kHailVessik), Offer(2, kSelfDestruct)}},
    cartel::Planets(16, {Offer(1, kHailPlanet), Offer(2, kExitCampaign), Watch(EV_SCAN)}),
};
constexpr Outfit kLater[] = {{.team = kEnemyTeam, .each = {Offer(1, kHailVessik), Offer(2, kSelfDestruct)}}};

constexpr Playbook kPlaybook{
    .units = kUnits,
    .outfits = kStart,
    .later = kLater,
    .stores = kStores,
    .story = kStory,
    .menu = kMenu,
    .tally = kTally,
    .reactions = kReactions,
    .waves = kWaves,
};

constexpr cartel::Family kFamily{
    .head = cartel::kHead,
    .orbitEnter = 26,
    .orbitLeave = 27,
    .probe = 32,
    .firstOutcome = 39,
    .relations = kRelations,
};

// The level by the player's losses, the station aside.
constexpr CountLevel kLossLevels[] = {{0, 4, 0}, {5, 6, 1}, {7, 8, 2}};

class AllAlone : public cartel::CartelMission {
public:
    AllAlone() : CartelMission(kText, kMap, kFamily, kPlaybook) {}

    int RateOutcome() override {
        if (Flag(kStationLost)) return 4;
        return LevelOf(Get(kLosses), kLossLevels, 3);
    }
};

}  // namespace

MissionHooks& TheMission() {
    static AllAlone mission;
    return mission;
}
