// Corvale2: Gat Attack, the second mission of the Vessik campaign.
// The Deduder waits cloaked on Tarvani territory the cartel has leased and
// falls on a freighter convoy. What it is after is the Gatling Phaser the
// convoy's Q-ship carries: that ship has to be taken, not destroyed, while
// a starbase sends support ships. The Quantum Detonator, good for one use,
// wrecks the Tarvani ships around the Deduder.
#include "Cartel.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<56>({
    {0, "Vessik Campaign Mission #2: Gat Attack (Dorran)"},
    {1, "Corvale2.scr"},
    {2, "Corvale3.scr"},
    {3, "CorvaleExit.scr"},
    {4, "Welcome Captain!\n\n"
        "The maiden voyage of the Deduder is behind you, and so is your first real haul. Among the salvage you "
        "pulled from that old wreck at the edge of the nebula was a strange piece of machinery: heavy, cold to "
        "the touch, older than anything the cartel engineers have ever seen. Nobody knows what it does, and you "
        "have told nobody but your first officer that you have it. It sits in a locked hold below the engine "
        "room, and it will stay there until you know what it is worth.\n\n"
        "The cartel was pleased with your work and paid for a proper refit. The yard crews patched the hull, "
        "tuned the warp core and, best of all, repaired the old cloaking device that came with the ship. The "
        "Deduder can once again slip past a picket line without being seen, which is exactly what your next "
        "job needs.\n\n"
        "Word has come through the cartel's contacts that the Tarvani navy is moving a new weapon, a Gatling "
        "Phaser, to its border fleet. A working one would be worth more to the cartel than a year of ordinary "
        "raids. The weapon travels with a freighter convoy, and the Tarvanis are not fools: the convoy is "
        "guarded by Q-ships, freighters that carry fighters and hidden guns. Somewhere in that convoy one of "
        "the Q-ships carries the Gatling Phaser in its hold.\n\n"
        "Through a shell company the cartel has leased a quiet corner of Tarvani territory, so that "
        "the Deduder can wait there legally and unseen. The convoy must pass through it. Your orders are "
        "simple: find the convoy, cripple its escorts, and capture the Q-ship that carries the Gatling Phaser. "
        "A destroyed Q-ship is worth nothing to us; it must be taken intact.\n\n"
        "Be warned: a Tarvani starbase watches the sector, and it will call in support ships as soon as the "
        "convoy cries for help. The longer the fight lasts, the more of them you will face. Use the cloak, "
        "pick your targets, and do not let the fighters wear you down. The planet in the sector is neutral and "
        "of no interest to the Tarvanis, but a careful captain scans everything.\n\n"
        "If things go badly, you may leave the campaign from your ship's comm menu once your one-shot weapon "
        "is spent.\n\n"
        "Good hunting, Captain. And when the smoke clears, come and find the Starlane Irregulars: there are "
        "plenty more missions where this one came from."},
    {5, cartel::kCaptainsLog},
    {6, "The Deduder has crossed into the leased sector under cloak. No Tarvani patrol has noticed us so far. "
        "We hold position near the planet and listen: somewhere out there a convoy is on its way, and we intend "
        "to meet it."},
    {7, cartel::kOfficerNames[0]},
    {8, cartel::kOfficerNames[1]},
    {9, cartel::kOfficerNames[2]},
    {10, cartel::kOfficerNames[3]},
    {11, cartel::kOfficerNames[4]},
    {12, " Deduder "},
    {13, " Flatulence "},
    {14, " Sorvenne I "},
    {15, "Hail Tarvani"},
    {16, "Exit Campaign"},
    {17, "Use Quantum Detonator"},
    {18, "Scan Planet "},
    {19, "Beam up wreckage"},
    {20, "Hailing Enemy ship captain....\n \n No Reponse, Sir!"},
    {21, "Communications:  Sir, the Tarvani ships are jamming all communications frequencies..."},
    {22, "Tarvani Captain:  You are a foolish pirate.  Today you will die! "},
    {23, "Pirates, smirates....you messed with the wrong convoy today!  "},
    {24, cartel::kOrbitEnterText},
    {25, cartel::kOrbitLeaveText},
    {26, "Now leaving Vessik Campaign.... Hit ESC to end mission  \n "},
    {27, "Initiating Quantum Detonator sequence NOW! \n"},
    {28, "You have already used your only Quantum Detonator! \n"},
    {29, "Scanning planet now, captain... nothing unusual to report. \n"},
    {30, "\n Captain, the ship wreckage  has been beamed onboard the ship.. \n"},
    {31, "Captain, we are too far away!  We must be within 30K of the planet in order to scan it..."},
    {32, "Captain, the transporters cannot lock on from here. We must be within 5k of the planet to beam the "
         "wreckage aboard."},
    {33, "We managed to salvage some ship wreckage...we won't know what we got until the cartel engineers analyze "
         "it...\n"},
    {34, "You may have missed something valuable on the planet... Do better next time! \n"},
    {35, " \nCongratulations - You CAPTURED them!  (25 BPV BONUS!) \n"},
    {36, "Captain, we captured a working Gatling Phaser!!! "},
    {37, " \n Captain!  Our sensors have picked up another enemy ship entering the system! \n"},
    {38, " \n We got him, Captain!  25 more points! \n"},
    {39, cartel::kProbeText},
    {40, "Astounding Victory!\n\nYou are one of the most promising pirates the cartel has seen in years. Objectives "
         "met: the freighter carrying the Gatling Phaser was captured intact."},
    {41, "Victory!\n\nIt was a hard fight and the Deduder took a beating, but the Gatling Phaser is ours."},
    {42, "Minor Victory\n\nYou took enough cargo to pay for the mission, but the Gatling Phaser got away. Try "
         "again: the cartel expects better."},
    {43, "Defeat\n\nYou took more than you dished out. Lick your wounds and try again."},
    {44, "Devastating Defeat!\n\nThe cartel cannot afford messes like this one. Go back to the academy missions "
         "before you lose another ship."},
    {45, "SCIENCE OFFICER: Captain, long range sensors are picking up a convoy of freighters moving through this "
         "system!"},
    {46, "Helm Officer:  I read a Q-Ship, captain.  It is launching fighters!!! "},
    {47, "Weapons Officer: Captain, I suggest we draw the fighters out and target them first, and keep our "
         "distance from the Q-ships' guns while we do."},
    {48, "Communications Officer:  They are calling for support from the starbase, sir!"},
    {49, "Tarvani Starbase: Unidentified pirate vessel, disengage at once. Superior forces are en route to your "
         "position."},
    {50, "Science Officer: Captain, use our range weapon, the F-Torp. With our superior speed and tactics we can "
         "keep out of their reach."},
    {51, "Tarvani Freighter:  Starbase, we are under attack and taking heavy damage...please repond immediately!"},
    {52, "Tarvani Starbase: Support ships are en route, freighter. Hold on. (More missions like this one at the "
         "Starlane Irregulars.)"},
    {53, "ENEMY SHIP: Dorran say's we talk to much!  What do you think?"},
    {54, "Dorran here: if you like this campaign, the Starlane Irregulars have many more missions waiting for you."},
    {55, "Find more campaigns at the Starlane Irregulars' and the Deep Void Society's sites."},
})};

