// Corvale4: Encounter at Tavros I, the fourth mission of the Vessik
// campaign. Another cartel's secret science lab on Tavros I has gone
// silent, and a space creature that reflects weapons fire roams the
// system. The player investigates by deep scan and fights the creature;
// the rating counts what was scanned and whether the creature died.
#include "Cartel.h"
#include "Saturate.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<54>({
    {0, "Vessik Campaign Mission #4: Encounter at Tavros I (Dorran)"},
    {1, "Corvale4.scr"},
    {2, "Corvale5.scr"},
    {3, "CorvaleExit.scr"},
    {4, cartel::kDifficultyTexts[0]},
    {5, cartel::kDifficultyTexts[1]},
    {6, cartel::kDifficultyTexts[2]},
    {7, "Welcome [PLAYER_NAME]!\n\n"
        "The starbase raid made you famous in places where fame is dangerous. Back at the cartel base the "
        "celebrations had hardly begun when a message arrived for you alone: the leader of another cartel, a "
        "rival of ours on paper and a friend when it pays, wants to hire the Deduder in secret.\n\n"
        "He owns a science lab on Tavros I, the first planet of the Tavros system. What the lab was working "
        "on he will not say. Two days ago it stopped answering. No distress call, no warning: the lab simply "
        "went silent, and a courier sent to find out why never came back.\n\n"
        "Your job is to go to Tavros, find out what happened to the lab and report back. Scan the planet from "
        "close by with the deep scan, and scan anything else you find in the system. Our client pays well for "
        "answers and even better for discretion.\n\n"
        "There are rumours of something living out there between the planets: freighter crews talk of a "
        "creature that drifts through the system and of ships that fired on it and were torn apart by their "
        "own fire. Take the rumours seriously. If you meet it, keep your distance and learn what you can "
        "before you fight.\n\n"
        "This is not a raid, captain. There is no cargo to take and no bounty to collect: what our client wants "
        "is knowledge, and a dead crew brings back none. The Tavros system lies off the trade lanes, with a "
        "black hole at its edge whose debris field has swallowed careless pilots before. Watch your sensors, "
        "keep the deep scan running when you need it, and do not trust the quiet. Whatever silenced the lab may "
        "still be there, waiting for the next ship to come looking.\n\n"
        "To leave the campaign, target the planet and use its comm menu.\n\n"
        "Good luck, and when you are back, the Starlane Irregulars have more campaigns for you."},
    {8, cartel::kCaptainsLog},
    {9, "  The Deduder has reached the Tavros system and is on route to the planet Tavros I to investigate the "
        "strange disappearance of the science lab..."},
    {10, cartel::kOfficerNames[0]},
    {11, cartel::kOfficerNames[1]},
    {12, cartel::kOfficerNames[2]},
    {13, cartel::kOfficerNames[3]},
    {14, cartel::kOfficerNames[4]},
    {15, " Deduder "},
    {16, " Space Creature"},
    {17, " Tavros I "},
    {18, "Hail Monster"},
    {19, "Hail Planet "},
    {20, cartel::kExitCampaignLabel},
    {21, cartel::kSelfDestructLabel},
    {22, "Hailing the creature on all channels, captain....\n \n Universal translator is in working condition... "
         "No Reponse, Sir!"},
    {23, "Hailing the science lab on the planet, sir... no response... nothing but static on all channels..."},
    {24, cartel::kOrbitEnterText},
    {25, cartel::kOrbitLeaveText},
    {26, cartel::kSelfDestructText},
    {27, cartel::kLeavingText},
    {28, "Deep scan of Tavros I, captain: the science outpost is destroyed. No life signs anywhere on the planet. "
         "Across the ruins lies a strange residue, like the debris we saw near the black hole."},
    {29, "Planet to far away to scan..."},
    {30, "Terminating deep scan of planet..."},
    {31, "Scanning the creature now, captain.  Our computers are analyzing the data..."},
    {32, "Creature to far away to scan.. "},
    {33, "Terminating deep scan of creature..."},
    {34, cartel::kScanOnText},
    {35, cartel::kScanOffText},
    {36, "Scanning Creature.."},
    {37, "Scanning Planet.."},
    {38, cartel::kProbeText},
    {39, "Direct hit, sir!  The creature has been hurt..."},
    {40, "Ouch!  We have taken feedback from our weapons fire... "},
    {41, "Astounding Victory!\n\nOur client is more than pleased: he has paid in full and calls the cartel his "
         "ally from now on. You found out what happened to his lab, and you did more: the creature that "
         "destroyed it will never hurt anyone again.\n\nObjectives met: space monster defeated, planet scanned "
         "and lab investigated."},
    {42, "Victory! \n \nThat space monster put up a good fight, but you managed to win out in the end. Nice job!"},
    {43, cartel::kMinorVictoryText},
    {44, cartel::kDefeatText},
    {45, cartel::kDevastatingText},
    {46, "SCIENCE OFFICER: Captain, long range sensors are picking up an unknown creature moving through this "
         "system...."},
    {47, "Science Officer: The creature's skin is dense and highly reflective. Its reach seems to be about 8K, "
         "captain."},
    {48, "Weapons Officer:  The creature's surface is highly reflective... The computer is still analyzing data "
         "on the creature... "},
    {49, "Science Officer: Its thought patterns are primitive, captain; there is no intelligence there, only "
         "hunger. And its residue matches the residue we found near the black hole exactly."},
    {50, "Ship Doctor:  Captain, the crew is getting very nausious.  I am getting sick calls from all over the "
         "ship... "},
    {51, "Science Officer: Captain, a defensive layer pulses over the creature whenever it is attacked, and "
         "the pulse grows stronger the closer the creature comes to death. Keep your distance."},
    {52, "Dorran here: if you like this campaign, the Starlane Irregulars have many more missions waiting for you."},
    {53, "Find more campaigns at the Starlane Irregulars' and the Deep Void Society's sites."},
})};

