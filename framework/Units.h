// A mission's units as a table, the groups the host fills within a budget,
// and the walks that set units up.
//
//   constexpr UnitRow kUnits[] = {
//       // team    class     marker  name  level
//       {kPlayer, "F-DNH",  1,      3,    10},
//       {6,       "O-BCH1", 4,      11,   10},
//       {.team = 6, .classCode = "H-HN", .marker = 17, .wave = 1, .difficulties = OnDifficulty(1, 2)},
//       {.team = 6, .marker = 15, .group = &kEnemyGroup},   // a group the host fills
//       {.team = 6, .marker = 19, .wave = kEveryWave, .group = &kPair, .draw = OnDraw(1, 3)},  // one draw in three
//   };
#pragma once

#include <span>
#include <vector>

#include "Beats.h"
#include "Team.h"

class MissionHooks;

// In a unit row: created at every difficulty.
inline constexpr int kAnyDifficulty = 0;
// In a unit row: created by every CreateUnits call, whatever its wave.
inline constexpr int kEveryWave = -1;
// The difficulties a row is created at, as a mask: OnDifficulty(1, 2).
template <class... D>
constexpr int OnDifficulty(D... difficulty) {
    return ((1 << difficulty) | ...);
}
// Created at difficulty 0, 1 or 2, not at a value the host should never
// answer.
inline constexpr int kKnownDifficulties = OnDifficulty(0, 1, 2);

// A group of units the host chooses within a budget (Team::CreateGroup).
// By default it is bought for the player's team: as many units as that
// team has active (none when it has no unit), worth the team's total
// value, with the preset of its highest host id.
inline constexpr int kPlayersActive = -1000;
inline constexpr int kPlayersValue = -1000;
inline constexpr int kPlayersHighestId = -1000;
// In a purchase: no slot adds to the budget; no limit on the buying team.
inline constexpr int kNoSlot = -1;
inline constexpr int kNoLimitOfUnits = -1000;
struct Purchase {
    int count = kPlayersActive;
    int budget = kPlayersValue;
    int kind = 2;
    int preset = kPlayersHighestId;
    int param = 50;
    // A budget that grows: the value of this state slot is added to
    // `budget` when the group is bought.
    int budgetFrom = kNoSlot;
    // Bought only while the buying team has at most this many active units
    // (a team without any unit counts -1, so it always buys).
    int activeAtMost = kNoLimitOfUnits;
    // A budget with a share the host draws each time the group is bought:
    // Random(0, budgetDraw) is added (an answer outside that range adds
    // nothing). 0: no draw.
    int budgetDraw = 0;
    // A state slot that keeps the budget the group was last bought with.
    int keepBudget = kNoSlot;
};

// A row chosen by a draw: each CreateUnits call that reaches such a row
// draws once, Random(0, of - 1), and creates the drawn rows that are due
// (their wave, difficulty and room for the group). Rows that are not due
// are passed over before the draw, so a call that creates none of them
// draws nothing. of = 0: the row is not drawn.
struct Drawn {
    int value = 0;
    int of = 0;
};
constexpr Drawn OnDraw(int value, int of) { return {value, of}; }

struct UnitRow {
    int team = kPlayer;
    const char* classCode = nullptr;
    int marker = 0;
    int name = -1;    // text index for NameWalk; -1: none
    int level = -1;   // for NameWalk; -1: none
    int wave = 0;     // the CreateUnits argument that creates it
    int difficulties = kAnyDifficulty;
    int tag = 0;      // the mission's own tag (Ship::GetTag)
    const Purchase* group = nullptr;  // a group on the marker, in place of one unit
    Drawn draw = {};                  // created only when the call's draw gives draw.value
};

// Creates, in table order and each by its marker alone, the rows of the
// wave (and those of kEveryWave) whose difficulty mask allows `difficulty`
// (a row limited to some difficulties is skipped at a difficulty outside
// 0..2), a group only while its team has room for it, a drawn row only
// when the call's one draw gives its value. Tags the units.
void CreateRows(MissionHooks& mission, std::span<const UnitRow> rows, int wave = 0, int difficulty = -1);
// Creates one group on the team's marker (Purchase above); none when the
// group is bought for a player's team that does not exist, or when the
// buying team has no room for it.
void Buy(MissionHooks& mission, int team, const Purchase& group, int marker);

// How the units of one team are set up, at the start (ConfigureUnits) or
// when later units join (OnUnitAdded): `first` is played on the team's
// first unit, then `each` on every unit in list order. Order() in them aims
// at the unit at the same list position of `pairWith` (its first unit for
// `first`); once that team's units run out, no order is sent.
//
//   constexpr Outfit kStart[] = {
//       {.team = kPlayer, .pairWith = 6, .first = {Command()},
//        .each = {Level(4), Order(ORDER_ATTACK), Name(15), Crew(), Offer(1, 18), Watch(EV_ORBIT_ENTER)}},
//       {.team = 7, .pairWith = kPlayer, .first = {Name(17)}, .each = {Order(ORDER_ATTACK), Offer(1, 22)}},
//   };
struct Outfit {
    int team;
    int pairWith = kNoTeam;
    Beats first = {};
    Beats each = {};
};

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
void SetCrew(Ship& ship, std::span<const Officer> officers, int level);

// Stores loaded into a ship (Ship::SetStock).
struct Store {
    int group, item, count;
};
void LoadStores(Ship& ship, std::span<const Store> stores);
