// CorvaleCoda: When to Say When, the side mission that closes the cartel
// series. The player's own ships (the host's setup units) answer distress
// calls from the two planets of the Dazoze system, where two legendary
// officers wait to be beamed aboard, while enemy groups bought within a
// growing budget keep arriving for as long as the player stays. Both
// rescues are needed for a victory; kills decide between the better
// levels. Whatever happens, the next script is "CorvaleSkip.scr".
#include "Cartel.h"

namespace {

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<56>({
    {0, "When to Say When (Dorran - Last Update: March, 2000)"},
    {1, "CorvaleSkip.scr"},
    {2, "Welcome Captain!\n\n"
        "The relay station has picked up distress calls from the Dazoze system. "
        "Two of the most famous officers who ever served the cartel were stranded there when their transport "
        "went down, and the enemy has found them first. Take your ships into the system, scan for survivors "
        "and rescue them: you must come within 5k of a planet to beam anyone aboard. Enemy ships will keep "
        "arriving for as long as you stay, so fight as many of them as you can safely handle, then leave the "
        "area by the nearest border.\n\n"
        "Rewards: 25 prestige for every enemy ship destroyed and 50 for every capture, on top of the outcome:\n"
        "Astounding Victory, 150: both officers rescued and at least four enemy ships destroyed or captured.\n"
        "Victory, 80: both officers rescued and one to three enemy ships destroyed or captured.\n"
        "Minor Victory, 20: both officers rescued, no enemy ship destroyed.\n"
        "Defeat, 0: an officer left behind.\n"
        "Devastating Defeat, -5: a mess the cartel cannot afford.\n\n"
        "Many more missions wait for you at the Starlane Irregulars' site."},
    {3, "HELM: Captain, we have arrived in the Dazoze system. Sensors show two habitable planets within range, "
        "Dazoze I and Dazoze II.\nSCIENCE OFFICER: Captain, I am also reading an enemy vessel on an intercept course, closing on us fast!"},
    {4, " Zenthari "},
    {5, " Dorran "},
    {6, " Dazoze I "},
    {7, " Dazoze II "},
    {8, "Hail Enemy"},
    {9, "Self Destruct"},
    {10, "Hail Dazoze I"},
    {11, "Beam Her UP"},
    {12, "Hail Dazoze II"},
    {13, "Beam Him UP"},
    {14, "Hailing Enemy ship captain....\n \nNo Reponse, Sir!"},
    {15, "Hailing frequencies open, sir...the enemy ship appears to be ignoring us..."},
    {16, "[ENEMY_RACE] Ship:  You were foolish to come here, [PLAYER_RANK] [PLAYER_NAME].  Now prepare to die! "},
    {17, "[ENEMY_RACE] Ship:  You will not leave this system alive, [PLAYER_RANK] [PLAYER_NAME].  And the officers "
         "on those planets will spend the rest of their days in our work camps!"},
    {18, "Captain....one of these times that button is going to work.... \n "},
    {19, "Science Probe launched, sir...reading telemetry information now..."},
    {20, "We are entering into a standard orbit, sir! "},
    {21, "We are leaving orbit, sir! "},
    {22, "Initiating deep scan of this system now, [PLAYER_RANK] [PLAYER_NAME] "},
    {23, "Terminating deep scan of this system... "},
    {24, "Captain, Legendary Engineer Zenthari is on the planet and requests immediate transport.. \n"},
    {25, "\n Captian, Legendary Engineer Zenthari is aboard.  She has assumed Engineering duties aboard the ship.. \n"},
    {26, "Captain, Legendary Science Officer Dorran is on the planet and requests immediate transport.. \n"},
    {27, "\n Captian, Legendary Science Officer Dorran is aboard.  He has assumed the weapons console duties aboard "
         "the ship.. \n"},
    {28, "Captain, we are too far away to use the transporters....We need to get within 5k of the planet to beam him "
         "aboard. \n"},
    {29, "You managed to rescue Legendary Engineer Zenthari...she is extremely grateful for the ride home! \n"},
    {30, "You left Legendary Engineer Zenthari stranded on Dazoze I.  Search and rescue means you actually rescue "
         "someone, captain.  Do better next time! \n"},
    {31, "You managed to rescue Legendary Science Officer Dorran...he appreciates being pulled off that rock before "
         "the enemy got to him! \n"},
    {32, "You left Legendary Science Officer Dorran stranded on Dazoze II.  Search and rescue means you actually "
         "rescue someone, captain.  Try again! \n"},
    {33, " \nCongratulations - You CAPTURED them!  (50 BPV BONUS!) \n"},
    {34, " \n Captain!  Our sensors have picked up another enemy ship entering the system! \n"},
    {35, "\n We got him, Captian!  25 more points! \n"},
    {36, "Astounding Victory!\n\nBoth officers are safe, and the enemy paid dearly for every minute you stayed.\n"
         "Objectives met: rescue made, elimination of enemy ships."},
    {37, "Victory!\n\nThe crewmen were rescued, and that was the heart of the mission.  Killing enemies was only a "
         "secondary objective: a few more kills would have made it perfect, but the people you came for are "
         "home."},
    {38, "Minor Victory\n\nThe men were rescued, which is what counts most, but not a single enemy ship was "
         "destroyed.  Next time, show them that the cartel has teeth."},
    {39, "Defeat \n \nYou managed to take more than you dished out.  Better luck next time! "},
    {40, "Devastating Defeat!\n\nThe cartel cannot afford messes like this one.  Whatever happened out there ended "
         "in a shambles: go back and do it right."},
    {41, "SCIENCE OFFICER: Captain, I am picking up distress calls from both planets in this system!"},
    {42, "SCIENCE OFFICER: Captain, I am picking up a distress call from Dazoze I in this system!"},
    {43, "SCIENCE OFFICER: Captain, I am picking up a distress call from Dazoze II in this system!"},
    {44, "SCIENCE OFFICER: Captain, No more distress calls from this system! We got everyone!"},
    {45, "[ENEMY_RACE] SHIP: Leave NOW [PLAYER_RANK] [PLAYER_NAME] and we will spare your lives!"},
    {46, "SCIENCE OFFICER: Captain, the enemy ships are calling for massive reinforcements!  We will be badly "
         "outnumbered if we stay here too long."},
    {47, "[ENEMY_RACE] SHIP: To all craft...they are heading for the planets...intercept and destroy them! "},
    {48, "[ENEMY_RACE] SHIP: How about lowering your shields a sec [PLAYER_RANK] [PLAYER_NAME] ...I've got something "
         "for ya!"},
    {49, "[ENEMY_RACE] SHIP: Is it getting crowded enough for you in here yet,  [PLAYER_RANK] [PLAYER_NAME]??? "},
    {50, "[ENEMY_RACE] SHIP: Eventually we WILL wear you down and destroy you! "},
    {51, "[ENEMY_RACE] SHIP: There are plenty more ships where we came from...."},
    {52, "[ENEMY_RACE] SHIP: Dorran say's we talk to much!  What do you think?"},
    {53, "Dorran here: if you liked the cartel series, the Starlane Irregulars have many more missions waiting for "
         "you."},
    {54, "Find more campaigns at the Starlane Irregulars' and the Deep Void Society's sites."},
    {55, "Join the Deep Void Society: mission makers and players sharing new battles every month."},
})};

