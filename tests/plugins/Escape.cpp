// Test Escape: a tool-test mission (see TestMission.h) that names as its
// next script a file outside its own folder, NEXT_SCRIPT as the build
// defines it: EscapeUp.scr names "../Dorran1.scr", EscapeAbsolute.scr the
// absolute path of the pack's Dorran1.scr. Both files exist, so a campaign
// that followed such names would play them.
#include "TestMission.h"

MissionHooks& TheMission() {
    static MissionText text{TextTable<4>({
        {0, "Test Escape"}, {1, testmission::kBriefingText}, {2, testmission::kEndTextText}, {3, NEXT_SCRIPT}})};
    static testmission::TestMission mission(text, testmission::Map(), testmission::Pattern{});
    return mission;
}
