// Corvale3: Power of the Ancients, the third mission of the Vessik
// campaign. The ancient device is a one-shot Globarin Imploder; the
// Deduder tests it on the Vorgath starbase of the admiral who killed the
// captain's sister, while a convoy passes on its way to the base.
// Destroying or capturing the starbase is the goal; the other kills
// decide between the best two levels, against a threshold that rises
// with the difficulty.
#include "Cartel.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<65>({
    {0, "Vessik Campaign Mission #3: Power of the Ancients (Dorran)"},
    {1, "Corvale3.scr"},
    {2, "Corvale4.scr"},
    {3, "CorvaleExit.scr"},
    {4, cartel::kDifficultyTexts[0]},
    {5, cartel::kDifficultyTexts[1]},
    {6, cartel::kDifficultyTexts[2]},
    {7, "Welcome Captain!\n\n"
        "The Gatling Phaser brought the cartel a fortune, and your share bought the Deduder a set of F-torpedo "
        "launchers that no Tarvani patrol will forget. But the real prize was the strange machine from the "
        "wreck. Your engineers have finally worked out what it is: a Globarin Imploder, a weapon of the ancient "
        "race that once ruled this region. It takes two days to charge, and once charged it can crush "
        "any ship or base at close range. One shot per engagement, no more.\n\n"
        "You know exactly where to test it. Years ago a Vorgath admiral had your sister's freighter destroyed "
        "for sport, and nobody ever answered for it. That admiral now commands a starbase on the Vorgath "
        "border, fat and safe behind his escorts. The cartel has taken a lease on the neighbouring sector, and "
        "the Deduder is cloaked on its edge.\n\n"
        "Do not underestimate the base. Its disruptor batteries can gut a ship of the Deduder's size in a few "
        "volleys, and its drone racks will keep your point defence busy for as long as you stay near it. The "
        "admiral also keeps a reserve of warships a short jump away; the longer the fight lasts, the more of "
        "them will come. Strike hard, strike first, and do not let the escorts pin you down in front of the "
        "base's guns. Remember that the Imploder has one charge: choose its target well, because there will be "
        "no second shot before the battle is decided.\n\n"
        "A supply convoy is on its way to the starbase. Its escorts will fight, and the base will call for help "
        "as soon as it sees you. The more ships you destroy, the fewer witnesses will report a pirate with a "
        "weapon nobody can explain, and the cartel values its secrets.\n\n"
        "Your goal is the starbase: destroy it or take it. The Imploder must be fired from within 25K of its "
        "target. A planet in the sector may hold something of interest: scan it, and if there is anything "
        "worth having, beam it aboard.\n\n"
        "To leave the campaign, target the planet and use its comm menu.\n\n"
        "Avenge your sister, Captain. And when the fighting is done, the Starlane Irregulars have more "
        "campaigns waiting for you."},
    {8, cartel::kCaptainsLog},
    {9, "Cloaked, the Deduder followed a Vorgath convoy across the border to the admiral's starbase. We are "
        "hiding in the asteroid belt near the base while the Imploder finishes charging. The crew is quiet; "
        "everyone knows what today is about. The convoy's escorts have not seen us yet, and the starbase sits "
        "there as if nothing in the galaxy could touch it."},
    {10, cartel::kOfficerNames[0]},
    {11, cartel::kOfficerNames[1]},
    {12, cartel::kOfficerNames[2]},
    {13, cartel::kOfficerNames[3]},
    {14, cartel::kOfficerNames[4]},
    {15, " Deduder "},
    {16, " ZaVek'ne "},
    {17, " Nyx'aBel-mik "},
    {18, "Hail Vorgath"},
    {19, "Hail StarBase "},
    {20, "Exit Campaign"},
    {21, "Use Imploder"},
    {22, "Scan Planet "},
    {23, "Beam UP Fuzzlets"},
    {24, "Hailing Enemy ship captain....\n \n No Reponse, Sir!"},
    {25, "Communications:  Sir, the Vorgath ships are jamming all communications frequencies..."},
    {26, "Vorgath Captain:  You are a foolish pirate.  Today you will die! "},
    {27, "Pirates, smirates....you messed with the wrong convoy today!  "},
    {28, "Captain to the starbase: Admiral, you killed my sister years ago. Today the debt is paid, and your "
         "base will be her monument."},
    {29, cartel::kOrbitEnterText},
    {30, cartel::kOrbitLeaveText},
    {31, "Now leaving Vessik Campaign.... Hit ESC to end mission...  \n "},
    {32, "Target is out of weapon range, sir!  We need to be within 25K of the target to use this weapon... "},
    {33, "Activating the Globarin Imploder device...target locked...wow...target destroyed!! \n"},
    {34, "You have already used your Ancient Globarin Imploding Device! \n"},
    {35, "Scanning planet now, captain... Fuzzlets! Small furry creatures live on the surface, and oddly the "
         "Vorgaths have left them alone."},
    {36, "A fuzzlet has been beamed aboard. Was that wise, captain?"},
    {37, "Captain, we are too far away!  We must be within 30K of the planet in order to scan it..."},
    {38, "Captain, we are too far away to use the transporters. We must be within 5k of the planet to beam the "
         "fuzzlets aboard."},
    {39, "We obtained some fuzzlets, captain!\n"},
    {40, "You may have missed something valuable on the planet... Do better next time! \n"},
    {41, " \nCongratulations - You CAPTURED them!  (25 BPV BONUS!) \n"},
    {42, "STARBASE DESTROYED!  Main mission goal accomplished..."},
    {43, "The starbase is gone, and the admiral with it. Your sister is avenged, captain; the crew raises a "
         "glass in her memory."},
    {44, " \n Captain!  Our sensors have picked up another enemy ship entering the system! \n"},
    {45, " \n We got him, Captain!  25 more points! \n"},
    {46, cartel::kProbeText},
    {47, "Astounding Victory!\n\nObjectives met: the starbase is destroyed, and so are the ships that saw the "
         "Imploder at work. No witness will tell the Vorgaths what hit them."},
    {48, "Victory!\n\nThe starbase is gone and the admiral with it. But some ships got away: did they see the "
         "new weapon? The cartel will be watching its back for a while."},
    {49, "Minor Victory\n\nYou took enough cargo to pay for the mission, but the starbase still stands. Try "
         "again: the cartel expects better."},
    {50, "Defeat\n\nYou took more than you dished out. Lick your wounds and try again."},
    {51, "Devastating Defeat!\n\nThe cartel cannot afford messes like this one. Go back to the academy missions "
         "before you lose another ship."},
    {52, "SCIENCE OFFICER: Captain, sensors pick up a convoy of Vorgath freighters heading for the starbase, "
         "with an escort."},
    {53, "Helm Officer: Captain, nobody must see the new weapon and live to tell of it. Leave no witnesses, or "
         "the whole quadrant will hunt us."},
    {54, "Weapons Officer: Captain, I suggest we draw the escorts away from the base before we strike at it; "
         "its guns are deadly up close."},
    {55, "Communications Officer:  The convoy is calling for reinforcements, sir!"},
    {56, "Vorgath Starbase: Unidentified pirate, disengage at once or be destroyed. This is Vorgath space, and "
         "our ships are on their way to you."},
    {57, "Vorgath Ship: The starbase is gone! No Vessik pirate will leave this system alive, do you hear? We "
         "will find you."},
    {58, "Science Officer: Captain, use our range weapon, the F-Torps, and keep our distance from their "
         "disruptors."},
    {59, "Vorgath Freighter:  Starbase, we are under attack and taking heavy damage...please repond immediately!"},
    {60, "Vorgath Ship:  WOW!  Did you see the power of that weapon?  We must have that technology! "},
    {61, "Engineer: Captain, remember the cloaking device: it shakes off many drones at once. (More missions "
         "like this one at the Starlane Irregulars.)"},
    {62, "ENEMY SHIP: Dorran say's we talk to much!  What do you think?"},
    {63, "Dorran here: if you like this campaign, the Starlane Irregulars have many more missions waiting for you."},
    {64, "Find more campaigns at the Starlane Irregulars' and the Deep Void Society's sites."},
})};

