// Dreadline: Nightveil. Cloaked Selvaran gloomjets attack a line of seven
// Dudadiveva outposts along the neutral zone, and the player's ships must
// defend them while the Selvaran strength grows: waves come with the
// story's timer and with the Selvaran losses, more of them the higher the
// difficulty. The outcome weighs the Selvarans destroyed or captured
// against the outposts lost. Whatever happens, the next script is
// "Farpath.scr".
#include "Story.h"

namespace {

using namespace story;

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<48>({
    {0, "Nightveil (Dorran)"},
    {1, "Farpath.scr"},
    {2, "Two hundred years ago the Dudadiveva met the Selvaran empire for the first time, and the meeting was a "
        "battle. Nobody remembers any more who fired first; everybody remembers that the war which followed "
        "nearly bled both peoples dry. When it ended, a neutral zone was drawn between the two empires, and the "
        "Dudadiveva built a line of outposts along their side of it, to listen and to warn.\n\n"
        "The Selvarans never accepted that line. To them the outposts are a fence, built to keep them in.\n\n"
        "Tonight the outposts are calling for help. Something is hitting them with plasma weapons out of empty "
        "space, and the only ships close enough to answer are yours. Save the outposts: every one of them that "
        "falls is a hole in the fence, and the Selvarans will pour through it."},
    {3, kPatrolLog},
    {4, "Hail Outpost"},
    {5, kSelvaranHail},
    {6, kSelfDestructLabel},
    {7, kOfficerNames[0]},
    {8, kOfficerNames[1]},
    {9, kOfficerNames[2]},
    {10, kRescueMessage},
    {11, kBonusAddendum},
    {12, kMissedAddendum},
    {13, "Gloomjet Decloaking..."},
    {14, "OUTPOST:  THIS IS AN EMERGENCY!  We have been hit with a PLASMA weapon and need immediate assistance... "
         "PLEASE HELP US!!!"},
    {15, "Hailing the Outpost, Captain.  They are reporting heavy damage and are requesting our assistance... "},
    {16, "Hailing the Outpost, Captain.  The Outpost commander claims cloaked gloomjets are attacking the "
         "outposts, sir!..."},
    {17, "Outpost:  We are under heavy attack!  Can you assist us?"},
    {18, "Outpost:  ...very powerful plasma weapon....new shields holding....barely....need immediate "
         "assistance....anyone out there?"},
    {19, "Hailing the Selvaran ship, Captain.  They are refusing to back down, and say they will destroy us if we "
         "get in their way..."},
    {20, "Selvaran Ship:  Do not interfere.  These outposts violate Selvaran space, and every one of them will be "
         "destroyed.  Stay clear of this, Dudadiveva, or share their fate."},
    {21, "Selvaran Ship:  We will destroy the Outposts and then we will destroy you!"},
    {22, "Selvaran Ship:  We are strong.  You are weak.  Now see our revenge as the mighty Selvaran war machine is "
         "unleashed up you!"},
    {23, kSelfDestructText},
    {24, kOrbitEnterText},
    {25, kOrbitLeaveText},
    {26, kProbeText},
    {27, kSelvaranDestroyed},
    {28, "Captain, an Outpost has been destroyed! "},
    {29, "Captain, several more gloomjets cloaking...we have no idea where they went..."},
    {30, "Captain, a Gloomjet is Decloaking!  It is locking onto one of our outposts..."},
    {31, "Astounding Victory!\n\nThe gloomjets came out of the dark in numbers nobody had thought possible, and "
         "they went home in pieces, if they went home at all.  The outpost line still stands.  The Selvarans "
         "have learned tonight that they cannot defeat the Dudadiveva, and it will be a long time before they "
         "dare to threaten us again.  Well done, captain."},
    {32, "Victory!\n\nThe invaders were dealt with, and the Selvarans will think twice before they test the "
         "neutral zone again.  But the price was high: too many good people died on those outposts tonight, and their "
         "families will ask why."},
    {33, kDraw},
    {34, "Defeat! \n\nThe outposts are gone and the Selvarans are still here.  They can claim this system now, "
         "and draw a new neutral zone wherever they please."},
    {35, kDevastating},
    {36, "You chickened out!:\n\nSeven outposts called for help, and you answered by turning tail.  The "
         "gloomjets took them apart one by one while their crews watched your engines fade from their screens.  "
         "Nobody on the border will ever count on you again."},
    {37, kSelvaranCaptured},
    {38, "SELVARAN SHIP: 200 years of anger and frustration will fuel the fire of war today!"},
    {39, "Selvaran Ship:  All ships, destroy all the Dudadiveva outposts!  Let not one of them remain.  We shall "
         "be fenced in no more!"},
    {40, "SELVARAN:  Death to the Dudadiveva pigs!"},
    {41, kPlasmaTorpedo},
    {42, "SELVARAN:  So, the weak Dudadiveva is attempting to reinforce it's outposts.  Very well, we will destroy "
         "you too!"},
    {43, "SCIENCE OFFICER:  Captain!  MULTIPLE gloomjets decloaking all around us!  I estimate between 8 and 10 "
         "now..."},
    {44, "COMMUNICATIONS:  Captain, we intercepted a transmission to the whole Selvaran fleet.  It says that the "
         "goddess Sorvenne is watching this battle, and that she will vent her wrath on every officer who fails "
         "her today.  They sound more afraid of her than of us, sir."},
    {45, "SELVARAN:  Attack!  Attack!  Attack!  Kill the Humans!  Kill the Outposts!  Destroy them all!!!..."},
    {46, "SELVARAN:  Patience my brethren...  The Dudadiveva cannot hold forever.  Give them no rest: fight on, "
         "and fight to the bitter end!"},
    {47, kPromo},
})};

