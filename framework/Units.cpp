/*
 * Turns a mission's unit table into host creation calls. CreateRows keeps the rows due at the wave
 * and difficulty, with room on their team and the right value of one shared draw. For each it
 * creates one unit by marker, or a group through Buy. Buy works out the group's count, budget and
 * preset, some of them from the player's team, and hands them to Team::CreateGroup. The other
 * helpers walk a team's units in list order to set levels, names, officers and stores.
 */
#include "Units.h"

#include <optional>

#include "MissionHooks.h"
#include "Saturate.h"

namespace {
bool CreatedAt(const UnitRow& row, int wave, int difficulty) {
    // A kEveryWave row passes whatever wave is asked for.
    if (row.wave != wave && row.wave != kEveryWave) return false;
    if (row.difficulties == kAnyDifficulty) return true;
    // A limited row is made only at difficulties DIFFICULTY_EASY..DIFFICULTY_HARD; the mask 6
    // accepts difficulty 1, since (6 >> 1) & 1 is 1, and refuses 0.
    return difficulty >= DIFFICULTY_EASY && difficulty <= DIFFICULTY_HARD && ((row.difficulties >> difficulty) & 1) != 0;
}

// Whether the team may buy the group: it has no limit, or no more active
// units than the limit.
bool HasRoom(const Team& buyer, const Purchase& group) {
    return group.activeAtMost == kNoLimitOfUnits || buyer.CountActive() <= group.activeAtMost;
}
}  // namespace

void CreateRows(MissionHooks& mission, std::span<const UnitRow> rows, int wave, int difficulty) {
    std::optional<int> drawn;  // the call's one draw, made when a drawn row is first due
    for (const UnitRow& row : rows) {
        if (!CreatedAt(row, wave, difficulty)) continue;
        Team* team = mission.GetTeam(row.team);
        if (team == nullptr) continue;
        if (row.group != nullptr && !HasRoom(*team, *row.group)) continue;
        if (row.draw.of > 0) {
            // The draw happens only when a drawn row gets this far, so rows filtered above never
            // cost one; each later drawn row is compared with the same value.
            if (!drawn) drawn = mission.battle.Draw(row.draw.of);
            if (*drawn != row.draw.value) continue;
        }
        if (row.group != nullptr) {
            Buy(mission, row.team, *row.group, row.marker);
            continue;
        }
        // The tag goes on Last(), the ship just added, and only when the host accepted it.
        if (team->CreateUnit(row.classCode, row.marker) && row.tag != 0) team->Last()->SetTag(row.tag);
    }
}

void Buy(MissionHooks& mission, int team, const Purchase& group, int marker) {
    Team* buyer = mission.GetTeam(team);
    const bool forPlayer =
        group.count == kPlayersActive || group.budget == kPlayersValue || group.preset == kPlayersHighestId;
    Team* player = forPlayer ? mission.PlayerTeam() : nullptr;
    // player is read below only when forPlayer is set, and this return makes sure it is not null
    // then.
    if (buyer == nullptr || (forPlayer && player == nullptr) || !HasRoom(*buyer, group)) return;
    int budget = group.budget == kPlayersValue ? player->GetTotalValue() : group.budget;
    // The slot's value is added with saturation, so a large slot value cannot wrap the budget.
    if (group.budgetFrom != kNoSlot) budget = SaturatingAdd(budget, mission.Get(group.budgetFrom));
    // The drawn share: Draw(n + 1) is Random(0, n), and a host answering
    // outside it adds nothing rather than a budget no sum can hold.
    if (group.budgetDraw > 0) budget = SaturatingAdd(budget, mission.battle.Draw(SaturatingAdd(group.budgetDraw, 1)));
    // The kept budget is the whole one, after the slot and the drawn share have been added.
    if (group.keepBudget != kNoSlot) mission.SetState(group.keepBudget, budget);
    // An empty player team counts -1 active units: no unit is bought.
    buyer->CreateGroup({.count = group.count == kPlayersActive ? player->CountActive() : group.count,
                        .budget = budget,
                        .kind = group.kind,
                        .preset = group.preset == kPlayersHighestId ? player->HighestHostId() : group.preset,
                        .param = group.param,
                        .marker = marker});
}

std::vector<UnitRow> RowsOf(std::span<const UnitRow> rows, int team) {
    std::vector<UnitRow> out;
    for (const UnitRow& row : rows)
        if (row.team == team) out.push_back(row);
    return out;
}

void NameWalk(Team* team, std::span<const UnitRow> rows, int from) {
    if (team == nullptr) return;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Ship* ship = team->At(from + static_cast<int>(i));
        // Stops at the first position without a unit; the remaining rows are not used.
        if (ship == nullptr) return;
        if (rows[i].level >= 0) ship->SetLevel(rows[i].level);
        if (rows[i].name >= 0) ship->SetName(rows[i].name);
    }
}

void SetCrew(Ship& ship, std::span<const Officer> officers, int level) {
    for (const Officer& officer : officers) {
        ship.SetOfficerName(officer.slot, officer.name);
        ship.SetOfficerLevel(officer.slot, level);
    }
}

void LoadStores(Ship& ship, std::span<const Store> stores) {
    for (const Store& store : stores) ship.SetStock(store.group, store.item, store.count);
}