// The texts the hooks name.
constexpr int kHailVorgath = 18, kHailStarbase = 19, kExitCampaign = 20, kImploder = 21, kScanPlanet = 22,
              kBeamUp = 23;
constexpr int kFirstHailReply = 24;
constexpr int kOutOfRange = 32, kImploded = 33, kImploderUsed = 34;
constexpr int kFuzzlets = 39, kNoFuzzlets = 40, kCaptureText = 41, kStarbaseDown = 42, kStarbaseDown2 = 43;
constexpr int kKillText = 45;

// ---- Units ---------------------------------------------------------------------
constexpr int kStarbaseTeam = 8;
constexpr int kVorgaths = cartel::kEnemyTeam;
constexpr UnitRow kUnits[] = {
    {kPlayer, "O-DBR3", 1},
    {kStarbaseTeam, "K-SB", 14},
    {kVorgaths, "K-FSPh", 20},
    {kVorgaths, "K-FSDr", 19},
    {kVorgaths, "K-FSDs", 18},
    {kVorgaths, "K-FQL", 17},
    {cartel::kPlanetTeam, "PL1", 7},
    {.team = kVorgaths, .classCode = "K-E4", .marker = 16, .difficulties = OnDifficulty(1, 2)},
    {.team = kVorgaths, .classCode = "K-E4", .marker = 15, .difficulties = OnDifficulty(2)},
    // The reinforcements: one, two or three by difficulty.
    {.team = kVorgaths, .classCode = "K-E4", .marker = 8, .wave = 1},
    {.team = kVorgaths, .classCode = "K-E4", .marker = 9, .wave = 1, .difficulties = OnDifficulty(1, 2)},
    {.team = kVorgaths, .classCode = "K-F5", .marker = 10, .wave = 1, .difficulties = OnDifficulty(2)},
};