// The texts the tables name, past the family's.
constexpr int kOutpostHail = kFirstHail;  // "Hail Outpost"
constexpr int kOutpostHit = 14;
constexpr int kKillText = 27;
constexpr int kOutpostLostText = 28;
constexpr int kFirstOutcome = 31;  // levels 0 to 4: 31 to 35
constexpr int kDisengagedText = 36;
constexpr int kCaptureText = 37;
constexpr int kFirstStep = 38;  // timer step n shows text 38 + n
constexpr int kWaveText = 43;

// The mission's sounds.
constexpr int kWaveSound = 301;      // every CreateUnits call, and each wave's announcement
constexpr int kOutpostsUp = 1553;    // between the outposts and the first gloomjet
constexpr int kDecloaking = 1723;    // a wave announced
constexpr int kFirstTaunt = 1404;    // the story's first step
constexpr int kSelvaranLost = 1597;
constexpr int kCaptureSound = 1521;
constexpr int kOutpostHitSound = 201;

// ---- State -------------------------------------------------------------------
// Beside the shared kills (Selvaran units destroyed), bonus, captured and
// disengaged flags and the difficulty last read.
enum : int {
    kCaptures = kMissionSlots,  // Selvaran units captured
    kOutpostsLost,
    kRated,  // the captures and the difficulty's handicap are in the kill count
};

// ---- Units -------------------------------------------------------------------
// The player's ships are the host's setup units, markers 1 to 3. The
// outposts are team 7, the gloomjets team 6; the classes do not depend on
// the difficulty, which decides only whether the setup's units come at
// all and how many kill waves follow.
constexpr int kSetup = 0;
constexpr int kStoryWave = 1;   // the story's sixth step
constexpr int kFourthKill = 2;  // and, at difficulty 2, the twelfth
constexpr int kEighthKill = 3;
constexpr int kScout = 8;       // the story's first step

constexpr UnitRow Outpost(int marker) {
    return {.team = kSecondTeam, .classCode = "N-ABPh", .marker = marker, .difficulties = kKnownDifficulties};
}
constexpr UnitRow Gloomjet(int marker, int wave, int difficulties = kAnyDifficulty) {
    return {.team = kEnemyTeam, .classCode = "R-WB+", .marker = marker, .wave = wave, .difficulties = difficulties};
}

// The seven outposts, markers 20 down to 14.
constexpr UnitRow kOutposts[] = {Outpost(20), Outpost(19), Outpost(18), Outpost(17),
                                 Outpost(16), Outpost(15), Outpost(14)};
