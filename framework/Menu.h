// Comm menus: what choosing an entry does, as data. A chosen entry arrives
// as EV_MENU with the entry's label (its text index); the table says what
// follows, in beats played for the unit the entry is on.
//
//   constexpr MenuEntry kMenu[] = {
//       {3, {Show(5), Sound(351)}},   // "Hail Them"
//       {4, {Show(6), Sound(313)}},   // "Self Destruct"
//   };
//   case EV_MENU: Choose(*this, kMenu, event); break;
//
// Entries that depend on the range to a unit (scans, transporters,
// devices) are Gated: one list of beats within the range, another beyond
// it. A OneShot device works once; an out-of-range try leaves it unused.
#pragma once

#include <span>

#include "MissionHooks.h"

struct MenuEntry {
    int label;
    Beats beats;
};

// The unit a range is measured to: the first unit of a team, or the unit
// the chosen entry is on.
inline constexpr int kChosenUnit = -1;

// The range from the player's ship to a unit, against a limit that the
// description counts as within (`inclusive`) or not. A range the host
// cannot measure (no unit) is 0.0, within any limit.
struct RangeLimit {
    float limit = 0.0f;
    bool inclusive = true;

    bool Holds(float range) const { return inclusive ? range <= limit : range < limit; }
};

struct Gated {
    int label;
    int target;  // a team (its first unit), or kChosenUnit
    RangeLimit range;
    Beats within;
    Beats beyond;
};

struct OneShot {
    int label;
    int target;  // a team (its first unit), or kChosenUnit
    RangeLimit range;
    Beats fired;   // within range: the device is used up
    Beats used;    // chosen again after it was used
    Beats beyond;  // out of range: nothing happens, the device stays unused
};

// Each plays the entry of the event's label and returns true, or returns
// false when the table has no such label.
bool Choose(MissionHooks& mission, std::span<const MenuEntry> menu, const Event& event);
bool Choose(MissionHooks& mission, std::span<const Gated> menu, const Event& event);
// `used` is the device's flag in the mission's state. A device aimed at the
// chosen unit stays unused when the event names no unit.
bool Use(MissionHooks& mission, const OneShot& device, bool& used, const Event& event);

// The range from the player's ship to the target (0.0 when either is missing).
float RangeToTarget(MissionHooks& mission, int target, Ship* chosen);
