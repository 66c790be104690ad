// Crucible: the light cruiser campaign, the ten-duel twin of the
// Gauntlet. The player's light cruiser fights the seven races and three
// space monsters back to back in one battle, the opponents stronger with
// the difficulty. Each duel earns up to 10 points from the damage the
// cruiser took, and the total out of 100 decides the outcome. It names no
// next script.
#include "Duel.h"

namespace {

using namespace duel;

// ---- Texts -----------------------------------------------------------------
MissionText kText{TextTable<62>({
    {0, "LightCruiser Captain Campaign (Dorran)"},
    {1, "You command one light cruiser through 10 missions, fought back to back in a single battle.\n\n"
        "Damage is cumulative. After each mission your shields are restored and 4 repair parts restocked, and "
        "that is all the help you get. Each mission scores 1 to 10 points from the internal damage done to both "
        "ships, for a total out of 100.\n\n"
        "Good luck, captain.\n\n"
        "More tournaments wait for you at the Starlane Irregulars."},
    {2, "Mission #1:  Dudadiveva Duel "},
    {3, "Mission #2:  Vorgath Duel "},
    {4, kShieldsRestored},
    {5, "Mission #3:  Small Voidspore Duel "},
    {6, kShieldsRestored},
    {7, "Mission #4:  Selvaran Duel "},
    {8, kShieldsRestored},
    {9, "Mission #5:  Tarvani Duel"},
    {10, kShieldsRestored},
    {11, "Mission #6:  AstroMiner Duel "},
    {12, kShieldsRestored},
    {13, "Mission #7:  Felisk Duel"},
    {14, kShieldsRestored},
    {15, "Mission #8:  Saurok Duel "},
    {16, kShieldsRestored},
    {17, "Mission #9:  Vessik Duel"},
    {18, kShieldsRestored},
    {19, "Mission #10:  Duel with a SunGlider "},
    {20, kShieldsRestored},
    {21, kConserve},
    {22, kScoreBasis},
    {23, "You will fight all 7 races and 3 space monsters.  Your final score is a total of all the individual mission scores..."},
    {24, "The difficulty level matters: at captain's level the opponents are fairly easy, at admiral's level "
         "practically impossible.  Commodore's level is the standard for comparing scores."},
    {25, kAnyRace},
    {26, kPromo},
    {27, kRetreating},
    {28, kHail},
    {29, kHailReply},
    {30, kRacesSection},
    {31, kRacesKey},
    {32, kScoreHeading},
    {33, kOutcomes[0]},
    {34, kOutcomes[1]},
    {35, kOutcomes[2]},
    {36, kOutcomes[3]},
    {37, kOutcomes[4]},
    {38, kScoreOver100},
    {39, kScore100},
    {40, " Your score is now Over 95 "},
    {41, " Your score is now Over 90 "},
    {42, " Your score is now Over 85 "},
    {43, " Your score is now Over 80 "},
    {44, " Your score is now Over 75 "},
    {45, " Your score is now Over 70 "},
    {46, " Your score is now Over 65 "},
    {47, " Your score is now Over 60 "},
    {48, " Your score is now Over 55 "},
    {49, " Your score is now Over 50 "},
    {50, " Your score is now Over 45 "},
    {51, " Your score is now Over 40 "},
    {52, " Your score is now Over 35 "},
    {53, " Your score is now Over 30 "},
    {54, " Your score is now Over 25 "},
    {55, " Your score is now Over 20 "},
    {56, " Your score is now Over 15 "},
    {57, " Your score is now Over 10 "},
    {58, " Your score is now Over 5 "},
    {59, " Your score is now Over 0 "},
    {60, kScoreZero},
    {61, kScoreBelowZero},
})};

// The texts the tables name.
constexpr int kHailLabel = 28, kHailReplyText = 29, kRetreatText = 27, kFirstOutcome = 33;

// ---- Class codes ---------------------------------------------------------------
// The player's light cruiser by race: Dudadiveva, Vorgath, Selvaran,
// Felisk, Tarvani, Saurok (the difficulty plays no part).
constexpr const char* kCruisers[] = {"F-NCL+", "K-D5", "R-SPA", "L-CWP", "H-TR+", "G-CDD"};
// The ten opponents at difficulty 0, 1 and 2; at admiral's level each
// race's is the class the player flies for it.
constexpr Opponent kOpponents[] = {
    {{"F-DD+", "F-DWD", "F-NCL+"}}, {{"K-F5B", "K-FWK", "K-D5"}},   {{"M-SSS", "M-SSM", "M-SSL"}},
    {{"R-SEA", "R-SKL", "R-SPA"}},  {{"H-CRU", "H-DWH", "H-TR+"}},  {{"M-AMS", "M-AMM", "M-AML"}},
    {{"L-DD", "L-DWL", "L-CWP"}},   {{"G-DDF", "G-BDL", "G-CDD"}},  {{"O-DW3", "O-DBR2", "O-BR3"}},
    {{"M-SGS", "M-SGM", "M-SGL"}},
};

// ---- Map -----------------------------------------------------------------------
const MissionMap kMap{Maps(kNormalCells, kPlanetCells)};

// ---- Score -----------------------------------------------------------------------
// Above 100, then above 95, 90, ... 5, 0; exactly 0; below 0. At the end
// above 99 is "Your score is 100".
constexpr auto kFives = EvenRungs<20>(95, 5, 40);
constexpr auto kLiveRungs = [] {
    std::array<Rung, 21> rungs{};
    rungs[0] = {100, 38};
    for (std::size_t i = 0; i < kFives.size(); ++i) rungs[i + 1] = kFives[i];
    return rungs;
}();
constexpr auto kFinalRungs = [] {
    std::array<Rung, 21> rungs = kLiveRungs;
    rungs[0] = {99, 39};
    return rungs;
}();
constexpr ScoreLadder kLive{.rungs = kLiveRungs, .atZero = 60, .belowZero = 61};
constexpr ScoreLadder kFinal{.rungs = kFinalRungs, .atZero = 60, .belowZero = 61};
// 90, 60, 40 and 20 percent of 100; below 0 the level is 2, with no text.
constexpr ScoreBand kLevels[] = {{90, 0}, {60, 1}, {40, 2}, {20, 3}, {0, 4}};

// ---- Hints -----------------------------------------------------------------------
// After the score, a hint at every timer event (the third with the
// promotional line first), the first after 36 seconds, then every 45.
using namespace beats;
constexpr Beats kHints[] = {
    {Show(21), Timer(36)},
    {Show(22), Timer(45)},
    {Show(26, MSG_NOTICE), Show(23), Timer(45)},
    {Show(24), Timer(45)},
    {Show(25), Timer(45), GoTo(0)},
};

constexpr Campaign kCampaign{
    .duels = 10,
    .cruisers = kCruisers,
    .opponents = kOpponents,
    .opponentsByDifficulty = true,
    .live = kLive,
    .final = kFinal,
    .levels = kLevels,
    .firstOutcome = kFirstOutcome,
    .outcomeShown = true,
    .hints = kHints,
};

// "HAIL" is the only entry, and whatever is chosen shows the reply.
constexpr Family kFamily{.texts = {.hail = kHailLabel, .hailReply = kHailReplyText, .retreating = kRetreatText}};

// ---- Setup -----------------------------------------------------------------------
// The player takes command; the first opponent offers "HAIL" and is
// watched for hits (the later ones are not); the first duel's title; the
// first score 4 seconds in.
constexpr Outfit kStart[] = {
    {.team = kPlayer, .first = {Command()}},
    {.team = kOpponentTeam, .first = {Offer(1, kHailLabel), Watch(EV_HIT)}},
};
constexpr Playbook kPlaybook{.outfits = kStart, .opening = {Show(2, MSG_NOTICE), Timer(4)}};

class Crucible : public DuelCampaign {
public:
    Crucible() : DuelCampaign(kText, kMap, kFamily, kCampaign, kPlaybook) {}
};

}  // namespace

MissionHooks& TheMission() {
    static Crucible mission;
    return mission;
}
