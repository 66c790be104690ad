// Standoff2: The Duel II. One duel in deep space: the player's cruiser
// against one opponent drawn at random, an enemy cruiser of any race or,
// four times in eleven, a space monster (the host may also ask for a
// monster). Destroying or capturing the opponent wins; tactical hints
// come during the fight. No chain, no score, no next script.
#include "Duel.h"

namespace {

using namespace duel;
using namespace beats;

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<25>({
    {0, "The Duel II (Dorran)"},
    {1, ">Destroy or capture the enemy cruiser to win.<\n\n"
        "Typical cruiser actions in deep space, against either a space monster or an enemy cruiser. The map and "
        "the opponent were changed from a duel skirmish mission, and random strategy hints were added to keep "
        "you on your toes. Your opponent is drawn at random: it may be of any race, your own included, or one "
        "of the monsters that haunt the deep."},
    {2, "Two mortal enemies approach for battle..."},
    {3, " Probe launched, captian... computers are analyzing probe data now.... "},
    {4, " We are now entering standard orbit, sir! "},
    {5, " We are now leaving orbit, sir!"},
    {6, kRetreating},
    {7, kHail},
    {8, kHailReply},
    {9, kRacesSection},
    {10, kRacesKey},
    {11, kScoreHeading},
    {12, "Astounding Victory!"},
    {13, "Victory."},
    {14, "Draw."},
    {15, "Defeat."},
    {16, "Devastating Defeat!"},
    {17, "Slow and steady wins the battle..."},
    {18, "Speed is life:  But often slow is better... if you don't need to move, don't!"},
    {19, "ECM can make ships much harder to hit.  Counter with ECCM "},
    {20, "Heavy weapons fired at an enemy less than one hex away cause feedback damage: it lands on the firing "
         "ship's own front shield."},
    {21, "Shield reinforcement is very useful.  Allocate all unused power to reinforcing your shields..."},
    {22, "Facing drones?  Power up your point defence and your defensive tractor beams (the 'c' and 'v' keys), and "
         "keep a phaser or two back for drone defence: they stop what the others miss."},
    {23, "Commander Dorran: Liked this duel?  The Starlane Irregulars have many more waiting for you."},
    {24, "Your opponent likes erratic maneuvering, and so can you: press the '/' key to fly erratically and add "
         "to your ship's ECM."},
})};

// The texts the tables name.
constexpr int kQuestion = 9, kAnswers = 10, kHeading = 11, kFirstOutcome = 12;

// ---- State -----------------------------------------------------------------------
enum : int {
    kMonster = kDuelSlots,  // the opponent is a space monster
};

// ---- Class codes ---------------------------------------------------------------
// The race drawn for team 6, by a draw of 0 to 10: up to 3 a monster
// (race 8), then Dudadiveva, Vorgath, Selvaran, Saurok, Tarvani, Felisk,
// Vessik.
constexpr int kMonsterRace = 8;
constexpr int kMonsterDraws = 4;
constexpr int kRaceByDraw[] = {kMonsterRace, kMonsterRace, kMonsterRace, kMonsterRace, 0, 1, 2, 5, 4, 3, 6};
// The monsters by difficulty and by a draw of 0 to 3.
constexpr const char* kMonsters[3][4] = {
    {"M-AMS", "M-SGS", "M-LCS", "M-SSS"},
    {"M-AMM", "M-SGM", "M-LCM", "M-SSM"},
    {"M-AML", "M-SGL", "M-LCL", "M-SSL"},
};
// A drawn unit: the host picks its class within the budget, by the kind
// 5 or 7 (which is its preset too). At difficulty 2 a Dudadiveva player
// flies the F-NCL+.
constexpr int kDrawnBudget = 0x7fff;
constexpr int kPlayerKind[] = {7, 7, 5};
constexpr int kOpponentKind[] = {5, 7, 7};
constexpr const char* kDudadivevaAtHard = "F-NCL+";

// ---- Map -----------------------------------------------------------------------
// The duel maps, with the cruisers level on row 10 on the normal map and
// one more asteroid by the planet.
constexpr MapCell kNormal[] = {
    {'G', 7, 10}, {'Z', 13, 10}, {'g', 15, 10}, {'z', 5, 10}, {'*', 9, 7}, {'*', 5, 14}, {'0', 14, 17}, {'A', 10, 13},
};
constexpr MapCell kPlanet[] = {
    {'G', 7, 10}, {'g', 15, 10}, {'Z', 13, 10}, {'z', 5, 10}, {'3', 10, 6}, {'*', 6, 13},
};
const MissionMap kMap{Maps(kNormal, kPlanet)};

