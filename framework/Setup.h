// Battle setup: Initialize turns the host's setup record into the
// mission's picks, teams and units; OnUnitCreated binds each unit the host
// placed and, once every unit is bound, lets the mission configure them.
// And the random picks, from the host's value lists.
#pragma once

#include <cstdint>

#include "HostLink.h"

class MissionHooks;

// Initialize's steps; returns the briefing's text index.
int InitializeBattle(MissionHooks& mission, const HostLink& host, MissionSetup& setup);
// OnUnitCreated's steps, given whether setup was done; returns whether it
// is done now.
bool BindUnit(MissionHooks& mission, int team, int unitId, HostHandle handle, bool setupDone);

// The masked pick: the first entry whenever the mask allows it, unless a
// draw below 10 (of 1..100) lands on another allowed entry first. The list
// ends with SETUP_LIST12_END; `space` is the number of ints its field
// holds, so a list without its terminator is read no further.
int PickFromList(const HostLink& host, const std::int32_t* list, int space, int mask);
// The weighted pick: the first entry on a draw of 75 or more (of 1..100),
// else a drawn position. The list ends with SETUP_LIST3_END.
int PickWeighted(const HostLink& host, const std::int32_t* list, int space);
