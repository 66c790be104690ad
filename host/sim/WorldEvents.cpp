// The events the world sends to the plug-in, and the fates of units that
// lead to them: destroyed, disabled, captured, a menu entry chosen, a
// scan, a probe, an orbit, a team leaving, a timer, command passing on.
// Each event is reported as a fact with its result, or as not reported
// when the unit does not watch it.
#include <cstring>

#include "World.h"

namespace host::world {

// Sends one event and reports it; true when the battle has ended.
bool Simulation::Send(int code, HostHandle unit, int team, int v1, nlohmann::json fact) {
    const int result = battle_.Event(code, unit, team, v1);
    if (Reporting()) {
        fact["event"] = EventName(code);
        fact["reported"] = true;
        fact["result"] = result;
        Emit(std::move(fact));
    }
    AfterCall();
    if (result != 0 && !ended_) {
        ended_ = true;
        result_ = result;
    }
    return ended_;
}

// A unit event: sent, with the given team field, only when the unit's last
// mask holds the code.
bool Simulation::UnitEvent(const SimUnit& u, int team, int code, int v1, nlohmann::json fact) {
    if (!Watches(u, code)) {
        if (Reporting()) {
            fact["event"] = EventName(code);
            fact["reported"] = false;
            Emit(std::move(fact));
        }
        return ended_;
    }
    return Send(code, u.handle, team, v1, std::move(fact));
}

bool Simulation::DestroyUnit(SimUnit& u, const char* cause) {
    if (u.destroyed) return ended_;
    u.destroyed = true;
    u.moving = false;
    u.menu.clear();
    nlohmann::json f = Fact(u, "destroyed");
    if (Reporting()) f["cause"] = cause;
    return UnitEvent(u, EV_DESTROYED, 0, std::move(f));
}

bool Simulation::DisableUnit(SimUnit& u, const char* cause) {
    if (u.destroyed || u.disabled) return ended_;
    u.disabled = true;
    u.moving = false;
    nlohmann::json f = Fact(u, "disabled");
    if (Reporting()) f["cause"] = cause;
    return UnitEvent(u, EV_DISABLED, 0, std::move(f));
}

// The event goes out with the unit's old team in the team field.
bool Simulation::CaptureUnit(SimUnit& u, int newTeam, const char* cause) {
    if (u.destroyed) return ended_;
    u.captured = newTeam != u.homeTeam;
    const int oldTeam = u.team;
    u.team = newTeam;
    u.moving = false;
    nlohmann::json f = Fact(u, "captured");
    if (Reporting()) {
        f["by_team"] = newTeam;
        f["cause"] = cause;
    }
    return UnitEvent(u, oldTeam, EV_CAPTURED, newTeam, std::move(f));
}

// The host takes a chosen entry away. A menu entry is its own request for
// the choice: the event is sent whether or not the unit watches it.
bool Simulation::ChooseMenu(SimUnit& u, int slot) {
    const MenuEntry entry = std::move(u.menu[slot]);
    const int text = entry.text;
    nlohmann::json f = Fact(u, "menu_chosen");
    if (Reporting()) {
        f["slot"] = slot;
        f["text_index"] = text;
        f["text"] = entry.label;
    }
    u.menu.erase(slot);
    return Send(EV_MENU, u.handle, u.team, text, std::move(f));
}

// state 0 or 1; below 0 the unit's scan toggles.
bool Simulation::Scan(SimUnit& u, int state) {
    u.scanState = state >= 0 ? state : (u.scanState == 0 ? 1 : 0);
    nlohmann::json f = Fact(u, "scan");
    if (Reporting()) f["state"] = u.scanState;
    return UnitEvent(u, EV_SCAN, u.scanState, std::move(f));
}

bool Simulation::Probe(SimUnit& u) { return UnitEvent(u, EV_PROBE, 0, Fact(u, "probe")); }

// planet: the planet's handle, or 0 for none.
bool Simulation::Orbit(SimUnit& u, bool enter, HostHandle planet) {
    u.inOrbit = enter;
    nlohmann::json f = Fact(u, enter ? "orbit_entered" : "orbit_left");
    if (planet != 0 && Reporting()) f["planet"] = DescribeHandle(planet);
    return UnitEvent(u, enter ? EV_ORBIT_ENTER : EV_ORBIT_LEAVE, static_cast<int>(planet), std::move(f));
}

bool Simulation::TeamLeaves(int team, const char* cause) {
    if (team >= 0 && team < kTeams) left_[static_cast<std::size_t>(team)] = true;
    // The player's team leaving while the fight goes on: a retreat, the
    // host's --disengage-at, an event file; not the time limit, nor leaving
    // once nothing is left to fight.
    if (team == options_.playerTeam && std::strcmp(cause, "time limit") != 0 && std::strcmp(cause, "done") != 0) {
        playerLeft_ = true;
    }
    nlohmann::json f;
    if (Reporting()) f = {{"type", "team_left"}, {"team", team}, {"cause", cause}};
    return Send(EV_TEAM_LEFT, team, NO_UNIT_TEAM, 0, std::move(f));
}

bool Simulation::FireTimer(int number) {
    timers_.erase(number);
    nlohmann::json f;
    if (Reporting()) f = {{"type", "timer"}, {"timer", number}};
    return Send(EV_TIMER, number, NO_UNIT_TEAM, 0, std::move(f));
}

// The player's commanded unit out of action: command passes to the next
// active unit of the player's team.
bool Simulation::CheckCommand() {
    SimUnit* current = commanded_ != 0 ? Find(commanded_) : nullptr;
    if (current == nullptr || Active(*current)) return ended_;
    for (SimUnit& u : units_) {
        if (u.team == options_.playerTeam && Active(u)) {
            commanded_ = u.handle;
            return UnitEvent(u, EV_PLAYER_SHIP, static_cast<int>(u.handle), Fact(u, "player_ship"));
        }
    }
    commanded_ = 0;
    return ended_;
}

}  // namespace host::world