// The texts the hooks name.
constexpr int kHail = 15, kExitCampaign = 16, kDetonator = 17, kScanPlanet = 18, kBeamUp = 19;
// Hail draws 0 to 3 and shows kFirstHailReply plus the draw, so the replies are texts 20 to 23: a
// draw of 2 shows text 22.
constexpr int kFirstHailReply = 20;
// kDetonated is shown when the detonator fires; the entry is once-only, so choosing it again shows
// kDetonatorUsed instead.
constexpr int kDetonated = 27, kDetonatorUsed = 28;
// kSalvaged serves twice, as the transporter's text and as an end message in RateOutcome.
// kCaptureText and kKillText switch on the family's team-6 tally, so a captured escort shows text
// 35 and a destroyed one shows text 38.
constexpr int kSalvaged = 33, kCaptureText = 35, kGatlingCaptured = 36, kKillText = 38;

// ---- Units ---------------------------------------------------------------------
constexpr int kQShipTeam = 8;
// Each row gives the team, the class code and the map marker. The Q-ship alone is on team 8, so
// the team-6 tally never counts it and only kReactions marks its capture. Rows with difficulties
// listed appear only on those levels: the starting H-HN escorts number 0, 1 and 2 on difficulties
// 0, 1 and 2, and wave 1 brings 1, 2 and 3 ships.
constexpr UnitRow kUnits[] = {
    {kPlayer, "O-PR2", 1},
    {kQShipTeam, "H-FQS", 20},
    {cartel::kEnemyTeam, "H-FSPh", 19},
    {cartel::kEnemyTeam, "H-FSFu", 18},
    {cartel::kEnemyTeam, "H-SB", 15},
    {cartel::kPlanetTeam, "PL3", 7},
    {.team = cartel::kEnemyTeam, .classCode = "H-HN", .marker = 17, .difficulties = OnDifficulty(1, 2)},
    {.team = cartel::kEnemyTeam, .classCode = "H-HN", .marker = 14, .difficulties = OnDifficulty(2)},
    // The support wave: on the start cells of 17 and 14, and 16's own.
    {.team = cartel::kEnemyTeam, .classCode = "H-HN", .marker = 16, .wave = 1, .difficulties = OnDifficulty(2)},
    {.team = cartel::kEnemyTeam, .classCode = "H-HN", .marker = 17, .wave = 1},
    {.team = cartel::kEnemyTeam, .classCode = "H-HN", .marker = 14, .wave = 1, .difficulties = OnDifficulty(1, 2)},
};

