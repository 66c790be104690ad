// Event dispatch: one host event becomes the framework's bookkeeping, the
// mission's tables and HandleEvent, and the result flags for the host.
#pragma once

#include "HostAbi.h"

class MissionHooks;

// OnEvent's answer: 0 while the battle goes on, else the result flags.
int DispatchEvent(MissionHooks& mission, const HostEvent& event);
