// Team: one of the sides 0..19 of a battle, holding the units created for
// it, its relations towards the other teams, and the scoring of its losses.
#pragma once

#include <cstdint>
#include <vector>

#include "Ship.h"

// Unit ids of team t start at t * kTeamIdSpan + 1, so teams never share one.
inline constexpr int kTeamIdSpan = 107374182;

// Team::Status.
inline constexpr int TEAM_BEATEN = 1;     // no ships, or none captured or disabled
inline constexpr int TEAM_CAPTURED = 2;   // a ship captured, none disabled
inline constexpr int TEAM_DISABLED = 4;   // a ship disabled
inline constexpr int TEAM_LEFT = 0x100000;  // the team has left the battle

// A group of units the host chooses (no class code), for Team::CreateGroup.
// With a marker the units take marker, marker + 1, ...; a marker with
// MARKER_BY_CELL set is looked up on the map and the units laid by cell.
// Without one they spiral out from (column, row), counted from 1.
struct GroupSpec {
    int count = 1;
    int budget = 0;   // sent in the hostId field; the host's to interpret
    int kind = 0;     // no effect
    int preset = 0;   // sent in the points field
    int param = 0;
    int marker = 0;
    int column = 0, row = 0, column2 = -1, row2 = -1;
    int extra = 0;    // sent in the group field
};

class Team {
public:
    Team(int index, int race, UnitContext& context);
    ~Team();
    Team(const Team&) = delete;
    Team& operator=(const Team&) = delete;

    int GetIndex() const { return index_; }
    int GetRace() const { return race_; }

    // Creating units. Each returns true when the host accepted the unit.
    // The missions create theirs by marker alone: CreateUnit(class, marker).
    bool CreateUnit(const char* classCode, int marker, int column = 0, int row = 0, int column2 = -1,
                    int row2 = -1, int extra = 0);
    bool CreateUnitAt(UnitSpec& creation, int marker, int column, int row, int column2, int row2);
    bool AddUnit(UnitSpec& creation);
    // Binds a host unit the plug-in never asked for, through the create-unit
    // callback with the adopt flag; nextUnitId is not used up.
    bool AdoptUnit(int unitId, HostHandle handle);
    void CreateGroup(const GroupSpec& group);
    // CreateGroup with count 1 and preset = kind.
    void CreateGroupAt(GroupSpec group);

    // Walking and finding units. First and Next share one cursor.
    Ship* First();
    Ship* Next();
    Ship* At(int position) const;  // in creation order, or null
    Ship* Last() const { return ships_.empty() ? nullptr : ships_.back(); }
    int Size() const { return static_cast<int>(ships_.size()); }
    const std::vector<Ship*>& Ships() const { return ships_; }
    Ship* FindByUnitId(int unitId) const;
    Ship* FindByHandle(HostHandle handle) const;
    Ship* FindByTag(int tag) const;
    int CountActive() const;  // -1 for a team without any ship, 0 once it left
    bool AllRegistered() const;
    int GetTotalValue() const { return totalValue_; }
    int HighestHostId() const;
    float AverageCondition() const;
    bool HasLeft() const { return left_; }
    void SetLeft(bool left) { left_ = left; }

    // Relations this team holds towards team b.
    void SetRelation(int b, int relation, int relation2, float factor);
    int GetRelation(int b) const;
    int GetRelation2(int b) const;
    // The factor by which this team's view of team b's losses is scaled.
    float GetScoreFactor(int b) const;

    // TEAM_LEFT, TEAM_DISABLED, TEAM_CAPTURED or TEAM_BEATEN.
    int Status() const;
    // The worth of this team's losses to the viewer team.
    int Score(const Team* viewer) const;

private:
    UnitContext& context_;
    int index_;
    int race_;
    int nextUnitId_;
    std::vector<Ship*> ships_;  // owned, creation order
    int cursor_ = 0;
    int totalValue_ = 0;
    int relation_[TEAM_COUNT] = {};
    int relation2_[TEAM_COUNT] = {};
    float scoreFactor_[TEAM_COUNT];
    bool left_ = false;
};

// A creation record with nothing filled in: no class, no group, not a
// setup unit, no race.
UnitSpec BlankCreation();

// Cells of a group laid without a marker: the n-th unit's offset from the
// centre, walking the square spiral outwards.
void SpiralOffset(int n, int& dColumn, int& dRow);