// The texts the tables name.
constexpr int kBriefing = 2, kStartText = 3, kZenthariName = 4, kDorranName = 5, kDazoze1Name = 6, kDazoze2Name = 7;
constexpr int kHailEnemy = 8, kSelfDestruct = 9, kHailDazoze1 = 10, kBeamHer = 11, kHailDazoze2 = 12, kBeamHim = 13;
constexpr int kFirstHailReply = 14, kJoke = 18, kProbe = 19, kOrbitEnter = 20, kOrbitLeave = 21;
constexpr int kScanOnText = 22, kScanOffText = 23;
constexpr int kDazoze1Reply = 24, kZenthariAboard = 25, kDazoze2Reply = 26, kDorranAboard = 27, kTooFar = 28;
constexpr int kZenthariRescued = 29, kZenthariLeft = 30, kDorranRescued = 31, kDorranLeft = 32;
constexpr int kCaptureText = 33, kAnotherEnemy = 34, kKillText = 35, kFirstOutcome = 36;
constexpr int kDistressBoth = 41, kDistressDazoze1 = 42, kDistressDazoze2 = 43, kNoMoreCalls = 44;
constexpr int kPromo = 53, kPromo2 = 54, kPromo3 = 55;

// Sounds of its own.
constexpr int kPlanetHail = cartel::kScanned;  // Dazoze I's hail
constexpr int kDistressHail = 120;             // Dazoze II's hail

