// Event: one host event as the mission and its tables see it.
#pragma once

class Ship;

struct Event {
    int code = 0;
    Ship* unit = nullptr;  // null for events about no unit (timers, teams leaving)
    // The event's argument: the unit field (the timer number of EV_TIMER,
    // the team of EV_TEAM_LEFT), or value1 for the codes that carry their
    // argument there (EV_MENU: the chosen entry's text index).
    int arg = 0;
    int value1 = 0, value2 = 0, value3 = 0, value4 = 0;
};