// The same nine relations as Corvale2's.
constexpr Relation kRelations[] = {
    {kPlayer, kVorgaths, kHostile}, {kVorgaths, kPlayer, kHostile}, {kPlayer, kStarbaseTeam, kHostile},
    {kVorgaths, kStarbaseTeam, kAllied}, {kVorgaths, cartel::kPlanetTeam, kNeutral},
    {kPlayer, cartel::kPlanetTeam, kNeutral}, {cartel::kPlanetTeam, kPlayer, kNeutral},
    {cartel::kPlanetTeam, kVorgaths, kNeutral}, {cartel::kPlanetTeam, kStarbaseTeam, kNeutral},
};

// ---- Map -----------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 26, 25}, {'g', 12, 25},  // 1: the player's ship, O-DBR3
    {'M', 5, 14},                  // 7: the planet, PL1
    {'N', 9, 13},  {'n', 11, 23},  // 8: K-E4 of the reinforcements
    {'O', 10, 13}, {'o', 12, 23},  // 9: K-E4 of the reinforcements
    {'P', 11, 13}, {'p', 13, 23},  // 10: K-F5 of the reinforcements
    {'T', 10, 14}, {'t', 11, 16},  // 14: the starbase, K-SB
    {'U', 15, 26}, {'u', 13, 12},  // 15: K-E4
    {'V', 9, 26},  {'v', 12, 12},  // 16: K-E4
    {'W', 12, 28}, {'w', 11, 12},  // 17: K-FQL
    {'X', 13, 27}, {'x', 10, 12},  // 18: K-FSDs
    {'Y', 10, 28}, {'y', 9, 12},   // 19: K-FSDr
    {'Z', 11, 27}, {'z', 8, 12},   // 20: K-FSPh
    // Terrain.
    {'A', 23, 22}, {'a', 24, 22},
    {'*', 22, 19},
    {'*', 22, 23}, {'*', 23, 23}, {'*', 24, 23}, {'*', 26, 23}, {'*', 27, 23},
    {'*', 27, 24}, {'*', 28, 24}, {'*', 29, 24},
    {'*', 22, 25}, {'*', 23, 25}, {'*', 24, 25}, {'*', 29, 25},
    {'*', 23, 26}, {'*', 24, 26}, {'*', 27, 26},
    {'*', 23, 27}, {'*', 24, 27}, {'*', 29, 27},
};
const MissionMap kMap{MapLayout{
    "Campaign Mission Maps",
    MapGrid{"Open Space", {.columns = 30, .rows = 30, .rulerTail = " "}, kMapCells},
}};

