// A mission's units as a table, and the walks that set them up.
//
//   constexpr UnitRow kUnits[] = {
//       // team    class     marker  name  level
//       {kPlayer, "F-DNH",  1,      3,    10},
//       {6,       "O-BCH1", 4,      11,   10},
//       {.team = 6, .classCode = "H-HN", .marker = 17, .wave = 1, .difficulties = OnDifficulty(1, 2)},
//   };
//   CreateRows(*this, kUnits, wave, difficulty);
#pragma once

#include <span>
#include <vector>

#include "MissionHooks.h"

// In a unit row: the player's team, whichever the host's setup named.
inline constexpr int kPlayer = -1;
// In a unit row: created at every difficulty.
inline constexpr int kAnyDifficulty = 0;
// The difficulties a row is created at, as a mask: OnDifficulty(1, 2).
template <class... D>
constexpr int OnDifficulty(D... difficulty) {
    return ((1 << difficulty) | ...);
}

struct UnitRow {
    int team = kPlayer;
    const char* classCode = nullptr;
    int marker = 0;
    int name = -1;    // text index for NameWalk; -1: none
    int level = -1;   // for NameWalk; -1: none
    int wave = 0;     // the CreateUnits argument that creates it
    int difficulties = kAnyDifficulty;
    int tag = 0;      // the mission's own tag (Ship::GetTag)
};

// Creates, in table order and each by its marker alone, the rows of the
// wave whose difficulty mask allows `difficulty` (a row limited to some
// difficulties is skipped at a difficulty outside 0..2). Tags the units.
void CreateRows(MissionHooks& mission, std::span<const UnitRow> rows, int wave = 0, int difficulty = -1);

// The rows of one team (kPlayer for the player's), in table order.
std::vector<UnitRow> RowsOf(std::span<const UnitRow> rows, int team);

// The naming walk: the i-th unit the team holds from position `from` gets
// the level and then the name of row i, so names shift onto the next unit
// when the host refused one; the walk stops where the units run out.
void NameWalk(Team* team, std::span<const UnitRow> rows, int from = 0);

// The pairing walk: each unit of `team`, in list order, with the unit at
// the same position of `opponents` (null once they run out).
template <class Each>
void PairWalk(Team* team, Team* opponents, Each&& each) {
    if (team == nullptr) return;
    for (int i = 0; i < team->Size(); ++i) each(*team->At(i), opponents != nullptr ? opponents->At(i) : nullptr);
}

// Named officers of a ship: each slot is named, then given its level.
struct Officer {
    int slot;
    int name;
};
void Crew(Ship& ship, std::span<const Officer> officers, int level);

// Stores loaded into a ship (Ship::SetStock).
struct Stock {
    int group, item, count;
};
void Load(Ship& ship, std::span<const Stock> stores);
