// Gauntlet: the tournament cruiser campaign. The player's cruiser fights
// eight duels back to back in one battle, each opponent of team 6 created
// when the last one falls; shields and spare parts come back between
// duels, internal damage does not. Each duel earns up to 10 points from
// the damage the cruiser took, and the total out of 80 decides the
// outcome. It names no next script.
#include "Duel.h"

namespace {

using namespace duel;
using namespace beats;

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<131>({
    {0, "Tournament Cruiser Captain Campaign (Dorran)"},
    {1, "You command one tournament cruiser through 8 missions, fought back to back in a single battle.\n\n"
        "Damage is cumulative: whatever internal damage your ship takes stays with it to the end. After each "
        "mission your shields are restored and your ship is restocked with 4 repair parts, nothing more. Vorgath "
        "ships get one extra scatter-pack a battle, Tarvani ships replacement fighters.\n\n"
        "Each mission scores 1 to 10 points from the internal damage done to both ships, for a total out of 80. "
        "Selvaran players pick their ship with the difficulty level: R-TKE, R-TKR or R-TFH.\n\n"
        "Good luck, captain: you will need it.\n\n"
        "More tournaments wait for you at the Starlane Irregulars."},
    {2, "Mission #1:  Dudadiveva Duel (vs. F-TCC)"},
    {3, "Mission #2:  Vorgath Duel (vs. K-D7CT)"},
    {4, kShieldsRestored},
    {5, "Mission #3:  Selvaran R-TKE Duel "},
    {6, kShieldsRestored},
    {7, "Mission #4:  Selvaran R-TKR Duel "},
    {8, kShieldsRestored},
    {9, "Mission #5:  Tarvani Duel (vs. H-TLM)"},
    {10, kShieldsRestored},
    {11, "Mission #6:  Felisk Duel (vs. L-TCC)"},
    {12, kShieldsRestored},
    {13, "Mission #7:  Saurok Duel (vs. G-TCC)"},
    {14, kShieldsRestored},
    {15, "Mission #8:  Selvaran R-TFH Duel (Temp sub = R-TKR)"},
    {16, kShieldsRestored},
    {17, "Probe Launched, Captain!  Analyzing incoming data now..."},
    {18, "Entering Standard Orbit, Captain!"},
    {19, "Leaving Orbit, Captain!"},
    {20, kConserve},
    {21, kScoreBasis},
    {22, "You will fight all 8 tourney cruisers  Your final score is a total of all the individual mission scores..."},
    {23, "Use the difficulty level to pick the 3 Selvaran ships:  Captain =R-TKE,  Commodor = R-TKR, and admiral level = R-TFH."},
    {24, kAnyRace},
    {25, kPromo},
    {26, kRetreating},
    {27, kHail},
    {28, "SKIP SHIP"},
    {29, kHailReply},
    {30, "Skipping this ship...proceeding to next opponent.  (Your score is no longer valid(G))"},
    {31, kRacesSection},
    {32, kRacesKey},
    {33, kScoreHeading},
    {34, kOutcomes[0]},
    {35, kOutcomes[1]},
    {36, kOutcomes[2]},
    {37, kOutcomes[3]},
    {38, kOutcomes[4]},
    {39, "Special Vorgath Restocking Routine... "},
    {40, "Special Tarvani Fighter Replacement ... "},
    {41, kScoreOver100},
    {42, " Your score is 100 "},
    {43, " Your score is now Over 97 "},
    {44, " Your score is now Over 95 "},
    {45, " Your score is now Over 90 "},
    {46, " Your score is now Over 87 "},
    {47, " Your score is now Over 85 "},
    {48, " Your score is now Over 80 "},
    {49, " Your score is now 80"},
    {50, " Your score is now 79"},
    {51, " Your score is now 78"},
    {52, " Your score is now 77"},
    {53, " Your score is now 76"},
    {54, " Your score is now 75"},
    {55, " Your score is now 74"},
    {56, " Your score is now 73"},
    {57, " Your score is now 72"},
    {58, " Your score is now 71"},
    {59, " Your score is now 70"},
    {60, " Your score is now 69"},
    {61, " Your score is now 68"},
    {62, " Your score is now 67"},
    {63, " Your score is now 66"},
    {64, " Your score is now 65"},
    {65, " Your score is now 64"},
    {66, " Your score is now 63"},
    {67, " Your score is now 62"},
    {68, " Your score is now 61"},
    {69, " Your score is now 60"},
    {70, " Your score is now 59"},
    {71, " Your score is now 58"},
    {72, " Your score is now 57"},
    {73, " Your score is now 56"},
    {74, " Your score is now 55"},
    {75, " Your score is now 54"},
    {76, " Your score is now 53"},
    {77, " Your score is now 52"},
    {78, " Your score is now 51"},
    {79, " Your score is now 50"},
    {80, " Your score is now 49"},
    {81, " Your score is now 48"},
    {82, " Your score is now 47"},
    {83, " Your score is now 46"},
    {84, " Your score is now 45"},
    {85, " Your score is now 44"},
    {86, " Your score is now 43"},
    {87, " Your score is now 42"},
    {88, " Your score is now 41"},
    {89, " Your score is now 40"},
    {90, " Your score is now 39"},
    {91, " Your score is now 38"},
    {92, " Your score is now 37"},
    {93, " Your score is now 36"},
    {94, " Your score is now 35"},
    {95, " Your score is now 34"},
    {96, " Your score is now 33"},
    {97, " Your score is now 32"},
    {98, " Your score is now 31"},
    {99, " Your score is now 30"},
    {100, " Your score is now 29"},
    {101, " Your score is now 28"},
    {102, " Your score is now 27"},
    {103, " Your score is now 26"},
    {104, " Your score is now 25"},
    {105, " Your score is now 24"},
    {106, " Your score is now 23"},
    {107, " Your score is now 22"},
    {108, " Your score is now 21"},
    {109, " Your score is now 20"},
    {110, " Your score is now 19"},
    {111, " Your score is now 18"},
    {112, " Your score is now 17"},
    {113, " Your score is now 16"},
    {114, " Your score is now 15"},
    {115, " Your score is now 14"},
    {116, " Your score is now 13"},
    {117, " Your score is now 12"},
    {118, " Your score is now 11"},
    {119, " Your score is now 10"},
    {120, " Your score is now 9 "},
    {121, " Your score is now 8"},
    {122, " Your score is now 7"},
    {123, " Your score is now 6"},
    {124, " Your score is now 5"},
    {125, " Your score is now 4"},
    {126, " Your score is now 3"},
    {127, " Your score is now 2"},
    {128, " Your score is now 1"},
    {129, kScoreZero},
    {130, kScoreBelowZero},
})};