// SetupBattle applies these both ways, so a pair listed once, such as the player hostile to team
// 8, binds both teams. Team 6 is allied with the Q-ship's team 8, and the planet's team 7 is
// neutral to every other team.
constexpr Relation kRelations[] = {
    {kPlayer, cartel::kEnemyTeam, kHostile}, {cartel::kEnemyTeam, kPlayer, kHostile}, {kPlayer, kQShipTeam, kHostile},
    {cartel::kEnemyTeam, kQShipTeam, kAllied}, {cartel::kEnemyTeam, cartel::kPlanetTeam, kNeutral},
    {kPlayer, cartel::kPlanetTeam, kNeutral}, {cartel::kPlanetTeam, kPlayer, kNeutral},
    {cartel::kPlanetTeam, cartel::kEnemyTeam, kNeutral}, {cartel::kPlanetTeam, kQShipTeam, kNeutral},
};

// ---- Map -----------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 14, 21}, {'g', 16, 15},  // 1: the player's ship, O-PR2
    {'M', 20, 17},                 // 7: the planet, PL3
    {'T', 23, 12}, {'t', 10, 13},  // 14: H-HN, and one of the support wave
    {'U', 12, 13}, {'u', 12, 15},  // 15: the starbase, H-SB
    {'V', 20, 13}, {'v', 13, 15},  // 16: H-HN of the support wave
    {'W', 25, 13}, {'w', 10, 12},  // 17: H-HN, and one of the support wave
    {'X', 24, 14}, {'x', 9, 13},   // 18: H-FSFu
    {'Y', 23, 14}, {'y', 9, 12},   // 19: H-FSPh
    {'Z', 22, 14}, {'z', 8, 12},   // 20: the Q-ship, H-FQS
    // Terrain.
    {'A', 15, 17}, {'a', 16, 17}, {'A', 9, 21}, {'a', 10, 21}, {'A', 17, 21}, {'a', 18, 21},
    {'A', 23, 22}, {'a', 24, 22}, {'A', 15, 23}, {'a', 16, 23},
    {'*', 12, 19}, {'*', 13, 19}, {'*', 17, 19}, {'*', 22, 19}, {'*', 19, 20},
    {'*', 21, 21}, {'*', 12, 22}, {'*', 19, 22}, {'*', 8, 28},
};
// Every cell of kMapCells falls inside this 30 by 30 grid; the largest coordinate used is 28.
const MissionMap kMap{MapLayout{
    "Campaign Mission Maps",
    MapGrid{"Open Space", {.columns = 30, .rows = 30, .rulerTail = " "}, kMapCells},
}};

