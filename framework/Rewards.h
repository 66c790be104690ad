// Outcome tables: the level a count earns, the campaign chain, and the
// rating by losses. (Prestige rows are in Outcome.h.)
#pragma once

#include <climits>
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
