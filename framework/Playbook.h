// Playbook: everything a mission declares for the framework to play. A
// mission (and, before it, its family) hands its playbook to MissionHooks
// once, in its constructor; from then on the framework routes each host
// event to the tables it concerns, in this order, and only then calls the
// mission's HandleEvent for what is the mission's own:
//
//   EV_TIMER      the story of that timer
//   EV_MENU       the menu entry of the chosen label
//   any event     the kill tally, then the reactions (for a unit's event:
//                 those of its team)
//
// A beat EndWith(result) ends the routing of that event at once: nothing
// after it is played and HandleEvent is not called.
//
// Setup plays the playbook too: CreateUnits creates the units of the wave,
// ConfigureUnits is framed by the outfits before it and the opening after
// it, and OnUnitAdded is preceded by the later outfits and the joined
// beats.
//
// Every table is optional. When a family and its mission both declare,
// the family's tables come first.
#pragma once

#include <span>

#include "Beats.h"
#include "Blast.h"
#include "Menu.h"
#include "Reactions.h"
#include "Story.h"
#include "Units.h"
#include "Waves.h"

struct Playbook {
    // Setup.
    std::span<const UnitRow> units = {};   // CreateUnits(wave): the rows of that wave
    std::span<const Outfit> outfits = {};  // ConfigureUnits, before the hook
    Beats opening = {};                    // ConfigureUnits, after the hook: the start message and the story timer
    std::span<const Outfit> later = {};    // OnUnitAdded, before the hook
    Beats joined = {};                     // OnUnitAdded, after the later outfits, once each time
    std::span<const Officer> crew = {};    // what Crew() names, each at crewLevel
    int crewLevel = 5;
    std::span<const Store> stores = {};    // what Load() loads

    // The battle.
    std::span<const Beats> story = {};     // one list per step
    int storyTimer = STORY_TIMER;
    std::span<const MenuEntry> menu = {};
    std::span<const Reaction> tally = {};  // the kill tally: before the other reactions
    std::span<const Reaction> reactions = {};
    std::span<const KillWave> waves = {};  // brought by Waves()
    std::span<const AreaBlast> blasts = {};  // Blast(n)
    std::span<const Beats> routines = {};    // Call(n)
};
