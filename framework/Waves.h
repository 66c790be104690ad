// Reinforcement waves that losses bring: each KillWave says when it is due
// (a condition on the kill count, and perhaps another), which wave of the
// mission's units comes (its CreateUnits argument), whether it comes once
// or every time it is due, and what announces it. The kill tally's Waves()
// beat brings the waves that are due, in table order:
//
//   constexpr KillWave kWaves[] = {
//       {.due = AtLeast(kKills, 4), .wave = 3, .after = {Show(21)}},               // once
//       {.due = Above(kKills, 6), .also = IsClear(kZeziduverDown), .wave = 4, .repeat = true},
//       {.due = Equals(kKills, 12), .also = Equals(kDifficulty, 2), .wave = 2},
//   };
//
// Waves a story step brings are a Wave(n) beat of that step. A wave's
// units are the rows of the mission's unit table with that wave number
// (Units.h); their markers may repeat those of earlier units, which puts
// the newcomers on the same cells.
#pragma once

#include "Beats.h"

struct KillWave {
    Cond due = {};
    Cond also = {};
    int wave;
    bool repeat = false;  // false: the wave comes the first time it is due only
    Beats before = {};         // played before the units are asked for
    Beats after = {};          // and after
};