// ---- State and hooks -----------------------------------------------------------
using namespace beats;

// The mission's own flags: the Q-ship with the Gatling Phaser captured, the
// wreckage salvaged, the support wave come.
enum : int { kHasGatling = kMissionSlots, kHasWreckage, kWaveCame };

// The device entry in slot 2: the detonator until it is fired, then "Exit Campaign".
constexpr Beat kDevice = OfferDevice(2, kDetonator, kExitCampaign);

// The story on timer 13; from step 14 it loops over steps 6 to 14, and the
// support wave comes on the first pass only.
constexpr Beats kStory[] = {
    {Show(6), Timer(30), Sound(cartel::kStory)},
    {Show(45), Sound(cartel::kStory), Timer(45)},
    {Show(46), Show(54, MSG_NOTICE), Timer(45)},
    {Show(47), Timer(45)},
    {Show(48), Timer(45), Sound(cartel::kStory)},
    {Show(55, MSG_NOTICE), Timer(30)},
    {Show(49), Sound(cartel::kStory), Timer(30)},
    {Show(50), Sound(cartel::kStory), Timer(30)},
    {Show(54, MSG_NOTICE), Timer(30)},
    {Show(51), Sound(cartel::kStory), Timer(30)},
    {Show(52), Sound(cartel::kStory), Timer(30)},
    {Show(55, MSG_NOTICE), Timer(30)},
    {Show(53), Sound(cartel::kStory), Timer(30)},
    {Show(54, MSG_NOTICE), Timer(60), Sound(cartel::kStory)},
    cartel::Reinforcements(37, kWaveCame),
};

// The planet: a scan from within 30, the wreckage beamed up from within 5.
// A scan that finds the planet also offers the transporter.
constexpr ScanAndBeam kPlanet = cartel::Planet({.scanLabel = kScanPlanet, .scanned = 29, .scanTooFar = 31,
                                                .beamLabel = kBeamUp, .beamed = kSalvaged, .beamTooFar = 32,
                                                .found = kHasWreckage, .device = kDevice});

// The Quantum Detonator wrecks every Tarvani escort within 60 of the
// Deduder (the Q-ship is spared); each then offers "Exit Campaign" where
// the detonator was.
constexpr AreaBlast kBlasts[] = {
    {.teams = {{cartel::kEnemyTeam}}, .each = {Offer(1, kHail), Offer(2, kExitCampaign)}, .below = 60},
};

// Choosing the hail offers it again and then the device entry, which shows the detonator until it
// is fired and Exit Campaign after that. Exit Campaign shows text 26, sets the exit flag that
// OnFinish passes to kChain, and puts the detonator's label back in slot 2 of the player's first
// ship. The detonator runs Blast(0) with kBlasts' single row, then its text and the
// acknowledgement sound.
constexpr MenuEntry kMenu[] = {
    {.label = kHail, .then = cartel::Hail(kHail, kFirstHailReply, kDevice)},
    {.label = kExitCampaign, .then = cartel::ExitCampaign(26, kDetonator)},
    {.label = kDetonator, .once = true, .used = {Show(kDetonatorUsed)},
     .then = {Blast(0), Show(kDetonated), Sound(cartel::kAck)}},
    kPlanet.Scan(),
    kPlanet.Beam(),
};

// The capture of the Q-ship is the goal.
constexpr Reaction kReactions[] = {
    {.code = EV_CAPTURED, .teams = TeamsOf(kQShipTeam),
     .beats = {Show(kGatlingCaptured, MSG_NOTICE), Add(kKills, 1), Add(kBonus, cartel::kKillBonus),
               Sound(cartel::kStory), Sound(cartel::kAlarm), Set(kHasGatling)}},
};

