// Comm menus: what choosing an entry does, as data. A chosen entry arrives
// as EV_MENU with the entry's label (its text index); the framework finds
// the entry in the mission's menu and plays its beats for the unit the
// entry is on.
//
//   constexpr MenuEntry kMenu[] = {
//       {.label = 3, .then = {Show(5), Sound(351)}},                     // "Hail Them"
//       {.label = 22, .when = Within(7, 30),                               // "Scan Planet "
//        .then = {Show(35), Sound(357)}, .otherwise = {Sound(127), Show(37), Offer(1, 22)}},
//       {.label = 21, .once = true, .used = {Show(34)},                    // "Use Imploder"
//        .first = {Offer(1, 18), Offer(2, 20)}, .when = Near(kThisUnit, 25),
//        .then = {Destroy(), Show(33), Sound(368)}, .otherwise = {Offer(2, 21), Show(32), Sound(127)}},
//   };
//
// An entry plays, in this order:
// - a one-shot device (`once`) that is used up: `used`, and nothing else;
// - `first`, before anything is measured (a device is then spent);
// - `then` when `when` holds (always, without a condition), else
//   `otherwise`; a device whose `when` failed stays unused.
// A device aimed at the chosen unit (`when` measured to kThisUnit) does
// nothing at all when the event names no unit: it would be spent on
// nothing.
#pragma once

#include "Beats.h"

struct MenuEntry {
    int label;
    bool once = false;  // a one-shot device: used up by `then`
    Beats used = {};    // a device chosen again after it was used up
    Beats first = {};
    Cond when = {};
    Beats then = {};
    Beats otherwise = {};
};

// The range-gated pair of a planet: a scan from within `scanRange`, which
// then offers the transporter, and the transporter from within
// `beamRange`. Out of range, each offers itself again. The mission gives
// what each branch shows and plays; the offers are added here:
//
//   constexpr ScanAndBeam kPlanet{...};
//   constexpr MenuEntry kMenu[] = {..., kPlanet.Scan(), kPlanet.Beam()};
struct ScanAndBeam {
    int planet;        // the team whose first unit is measured
    int scanLabel;
    int scanSlot = 1;
    int scanRange = 30;
    Beats scanned = {};     // within range; then the transporter is offered
    Beats scanTooFar = {};  // beyond it; then the scan is offered again
    int beamLabel;
    int beamSlot = 2;
    int beamRange = 5;
    Beats beamed = {};      // within range
    Beats beamTooFar = {};  // beyond it; then the transporter is offered again

    // The two entries, for the mission's menu table.
    constexpr MenuEntry Scan() const {
        using namespace beats;
        Beats found = scanned;
        found.Then(Offer(beamSlot, beamLabel));
        Beats refused = scanTooFar;
        refused.Then(Offer(scanSlot, scanLabel));
        return {.label = scanLabel, .when = Within(planet, scanRange), .then = found, .otherwise = refused};
    }
    constexpr MenuEntry Beam() const {
        using namespace beats;
        Beats refused = beamTooFar;
        refused.Then(Offer(beamSlot, beamLabel));
        return {.label = beamLabel, .when = Within(planet, beamRange), .then = beamed, .otherwise = refused};
    }
};