// ---- State and hooks -----------------------------------------------------------
using namespace beats;

// The mission's own flags: the starbase destroyed or captured (the goal),
// the fuzzlets beamed aboard, the reinforcements come.
enum : int { kBaseDown = kMissionSlots, kHasFuzzlets, kWaveCame };

// The device entry in slot 2: the Imploder until it is fired, then "Exit Campaign".
constexpr Beat kDevice = OfferDevice(2, kImploder, kExitCampaign);

// The story on timer 13; from step 14 it loops over steps 6 to 14, and the
// reinforcements come on the first pass only. Steps 6 and 9 change their
// line once the starbase is down.
constexpr Beats kStory[] = {
    cartel::FirstStep(cartel::kHead, 30),
    {Show(52), Sound(cartel::kStory), Timer(45)},
    {Show(53), Show(63, MSG_NOTICE), Timer(45)},
    {Show(54), Timer(45)},
    {Show(55), Timer(45), Sound(cartel::kStory)},
    {Show(64, MSG_NOTICE), Timer(30)},
    {If(IsSet(kBaseDown)), Show(57), Else(), Show(56), EndIf(), Sound(cartel::kStory), Timer(30)},
    {Show(58), Sound(cartel::kStory), Timer(30)},
    {Show(63, MSG_NOTICE), Timer(30)},
    {If(IsSet(kBaseDown)), Show(60), Else(), Show(59), EndIf(), Sound(cartel::kStory), Timer(30)},
    {Show(61), Sound(cartel::kStory), Timer(30)},
    {Show(64, MSG_NOTICE), Timer(30)},
    {Show(62), Sound(cartel::kStory), Timer(30)},
    {Show(63, MSG_NOTICE), Sound(cartel::kStory), Timer(60)},
    cartel::Reinforcements(44, kWaveCame),
};

// The planet: a scan from within 30 offers the transporter, which beams
// the fuzzlets up from within 5.
constexpr ScanAndBeam kPlanet = cartel::Planet({.scanLabel = kScanPlanet, .scanned = 35, .scanTooFar = 37,
                                                .beamLabel = kBeamUp, .beamed = kFuzzlets, .beamTooFar = 38,
                                                .found = kHasFuzzlets, .device = kDevice});

constexpr MenuEntry kMenu[] = {
    {.label = kHailVorgath, .then = cartel::Hail(kHailVorgath, kFirstHailReply, kDevice)},
    {.label = kHailStarbase, .then = {Sound(cartel::kAck), Offer(1, kHailStarbase), Show(28)}},
    {.label = kExitCampaign, .then = cartel::ExitCampaign(31, kImploder)},
    // The Imploder acts on the unit whose menu was used, once, from within
    // 25 (exclusive); a try from farther leaves it charged. Either way the
    // unit first offers "Hail Vorgath" and "Exit Campaign".
    {.label = kImploder, .once = true, .used = {Show(kImploderUsed)},
     .first = {Offer(1, kHailVorgath), Offer(2, kExitCampaign)},
     .when = Near(kThisUnit, 25),
     .then = {Destroy(), Show(kImploded), Sound(cartel::kAck)},
     .otherwise = {Offer(2, kImploder), Show(kOutOfRange), Sound(cartel::kRefused)}},
    kPlanet.Scan(),
    kPlanet.Beam(),
};