// The gloomjets of every wave, in creation order.
constexpr UnitRow kGloomjets[] = {
    Gloomjet(4, kSetup, kKnownDifficulties),
    Gloomjet(13, kScout),
    Gloomjet(5, kStoryWave), Gloomjet(6, kStoryWave), Gloomjet(7, kStoryWave), Gloomjet(8, kStoryWave),
    Gloomjet(9, kStoryWave), Gloomjet(10, kStoryWave), Gloomjet(11, kStoryWave),
    Gloomjet(4, kFourthKill), Gloomjet(5, kFourthKill), Gloomjet(6, kFourthKill), Gloomjet(7, kFourthKill),
    Gloomjet(8, kEighthKill), Gloomjet(9, kEighthKill), Gloomjet(10, kEighthKill), Gloomjet(11, kEighthKill),
};

// The Selvarans at war with everyone; the outposts and the player allies.
constexpr Relation kRelations[] = {
    {kPlayer, kEnemyTeam, kHostile},     {kPlayer, kSecondTeam, kAllied},  {kSecondTeam, kPlayer, kAllied},
    {kSecondTeam, kEnemyTeam, kHostile}, {kEnemyTeam, kPlayer, kHostile}, {kEnemyTeam, kSecondTeam, kHostile},
};

// ---- Map ---------------------------------------------------------------------
constexpr MapCell kMapCells[] = {
    // Unit markers: the unit's cell, then its second cell.
    {'G', 23, 27}, {'H', 24, 27}, {'I', 25, 27}, {'g', 19, 18}, {'h', 18, 18}, {'i', 20, 18},  // 1-3: the player's
    {'J', 17, 17}, {'j', 21, 19},  // 4: the first gloomjet, and the fourth kill's wave
    {'K', 4, 28},  {'k', 5, 28},   // 5 to 11: the story's wave and the kills'
    {'L', 10, 27}, {'l', 11, 27},
    {'M', 17, 26}, {'m', 18, 26},
    {'N', 29, 21}, {'n', 30, 21},
    {'O', 29, 17}, {'o', 30, 17},
    {'P', 26, 14}, {'p', 27, 14},
    {'Q', 27, 24}, {'q', 28, 24},
    {'S', 8, 12},  {'s', 23, 21},  // 13: the scout of the story's first step
    // 14 to 20: the outposts, without second cells.
    {'T', 25, 25}, {'U', 29, 14}, {'V', 29, 19}, {'W', 29, 23}, {'X', 18, 27}, {'Y', 11, 28}, {'Z', 5, 29},
    // Terrain.
    {'2', 17, 11}, {'1', 4, 15}, {'a', 30, 13}, {'a', 2, 29},
    {'A', 27, 16}, {'A', 26, 21}, {'A', 23, 23}, {'A', 7, 27}, {'A', 14, 27},
    {'*', 27, 11}, {'*', 30, 11}, {'*', 29, 12}, {'*', 28, 14}, {'*', 30, 14}, {'*', 28, 15}, {'*', 27, 17},
    {'*', 25, 18}, {'*', 27, 18}, {'*', 24, 19}, {'*', 30, 19}, {'*', 29, 20}, {'*', 31, 20}, {'*', 28, 22},
    {'*', 25, 23}, {'*', 30, 23}, {'*', 20, 24}, {'*', 21, 24}, {'*', 13, 25}, {'*', 15, 25}, {'*', 18, 25},
    {'*', 21, 25}, {'*', 26, 25}, {'*', 8, 26},  {'*', 10, 26}, {'*', 3, 27},  {'*', 4, 27},  {'*', 19, 27},
    {'*', 8, 28},  {'*', 12, 28}, {'*', 15, 28}, {'*', 6, 29},
};
const MissionMap kMap{MapLayout{
    "Shadow Accord map",
    MapGrid{"Shadow Accord map", {.columns = 31, .rows = 30, .rulerTail = "  "}, kMapCells},
}};

// ---- Tables --------------------------------------------------------------------
using namespace beats;

// Each wave but the setup's and the scout is announced after its units.
constexpr Beats kAnnounce = {Show(kWaveText), Sound(kWaveSound), Sound(kDecloaking)};

