// Test Chain A: a tool-test mission (see TestMission.h) that names ChainB.scr next.
#include "TestMission.h"

MissionHooks& TheMission() {
    static MissionText text{TextTable<4>({
        {0, "Test Chain A"}, {1, testmission::kBriefingText}, {2, testmission::kEndTextText}, {3, "ChainB.scr"}})};
    static testmission::TestMission mission(text, testmission::Map(), testmission::Pattern{});
    return mission;
}