// ---- State -------------------------------------------------------------------
// The mission's own slots, beside the shared kills, bonus, captured flag
// and scan flag.
enum : int {
    kZenthariAboardFlag = kMissionSlots,  // rescued from Dazoze I
    kDorranAboardFlag,                    // rescued from Dazoze II
    kBudgetRise,  // what the kills have added to the enemies' budget: 0 up to 60
};

// ---- Units ---------------------------------------------------------------------
// The player's ships are the host's setup units, on markers 1 to 3. Every
// CreateUnits call, whatever its wave, buys one enemy group on team 6
// while that team has 13 or fewer active units: its size, budget and
// marker by the difficulty and, at difficulties 1 and 2, a draw of one in
// three. The budget B is 75 plus what the kills added (up to 135); the
// preset is the player's team's highest host id, except 7 at difficulty 2
// with the draw 2. Wave 0 also brings the two planets.
constexpr int kEnemyTeam = cartel::kEnemyTeam;
constexpr int kDazoze1 = cartel::kPlanetTeam;
constexpr int kDazoze2 = 8;

constexpr int kStartBudget = 75;  // B at load
constexpr int kTopBudget = 135;   // B grows by 5 a kill while below this
constexpr int kBudgetStep = 5;
constexpr int kMostActive = 13;   // team 6 buys no group beyond this many active units

constexpr Purchase Group(int count, int extraBudget, int preset = kPlayersHighestId) {
    return {.count = count, .budget = kStartBudget + extraBudget, .preset = preset, .budgetFrom = kBudgetRise,
            .activeAtMost = kMostActive};
}
constexpr Purchase kOne = Group(1, 0);
constexpr Purchase kOneRich = Group(1, 50);
constexpr Purchase kPair = Group(2, 0);
constexpr Purchase kOneBetter = Group(1, 25);
constexpr Purchase kPairBetter = Group(2, 25);
constexpr Purchase kOneRichest = Group(1, 65, 7);

constexpr UnitRow EnemyGroup(int marker, int difficulties, const Purchase& group, Drawn draw = {}) {
    return {.team = kEnemyTeam, .marker = marker, .wave = kEveryWave, .difficulties = difficulties, .group = &group,
            .draw = draw};
}
constexpr UnitRow kUnits[] = {
    EnemyGroup(15, OnDifficulty(0), kOne),
    EnemyGroup(15, OnDifficulty(1, 2), kOneRich, OnDraw(0, 3)),
    EnemyGroup(19, OnDifficulty(1), kPair, OnDraw(1, 3)),
    EnemyGroup(18, OnDifficulty(1), kOneBetter, OnDraw(2, 3)),
    EnemyGroup(18, OnDifficulty(2), kPairBetter, OnDraw(1, 3)),
    EnemyGroup(19, OnDifficulty(2), kOneRichest, OnDraw(2, 3)),
    {kDazoze1, "PL1", 4},
    {kDazoze2, "PL3", 5},
};

