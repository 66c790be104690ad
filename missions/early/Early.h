// What the early single missions share: their settings row, the crew of
// the player's flagship, the start of the battle, the disengage rule and
// the outcome rule. Dorran1, Dorran2, Dorran3 and Lifeline are an
// EarlyMission each, told by their data alone; Dorran5 uses the pieces.
#pragma once

#include <array>
#include <span>

#include "Beats.h"
#include "MissionHooks.h"
#include "Story.h"
#include "Units.h"

namespace early {

// The settings row of the early missions; only the player's races differ.
SettingsRow Settings(int playerRaces);

// The flagship's officers (texts 4 to 8), each at level 5.
inline constexpr Officer kOfficers[] = {{1, 4}, {2, 5}, {4, 6}, {0, 7}, {5, 8}};
inline constexpr int kOfficerLevel = 5;

inline constexpr int kStartText = 2;
inline constexpr int kFirstTimer = 20;  // the story's first firing after the start
inline constexpr int kEnemyTeam = 6;

// The start of every early battle: the start text and timer 13.
void Open(BattleState& battle);

// The taunt cycle of the Dorran1 pattern on timer 13: ten texts from
// `firstText`, five restarting the timer with 24, four with 48, and the
// last with 48 for ever.
inline constexpr int kTaunts = 10;
consteval std::array<Beats, kTaunts> TauntCycle(int firstText) {
    using namespace beats;
    std::array<Beats, kTaunts> steps{};
    for (int step = 0; step < kTaunts; ++step)
        steps[static_cast<std::size_t>(step)] = {Show(firstText + step), Timer(step < 5 ? 24 : 48)};
    steps[kTaunts - 1].beat[2] = Stay();
    return steps;
}

// Everything that tells one mission of the Dorran1 pattern from another.
struct Pattern {
    int playerRaces;
    // The units in creation order: the player's (kPlayer; the first is the
    // flagship) and team 6's, with their names and levels.
    std::span<const UnitRow> units;
    std::span<const Stock> flagshipStores;
    std::span<const Beats> story;  // timer 13
    int arrivalText;               // -1: none
    int victoryText;
    int disengagedText;
};

// The Dorran1 pattern: the player's team against team 6, a message cycle
// on timer 13, and the end at once when any team leaves.
class EarlyMission : public MissionHooks {
public:
    EarlyMission(MissionText& text, const MissionMap& map, const Pattern& pattern)
        : MissionHooks(text, map), pattern_(pattern), story_(pattern.story) {}

    void FillSettings(MissionSettings& settings) override;
    int SetupBattle(MissionSetup& setup) override;
    void CreateUnits(int wave) override;
    void ConfigureUnits() override;
    void HandleEvent(const Event& event) override;
    int RateOutcome() override;
    void ApplyOutcome(int level) override;

private:
    const Pattern& pattern_;
    Story story_;
    bool disengaged_ = false;
};

}  // namespace early