// The texts the tables name.
constexpr int kHailLabel = 27, kSkipLabel = 28, kHailReplyText = 29, kSkipText = 30;
constexpr int kProbeText = 17, kOrbitEnterText = 18, kOrbitLeaveText = 19, kRetreatText = 26;
constexpr int kFirstOutcome = 34, kVorgathRestock = 39, kTarvaniRestock = 40;

// ---- Class codes ---------------------------------------------------------------
// The player's tournament cruiser by race: Dudadiveva, Vorgath, Selvaran
// (by the difficulty), Felisk, Tarvani, Saurok.
constexpr const char* kCruisers[] = {"F-TCC", "K-D7CT", nullptr, "L-TCC", "H-TLM", "G-TCC"};
constexpr const char* kSelvaranCruisers[] = {"R-TKE", "R-TKR", "R-TFH"};
// The eight opponents, whatever the difficulty.
constexpr Opponent kOpponents[] = {
    Always("F-TCC"), Always("K-D7CT"), Always("R-TKE"), Always("R-TKR"),
    Always("H-TLM"), Always("L-TCC"),  Always("G-TCC"), Always("R-TFH"),
};

// ---- Map -----------------------------------------------------------------------
const MissionMap kMap{Maps(kNormalCells, kPlanetCells)};

// ---- Score -----------------------------------------------------------------------
// The ladder: above 100, above 97, 95, 90, 87, 85 and 80, then the score
// raised to the next whole number from 80 down to 1; 0; below 0. ("Your
// score is 100", text 42, is never shown: exactly 100 is "Over 97".)
constexpr Rung kTopRungs[] = {{100, 41}, {97, 43}, {95, 44}, {90, 45}, {87, 46}, {85, 47}, {80, 48}};
constexpr auto kCountRungs = EvenRungs<80>(79, 1, 49);
constexpr auto kRungs = [] {
    std::array<Rung, std::size(kTopRungs) + kCountRungs.size()> rungs{};
    std::size_t n = 0;
    for (const Rung& r : kTopRungs) rungs[n++] = r;
    for (const Rung& r : kCountRungs) rungs[n++] = r;
    return rungs;
}();
constexpr ScoreLadder kLadder{.rungs = kRungs, .atZero = 129, .belowZero = 130};
// 90, 60, 40 and 20 percent of 80; below 0 the level is 2, with no text.
constexpr ScoreBand kLevels[] = {{72, 0}, {48, 1}, {32, 2}, {16, 3}, {0, 4}};

