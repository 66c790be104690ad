// Reactions: what a host event does, as data, by its code and the team of
// the unit it is about. The framework plays every reaction that matches an
// event, in table order; the kill tally's first.
//
//   constexpr Reaction kReactions[] = {
//       {.code = EV_DESTROYED, .teams = TeamsOf(8),
//        .beats = {Show(42, MSG_NOTICE), Show(43), Add(kKills, 1), Add(kBonus, 25), Sound(369), Set(kStarbaseDown)}},
//       {.code = EV_CAPTURED, .when = IsClear(kRescued), .beats = {Show(10), Set(kRescued)}},  // any unit
//   };
//
// The families' recurring reactions are built here once: the ambient
// orbit and probe messages, disengaging, and the deep scan.
#pragma once

#include <array>
#include <cstdint>

#include "Beats.h"

// A set of teams, matched against the team of an event's unit: its home
// team (the one it was created in) unless a reaction asks for the team it
// belongs to now. kPlayer stands for the player's team.
struct Teams {
    std::uint32_t bits = 0;
    bool any = false;  // also events about no unit (timers, teams leaving)

    static constexpr std::uint32_t Bit(int team) { return team == kPlayer ? 1u << 31 : 1u << team; }
    constexpr bool Holds(int team, int playerTeam) const {
        if (any) return true;
        if (team < 0 || team >= TEAM_COUNT) return false;
        return (bits & Bit(team)) != 0 || (team == playerTeam && (bits & Bit(kPlayer)) != 0);
    }
};
inline constexpr Teams kAnyTeam{0, true};
template <class... T>
constexpr Teams TeamsOf(T... team) {
    return {(Teams::Bit(team) | ...), false};
}
// Every team but one (the player's team only when it is not that one).
constexpr Teams AllBut(int team) { return {~Teams::Bit(team) & ~Teams::Bit(kPlayer), false}; }

struct Reaction {
    int code;                // the event (EV_...)
    Teams teams = kAnyTeam;  // the unit's team
    bool currentTeam = false;  // match the team the unit belongs to now, not its home team
    Cond when = {};          // and a condition
    Beats beats = {};
};

// The ambient messages: entering and leaving standard orbit (each shown,
// with the sound, and the other event watched again on the unit, so that
// the two alternate) and a probe launched. A text of -1 has no reaction.
struct Ambient {
    int orbitEnter = -1;
    int orbitLeave = -1;
    int probe = -1;
    int orbitKind = MSG_SHORT;
    int probeKind = MSG_SHORT;
    int sound = 368;
    bool alternate = true;  // orbit events watched again

    constexpr std::array<Reaction, 3> Reactions() const {
        using namespace beats;
        Beats enter = {Show(orbitEnter, orbitKind), Sound(sound)};
        Beats leave = {Show(orbitLeave, orbitKind), Sound(sound)};
        if (alternate) {
            enter.Then(Watch(EV_ORBIT_LEAVE));
            leave.Then(Watch(EV_ORBIT_ENTER));
        }
        return {{{.code = orbitEnter >= 0 ? EV_ORBIT_ENTER : 0, .beats = enter},
                 {.code = orbitLeave >= 0 ? EV_ORBIT_LEAVE : 0, .beats = leave},
                 {.code = probe >= 0 ? EV_PROBE : 0, .beats = {Show(probe, probeKind), Sound(sound)}}}};
    }
};

// Disengaging: whichever team left the battle, the disengaged flag is set
// and the battle ends at once with the opponent-side result 8.
constexpr Reaction Disengage() {
    using namespace beats;
    return {.code = EV_TEAM_LEFT, .beats = {Set(kDisengaged), EndWith(RESULT_OPPONENT_OTHER)}};
}

// The deep scan, switched by EV_SCAN: when it was off, the start text, the
// scan flag and `started` (the mission's range checks); when it was on, the
// stop text, the flag cleared and `stopped`. Either way the event is
// watched again on the unit.
struct DeepScan {
    int onText;
    int offText;
    Beats started = {};
    Beats stopped = {};

    constexpr Reaction React() const {
        using namespace beats;
        Beats beats = {If(IsSet(kScanOn)), Show(offText), Clear(kScanOn)};
        beats.Then(stopped).Then(Else()).Then(Show(onText)).Then(Set(kScanOn));
        beats.Then(started).Then(EndIf()).Then(Watch(EV_SCAN));
        return {.code = EV_SCAN, .beats = beats};
    }
};
