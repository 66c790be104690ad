// What the early single missions share: their settings row, the crew of
// the player's flagship, the opening of the battle, the relations, the
// disengage rule and the outcome rule. Dorran1, Dorran2, Dorran3 and
// Lifeline are an EarlyMission each, told by their data alone; Dorran5
// uses the pieces.
#pragma once

#include <span>

#include "MissionHooks.h"

namespace early {

// The settings row of the early missions; only the player's races differ.
SettingsRow Settings(int playerRaces);

// The flagship's officers (texts 4 to 8), each at level 5.
inline constexpr Officer kOfficers[] = {{1, 4}, {2, 5}, {4, 6}, {0, 7}, {5, 8}};
inline constexpr int kOfficerLevel = 5;

inline constexpr int kEnemyTeam = 6;

// The start of every early battle: the start text, and the story's first
// firing 20 after it.
inline constexpr Beats kOpening = {beats::Show(2), beats::Timer(20)};

// The player's team and team 6 fight each other.
inline constexpr Relation kRelations[] = {{kPlayer, kEnemyTeam, kHostile}, {kEnemyTeam, kPlayer, kHostile}};

// The taunt cycle of the Dorran1 pattern on timer 13: ten texts from the
// first, five restarting the timer with 24, four with 48, and the last
// with 48 for ever.
constexpr TauntCycle Taunts(int firstText) { return {.firstText = firstText, .shortSteps = 5, .loopFrom = 9}; }
inline constexpr int kTaunts = 10;

// Everything that tells one mission of the Dorran1 pattern from another.
struct Pattern {
    int playerRaces;
    // The units in creation order: the player's (kPlayer; the first is the
    // flagship) and team 6's, with their names and levels.
    std::span<const UnitRow> units;
    std::span<const Store> flagshipStores;
    std::span<const Beats> story;  // timer 13
    int arrivalText;               // -1: none
    int victoryText;
    int disengagedText;
};

// The Dorran1 pattern: the player's team against team 6, a message cycle
// on timer 13, and the end at once when any team leaves.
class EarlyMission : public MissionHooks {
public:
    EarlyMission(MissionText& text, const MissionMap& map, const Pattern& pattern);

    void FillSettings(MissionSettings& settings) override;
    int SetupBattle(MissionSetup& setup) override;
    void ConfigureUnits() override;
    int RateOutcome() override;
    void ApplyOutcome(int level) override;

private:
    const Pattern& pattern_;
    // The arrival message (when the pattern has one) and disengaging.
    Reaction reactions_[2];
    Playbook playbook_;
};

// The plug-in's one mission of this pattern, built at the first call (a
// plug-in holds one mission source, so one pattern):
//   MissionHooks& TheMission() { return early::Instance(kText, kMap, kPattern); }
MissionHooks& Instance(MissionText& text, const MissionMap& map, const Pattern& pattern);

}  // namespace early
