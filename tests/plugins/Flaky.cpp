// Test Flaky: a tool-test mission (see TestMission.h) that crashes on its
// first timer event in about one battle of three, as the seeded draw of the
// battle decides, and otherwise ends there with a result that tells whether
// it was a freshly loaded plug-in.
#include "TestMission.h"

MissionHooks& TheMission() {
    static MissionText text{TextTable<4>({
        {0, "Test Flaky"}, {1, testmission::kBriefingText}, {2, testmission::kEndTextText}, {3, "Missing.scr"}})};
    static testmission::TestMission mission(text, testmission::Map(),
                                            testmission::Pattern{.crashOneIn = 3, .countsBattles = true});
    return mission;
}
