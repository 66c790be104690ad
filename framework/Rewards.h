// Outcome tables: the level a count earns, the campaign chain, and the
// rating by losses. (Prestige rows are in Outcome.h.)
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <span>

#include "BattleState.h"

// Counts from atLeast to atMost (both included) earn `level`.
struct CountLevel {
    int atLeast;
    int atMost;
    int level;
};
inline constexpr int kNoLimit = INT_MAX;
// The level of the first row that holds the count, else `otherwise`.
int LevelOf(int count, std::span<const CountLevel> table, int otherwise);

// A score that counts fractions (the duels' internal-damage points),
// read on a ladder of texts: the first rung the score is above gives its
// text; a score of exactly 0 has its own, and one below 0 (or one that is
// no number at all) another.
struct Rung {
    float above;
    int text;
};
struct ScoreLadder {
    std::span<const Rung> rungs;  // from the top
    int atZero;
    int belowZero;

    int Text(float score) const;
};
// Rungs every `step` from `from` down to `to` (both included), the first
// with `firstText` and each next with the next text: the lines of a
// ladder that counts down evenly.
template <std::size_t N>
constexpr std::array<Rung, N> EvenRungs(float from, float step, int firstText) {
    std::array<Rung, N> rungs{};
    for (std::size_t i = 0; i < N; ++i)
        rungs[i] = {from - step * static_cast<float>(i), firstText + static_cast<int>(i)};
    return rungs;
}

// Levels by such a score: the first band whose floor the score reaches
// gives its level; below every band, `otherwise`.
struct ScoreBand {
    float atLeast;
    int level;
};
int LevelOf(float score, std::span<const ScoreBand> bands, int otherwise);

// The next script a mission names after its battle (OnFinish), by text
// index: a campaign mission names `won` after a win, else `exit` when the
// player chose to leave, else `replay`, itself, to be played again. A
// fixed chain has only `won`, named whatever happened.
struct Chain {
    int won;
    int exit = -1;
    int replay = -1;

    // The text index of the next script.
    int Next(bool wonFlag, bool exitFlag) const;
    void Name(BattleState& battle, bool wonFlag = true, bool exitFlag = false) const;
};

// The level of a fight judged by losses: the worth of the opponent's
// losses to the side against the worth of the side's losses to the
// opponent, the side weaker in total value getting the difference to its
// credit (BattleState::RatioLevel). Level 2 when a team is missing.
int LossRatioLevel(const Team* side, const Team* opponent);