// The texts the hooks name.
constexpr int kHailMonster = 18, kHailPlanet = 19, kExitCampaign = 20, kSelfDestruct = 21;
constexpr int kLongPlanetScan = 28, kCreatureScan = 31, kScanOnText = 34, kScanOffText = 35;
constexpr int kScanningCreature = 36, kScanningPlanet = 37, kFeedback = 40;

// ---- Units ---------------------------------------------------------------------
constexpr int kCreatureTeam = cartel::kEnemyTeam;
constexpr UnitRow kUnits[] = {
    {kPlayer, "O-DBR3", 1},
    {cartel::kPlanetTeam, "PL1", 7},
    {.team = kCreatureTeam, .classCode = "M-LCS", .marker = 20, .difficulties = OnDifficulty(0)},
    {.team = kCreatureTeam, .classCode = "M-LCM", .marker = 20, .difficulties = OnDifficulty(1)},
    {.team = kCreatureTeam, .classCode = "M-LCL", .marker = 20, .difficulties = OnDifficulty(2)},
};

constexpr Relation kRelations[] = {
    {kPlayer, kCreatureTeam, kHostile}, {kCreatureTeam, kPlayer, kHostile}, {kCreatureTeam, cartel::kPlanetTeam, kNeutral},
    {kPlayer, cartel::kPlanetTeam, kNeutral}, {cartel::kPlanetTeam, kPlayer, kNeutral},
    {cartel::kPlanetTeam, kCreatureTeam, kNeutral},
};

// ---- Map -----------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 5, 14},  {'g', 5, 11},   // 1: the player's ship, O-DBR3
    {'M', 4, 7},                   // 7: the planet, PL1
    {'Z', 15, 9},  {'z', 10, 8},   // 20: the creature
    // Terrain.
    {'!', 14, 7}, {'!', 9, 9}, {'!', 10, 11}, {'!', 17, 11}, {'!', 13, 13},
    {'B', 16, 17},
};
const MissionMap kMap{MapLayout{
    "Campaign Mission Maps",
    MapGrid{"Open Space", {.columns = 20, .rows = 19, .rulerTail = " "}, kMapCells},
}};

// ---- State and hooks -----------------------------------------------------------
using namespace beats;

// The mission's own flags.
enum : int {
    kPlanetScanned = kMissionSlots,
    kLongTextShown,   // the long planet text was shown
    kCreatureScanned,
    kCreatureInRange,  // the scan found the creature within 30: the officers talk about it
    kMonsterDead,
};

// What the deep scan finds: switched on near a body it shows the long
// texts at once; while it stays on, each story step scans the bodies in
// range (the scan tick).
enum Routine { kScanStarted, kScanTick };
constexpr Beats kRoutines[] = {
    {If(Near(cartel::kPlanetTeam, cartel::kScanRange)), Show(kLongPlanetScan), Set(kLongTextShown),
     Set(kPlanetScanned), EndIf(),
     If(Near(kCreatureTeam, cartel::kScanRange)), Show(kCreatureScan), Set(kCreatureInRange), Set(kCreatureScanned),
     EndIf()},
    {If(IsSet(kScanOn)),
     If(Near(cartel::kPlanetTeam, cartel::kScanRange)), Show(kScanningPlanet), Set(kPlanetScanned),
     If(IsClear(kLongTextShown)), Show(kLongPlanetScan), EndIf(), Set(kLongTextShown), EndIf(),
     If(Near(kCreatureTeam, cartel::kScanRange)), Show(kScanningCreature), Set(kCreatureScanned),
     Set(kCreatureInRange), EndIf(),
     EndIf()},
};

