// BattleState: the teams, races and relations of one battle, the standard
// end test and scoring, and the battle-wide requests.
#pragma once

#include <memory>
#include <span>

#include "Beats.h"
#include "Team.h"

// One relation a mission sets at the start: team a towards team b (kPlayer
// for the player's team), with factor 1.0.
struct Relation {
    int a;
    int b;
    Stance stance;
};
enum class Direction { OneWay, BothWays };

class BattleState {
public:
    // The texts requests carry, the map reader for by-cell markers, and
    // who hears that a unit took command; the host's callbacks come with
    // Connect.
    BattleState(MissionText& text, MapReader& map, UnitObserver& observer);
    void Connect(const HostLink& host) { context_.host = &host; }

    // The team of that index, created on first use with the race set for
    // it; null for an index outside 0..19.
    Team* GetTeam(int index);
    Team* PeekTeam(int index) const;  // without creating it
    void SetTeamRace(int team, int race);
    bool TeamHasLeft(int index);      // creates the team
    bool AllRegistered() const;
    Ship* FindShip(HostHandle handle) const;
    // The first unit of teams 0 to 19 with the mission's tag, or null.
    Ship* FindTagged(int tag) const;

    // Relations. Indexes outside 0..19 change and send nothing.
    void SetRelation(int a, int b, int relation, int relation2, float factor, bool bothWays);
    // A table of relations, each with factor 1.0, in table order.
    void SetRelations(std::span<const Relation> relations, int playerTeam, Direction direction);
    int GetRelation(int a, int b) const;

    // Battle-wide requests.
    void ShowMessage(int textIndex, int kind = MSG_SHORT, const Ship* unit = nullptr);
    void PlaySound(int number);
    void SetTimer(int timer, int duration);
    int GetDifficulty();
    void SetNextScript(int textIndex);
    void Mark(int flag, int column, int row);
    void SetMapCell(int character, int column, int row);
    int Ask(int textIndex, int answersIndex);
    int Random(int low, int high);
    // One of `choices`: Random(0, choices - 1). A host that answers outside
    // that range gets the first choice, as the setup's picks do.
    int Draw(int choices);

    // The standard end test.
    int CheckOutcome(int playerTeam, const Ship* playerShip, int enemyTeam);
    // Level 0..4 for the ratio value / base.
    static int RatioLevel(int value, int base);

private:
    tString* Text(int index) { return context_.text != nullptr ? &(*context_.text)[index] : nullptr; }

    UnitContext context_;
    std::unique_ptr<Team> teams_[TEAM_COUNT];
    int races_[TEAM_COUNT];
};
