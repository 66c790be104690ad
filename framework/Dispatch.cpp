#include "Dispatch.h"

#include "MissionHooks.h"

namespace {
// Codes whose hook argument is value1 rather than the unit field.
bool ArgumentIsValue1(int code) {
    switch (code) {
        case EV_CAPTURED: case EV_ARRIVED: case EV_MENU: case EV_HIT: case EV_512: case EV_PROBE:
        case EV_ORBIT_ENTER: case EV_ORBIT_LEAVE: case EV_8192: case EV_16384: case EV_65536: case EV_131072:
        case EV_PLAYER_SHIP:
            return true;
        default:
            return false;
    }
}

// Codes that are always about a unit: without one they are malformed.
bool NamesUnit(int code) {
    return code == EV_DESTROYED || code == EV_CAPTURED || code == EV_DISABLED || code == EV_HIT;
}

// An event carries exactly one code bit; anything else is malformed.
bool OneBit(int code) {
    const auto bits = static_cast<unsigned>(code);
    return bits != 0 && (bits & (bits - 1)) == 0;
}
}  // namespace

int DispatchEvent(MissionHooks& mission, const HostEvent& event) {
    BattleState& battle = mission.battle;
    Outcome& outcome = mission.outcome_;
    const int code = event.code;
    if (!OneBit(code)) return 0;

    // The unit the event is about, if any; events about units this plug-in
    // does not hold are dropped.
    Ship* unit = nullptr;
    if (event.team < NO_UNIT_TEAM) {
        if (const Team* team = battle.PeekTeam(event.team)) unit = team->FindByHandle(event.unit);
        if (unit == nullptr) unit = battle.FindShip(event.unit);
        if (unit == nullptr) return 0;
    } else if (NamesUnit(code)) {
        return 0;  // a unit event without a unit
    }
    if (code == EV_TEAM_LEFT && (event.unit < 0 || event.unit >= TEAM_COUNT)) return 0;

    // The framework's own action.
    switch (code) {
        case EV_DESTROYED:
            unit->SetStatus(DESTROYED, true);
            unit->RemoveMenuItem(MENU_SLOT_1);
            unit->RemoveMenuItem(MENU_SLOT_2);
            break;
        case EV_CAPTURED:
            unit->SetStatus(CAPTURED, event.value1 != unit->GetHomeTeam());
            break;
        case EV_DISABLED:
            unit->SetStatus(DISABLED, true);
            break;
        case EV_SCAN:
            mission.scanState = static_cast<std::uint8_t>(event.value1 & 0xFF);
            break;
        case EV_PLAYER_SHIP:
            mission.playerShip_ = battle.FindShip(event.value1);
            break;
        case EV_TEAM_LEFT:
            battle.GetTeam(static_cast<int>(event.unit))->SetLeft(true);
            break;
        default:
            break;
    }

    // A watched event is reported once: the mission watches it again if it
    // wants more.
    if (unit != nullptr && (unit->GetEventMask() & code) != 0) unit->SetEventMask(unit->GetEventMask() & ~code);

    // After the end only kills still reach the mission.
    int result = 0;
    if (!outcome.Ended() || code == EV_DESTROYED) {
        const Event seen{code,          unit,         ArgumentIsValue1(code) ? event.value1 : static_cast<int>(event.unit),
                         event.value1,  event.value2, event.value3,
                         event.value4};
        result = mission.Handle(seen);
    }

    // A captured unit now belongs to its new team.
    if (code == EV_CAPTURED) {
        unit->SetTeam(event.value1);
        unit->WatchEvents(EV_CAPTURED);
    }

    const bool playerLeft = battle.TeamHasLeft(mission.playerTeam);
    if (result == 0) {
        if (!playerLeft) return 0;
        result = RESULT_PLAYER_LEFT;
    }
    result = outcome.Settle(
        result, playerLeft, [&] { return mission.RateOutcome(); }, [&](int level) { mission.ApplyOutcome(level); });
    battle.Mark(0, 0, 0);
    return result;
}
