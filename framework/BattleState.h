// BattleState: the teams, races and relations of one battle, its outcome,
// the standard end test and scoring, and the battle-wide requests.
#pragma once

#include <memory>

#include "Outcome.h"
#include "Team.h"

class BattleState {
public:
    // The texts requests carry, the map reader for by-cell markers, and
    // the slot Ship::TakeCommand fills; the host's callbacks come with
    // Connect.
    BattleState(MissionText& text, MapReader& map, Ship*& playerShip);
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
    int GetRelation(int a, int b) const;

    // Prestige and end texts, kept by the outcome.
    void SetPrestige(int p0, int p1, int p2, int p3, int p4) { outcome.SetPrestige(p0, p1, p2, p3, p4); }
    int GetPrestige(int level) const { return outcome.GetPrestige(level); }
    void AddEndMessage(int textIndex) { outcome.AddEndMessage(textIndex); }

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

    // The standard end test.
    int CheckOutcome(int playerTeam, const Ship* playerShip, int enemyTeam);
    // Level 0..4 for the ratio value / base.
    static int RatioLevel(int value, int base);

    Outcome outcome;

private:
    tString* Text(int index) { return context_.text != nullptr ? &(*context_.text)[index] : nullptr; }

    UnitContext context_;
    std::unique_ptr<Team> teams_[TEAM_COUNT];
    int races_[TEAM_COUNT];
};
