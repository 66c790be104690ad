// Test Unstoppable: a tool-test mission (see TestMission.h) that hangs
// after switching off SIGALRM (blocked, ignored, any alarm cancelled), as
// a plug-in would that wants to outlive a time limit kept in its own
// process. Built twice: Unstoppable.scr (HANG_ON_TIMER) hangs in its first
// timer event, UnstoppableSetup.scr (HANG_AT_SETUP) in the battle's setup,
// which every look at a plug-in (info, map) makes.
#include "TestMission.h"

MissionHooks& TheMission() {
    static MissionText text{TextTable<4>({
        {0, "Test Unstoppable"}, {1, testmission::kBriefingText}, {2, testmission::kEndTextText}, {3, "Missing.scr"}})};
#if defined(HANG_AT_SETUP)
    constexpr testmission::Pattern kPattern{.hangAtSetup = true, .unstoppable = true};
#elif defined(HANG_ON_TIMER)
    constexpr testmission::Pattern kPattern{.hangOnTimer = true, .unstoppable = true};
#endif
    static testmission::TestMission mission(text, testmission::Map(), kPattern);
    return mission;
}