// The starbase counts as the goal whether it is destroyed or captured.
constexpr Reaction kReactions[] = {
    {.code = EV_DESTROYED, .teams = TeamsOf(kStarbaseTeam),
     .beats = {Show(kStarbaseDown, MSG_NOTICE), Show(kStarbaseDown2), Add(kKills, 1), Add(kBonus, cartel::kKillBonus),
               Set(kBaseDown), Sound(cartel::kStory)}},
    {.code = EV_CAPTURED, .teams = TeamsOf(kStarbaseTeam),
     .beats = {Show(kStarbaseDown, MSG_NOTICE), Add(kKills, 1), Add(kBonus, cartel::kKillBonus), Set(kBaseDown),
               Sound(cartel::kStory), Show(kStarbaseDown2)}},
};

// Every Vorgath ship carries two of item 7 in the group store.
constexpr cartel::EscortRow kEscorts{.hail = kHailVorgath, .device = kDevice, .stores = {Stock(7, 2)}};
constexpr Outfit kStart[] = {
    cartel::PlayerFleet({.name = 15, .slot1 = kHailVorgath, .slot2 = kDevice}),
    cartel::Escorts(kEscorts),
    {.team = kStarbaseTeam, .pairWith = kPlayer,
     .first = {Name(16), Order(ORDER_ATTACK), Offer(1, kHailStarbase), kDevice}},
    cartel::Planets(17, {Offer(1, kScanPlanet), Offer(2, kExitCampaign)}),
};
// The reinforcements (and any later unit) are armed like the escorts.
constexpr Outfit kLater[] = {cartel::Escorts({.hail = kHailVorgath, .device = kDevice, .stores = kEscorts.stores,
                                              .atStart = false})};

constexpr Playbook kPlaybook{
    .units = kUnits,
    .outfits = kStart,
    .later = kLater,
    .story = kStory,
    .menu = kMenu,
    .reactions = kReactions,
};

// The kills that make the starbase's fall a level 0, and, without it,
// those that make a level 2 or 3, by difficulty.
struct Thresholds {
    int best;      // starbase down: level 0 from here, else 1
    int minor;     // starbase standing: level 2 from here
    int defeat;    // level 3 from here, else 4
};
constexpr Thresholds kThresholds[] = {{6, 2, 1}, {8, 3, 1}, {10, 5, 3}};

constexpr cartel::Family kFamily{
    .head = cartel::kHead,
    .orbitEnter = 29,
    .orbitLeave = 30,
    .probe = 46,
    .firstOutcome = 47,
    .killText = kKillText,
    .captureText = kCaptureText,
    .relations = kRelations,
};

class PowerOfTheAncients : public cartel::CartelMission {
public:
    PowerOfTheAncients() : CartelMission(kText, kMap, kFamily, kPlaybook) {}

    int RateOutcome() override {
        AddEndMessage(Flag(kHasFuzzlets) ? kFuzzlets : kNoFuzzlets);
        // A difficulty the host never answers: the worst level.
        const int difficulty = Get(kDifficulty);
        if (difficulty < DIFFICULTY_EASY || difficulty > DIFFICULTY_HARD) return 4;
        const Thresholds& t = kThresholds[difficulty];
        const int kills = Get(kKills);
        if (Flag(kBaseDown)) {
            AddEndMessage(kStarbaseDown);
            return kills >= t.best ? 0 : 1;
        }
        if (kills >= t.minor) return 2;
        return kills >= t.defeat ? 3 : 4;
    }
};

}  // namespace

MissionHooks& TheMission() {
    static PowerOfTheAncients mission;
    return mission;
}