// Hostile between the planets and the ships, without the fighting sides'
// second value.
constexpr Stance kWary{6, 0};
constexpr Relation kRelations[] = {
    {kPlayer, kEnemyTeam, kHostile}, {kDazoze1, kPlayer, kWary}, {kDazoze2, kPlayer, kWary},
    {kDazoze1, kEnemyTeam, kWary},   {kDazoze2, kEnemyTeam, kWary},
};

// ---- Map -----------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 19, 25}, {'g', 20, 21},  // 1 to 3 and 6: the player's setup units
    {'H', 21, 25}, {'h', 19, 21},
    {'I', 23, 25}, {'i', 21, 21},
    {'L', 25, 25}, {'l', 23, 21},
    {'J', 7, 19},  {'j', 22, 21},  // 4: Dazoze I
    {'K', 28, 13}, {'k', 18, 21},  // 5: Dazoze II
    {'U', 18, 15}, {'u', 21, 19},  // 15 to 20: the enemy groups
    {'V', 20, 15}, {'v', 22, 19},
    {'W', 16, 15}, {'w', 20, 19},
    {'X', 22, 15}, {'x', 23, 19},
    {'Y', 14, 15}, {'y', 19, 19},
    {'Z', 24, 15},
    // A second 'w' that no lookup reaches (marker 17's is the first).
    {'w', 24, 19},
    // Terrain, and a blank between 'H' and 'I' that stands like any cell.
    {'E', 20, 26},
    {'*', 13, 12}, {'*', 17, 19}, {'*', 26, 19}, {'*', 32, 19}, {'*', 11, 22}, {'*', 28, 28},
    {'A', 13, 13}, {'a', 14, 13}, {'A', 17, 18}, {'a', 18, 18}, {'A', 26, 18}, {'a', 27, 18},
    {',', 15, 15},
    {'7', 28, 37},
    {' ', 22, 25},
};
const MissionMap kMap{MapLayout{
    "Campaign Mission Maps",
    MapGrid{"Open Space", {.columns = 40, .rows = 40, .rulerTail = ""}, kMapCells},
}};

// ---- Tables --------------------------------------------------------------------
using namespace beats;

// A kill: the text, the count, the budget raised while below 135, another
// enemy group announced and bought, the alarm, the bonus. A capture: the
// flag, the count, the bonus, the text.
constexpr Reaction kTally[] = {
    {.code = EV_DESTROYED, .teams = TeamsOf(kEnemyTeam),
     .beats = {Show(kKillText), Add(kKills, 1), If(Below(kBudgetRise, kTopBudget - kStartBudget)),
               Add(kBudgetRise, kBudgetStep), EndIf(), Show(kAnotherEnemy), Wave(1), Sound(cartel::kAlarm),
               Add(kBonus, cartel::kKillBonus)}},
    {.code = EV_CAPTURED, .teams = TeamsOf(kEnemyTeam),
     .beats = {Set(kCaptured), Add(kKills, 1), Add(kBonus, 50), Show(kCaptureText)}},
};

constexpr Reaction kReactions[] = {
    DeepScan{.onText = kScanOnText, .offText = kScanOffText}.React(),
};

