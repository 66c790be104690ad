// Test Chain B: a tool-test mission (see TestMission.h) that names Missing.scr next and creates one unit on marker 30, which is not on its map.
#include "TestMission.h"

MissionHooks& TheMission() {
    static MissionText text{TextTable<4>({
        {0, "Test Chain B"}, {1, testmission::kBriefingText}, {2, testmission::kEndTextText}, {3, "Missing.scr"}})};
    static testmission::TestMission mission(text, testmission::Map(), testmission::Pattern{.extraMarker = 30});
    return mission;
}