// ---- Tables --------------------------------------------------------------------
// The hints on timer 13: the start message with the first, the promotional
// line at step 6; after step 7 the cycle goes on from step 1.
constexpr Beats kHints[] = {
    {Show(2, MSG_NOTICE), Show(17), Timer(24)},
    {Show(18), Timer(24)},
    {Show(19), Timer(24)},
    {Show(20), Timer(24)},
    {Show(21, MSG_NOTICE), Timer(24)},
    {Show(22), Timer(48)},
    {Show(23, MSG_NOTICE), Timer(48)},
    {Show(24), Timer(48), GoTo(1)},
};

// Destroying or capturing the opponent ends the duel at once.
constexpr Reaction kReactions[] = {
    {.code = EV_DESTROYED, .teams = TeamsOf(kOpponentTeam), .beats = {Set(kOpponentDestroyed), EndWith(8)}},
    {.code = EV_CAPTURED, .teams = TeamsOf(kOpponentTeam), .currentTeam = true, .beats = {EndWith(8)}},
};

// The player takes command; an enemy cruiser, not a monster, offers
// "HAIL" and is watched for hits; the first hint 4 seconds in.
constexpr Outfit kStart[] = {
    {.team = kPlayer, .first = {Command()}},
    {.team = kOpponentTeam, .first = {If(IsClear(kMonster)), Offer(1, 7), Watch(EV_HIT), EndIf()}},
};

constexpr Playbook kPlaybook{
    .outfits = kStart,
    .opening = {Timer(4)},
    .story = kHints,
    .reactions = kReactions,
};

constexpr Family kFamily{
    .texts = {.hail = 7, .hailReply = 8, .retreating = 6, .probe = 3, .orbitEnter = 4, .orbitLeave = 5},
};

// ---- Hooks -----------------------------------------------------------------------
class Standoff2 : public DuelMission {
public:
    Standoff2() : DuelMission(kText, kMap, kFamily) { Declare(kPlaybook); }

    // The opponent: a monster when the host asks for one, or when the
    // draw says so; team 6's race by the draw.
    int SetupBattle(MissionSetup& setup) override {
        if (battle.Ask(kQuestion, kAnswers) == 1) SetState(kMonster);
        const int draw = battle.Draw(static_cast<int>(std::size(kRaceByDraw)));
        if (draw < kMonsterDraws) SetState(kMonster);
        setup.pick2 = kRaceByDraw[draw];
        return Sides(setup, setup.pick2);
    }

    // The player's cruiser on "G", then the opponent on "Z", by the
    // difficulty and the monster drawn.
    void CreateUnits(int /*wave*/) override {
        const int difficulty = ReadDifficulty();
        const int monster = battle.Draw(4);
        if (difficulty < DIFFICULTY_EASY || difficulty > DIFFICULTY_HARD) return;
        Team* player = PlayerTeam();
        Team* opponent = GetTeam(kOpponentTeam);
        if (player != nullptr) {
            if (difficulty == DIFFICULTY_HARD && player->GetRace() == 0) {
                player->CreateUnit(kDudadivevaAtHard, kPlayerMarker);
            } else {
                player->CreateGroupAt(Drawn(kPlayerKind[difficulty], kPlayerMarker));
            }
        }
        if (opponent == nullptr) return;
        if (Flag(kMonster)) {
            opponent->CreateUnit(kMonsters[difficulty][monster], kOpponentMarker);
        } else {
            opponent->CreateGroupAt(Drawn(kOpponentKind[difficulty], kOpponentMarker));
        }
    }

    // The player's side lost: 3; the opponent destroyed: 1; captured: 0;
    // otherwise 2.
    int RateOutcome() override {
        if (Flag(kPlayerSideLost)) return 3;
        if (Flag(kOpponentDestroyed)) return 1;
        if (Flag(kOpponentCaptured)) return 0;
        return 2;
    }

    void ApplyOutcome(int level) override {
        AddEndMessage(kHeading);
        AddEndMessage(kFirstOutcome + level);
    }

private:
    static GroupSpec Drawn(int kind, int marker) {
        return {.budget = kDrawnBudget, .kind = kind, .marker = marker};
    }
};

}  // namespace

MissionHooks& TheMission() {
    static Standoff2 mission;
    return mission;
}
