// What the duel missions share, declared once: the player's cruiser
// against one opponent at a time of team 6, on one of three maps drawn
// from one frame; the hail, the opponent's retreat when it is badly hit,
// the results the duels decide themselves (the end test never looks at
// team 6), and, for the campaigns of duels, the chain: each opponent
// destroyed earns points from the internal damage taken, restores the
// cruiser's shields and spare parts, and brings the next opponent, until
// the last one falls. The points count fractions; the ladders of score
// texts and the levels read them as they are.
#pragma once

#include <span>

#include "MissionHooks.h"
#include "Rewards.h"

namespace duel {

inline constexpr int kOpponentTeam = 6;
inline constexpr int kAck = 368;         // hails, probes, orbits
inline constexpr int kOpponentMarker = 20;  // every opponent starts on "Z"
inline constexpr int kPlayerMarker = 1;     // the player's cruiser on "G"

// The texts the duel tables share.
inline constexpr const char* kShieldsRestored = "Our sheilds have been restored to full capacity, captain! ";
inline constexpr const char* kConserve =
    "Remember to conserve your supplies.  With the exeption of spare parts, you get no extra supply.  Use what you "
    "have wisely ";
inline constexpr const char* kScoreBasis =
    "Your score is based on the amount of internal damage you cause and the amount of internal damage you take... "
    "time is not a factor.";
inline constexpr const char* kAnyRace =
    "This campaign can be flown with any race you like: fly it again and again, and learn how every ship of every "
    "race fares against every opponent.";
inline constexpr const char* kRetreating =
    "SCIENCE: The enemy ship is retreating, Captain. It looks like we will survive this day of battle.";
inline constexpr const char* kHail = "HAIL";
inline constexpr const char* kHailReply =
    "COMMUNICATIONS: They are claiming this area of space, sir. They say we had better disengage now.";
inline constexpr const char* kRacesSection = "Races";
inline constexpr const char* kRacesKey = "JRdMzoTcTbgble";
inline constexpr const char* kScoreHeading = "\nYour score for this mission is:\n";
inline constexpr const char* kPromo =
    "More duels, campaigns and tournaments wait for you at the Starlane Irregulars: new scenarios every month.";
// The outcome texts of the campaigns, levels 0 to 4.
inline constexpr const char* kOutcomes[] = {
    "Astounding Victory! \n \nYou have managed to score above 90%.  Excellent Job! ",
    "Victory. \n \nYou managed to score between 60 and 90%  Good Job! ",
    "Draw. \n \nYou scored between 40 and 60 %.  Not bad, but you need to improve that! ",
    "Defeat.\n \nYou scored between 20 and 40 %.  You should have done much better! ",
    "Devastating Defeat! \n \nCriminies!  You scored less than 20%!  Go back to Captains level! ",
};
inline constexpr const char* kScoreOver100 = " Your score is now Over 100 ";
inline constexpr const char* kScore100 = " Your score is 100 ";
inline constexpr const char* kScoreZero = " Your score is now 0 ";
inline constexpr const char* kScoreBelowZero = " Your score is now Less than 0 ";

// The settings row every duel mission fills.
inline constexpr SettingsRow kSettings{3, 767, 63, 127, 7, 0, 32767, 9999, 9999, 0, 510};

// The three maps, 20 by 20, from one frame: "Normal Map", "Planet Map" and
// "Asteroid Map", under the title "Historical The Duel Map". A mission
// gives the cells of the first two; the asteroid field is the same for
// every duel.
inline constexpr MapFrame kFrame{.columns = 20, .rows = 20, .rulerTail = ""};
inline constexpr MapCell kNormalCells[] = {
    {'G', 7, 9}, {'g', 15, 10}, {'Z', 13, 11}, {'z', 5, 10}, {'*', 9, 7}, {'*', 5, 14}, {'0', 14, 17}, {'A', 10, 13},
};
inline constexpr MapCell kPlanetCells[] = {
    {'G', 7, 10}, {'g', 15, 10}, {'Z', 13, 10}, {'z', 5, 10}, {'3', 10, 6},
};
inline constexpr MapCell kAsteroidCells[] = {
    {'G', 7, 10}, {'g', 15, 10}, {'Z', 13, 10}, {'z', 5, 10},
    {'!', 9, 5},  {'!', 7, 14},
    {'*', 14, 6}, {'*', 10, 8}, {'*', 16, 8}, {'*', 3, 10}, {'*', 13, 11}, {'*', 7, 12}, {'*', 10, 14},
    {'A', 12, 8}, {'A', 10, 12}, {'A', 12, 17},
    {'a', 8, 2},  {'a', 5, 4},  {'a', 14, 4}, {'a', 3, 7},  {'a', 8, 7},  {'a', 18, 7}, {'a', 17, 11},
    {'a', 5, 13}, {'a', 14, 13}, {'a', 9, 16}, {'a', 14, 16}, {'a', 5, 18},
    {'{', 18, 17}, {'}', 12, 6}, {'}', 4, 15},
};
template <std::size_t NN, std::size_t NP>
consteval auto Maps(const MapCell (&normal)[NN], const MapCell (&planet)[NP]) {
    return MapLayout{"Historical The Duel Map", MapGrid{"Normal Map", kFrame, normal},
                     MapGrid{"Planet Map", kFrame, planet}, MapGrid{"Asteroid Map", kFrame, kAsteroidCells}};
}

// The family's own state slots: set by the events, read by a rating.
enum : int {
    kOpponentDestroyed = kMissionSlots,
    kOpponentCaptured,
    kPlayerSideLost,
    kStage,  // opponents destroyed so far
    kDuelSlots,  // a mission numbers its own from here
};

// Where a table keeps the texts the family shows.
struct Texts {
    int briefing = 1;
    int hail = 27;           // the "HAIL" label
    int hailReply = 29;
    int retreating = 26;
    int skip = -1;           // the "SKIP SHIP" label (-1: none), offered beside "HAIL"
    int skipText = -1;       // and its confirmation
    int probe = -1;          // the probe and orbit messages (-1: not handled)
    int orbitEnter = -1;
    int orbitLeave = -1;
};

// What a mission tells the family.
struct Family {
    Texts texts = {};
    // "HAIL" answers with the reply, the sound and the entries offered
    // again; otherwise any menu entry shows the reply and nothing more.
    bool hailEntry = false;
};

// The duel missions: the teams' relation, the hail, the retreat, the
// probe and orbit messages, and the results of units lost, captured and
// disabled.
class DuelMission : public MissionHooks {
public:
    DuelMission(MissionText& text, const MissionMap& map, const Family& family);