// The story on timer 13, every step 30 seconds, round all fifteen steps:
// the distress calls that are left, taunts, promotional lines, and a new
// enemy group at steps 2, 5, 8, 11 and 14.
constexpr int kStep = 30;
constexpr Beats kReinforce = {Show(kAnotherEnemy), Sound(cartel::kAlarm), Wave(1), Timer(kStep)};
constexpr Beats kStory[] = {
    {If(AllSet(kZenthariAboardFlag, kDorranAboardFlag)), Show(kNoMoreCalls), Else(),
     If(IsSet(kZenthariAboardFlag)), Show(kDistressDazoze2), Else(),
     If(IsSet(kDorranAboardFlag)), Show(kDistressDazoze1), Else(), Show(kDistressBoth), EndIf(), EndIf(), EndIf(),
     Timer(kStep), Sound(cartel::kStory)},
    {Show(kPromo, MSG_NOTICE), Show(45), Sound(cartel::kStory), Timer(kStep)},
    {Show(kAnotherEnemy), Wave(1), Sound(cartel::kAlarm), Timer(kStep)},
    {Show(46), Timer(kStep)},
    {Show(kPromo2, MSG_NOTICE), Show(47), Timer(kStep), Sound(cartel::kStory)},
    kReinforce,
    {Show(48), Sound(cartel::kStory), Timer(kStep)},
    {Show(kPromo, MSG_NOTICE), Show(49), Sound(cartel::kStory), Timer(kStep)},
    kReinforce,
    {Show(50), Sound(cartel::kStory), Timer(kStep)},
    {Show(kPromo3, MSG_NOTICE), Show(51), Sound(cartel::kStory), Timer(kStep)},
    kReinforce,
    {Show(kPromo2, MSG_NOTICE), Show(52), Sound(cartel::kStory), Timer(kStep)},
    {Show(kPromo), Sound(cartel::kStory), Timer(kStep)},
    Beats(kReinforce).Then(GoTo(0)),
};

// A planet's transporter: from within 5 of the planet (the first unit of
// its team) the officer comes aboard, takes an officer slot of the
// player's first ship at level 5, and is an end text at once; from farther
// the too-far text, and the item is offered again on the planet.
struct Rescue {
    int planet;
    int label;
    int aboard;    // the text when beamed up
    int slot;      // the officer slot taken
    int name;
    int rescued;   // the end text
    int flag;

    constexpr MenuEntry Entry() const {
        return {.label = label,
                .when = Within(planet, 5),
                .then = {Show(aboard), Sound(cartel::kBeamed), OnFirstOf(kPlayer), Appoint(slot, name, cartel::kOfficerLevel),
                         AddEnd(rescued), Set(flag)},
                .otherwise = {Show(kTooFar), Sound(cartel::kRefused), OnFirstOf(planet), Offer(2, label)}};
    }
};

constexpr MenuEntry kMenu[] = {
    {.label = kHailEnemy, .then = {Sound(cartel::kAck), Offer(1, kHailEnemy), Draw(4), ShowDrawn(kFirstHailReply)}},
    {.label = kSelfDestruct, .then = {Show(kJoke), Sound(cartel::kLeaving), Sound(cartel::kLeaving2)}},
    {.label = kHailDazoze1, .then = {Show(kDazoze1Reply), Sound(kPlanetHail)}},
    Rescue{.planet = kDazoze1, .label = kBeamHer, .aboard = kZenthariAboard, .slot = 1, .name = kZenthariName,
           .rescued = kZenthariRescued, .flag = kZenthariAboardFlag}
        .Entry(),
    {.label = kHailDazoze2, .then = {Show(kDazoze2Reply), Sound(kDistressHail)}},
    Rescue{.planet = kDazoze2, .label = kBeamHim, .aboard = kDorranAboard, .slot = 2, .name = kDorranName,
           .rescued = kDorranRescued, .flag = kDorranAboardFlag}
        .Entry(),
};

// The player takes command of the first ship; each of the player's ships,
// paired with the team-6 unit at its list position, gets level 10, the
// attack order, the two items and the orbit events. The planets aim at the
// player's ship at their position, offer their hail and transporter, and
// take their names; the enemies aim at the player's ships and offer the
// player's two items. Later enemies, whenever one joins, are set up again,
// all of them.
constexpr Outfit EnemyOutfit() {
    return {.team = kEnemyTeam, .pairWith = kPlayer,
            .each = {Order(ORDER_ATTACK), Offer(1, kHailEnemy), Offer(2, kSelfDestruct)}};
}
constexpr Outfit PlanetOutfit(int team, int hail, int beam, int name) {
    return {.team = team, .pairWith = kPlayer, .each = {Order(ORDER_ATTACK), Offer(1, hail), Offer(2, beam), Name(name)}};
}
constexpr Outfit kStart[] = {
    {.team = kPlayer, .pairWith = kEnemyTeam, .first = {Command()},
     .each = {Level(10), Order(ORDER_ATTACK), Offer(1, kHailEnemy), Offer(2, kSelfDestruct), Watch(EV_ORBIT_ENTER),
              Watch(EV_ORBIT_LEAVE)}},
    PlanetOutfit(kDazoze1, kHailDazoze1, kBeamHer, kDazoze1Name),
    PlanetOutfit(kDazoze2, kHailDazoze2, kBeamHim, kDazoze2Name),
    EnemyOutfit(),
};
constexpr Outfit kLater[] = {EnemyOutfit()};