// The kills that bring waves, each at an exact count: the fourth at any
// difficulty the host answers from 0 up, the eighth from difficulty 1 up,
// the twelfth at difficulty 2 alone (the fourth kill's wave again).
constexpr KillWave kKillWaves[] = {
    {.due = Equals(kKills, 4), .also = AtLeast(kDifficulty, DIFFICULTY_EASY), .wave = kFourthKill, .repeat = true},
    {.due = Equals(kKills, 8), .also = AtLeast(kDifficulty, DIFFICULTY_AVERAGE), .wave = kEighthKill, .repeat = true},
    {.due = Equals(kKills, 12), .also = Equals(kDifficulty, DIFFICULTY_HARD), .wave = kFourthKill, .repeat = true},
};

// A gloomjet destroyed: its text, the count, the wave it brings, the sound,
// the bonus. An outpost destroyed: the notice and the loss. A gloomjet
// captured: the flag, the count, the bonus, the text and its sound; no
// wave.
constexpr Reaction kTally[] = {
    {.code = EV_DESTROYED, .teams = TeamsOf(kEnemyTeam),
     .beats = {Show(kKillText), Add(kKills, 1), Waves(), Sound(kSelvaranLost), Add(kBonus, 25)}},
    {.code = EV_DESTROYED, .teams = TeamsOf(kSecondTeam),
     .beats = {Show(kOutpostLostText, MSG_NOTICE), Add(kOutpostsLost, 1)}},
    {.code = EV_CAPTURED, .teams = TeamsOf(kEnemyTeam),
     .beats = {Set(kCaptured), Add(kCaptures, 1), Add(kBonus, 25), Show(kCaptureText), Sound(kCaptureSound)}},
};

// A hit on a unit that now belongs to the outposts: the alarm, and the
// hit watched again, so that every hit is reported.
constexpr Reaction kReactions[] = {
    {.code = EV_HIT, .teams = TeamsOf(kSecondTeam), .currentTeam = true,
     .beats = {Sound(kOutpostHitSound), Show(kOutpostHit, MSG_ALARM), Watch(EV_HIT)}},
};

// The story on timer 13, 20 seconds after the start and then every 24:
// the scout with the first taunt, the taunts, the story's wave at the
// sixth step, and from then on steps 6 to 9 round and round.
constexpr Beats kStory[] = {
    {Show(kFirstStep, MSG_NOTICE), Sound(kFirstTaunt), Wave(kScout), Timer(kStoryTimer)},
    {Show(kFirstStep + 1, MSG_NOTICE), Timer(kStoryTimer)},
    {Show(kFirstStep + 2, MSG_NOTICE), Timer(kStoryTimer)},
    {Show(kFirstStep + 3, MSG_NOTICE), Timer(kStoryTimer)},
    {Show(kFirstStep + 4, MSG_NOTICE), Timer(kStoryTimer)},
    {Show(kWaveText), Sound(kWaveSound), Wave(kStoryWave), Timer(kStoryTimer)},
    {Show(kFirstStep + 6, MSG_NOTICE), Timer(kStoryTimer)},
    {Show(kFirstStep + 7, MSG_NOTICE), Timer(kStoryTimer)},
    {Show(kFirstStep + 8, MSG_NOTICE), Timer(kStoryTimer)},
    {Show(kFirstStep + 9, MSG_NOTICE), Timer(kStoryTimer), GoTo(6)},
};

// Every unit that joins later sets the sides up again, all of them: each
// gloomjet at the outpost at its list position (order 3) at level 5, each
// outpost at the gloomjet at its position; both with their menu entries.
constexpr Outfit kLater[] = {
    {.team = kEnemyTeam, .pairWith = kSecondTeam,
     .each = {Order(ORDER_3), Level(5), Offer(1, kSecondHail), Offer(2, kSelfDestruct)}},
    {.team = kSecondTeam, .pairWith = kEnemyTeam, .each = {Order(ORDER_3), Offer(1, kOutpostHail), Offer(2, kSelfDestruct)}},
};