    // The end test looks at the player's side only: the duels decide when
    // the opponents are done.
    int GetEnemyTeam() override { return playerTeam; }
    void FillSettings(MissionSettings& settings) override { kSettings.Fill(settings, TitleCStr()); }
    bool AcceptSetupUnit(SetupUnit& /*unit*/) override { return false; }
    int GetBriefingIndex() override { return family_.texts.briefing; }
    int OnFinish(int /*code*/) override { return 0; }

protected:
    // The races of the player's team (the setup's) and of team 6, the
    // relation both ways; the map drawn from the three, counted from 1.
    int Sides(const MissionSetup& setup, int opponentRace);

    const Family& family_;

private:
    MenuEntry menu_[2];
    AreaBlast skip_[1];
    Reaction reactions_[10];
    Playbook playbook_;
};

// An opponent of the chain: its class at difficulty 0, 1 and 2.
struct Opponent {
    const char* byDifficulty[3];
};
// An opponent the same at every difficulty.
constexpr Opponent Always(const char* classCode) { return {{classCode, classCode, classCode}}; }

// A campaign of duels fought back to back in one battle.
struct Campaign {
    int duels;                 // the last destruction ends the battle
    // The player's cruiser by the race of the player's team (0 to 5);
    // null: by the difficulty, from `cruisersByDifficulty`.
    std::span<const char* const> cruisers;
    std::span<const char* const> cruisersByDifficulty = {};
    std::span<const Opponent> opponents;  // by stage
    bool opponentsByDifficulty = false;   // read the difficulty for every opponent
    ScoreLadder live;          // the score shown during the battle
    ScoreLadder final;         // the score among the end texts
    bool liveTerm = false;     // the timer's score adds the current duel's term
    std::span<const ScoreBand> levels;
    int firstOutcome;          // the level's text
    bool outcomeShown = false;  // shown as a message, not added to the end texts
    std::span<const Beats> hints;  // one step per timer event, after the score
    int restockVorgath = -1;   // the special restocks' notices (-1: none)
    int restockTarvani = -1;
};

// A campaign of duels: the chain, the score, the rating.
class DuelCampaign : public DuelMission {
public:
    DuelCampaign(MissionText& text, const MissionMap& map, const Family& family, const Campaign& campaign,
                 const Playbook& mission);

    // Team 6 takes its race from the setup's second list, set to 0 first;
    // the map is drawn.
    int SetupBattle(MissionSetup& setup) override;
    // Stage 0: the player's cruiser on "G", then the first opponent; a
    // later stage: its opponent, on "Z" like every one.
    void CreateUnits(int stage) override;
    // The level by the total score, with its text.
    int RateOutcome() override;
    // The score text of the total among the end texts.
    void ApplyOutcome(int level) override;

    // The duel won, and the score shown, as the family's tables ask.
    void Perform(int action, Ship* unit) override;

private:
    // The player's first ship's points: 10 without internal damage, 0
    // with all of it.
    float PlayerTerm();
    void ShowScore();
    void DuelWon();

    const Campaign& campaign_;
    float total_ = 0.0f;
    Beats story_[12];
    Reaction chain_[1];
    Outfit later_[2];
    Playbook playbook_;
};

}  // namespace duel
