// A tiny mission for the tool tests: one player ship against one pirate on
// a 10 x 10 map. The first timer ends the battle with result 8 (or, for a
// mission told to, crashes or hangs); Finish names the next script.
#pragma once

#include "MissionHooks.h"

namespace testmission {

// Text indexes every test mission's table follows.
inline constexpr int kBriefing = 1;
inline constexpr int kEndText = 2;
inline constexpr int kNextScript = 3;
inline constexpr const char* kBriefingText = "A briefing for the tool tests.";
inline constexpr const char* kEndTextText = "Over: the first timer ended it.";

// The map every test mission plays on: "Test Map", 10 x 10, the player's
// ship on G (1, 1), the pirate on J (10, 10).
const MissionMap& Map();

struct Pattern {
    int extraMarker = 0;     // > 0: one more team-6 unit created on this marker
    bool crashOnTimer = false;
    bool hangOnTimer = false;  // never returns from the first timer event
    bool hangAtSetup = false;  // never returns from the battle's setup
    // Before it hangs, the plug-in switches off what a time limit kept in
    // its own process could use: it blocks and ignores SIGALRM and cancels
    // any alarm.
    bool unstoppable = false;
    // > 0: the first timer event crashes when the host's random draw from
    // 1..crashOneIn is 1, so a seed decides which battles crash.
    int crashOneIn = 0;
    // The first timer ends the battle with result 8 when this is the only
    // battle the loaded plug-in has set up, else with 4096: a host that
    // reused a plug-in shows in its results.
    bool countsBattles = false;
};

class TestMission : public MissionHooks {
public:
    TestMission(MissionText& text, const MissionMap& map, Pattern pattern)
        : MissionHooks(text, map), pattern_(pattern) {}

    void FillSettings(MissionSettings& settings) override;
    int SetupBattle(MissionSetup& setup) override;
    void CreateUnits(int wave) override;
    void ConfigureUnits() override;
    void HandleEvent(const Event& event) override;
    int RateOutcome() override { return 1; }
    void ApplyOutcome(int level) override;
    int OnFinish(int code) override;

private:
    Pattern pattern_;
};

}  // namespace testmission