// ---- Hints -----------------------------------------------------------------------
// After the score, every other timer event a hint (the fourth with the
// promotional line first); every step restarts the timer with 20.
constexpr int kHintTimer = 20;
constexpr Beats kHints[] = {
    {Show(20), Timer(kHintTimer)},
    {Timer(kHintTimer)},
    {Show(21), Timer(kHintTimer)},
    {Timer(kHintTimer)},
    {Show(25, MSG_NOTICE), Show(22), Timer(kHintTimer)},
    {Timer(kHintTimer)},
    {Show(23), Timer(kHintTimer)},
    {Timer(kHintTimer)},
    {Show(24), Timer(kHintTimer), GoTo(0)},
};

constexpr Campaign kCampaign{
    .duels = 8,
    .cruisers = kCruisers,
    .cruisersByDifficulty = kSelvaranCruisers,
    .opponents = kOpponents,
    .live = kLadder,
    .final = kLadder,
    .liveTerm = true,
    .levels = kLevels,
    .firstOutcome = kFirstOutcome,
    .hints = kHints,
    .restockVorgath = kVorgathRestock,
    .restockTarvani = kTarvaniRestock,
};

constexpr Family kFamily{
    .texts = {.hail = kHailLabel, .hailReply = kHailReplyText, .retreating = kRetreatText, .skip = kSkipLabel,
              .skipText = kSkipText, .probe = kProbeText, .orbitEnter = kOrbitEnterText,
              .orbitLeave = kOrbitLeaveText},
    .hailEntry = true,
};

// ---- Setup -----------------------------------------------------------------------
// The player takes command; the first opponent offers "HAIL" and "SKIP
// SHIP" and is watched for hits (the later ones are not); the first
// duel's title; the first score 4 seconds in.
constexpr Outfit kStart[] = {
    {.team = kPlayer, .first = {Command()}},
    {.team = kOpponentTeam, .first = {Offer(1, kHailLabel), Offer(2, kSkipLabel), Watch(EV_HIT)}},
};
constexpr Playbook kPlaybook{.outfits = kStart, .opening = {Show(2, MSG_NOTICE), Timer(4)}};

class Gauntlet : public DuelCampaign {
public:
    Gauntlet() : DuelCampaign(kText, kMap, kFamily, kCampaign, kPlaybook) {}
};

}  // namespace

MissionHooks& TheMission() {
    static Gauntlet mission;
    return mission;
}