constexpr Playbook kPlaybook{
    .units = kUnits,
    .outfits = kStart,
    .later = kLater,
    .story = kStory,
    .menu = kMenu,
    .tally = kTally,
    .reactions = kReactions,
};

// The family's part: its head (no difficulty texts, no crew of five: only
// the briefing and the start message are read), the orbit and probe
// messages with the probe as a short message, the outcome texts, the
// capture text after the level's, the relations, and timer 13 after 15
// seconds.
constexpr cartel::Family kFamily{
    .head = {.briefing = kBriefing, .start = kStartText, .firstOfficer = kZenthariName, .difficulty = -1},
    .orbitEnter = kOrbitEnter,
    .orbitLeave = kOrbitLeave,
    .probe = kProbe,
    .firstOutcome = kFirstOutcome,
    .captureText = kCaptureText,
    .relations = kRelations,
    .probeKind = MSG_SHORT,
    .firstStoryTimer = 15,
};

// ---- Hooks -----------------------------------------------------------------------
// The campaign's settings, but offset 116 holds 0.
constexpr SettingsRow kSettings{0, 767, 127, 127, 7, 0, 32767, 0, 9999, 32767, 1};
// Both rescued: four kills or more make level 0, one to three level 1,
// none level 2.
constexpr CountLevel kRescuedLevels[] = {{4, kNoLimit, 0}, {1, 3, 1}};
constexpr Chain kNext{.won = 1};  // "CorvaleSkip.scr", whatever happened

class WhenToSayWhen : public cartel::CartelMission {
public:
    WhenToSayWhen() : CartelMission(kText, kMap, kFamily, kPlaybook) {}

    void FillSettings(MissionSettings& settings) override { kSettings.Fill(settings, TitleCStr()); }

    // The races before the family's setup, which creates the teams with
    // its relations: the player's team and both planets of the player's
    // race, team 6 of the race the setup picked from its second list.
    int SetupBattle(MissionSetup& setup) override {
        battle.SetTeamRace(playerTeam, setup.playerRace);
        battle.SetTeamRace(kEnemyTeam, setup.pick2);
        battle.SetTeamRace(kDazoze1, setup.playerRace);
        battle.SetTeamRace(kDazoze2, setup.playerRace);
        return CartelMission::SetupBattle(setup);
    }

    // The player flies the ships of the host's setup.
    bool AcceptSetupUnit(SetupUnit& /*unit*/) override { return true; }

    // Both officers aboard: both end texts, and the kills decide. Anyone
    // left behind: a defeat, with the texts of those left.
    int RateOutcome() override {
        if (Flag(kZenthariAboardFlag) && Flag(kDorranAboardFlag)) {
            AddEndMessage(kZenthariRescued);
            AddEndMessage(kDorranRescued);
            return LevelOf(Get(kKills), kRescuedLevels, 2);
        }
        if (!Flag(kDorranAboardFlag)) AddEndMessage(kDorranLeft);
        if (!Flag(kZenthariAboardFlag)) AddEndMessage(kZenthariLeft);
        return 3;
    }

    int OnFinish(int /*code*/) override {
        kNext.Name(battle);
        return 0;
    }
};

}  // namespace

MissionHooks& TheMission() {
    static WhenToSayWhen mission;
    return mission;
}
