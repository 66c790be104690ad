// Area blasts: a device that destroys whatever is in range. For each unit
// of the listed teams, in order and in list order (destroyed units too),
// the blast plays `each` on the unit, measures the range from the player's
// ship to it and destroys it when the range is below the limit (and, for a
// team that asks, above its own minimum: the player's ship at range 0 is
// spared that way). Without a limit every unit is destroyed. A mission
// declares its blasts and plays one with the Blast(n) beat:
//
//   constexpr AreaBlast kBlasts[] = {
//       {.teams = {{6}}, .each = {Offer(1, 15), Offer(2, 16)}, .below = 60},        // the Quantum Detonator
//       {.teams = {{10}, {6}, {kPlayer, 1}}, .each = {...}, .below = 40, .count = kCaught},
//   };
#pragma once

#include "Beats.h"

inline constexpr int kNoRange = -1;  // no range limit

struct BlastTeam {
    int team = kNoTeam;
    int above = kNoRange;  // a unit of this team must also be farther than this
};

struct AreaBlast {
    BlastTeam teams[3] = {};
    Beats each = {};
    int below = kNoRange;  // the range limit; kNoRange: every unit
    int count = -1;        // a state slot counting the units destroyed; -1: none
};