// The player's ship gets name 12, level 4, the attack order, the crew, the hail in slot 1 and the
// device in slot 2, and it watches the orbit events but not scans. The escorts of team 6 pair with
// the player's ship at their list position and get levels 4 and 6. The Q-ship's beats sit in
// .first only, so only the first team-8 unit is named 13 and given menus; the table has exactly
// one. The planet, named 14, starts with just the scan entry.
constexpr Outfit kStart[] = {
    cartel::PlayerFleet({.name = 12, .slot1 = kHail, .slot2 = kDevice}),
    cartel::Escorts({.hail = kHail, .device = kDevice}),
    {.team = kQShipTeam, .pairWith = kPlayer,
     .first = {Name(13), Level(cartel::kStartLevel), LevelAll(cartel::kEnemyLevels), Order(ORDER_ATTACK),
               Offer(1, kHail), kDevice}},
    cartel::Planets(14, {Offer(1, kScanPlanet)}),
};
// The support ships (and any later unit) get the escorts' orders and menus.
constexpr Outfit kLater[] = {cartel::Escorts({.hail = kHail, .device = kDevice, .atStart = false})};

// kLater gives the ships of wave 1 the escort beats without the start levels. The constructor
// declares this playbook after the cartel's shared one.
constexpr Playbook kPlaybook{
    .units = kUnits,
    .outfits = kStart,
    .later = kLater,
    .story = kStory,
    .menu = kMenu,
    .reactions = kReactions,
    .blasts = kBlasts,
};

// This mission's table is laid out apart from kHead: briefing 4, log 5, officers 7 to 11 and no
// difficulty texts. firstOutcome 40 maps rating levels 0 to 4 onto texts 40 to 44, so a rating of
// 2 ends on text 42. The probe kind and the first story timer keep the family defaults.
constexpr cartel::Family kFamily{
    .head = {.briefing = 4, .start = 5, .firstOfficer = 7, .difficulty = -1},
    .orbitEnter = 24,
    .orbitLeave = 25,
    .probe = 39,
    .firstOutcome = 40,
    .killText = kKillText,
    .captureText = kCaptureText,
    .relations = kRelations,
};

// Only the rating is this mission's own code; every other hook comes from CartelMission and the
// tables above.
class GatAttack : public cartel::CartelMission {
public:
    // The base keeps a reference to kFamily, which has static storage, so that reference stays
    // valid for the mission's whole life.
    GatAttack() : CartelMission(kText, kMap, kFamily, kPlaybook) {}

    // A rating of 0 is best. ApplyOutcome adds end text 40 plus the rating, and it adds the
    // capture text only when kCaptured is set, which only an escort capture does, not the
    // Q-ship's.
    int RateOutcome() override {
        // kKills grows by 1 for each escort destroyed or captured, and once more for the Q-ship's
        // capture.
        const int kills = Get(kKills);
        // Only the team-8 capture reaction sets this flag.
        if (Flag(kHasGatling)) {
            // The Gatling text goes into the end messages as well as the notice it gave at the
            // capture.
            AddEndMessage(kGatlingCaptured);
            // kHasWreckage is set by beaming up from within 5 of the planet, so the Gatling plus
            // the wreckage rates 0 whatever the kills.
            if (Flag(kHasWreckage)) {
                AddEndMessage(kSalvaged);
                return 0;
            }
            // The Q-ship's capture is itself one kill. With one escort also taken or destroyed,
            // kills is 2 and the rating is 0; the Q-ship alone gives 1.
            return kills >= 2 ? 0 : 1;
        }
        // Without the Gatling, a single escort kill rates 2, which is the minor victory text 42.
        if (kills >= 1) return 2;
        // No kills at all rates 3, text 43.
        return kills == 0 ? 3 : 4;
    }
};

}  // namespace

// Hands out one GatAttack built on the first call and kept until the program ends, so every hook
// works on the same flags and counters.
MissionHooks& TheMission() {
    static GatAttack mission;
    return mission;
}