// The story on timer 13: each step after the first starts with the scan
// tick; from step 7 it loops over steps 2 to 7.
constexpr Beats kStory[] = {
    cartel::FirstStep(cartel::kHead, 30),
    {Call(kScanTick), Show(46), Sound(cartel::kStory), Timer(30)},
    {Call(kScanTick), If(IsSet(kCreatureInRange)), Show(47), EndIf(), Show(52, MSG_NOTICE), Timer(45)},
    {Call(kScanTick), If(IsSet(kCreatureInRange)), Show(48), EndIf(), Timer(45)},
    {Call(kScanTick), If(IsSet(kCreatureInRange)), Show(49), EndIf(), Timer(30), Sound(cartel::kStory)},
    {Call(kScanTick), Show(53, MSG_NOTICE), Timer(30)},
    {Call(kScanTick), Show(53, MSG_NOTICE), Timer(30)},
    {Call(kScanTick), If(IsSet(kCreatureInRange)), Show(51), EndIf(), Sound(cartel::kStory), Timer(30), GoTo(2)},
};

constexpr MenuEntry kMenu[] = {
    {.label = kHailMonster, .then = {Sound(cartel::kAck), Offer(1, kHailMonster), Show(22), Offer(2, kSelfDestruct)}},
    {.label = kHailPlanet, .then = {Sound(cartel::kAck), Show(23)}},
    {.label = kSelfDestruct, .then = cartel::Leave(26)},
    // The difficulty texts send the player to the planet's comm menu to
    // leave the campaign, so "Exit Campaign" leaves it, as in missions 2
    // and 3, with the mission's leaving text.
    {.label = kExitCampaign, .then = cartel::Leave(27)},
};

constexpr Reaction kReactions[] = {
    {.code = EV_DESTROYED, .teams = TeamsOf(kCreatureTeam), .beats = {Set(kMonsterDead)}},
    DeepScan{.onText = kScanOnText, .offText = kScanOffText, .started = {Call(kScanStarted)},
             .stopped = {Clear(kCreatureInRange)}}
        .React(),
};

constexpr Outfit kStart[] = {
    cartel::PlayerFleet({.name = 15, .slot1 = kHailMonster, .slot2 = Offer(2, kExitCampaign), .watchScan = true}),
    {.team = kCreatureTeam,
     .each = {Level(cartel::kStartLevel), LevelAll(cartel::kEnemyLevels), Name(16), Offer(1, kHailMonster),
              Offer(2, kSelfDestruct), Watch(EV_HIT)}},
    cartel::Planets(17, {Offer(1, kHailPlanet), Offer(2, kExitCampaign), Watch(EV_SCAN)}),
};

constexpr Playbook kPlaybook{
    .units = kUnits,
    .outfits = kStart,
    .story = kStory,
    .menu = kMenu,
    .reactions = kReactions,
    .routines = kRoutines,
};

// The creature's pulses hit back a ship that hit it from closer than this.
constexpr float kFeedbackRange = 8.0f;

constexpr cartel::Family kFamily{
    .head = cartel::kHead,
    .orbitEnter = 24,
    .orbitLeave = 25,
    .probe = 38,
    .firstOutcome = 41,
    .relations = kRelations,
};

class EncounterAtTavros : public cartel::CartelMission {
public:
    EncounterAtTavros() : CartelMission(kText, kMap, kFamily, kPlaybook) {}

    // The creature watches its hits: its damage in percent, times 3, hits
    // the player's first ship when the creature was hit from within 8.
    void HandleEvent(const Event& event) override {
        if (event.code != EV_HIT) return;
        Ship& creature = *event.unit;
        creature.WatchEvents(EV_HIT);
        const int feedback = ClampToInt(static_cast<long long>(TruncateToInt(creature.GetCondition())) * 3);
        if (PlayerShip() == nullptr || PlayerShip()->RangeTo(&creature) < kFeedbackRange) {
            if (Ship* flagship = FirstOf(kPlayer)) flagship->SetAttribute(ATTR_DAMAGE, static_cast<float>(feedback));
            battle.ShowMessage(kFeedback, MSG_ALARM);
        }
    }

    // The planet's scan is needed for every good level; the creature
    // scanned alone is a defeat, nothing at all a devastating one.
    int RateOutcome() override {
        const bool planet = Flag(kPlanetScanned);
        if (planet && Flag(kMonsterDead)) return 0;
        if (planet && Flag(kCreatureScanned)) return 1;
        if (planet) return 2;
        if (Flag(kCreatureScanned)) return 3;
        return 4;
    }
};

}  // namespace

MissionHooks& TheMission() {
    static EncounterAtTavros mission;
    return mission;
}
