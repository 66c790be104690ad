// Test Hang: a tool-test mission (see TestMission.h) that never returns from its first timer event.
#include "TestMission.h"

MissionHooks& TheMission() {
    static MissionText text{TextTable<4>({
        {0, "Test Hang"}, {1, testmission::kBriefingText}, {2, testmission::kEndTextText}, {3, "Missing.scr"}})};
    static testmission::TestMission mission(text, testmission::Map(), testmission::Pattern{.hangOnTimer = true});
    return mission;
}