constexpr Playbook kPlaybook{
    .later = kLater,
    .story = kStory,
    .tally = kTally,
    .reactions = kReactions,
    .waves = kKillWaves,
};

// The family's part: the replies, self-destruct, orbit and probe texts at
// their places; each of the player's ships aimed at the gloomjet at its
// position, each gloomjet at the outpost at its position and each outpost
// at the gloomjet, the outposts watching their hits; the start message
// and timer 13 after 20 seconds.
constexpr Family kFamily{
    .texts = {.firstHailReply = 15, .secondHailReply = 19, .selfDestructText = 23, .orbitEnter = 24,
              .orbitLeave = 25, .probe = 26},
    .settings = {0, 767, 1, 127, 7, 0, 32767, 0, 9999, 4, 1},
    .relations = kRelations,
    .pairing = {.player = kEnemyTeam, .enemy = kSecondTeam, .second = kEnemyTeam},
    .secondOutfit = {Watch(EV_HIT)},
};

// ---- Rules -------------------------------------------------------------------
// The Selvaran losses as the rating counts them: the kills, a handicap at
// the easier difficulties (12 at 0, 4 at 1), and the captures.
constexpr int kHandicap[] = {12, 4, 0};

// A row of the rating: a total from totalAtLeast with lostAtLeast to
// lostAtMost outposts lost earns `level`, whose outcome text is the end
// message.
struct Standing {
    int totalAtLeast;
    int lostAtLeast;
    int lostAtMost;
    int level;
};
// The line held with few losses; held at a price; lost, with the
// Selvarans made to pay for it, or not even that.
constexpr Standing kStandings[] = {
    {20, 0, 2, 0},
    {20, 0, 6, 1},
    {7, 7, kNoLimit, 2},
    {4, 7, kNoLimit, 3},
};

// ---- Hooks -----------------------------------------------------------------------
class OutpostLine : public StoryMission {
public:
    OutpostLine() : StoryMission(kText, kMap, kFamily) { Declare(kPlaybook); }

    // Every call sounds the decloaking and reads the difficulty first.
    // The setup brings, at a difficulty of 0 to 2, the outposts and the
    // first gloomjet with a sound between them; the waves of the story and
    // of the kills are announced after their units.
    void CreateUnits(int wave) override {
        battle.PlaySound(kWaveSound);
        const int difficulty = ReadDifficulty();
        CreateRows(*this, kOutposts, wave, difficulty);
        if (wave == kSetup && difficulty >= DIFFICULTY_EASY && difficulty <= DIFFICULTY_HARD)
            battle.PlaySound(kOutpostsUp);
        CreateRows(*this, kGloomjets, wave, difficulty);
        if (wave == kStoryWave || wave == kFourthKill || wave == kEighthKill) Play(kAnnounce);
    }

    // The handicap and the captures join the kill count, once: a battle
    // that is rated again (a player-side result after the opponent's)
    // rates the same total, with the kills made since.
    int RateOutcome() override {
        if (!Flag(kRated)) {
            const int difficulty = Get(kDifficulty);
            const bool known = difficulty >= DIFFICULTY_EASY && difficulty <= DIFFICULTY_HARD;
            AddState(kKills, known ? kHandicap[difficulty] : 0);
            AddState(kKills, Get(kCaptures));
            SetState(kRated);
        }
        const int total = Get(kKills);
        const int lost = Get(kOutpostsLost);
        int level = OUTCOME_LEVELS - 1;
        for (const Standing& row : kStandings) {
            if (total >= row.totalAtLeast && lost >= row.lostAtLeast && lost <= row.lostAtMost) {
                level = row.level;
                break;
            }
        }
        AddEndMessage(kFirstOutcome + level);
        return level;
    }

    // The disengage addendum, the capture addendum, the prestige (the
    // bonus only at difficulty 0).
    void ApplyOutcome(int /*level*/) override {
        if (Flag(kDisengaged)) AddEndMessage(kDisengagedText);
        if (Flag(kCaptured)) AddEndMessage(kCaptureText);
        Prestige();
    }
};

}  // namespace

MissionHooks& TheMission() {
    static OutpostLine mission;
    return mission;
}
