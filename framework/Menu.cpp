/*
 * Answers a comm menu choice by finding the entry whose label equals the event's argument and
 * playing that entry's beats for the event's unit. Each Choose and Use returns false when no entry
 * matches. Gated entries and one-shot devices pick a branch by testing the entry's range against
 * the distance from the player's ship to the target.
 */
#include "Menu.h"

float RangeToTarget(MissionHooks& mission, int target, Ship* chosen) {
    Ship* unit = chosen;
    if (target != kChosenUnit) {
        Team* team = mission.GetTeam(target);
        unit = team != nullptr ? team->At(0) : nullptr;
    }
    // With no player ship the distance reads 0.0. A missing target unit is passed on to RangeTo as
    // null.
    if (mission.playerShip == nullptr) return 0.0f;
    return mission.playerShip->RangeTo(unit);
}

bool Choose(MissionHooks& mission, std::span<const MenuEntry> menu, const Event& event) {
    for (const MenuEntry& entry : menu) {
        if (entry.label != event.arg) continue;
        mission.Play(entry.beats, event.unit);
        return true;
    }
    return false;
}

bool Choose(MissionHooks& mission, std::span<const Gated> menu, const Event& event) {
    for (const Gated& entry : menu) {
        if (entry.label != event.arg) continue;
        const bool within = entry.range.Holds(RangeToTarget(mission, entry.target, event.unit));
        mission.Play(within ? entry.within : entry.beyond, event.unit);
        return true;
    }
    return false;
}

bool Use(MissionHooks& mission, const OneShot& device, bool& used, const Event& event) {
    if (device.label != event.arg) return false;
    if (used) {
        mission.Play(device.used, event.unit);
        return true;
    }
    // A device aimed at the chosen unit needs one: an event naming no unit
    // would spend it on nothing.
    if (device.target == kChosenUnit && event.unit == nullptr) return true;
    // The device is marked spent before the range is measured and cleared again in the
    // out-of-range branch, so only a device fired within range stays used up.
    used = true;
    if (device.range.Holds(RangeToTarget(mission, device.target, event.unit))) {
        mission.Play(device.fired, event.unit);
    } else {
        used = false;
        mission.Play(device.beyond, event.unit);
    }
    return true;
}
