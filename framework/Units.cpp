#include "Units.h"

namespace {
bool CreatedAt(const UnitRow& row, int difficulty) {
    if (row.difficulties == kAnyDifficulty) return true;
    return difficulty >= DIFFICULTY_EASY && difficulty <= DIFFICULTY_HARD && ((row.difficulties >> difficulty) & 1) != 0;
}
}  // namespace

void CreateRows(MissionHooks& mission, std::span<const UnitRow> rows, int wave, int difficulty) {
    for (const UnitRow& row : rows) {
        if (row.wave != wave || !CreatedAt(row, difficulty)) continue;
        Team* team = mission.GetTeam(row.team == kPlayer ? mission.playerTeam : row.team);
        if (team == nullptr) continue;
        if (team->CreateUnit(row.classCode, row.marker) && row.tag != 0) team->Last()->SetTag(row.tag);
    }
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
        if (ship == nullptr) return;
        if (rows[i].level >= 0) ship->SetLevel(rows[i].level);
        if (rows[i].name >= 0) ship->SetName(rows[i].name);
    }
}

void Crew(Ship& ship, std::span<const Officer> officers, int level) {
    for (const Officer& officer : officers) {
        ship.SetOfficerName(officer.slot, officer.name);
        ship.SetOfficerLevel(officer.slot, level);
    }
}

void Load(Ship& ship, std::span<const Stock> stores) {
    for (const Stock& stock : stores) ship.SetStock(stock.group, stock.item, stock.count);
}
