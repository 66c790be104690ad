// Ship: the plug-in's record of one host unit (a ship, a base, a planet, a
// monster) and the per-unit requests the missions send.
#pragma once

#include "HostLink.h"
#include "MissionMap.h"
#include "MissionText.h"

// Unit status bits.
inline constexpr int REGISTERED = 1;
inline constexpr int CAPTURED = 4;
inline constexpr int DISABLED = 8;
inline constexpr int DESTROYED = 16;

class Ship;

// Who hears what a unit reports back: the unit the player commands now.
class UnitObserver {
public:
    virtual void Commanded(Ship& ship) = 0;

protected:
    ~UnitObserver() = default;
};

// What every team and unit of one battle shares, handed to each when it is
// built: the host's callbacks, the mission's texts (requests carry them),
// the map reader (cells of by-cell markers) and who hears what units
// report. The battle owns it; it outlives every team and unit.
struct UnitContext {
    const HostLink* host = nullptr;
    MissionText* text = nullptr;
    MapReader* map = nullptr;
    UnitObserver* observer = nullptr;

    bool Request(HostRequest& request) const { return host != nullptr && host->Request(request); }
};

class Ship {
public:
    Ship(const UnitSpec& creation, int team, int race, UnitContext& context);

    // Plain accessors.
    int GetTeam() const { return team_; }
    int GetHomeTeam() const { return homeTeam_; }
    int GetRace() const { return race_; }
    HostHandle GetHandle() const { return handle_; }
    int GetHostId() const { return hostId_; }
    int GetUnitId() const { return unitId_; }
    int GetMarker() const { return marker_; }
    int GetPointValue() const { return pointValue_; }
    float GetMoveValue() const { return moveValue_; }
    int GetEventMask() const { return eventMask_; }
    int GetColumn() const { return column_; }  // counted from 0, -1 = not given
    int GetRow() const { return row_; }
    bool HasStatus(int bits) const { return (status_ & bits) != 0; }
    void SetStatus(int bits, bool on) { status_ = on ? (status_ | bits) : (status_ & ~bits); }
    // Not captured, disabled or destroyed. (A team that left the battle
    // has no active unit: Team::CountActive.)
    bool IsActive() const { return !HasStatus(CAPTURED | DISABLED | DESTROYED); }

    // A number of the mission's own, to find the unit by what it is rather
    // than by its place in a team (0: none).
    int GetTag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    void SetTeam(int team) { team_ = team; }
    void SetHandle(HostHandle handle) { handle_ = handle; }

    // Requests about this unit.
    void SetOrder(const Ship* target, int order);  // nothing when target is null
    void Withdraw(int first, int second);          // then DISABLED
    void TakeCommand();                            // then reported to the observer
    void SetLevel(int level);
    void SetLevelAll(int level);
    void SetEventMask(int mask);
    void WatchEvents(int mask);
    void SetMenuItem(int slot, int textIndex, int flag = 0);
    void RemoveMenuItem(int slot);
    void SetName(int textIndex);
    void SetOfficerLevel(int slot, int level);
    void SetOfficerName(int slot, int textIndex);
    void SetAttribute(int code, float value);
    int SetStock(int group, int item, int count);
    float RangeTo(const Ship* other) const;        // 0.0 when other is null
    float GetCondition() const;                    // damage in percent
    void GetPosition(int& column, int& row) const;  // counted from 1
    void MoveTo(float value, int column, int row, bool negate);
    void Mark();
    // The missions' removal: ATTR_29 = 100, then ATTR_DAMAGE = 5000.
    void Destroy();

    // What this unit's loss is worth to a team of the viewer's race.
    int ScoreValue(int viewerRace) const;

private:
    HostRequest UnitRequest(int code) const;

    UnitContext& context_;
    int team_;
    int homeTeam_;
    int race_;
    HostHandle handle_ = 0;
    int hostId_;
    int marker_;
    int column_, row_;
    float moveValue_ = 0.0f;
    int status_ = 0;
    int pointValue_;
    int eventMask_ = 0;
    int unitId_;
    int tag_ = 0;
};
